#pragma once
// The game's fill filters, registered with the renderer under their full names:
//   "filter.custom.colourise"     params r, g, b: L = 0.15 R + 0.25 G + 0.05 B, out (L + rA, L + gA, L + bA,
//   A) "filter.custom.colouriseflat" params r, g, b: the same with the weights 0.1, 0.1, 0.1
//   "filter.custom.grayscale"     no params: L = (0.3 R + 0.6 G + 0.2 B) * 0.85, out (L, L, L, A)
//   "filter.custom.water"         param r, timed: a sideways ripple of the texture coordinates
//   "filter.monotone"             params r, g, b, a: L = 0.3 R + 0.59 G + 0.11 B, out the mix of the
//                                 colour and L (r, g, b) at strength a (the night look)
//   "filter.saturate"             param intensity: the colour pushed away from its grey
//                                 L = 0.3 R + 0.59 G + 0.11 B by that factor (1 leaves it as it is)
// An object takes a filter with setFillEffect(full name) and loses it with setFillEffect("").
#include <string>

namespace gridmere::shaders {

inline constexpr const char* colourise = "filter.custom.colourise";
inline constexpr const char* colouriseflat = "filter.custom.colouriseflat";
inline constexpr const char* grayscale = "filter.custom.grayscale";
inline constexpr const char* water = "filter.custom.water";
inline constexpr const char* monotone = "filter.monotone";
inline constexpr const char* saturate = "filter.saturate";

// Registers the filters once; later calls register nothing. True when all are in place.
bool load();
bool loaded();

}  // namespace gridmere::shaders

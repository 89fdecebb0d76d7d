#pragma once
// Fill effects: per-pixel effects registered by name and applied to an object with
// `setFillEffect(name)` ("" removes it) and `setEffectParam(param, value)`.
//
// The source of an effect is a GLSL function (GLSL ES 3.00 / GLSL 3.30 subset) with this signature:
//
//     vec4 effect(vec4 color, vec2 uv)
//
// `color` is the straight (not premultiplied) colour the object's texture has at `uv` (white for
// untextured shapes), components 0..1; the result is clamped to 0..1 and then tinted by the object's
// fill colour and opacity like any fill. Inside the function:
//   - `param_<name>` reads a parameter by the name given at registration (up to four, 0 by default);
//     `params` holds them all in order (x, y, z, w);
//   - `sampleTexture(vec2 uv)` reads the object's texture at another point (straight colour);
//   - `u_time` is the engine's running time in seconds (only meaningful when `usesTime` is set).
#include <string>
#include <vector>

namespace engine {

struct FillEffectSpec {
    std::string name;                 // e.g. "filter.custom.colourise"
    std::vector<std::string> params;  // parameter names in slot order, at most four
    std::string source;               // the `effect` function
    bool usesTime = false;
};

// Registers (or replaces) an effect. With a GL renderer running it is compiled at once and false is
// returned (with a console line) when it does not compile; headless runs accept every effect.
bool registerFillEffect(FillEffectSpec spec);
// The registered effect of that name, or nullptr.
const FillEffectSpec* findFillEffect(const std::string& name);
// Every registered effect (the renderer compiles from here).
const std::vector<FillEffectSpec>& fillEffects();
// Bumped on every registration, so renderers know to recompile.
unsigned fillEffectsGeneration();

}  // namespace engine

#pragma once
// Fonts and text rasterisation (SDL_ttf). `install()` makes every Text measure with the real fonts;
// the GL renderer rasterises texts through `rasterise` and caches the result until the text changes.
//
// A font name is looked up as given, then with ".ttf" added, then under "fonts/" (all against the
// resource directory), then as an alias. The aliases "native.systemFont" and "native.systemFontBold"
// (and "" for the default) point at DejaVu Sans unless the game sets its own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace engine::fonts {

// Initialises SDL_ttf and installs the measurer; false (and estimates stay) when it cannot.
bool install();
bool installed();
// Closes every font opened so far (at shutdown); a later text opens what it needs again.
void closeFonts();
void setAlias(const std::string& name, const std::string& file);
// The file a font name resolves to ("" when none can be found).
std::string resolve(const std::string& name);

struct RasterText {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA8, white with the glyph coverage as alpha, rows top down
};

// Lays out like `measureText`: lines break at "\n" and, with a wrap width, between words (a word wider
// than the line is broken between characters); each line is aligned within the text's width.
TextLayout measure(const std::string& text, const std::string& font, double size, double wrapWidth,
                   TextAlign align);
// `pixelScale` > 1 rasterises for a window that shows content enlarged: the lines break exactly as
// `measure` says (at scale 1), but the glyphs are drawn at size x pixelScale, so the picture is about
// pixelScale times the measured size.
RasterText rasterise(const std::string& text, const std::string& font, double size, double wrapWidth,
                     TextAlign align, double pixelScale = 1);

}  // namespace engine::fonts

// Text through SDL_ttf: font look-up, line layout (shared by measuring and rasterising, so a text's
// size always matches its picture) and rasterisation to white RGBA with coverage as alpha.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/files.hpp"
#include "engine/fonts.hpp"
#include "engine/log.hpp"
#include "engine/texture.hpp"

namespace engine::fonts {

namespace {
bool gInstalled = false;
std::map<std::string, std::string> gAliases = {
    {"", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"native.systemFont", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"native.systemFontBold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
};
// name -> file ("" when not found), for the resource directory in gResolvedFor: a name resolves
// anew once that directory changes.
std::map<std::string, std::string> gResolved;
// The resource directory for which the entries in gResolved were found.
std::filesystem::path gResolvedFor;
std::map<std::pair<std::string, int>, TTF_Font*> gFonts;  // (file, size) -> open font

bool exists(const std::string& p) {
    // The error_code overload reports failures such as a missing file as false and does not throw.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Falls back from the named font to the default one, then to null. Sizes are rounded to whole
// points, at least 1, so nearby sizes share an open font. The cache owns the returned font;
// callers must not close it.
TTF_Font* open(const std::string& name, double size) {
    std::string file = resolve(name);
    if (file.empty()) file = resolve("");
    if (file.empty()) return nullptr;
    const int pt = std::max(1, static_cast<int>(std::lround(size)));
    auto key = std::make_pair(file, pt);
    if (auto it = gFonts.find(key); it != gFonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pt);
    if (!f) console::print("Font: cannot open \"" + file + "\": " + TTF_GetError());
    // A failed open is stored as null too, so the message appears once per file and size until
    // closeFonts.
    gFonts[key] = f;
    return f;
}

int widthOf(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Byte length of the UTF-8 character starting at s[i].
std::size_t charLen(const std::string& s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; a stray byte counts as 1, and the next line keeps a cut-off
    // character inside the string.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - i);
}

// Splits at newlines, then wraps each paragraph if wrapWidth is positive. There is at least one
// line: empty text gives one empty line, and "a\n" gives "a" and an empty one.
std::vector<std::string> layoutLines(TTF_Font* f, const std::string& text, double wrapWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Text with \r\n line ends would otherwise carry the \r into the drawn line.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrapWidth <= 0 || widthOf(f, para) <= wrapWidth) {
            lines.push_back(para);
        } else {
            // Greedy word wrap; words too wide for a line are broken between characters.
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t j = para.find(' ', i);
                if (j == std::string::npos) j = para.size();
                const std::string word = para.substr(i, j - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // If each character were 10 wide, "aa bb cc" wrapped at 50 would keep "aa bb" and
                // then start a new line with "cc".
                if (widthOf(f, candidate) <= wrapWidth) {
                    line = candidate;
                } else if (!line.empty() && widthOf(f, word) <= wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    // The word is too wide even for a line of its own, so it starts on a fresh
                    // line and is split.
                    if (!line.empty()) {
                        lines.push_back(line);
                        line.clear();
                    }
                    for (std::size_t k = 0; k < word.size();) {
                        const std::size_t n = charLen(word, k);
                        const std::string more = line + word.substr(k, n);
                        // A line takes at least one character, even one wider than wrapWidth;
                        // otherwise empty lines would be pushed.
                        if (!line.empty() && widthOf(f, more) > wrapWidth) {
                            lines.push_back(line);
                            line = word.substr(k, n);
                        } else {
                            line = more;
                        }
                        k += n;
                    }
                }
                // Steps over the space. Leading spaces of a wrapped paragraph vanish, because an
                // empty word on an empty line adds nothing.
                i = j + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// widths[i] belongs to lines[i], in pixels of the font that was measured last; rasterise replaces
// the widths when it switches to a larger font.
struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0, height = 0, lineSkip = 0;
};

Layout layout(TTF_Font* f, const std::string& text, double wrapWidth) {
    Layout l;
    l.lines = layoutLines(f, text, wrapWidth);
    l.lineSkip = TTF_FontLineSkip(f);
    int widest = 0;
    for (const auto& s : l.lines) {
        l.widths.push_back(widthOf(f, s));
        widest = std::max(widest, l.widths.back());
    }
    // Wrapped text reports the full wrap width, rounded up, and not its widest line, so that
    // alignment has the whole box to work in.
    l.width = wrapWidth > 0 ? static_cast<int>(std::ceil(wrapWidth)) : widest;
    l.height = static_cast<int>(l.lines.size()) * l.lineSkip;
    return l;
}
}  // namespace

// May be called repeatedly. The measurer is registered only after SDL_ttf has started, and a
// failed start leaves gInstalled false, so a later call tries again.
bool install() {
    if (gInstalled) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        console::print(std::string("Fonts: SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }
    gInstalled = true;
    setTextMeasurer(measure);
    return true;
}

bool installed() {
    return gInstalled;
}

// Font pointers obtained earlier are dead after this. The next open loads its font again, because
// gInstalled stays set.
void closeFonts() {
    for (auto& [key, font] : gFonts)
        if (font) TTF_CloseFont(font);
    gFonts.clear();
}

void setAlias(const std::string& name, const std::string& file) {
    gAliases[name] = file;
    // Everything is dropped, not just this name, since other names may have been resolved through
    // this alias.
    gResolved.clear();
}

// Looks for a matching file first and for an alias second, so a font file in the resources wins
// over an alias of the same name. The result is empty if neither leads to a file.
std::string resolve(const std::string& name) {
    if (const std::filesystem::path dir = files::directory(files::Directory::Resource); dir != gResolvedFor) {
        gResolved.clear();
        gResolvedFor = dir;
    }
    // An empty result is a hit as well: a name that was not found is not searched for again until
    // the cache is cleared.
    if (auto it = gResolved.find(name); it != gResolved.end()) return it->second;
    std::string found;
    if (!name.empty()) {
        for (const std::string& c : {name, name + ".ttf", "fonts/" + name, "fonts/" + name + ".ttf"}) {
            // For each spelling the path from the texture resolver is tried before the spelling
            // itself as a plain path.
            const std::string real = textures().resolve(c);
            if (exists(real)) {
                found = real;
                break;
            }
            if (exists(c)) {
                found = c;
                break;
            }
        }
    }
    // An alias may name a file or another font name, which is resolved in turn. One that points to
    // itself is not followed, as that would recurse without end.
    if (found.empty())
        if (auto a = gAliases.find(name); a != gAliases.end() && name != a->second)
            found = exists(a->second) ? a->second : resolve(a->second);
    gResolved[name] = found;
    return found;
}

// The alignment has no name because it does not affect the size.
TextLayout measure(const std::string& text, const std::string& font, double size, double wrapWidth,
                   TextAlign) {
    TTF_Font* f = gInstalled ? open(font, size) : nullptr;
    if (!f) {
        // No font: the same estimate the engine uses without a measurer.
        const double cw = size * 0.55;
        // Counts characters per line: "ab\nabcd" at size 20 gives 4 * 11 = 44 wide and 2 * 20 *
        // 1.2 = 48 high.
        std::size_t longest = 0, cur = 0, lines = 1;
        for (unsigned char ch : text) {
            // Skips UTF-8 continuation bytes, so that a multi-byte character counts once.
            if ((ch & 0xC0) == 0x80) continue;
            if (ch == '\n') {
                longest = std::max(longest, cur);
                cur = 0;
                ++lines;
            } else {
                ++cur;
            }
        }
        // The last line has no newline after it to record its length.
        longest = std::max(longest, cur);
        return {wrapWidth > 0 ? wrapWidth : longest * cw, lines * size * 1.2};
    }
    const Layout l = layout(f, text, wrapWidth);
    return {static_cast<double>(l.width), static_cast<double>(l.height)};
}

RasterText rasterise(const std::string& text, const std::string& font, double size, double wrapWidth,
                     TextAlign align, double pixelScale) {
    RasterText out;
    TTF_Font* base = gInstalled ? open(font, size) : nullptr;
    // Without a font the result stays as constructed, so callers have to expect a picture with no
    // pixels.
    if (!base) return out;
    // Laid out at the unscaled size, exactly as in measure, so the line breaks do not depend on
    // pixelScale.
    Layout l = layout(base, text, wrapWidth);
    TTF_Font* f = base;
    // Scales up to 1.01, including those below 1, draw at the base size. So does a larger font
    // that cannot be opened.
    if (pixelScale > 1.01) {
        // Same lines, bigger glyphs.
        if (TTF_Font* big = open(font, size * pixelScale)) {
            f = big;
            l.lineSkip = TTF_FontLineSkip(f);
            // Widths are measured again, because glyph widths do not grow exactly in proportion to
            // the size.
            for (std::size_t i = 0; i < l.lines.size(); ++i) l.widths[i] = widthOf(f, l.lines[i]);
            int widest = 0;
            for (int w : l.widths) widest = std::max(widest, w);
            // Takes the scaled box or the widest line, whichever is larger: a box of 100 at scale
            // 1.5 with a line of 153 becomes 153 wide, so nothing is cut off.
            l.width = std::max(widest, static_cast<int>(std::ceil(l.width * pixelScale)));
            l.height = static_cast<int>(l.lines.size()) * l.lineSkip;
        }
    }
    // Empty text has width 0; a picture of at least 1 by 1 spares callers that case.
    out.width = std::max(1, l.width);
    out.height = std::max(1, l.height);
    // The cast comes first so that the product is computed in size_t and not in int.
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    // Transparent pixels are white too, so smoothing between neighbouring pixels does not darken
    // the edges of the glyphs.
    for (std::size_t i = 0; i < out.pixels.size(); i += 4)
        out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 255;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t li = 0; li < l.lines.size(); ++li) {
        // An empty line has nothing to render but keeps its height, since y0 comes from the line
        // index.
        if (l.lines[li].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, l.lines[li].c_str(), white);
        if (!s) continue;
        // On little-endian machines this format lies in memory as R, G, B, A, which is why alpha
        // is read at offset 3 below.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(s);
        if (!rgba) continue;
        // Offsets use the measured line width: in a picture 200 wide a line of 50 starts at 75
        // when centred and at 150 when right-aligned.
        const int lw = l.widths[li];
        int x0 = 0;
        if (align == TextAlign::Center)
            x0 = (out.width - lw) / 2;
        else if (align == TextAlign::Right)
            x0 = out.width - lw;
        const int y0 = static_cast<int>(li) * l.lineSkip;
        SDL_LockSurface(rgba);
        // Rows below the picture are skipped, as a rendered line can be taller than the line
        // spacing.
        for (int y = 0; y < rgba->h && y0 + y < out.height; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                const int tx = x0 + x;
                // A line wider than the picture gives a negative x0 when centred or right-aligned;
                // columns outside are left out.
                if (tx < 0 || tx >= out.width) continue;
                std::uint8_t& a = out.pixels[(static_cast<std::size_t>(y0 + y) * out.width + tx) * 4 + 3];
                // Keeps the stronger coverage, so where two lines overlap the transparent part of
                // one does not erase the other.
                a = std::max(a, row[x * 4 + 3]);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    return out;
}

}  // namespace engine::fonts

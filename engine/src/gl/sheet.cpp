/*
 * Builds image sheets, which pair one texture with a list of frame rectangles, and cuts single
 * frames out of them. The rectangles come either from a JSON descriptor, read and parsed before
 * the picture is loaded, or from a regular grid laid over the texture. Frame indices are
 * zero-based in the code, while descriptor positions, error messages and texture keys count from
 * one. The loaders and makeGridSheet report failure with a null pointer.
 */
#include "engine/sheet.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.hpp"

namespace engine {

namespace {
// Reads through double, so 12.7 becomes 12 and a whole number written as 12.0 is accepted. A
// missing key or a value that is not a number gives the fallback.
int intField(const nlohmann::json& j, const char* key, int fallback = 0) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    return static_cast<int>(it->get<double>());
}
}  // namespace

namespace {
bool parseDescriptor(const std::string& jsonText, ImageSheet& out, int& contentW, int& contentH,
                     std::string& error) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested on the next line.
    const nlohmann::json d = nlohmann::json::parse(jsonText, nullptr, false);
    if (d.is_discarded() || !d.is_object()) {
        error = "the descriptor is not a JSON object";
        return false;
    }
    auto frames = d.find("frames");
    if (frames == d.end() || !frames->is_array()) {
        error = "the descriptor has no \"frames\" list";
        return false;
    }
    // Cleared only once a frame list is known to exist. If a later frame is rejected, `out` keeps
    // the frames read before it, so callers should use it only on success.
    out.frames.clear();
    out.byName.clear();
    for (const auto& f : *frames) {
        if (!f.is_object() || !f.contains("x") || !f.contains("y") || !f.contains("width") ||
            !f.contains("height")) {
            error = "frame " + std::to_string(out.frames.size() + 1) + " lacks x, y, width or height";
            return false;
        }
        SheetFrame sf;
        sf.x = intField(f, "x");
        sf.y = intField(f, "y");
        sf.width = intField(f, "width");
        sf.height = intField(f, "height");
        sf.sourceX = intField(f, "sourceX");
        sf.sourceY = intField(f, "sourceY");
        sf.sourceWidth = intField(f, "sourceWidth");
        sf.sourceHeight = intField(f, "sourceHeight");
        if (auto n = f.find("name"); n != f.end() && n->is_string()) sf.name = n->get<std::string>();
        // emplace keeps the first entry, so when two frames share a name, the name leads to the
        // earlier one.
        if (!sf.name.empty()) out.byName.emplace(sf.name, static_cast<int>(out.frames.size()));
        out.frames.push_back(std::move(sf));
    }
    if (auto idx = d.find("frameIndex"); idx != d.end() && idx->is_object()) {
        for (const auto& [name, pos] : idx->items()) {
            if (!pos.is_number()) continue;
            // Positions in the descriptor count from one: 3 becomes index 2, and 0 becomes -1,
            // which the range check drops.
            const int i = static_cast<int>(pos.get<double>()) - 1;
            if (i < 0 || i >= static_cast<int>(out.frames.size())) continue;
            // Assignment replaces what a frame's own "name" put in the map, so frameIndex wins a
            // conflict. A frame that already has a name keeps it in its `name` field, and the map
            // then finds it under both.
            out.byName[name] = i;
            if (out.frames[static_cast<std::size_t>(i)].name.empty())
                out.frames[static_cast<std::size_t>(i)].name = name;
        }
    }
    // The size the rectangles were measured against, to rescale them to the real picture.
    contentW = intField(d, "sheetContentWidth");
    contentH = intField(d, "sheetContentHeight");
    return true;
}

}  // namespace

bool parseSheetDescriptor(const std::string& jsonText, ImageSheet& out, std::string& error) {
    int cw = 0, ch = 0;
    return parseDescriptor(jsonText, out, cw, ch, error);
}

namespace {
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

ImageSheetPtr loadImageSheet(const std::string& picturePath, const std::string& descriptorPath) {
    std::string text, error;
    if (!readFile(textures().resolve(descriptorPath), text)) {
        console::print("Image sheet: cannot read descriptor \"" + descriptorPath + "\"");
        return nullptr;
    }
    auto sheet = std::make_shared<ImageSheet>();
    int cw = 0, ch = 0;
    if (!parseDescriptor(text, *sheet, cw, ch, error)) {
        console::print("Image sheet \"" + descriptorPath + "\": " + error);
        return nullptr;
    }
    sheet->texture = textures().load(picturePath);
    if (!sheet->texture) return nullptr;
    // A descriptor without a content size leaves zeros here and skips the check. A mismatch prints
    // a notice and the sheet is still returned, with its rectangles as parsed.
    if (cw > 0 && ch > 0 && (sheet->texture->width != cw || sheet->texture->height != ch))
        console::print("Image sheet \"" + descriptorPath +
                       "\": the picture is not the size its descriptor gives");
    return sheet;
}

// Derives the descriptor's path by swapping the extension: "art/hero.png" gives "art/hero.json". A
// dot followed by a slash belongs to a folder, so "art.v2/hero" becomes "art.v2/hero.json".
ImageSheetPtr loadImageSheet(const std::string& picturePath) {
    std::string desc = picturePath;
    if (auto dot = desc.find_last_of('.');
        dot != std::string::npos && desc.find('/', dot) == std::string::npos)
        desc.resize(dot);
    return loadImageSheet(picturePath, desc + ".json");
}

ImageSheetPtr makeGridSheet(TexturePtr texture, int frameWidth, int frameHeight, int count) {
    if (!texture || frameWidth <= 0 || frameHeight <= 0) return nullptr;
    auto sheet = std::make_shared<ImageSheet>();
    const int cols = texture->width / frameWidth, rows = texture->height / frameHeight;
    // Whole cells only: a 100 x 64 picture with 32 x 32 frames has 3 columns and 2 rows, and the
    // last 4 pixels of width go unused. A count of 0 or 9 then becomes 6. If no cell fits, the
    // loop never runs, so `cols` is not divided by while zero.
    const int fit = cols * rows;
    if (count <= 0 || count > fit) count = fit;
    for (int i = 0; i < count; ++i) {
        SheetFrame f;
        // Frames run left to right, then down: with 3 columns of 32 pixels, frame 4 sits at x 32,
        // y 32.
        f.x = (i % cols) * frameWidth;
        f.y = (i / cols) * frameHeight;
        f.width = frameWidth;
        f.height = frameHeight;
        sheet->frames.push_back(f);
    }
    sheet->texture = std::move(texture);
    return sheet;
}

TexturePtr frameTexture(const ImageSheet& sheet, int frame) {
    const TexturePtr& t = sheet.texture;
    // ensurePixels comes last, so nothing is decoded for a bad index. It is needed because
    // uploading a picture read from a file empties its pixels.
    if (!t || frame < 0 || frame >= static_cast<int>(sheet.frames.size()) || !ensurePixels(*t))
        return nullptr;
    const SheetFrame& f = sheet.frames[static_cast<std::size_t>(frame)];
    const int x0 = std::clamp(f.x, 0, t->width), y0 = std::clamp(f.y, 0, t->height);
    // Cuts the frame at the picture's edge: x 90 and width 32 in a picture 100 wide leaves 10
    // columns.
    const int w = std::min(f.width, t->width - x0), h = std::min(f.height, t->height - y0);
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are copied one at a time because the source stride is the whole sheet's width,
        // while the result is packed at the frame's width.
        const auto* src = t->pixels.data() + (static_cast<std::size_t>(y0 + y) * t->width + x0) * 4;
        std::copy(src, src + static_cast<std::size_t>(w) * 4,
                  px.data() + static_cast<std::size_t>(y) * w * 4);
    }
    auto out = makeTexture(w, h, std::move(px), t->key + "#" + std::to_string(frame + 1));
    out->linearFilter = t->linearFilter;
    return out;
}

ImageSheetPtr loadGridSheet(const std::string& picturePath, int frameWidth, int frameHeight, int count) {
    auto tex = textures().load(picturePath);
    return tex ? makeGridSheet(tex, frameWidth, frameHeight, count) : nullptr;
}

}  // namespace engine

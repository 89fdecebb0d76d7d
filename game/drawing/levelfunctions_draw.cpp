/*
 * Computes the grey of land tiles, builds ground patches, composes star-rating pictures and times
 * stretches of code. tileShade does the arithmetic and shadeTile applies it, also to the land
 * tiles that drawGroundPolygon lays out. The star strip is drawn into an off-screen canvas, with
 * the full strip masked at the offset from starMaskOffset. The stopwatch keeps one start time
 * between startTimer and stopTimer, so startTimer has to be called first for a useful result.
 */
#include "drawing/levelfunctions_draw.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "drawing/tilesheets.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"

namespace gridmere {

namespace {

// Accepts the prefix followed by a number and nothing else: "texture12" gives 12, while "texture",
// "texture3b" and "water" give nothing.
std::optional<int> textureNumber(std::string_view name) {
    if (!name.starts_with("texture")) return std::nullopt;
    name.remove_prefix(7);
    int n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return n;
}

}  // namespace

std::optional<double> tileShade(std::optional<double> height, bool isFlat, bool locked,
                                std::string_view textureName) {
    const std::optional<int> t = textureNumber(textureName);
    if (!t) return std::nullopt;
    // The half step for a slope is added before clamping, so a slope at the greatest height is no
    // lighter than flat land there.
    const double h = std::clamp(height.value_or(0) + (isFlat ? 0 : 0.5), 0.0, double(maxLandHeight));
    double d = 0;
    if (locked && gameStats.myMap) d = gameStats.isNight ? 0.1 : 0.15;
    if (*t == 3 || *t == 12 || *t == 13) d -= 0.25;
    // By day, flat unlocked land at height 1 gives 0.7 + 0.3 * 1 / 5 = 0.76. For texture 3, d is
    // -0.25, so the sum becomes 1.01 and the clamp below brings it back to 1.
    const double g = (gameStats.isNight ? 0.35 : 0.7) + 0.3 * h / 5 - d;
    return std::clamp(g, 0.0, 1.0);
}

engine::DisplayObject& shadeTile(engine::DisplayObject& object, std::optional<double> height, bool isFlat,
                                 bool locked, std::string_view textureName) {
    if (const std::optional<double> g = tileShade(height, isFlat, locked, textureName)) {
        const auto v = static_cast<float>(*g);
        object.setFillColor(v, v, v, 1);
    }
    return object;
}

std::shared_ptr<GroundPatch> drawGroundPolygon(engine::Group* parent, std::string_view tileName, int size) {
    auto patch = std::make_shared<GroundPatch>();
    if (parent) parent->insert(patch);
    // A size of zero or less still gives one tile.
    const int n = std::max(1, size);
    const bool water = tileName == "water";
    if (water) {
        patch->dayRGB = {1, 1, 1, 1};
        patch->nightRGB = {0.5f, 0.5f, 0.5f, 1};
    } else {
        patch->dayRGB = {0.7f, 0.7f, 0.7f, 1};
        patch->nightRGB = {0.4f, 0.4f, 0.4f, 1};
    }
    // Equals 15(n + 1), the mean of (i + j) * 15, which centres the patch on its origin. For n = 2
    // it is 45, so the tile centres lie at y -15, 0, 0 and 15.
    const double back = 30.0 * (n - (n - 1) / 2.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double cx = (i - j) * 30.0, cy = (i + j) * 15.0 - back;
            engine::DisplayPtr cell;
            if (water) {
                const engine::ImageSheetPtr& sheet = tileSheets().water;
                // Without its sheet or image a cell is left out, and the caller still gets a
                // patch, possibly an empty one.
                if (!sheet) continue;
                std::vector<int> frames;
                for (int f = 0; f < 50; ++f) frames.push_back(f);
                auto s = std::make_shared<engine::Sprite>(
                    sheet, std::vector<engine::SpriteSequence>{{"water", frames, 3000, 0, true}});
                s->setScale(0.5, 0.5);
                s->play();
                cell = s;
            } else {
                // The 60 x 30 size must match the corner offsets below, which fold the rectangle
                // into a diamond: the top left corner (-30, -15) moves by (0, 15) to (-30, 0).
                auto img = assetsManager.getImage(nullptr, tileName, 60, 30).image;
                if (!img) continue;
                // The diamond (-30, 0), (0, 15), (30, 0), (0, -15) about the centre, as flat land.
                img->setCornerOffsets({0, 15, 30, 0, 0, -15, -30, 0});
                shadeTile(*img, 1, true, false, tileName);
                cell = img;
            }
            cell->setPosition(cx, cy);
            patch->insert(cell);
        }
    return patch;
}

// ------------------------------------------------------------------ star rating

CanvasImage::CanvasImage(engine::CanvasPtr canvas)
    : engine::Image(canvas->texture()), canvas_(std::move(canvas)) {}

std::optional<double> starMaskOffset(double rating) {
    const double r = std::clamp(rating, 0.0, 5.0);
    if (r >= 5) return std::nullopt;
    return r / 5 * 300 - 150;
}

// The canvas is 300 x 60 whatever size is asked for, because the mask offset is counted in those
// units. Only the finished image is scaled to width x height.
std::shared_ptr<CanvasImage> get5StarRatingImage(double rating, double width, double height) {
    auto canvas = engine::newCanvasTexture(300, 60);
    engine::Group& g = *canvas->canvas();
    if (auto empty = assetsManager.getImageUnscaled("5star-0")) g.insert(empty);
    if (auto full = assetsManager.getImageUnscaled("5star-5")) {
        full->setFillColor(0.8f, 0.8f, 0.6f);
        if (const std::optional<double> off = starMaskOffset(rating)) {
            if (auto mask = engine::textures().load("images/assets/5starmask.png"))
                full->setMask(engine::Mask{mask, *off, 0, 1, 1});
        }
        g.insert(full);
    }
    // Called once both strips are in the canvas, so that its texture is redrawn with them.
    canvas->invalidate();
    auto image = std::make_shared<CanvasImage>(canvas);
    image->setSize(width, height);
    return image;
}

std::shared_ptr<CanvasImage> get5StarRatingImage(std::string_view rating, double width, double height) {
    double r = 0;
    // Copied because sscanf needs a terminated string, which a string_view does not promise. A
    // leading number is enough: "4.5 stars" counts as 4.5.
    std::string text(rating);
    if (std::sscanf(text.c_str(), "%lf", &r) != 1) r = 0;
    return get5StarRatingImage(r, width, height);
}

// ------------------------------------------------------------------ stopwatch

namespace {
struct Stopwatch {
    double startMs = 0;
};
// This is calendar time, so a change of the device clock during a measurement shifts the result.
double wallMs() {
    return engine::runtime().deviceClock().unixSeconds() * 1000.0;
}
}  // namespace

void startTimer() {
    gamePart<Stopwatch>().startMs = wallMs();
}

// The start time is left as it is, so several calls after one startTimer each give the time since
// that start.
std::string stopTimer(std::string_view label) {
    char ms[64];
    std::snprintf(ms, sizeof ms, "%.2f", wallMs() - gamePart<Stopwatch>().startMs);
    std::string line = std::string(label) + " = " + ms + " ms";
    engine::console::print(line);
    return line;
}

}  // namespace gridmere

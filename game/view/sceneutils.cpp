#include "view/sceneutils.hpp"

#include <string>

#include "engine/capture.hpp"
#include "engine/effects.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/texture.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {
constexpr const char* blurEffect = "filter.custom.blur";
constexpr const char* captureTexture = "screencapture";

// A 5 x 5 box blur; dx and dy are one texel's size.
void registerBlur() {
    if (engine::findFillEffect(blurEffect)) return;
    engine::FillEffectSpec spec;
    spec.name = blurEffect;
    spec.params = {"dx", "dy"};
    spec.source = R"(vec4 effect(vec4 color, vec2 uv) {
    vec4 sum = vec4(0.0);
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            sum += sampleTexture(uv + vec2(float(i) * param_dx * 2.0, float(j) * param_dy * 2.0));
    return sum / 25.0;
})";
    engine::registerFillEffect(spec);
}

// Whether a tile of the map holds `code` on its anchor.
bool holds(int x, int y, const std::string& code) {
    const MapTile* t = buildings.at(x, y);
    return t && t->building == code;
}
}  // namespace

engine::DisplayPtr setScreenCapture() {
    if (!masterDisplayGroup || !screenCaptureDisplayGroup) return nullptr;
    engine::Runtime& rt = engine::runtime();
    if (messageDisplayGroup) messageDisplayGroup->removeAll();
    screenCaptureDisplayGroup->removeAll();
    engine::textures().release(captureTexture);

    // The map alone on the screen, drawn now and read back.
    engine::Renderer* renderer = rt.renderer();
    if (!renderer || !renderer->hasPixels()) return nullptr;
    const double uiAlpha = uiDisplayGroup ? uiDisplayGroup->alpha() : 1;
    if (uiDisplayGroup) uiDisplayGroup->setAlpha(0);
    const std::string name = "screencapture.png";
    const auto path = engine::files::resolve(name, engine::files::Directory::Temporary);
    bool taken = false;
    if (path) {
        renderer->render(rt.stage());
        taken = renderer->capture(path->string());
    }
    if (uiDisplayGroup) uiDisplayGroup->setAlpha(uiAlpha);
    // Kept under its own name, so that the next capture replaces it.
    engine::TexturePtr tex = taken ? engine::textures().loadAs(path->string(), captureTexture) : nullptr;
    if (!tex) {
        engine::console::print("screen capture: no picture");
        return nullptr;
    }

    // The picture covers the whole screen, so it lies where the map was.
    auto picture = engine::display::newImage(screenCaptureDisplayGroup.get(), tex);
    picture->setPosition(originX + centreX, originY + centreY);
    if (tex->width > 0 && tex->height > 0) picture->setScale(W / tex->width, H / tex->height);
    registerBlur();
    picture->setFillEffect(blurEffect);
    if (tex->width > 0 && tex->height > 0) {
        picture->setEffectParam("dx", 1.0 / tex->width);
        picture->setEffectParam("dy", 1.0 / tex->height);
    }
    screenCaptureDisplayGroup->setAlpha(1);
    if (uiDisplayGroup) uiDisplayGroup->setAlpha(1);
    masterDisplayGroup->setAlpha(0);
    return picture;
}

void removeScreenCapture() {
    if (masterDisplayGroup) masterDisplayGroup->setAlpha(1);
    if (!screenCaptureDisplayGroup) return;
    screenCaptureDisplayGroup->setAlpha(0);
    screenCaptureDisplayGroup->removeAll();
    engine::textures().release(captureTexture);
}

std::pair<int, int> getNextBuilding(int gx, int gy, const std::string& code) {
    // From the start to the end of the map, then from (1, 1) to the end of the start's row.
    for (int y = gy, x = gx; y <= maxTilesY; ++y, x = 1)
        for (; x <= maxTilesX; ++x)
            if (holds(x, y, code)) return {x, y};
    for (int y = 1; y <= gy; ++y)
        for (int x = 1; x <= maxTilesX; ++x)
            if (holds(x, y, code)) return {x, y};
    return {0, 0};
}

std::pair<int, int> getPreviousBuilding(int gx, int gy, const std::string& code) {
    // From the start back to (1, 1), then from the end of the map back to the start of its row.
    for (int y = gy, x = gx; y >= 1; --y, x = maxTilesX)
        for (; x >= 1; --x)
            if (holds(x, y, code)) return {x, y};
    for (int y = maxTilesY; y >= gy; --y)
        for (int x = maxTilesX; x >= 1; --x)
            if (holds(x, y, code)) return {x, y};
    return {0, 0};
}

}  // namespace gridmere

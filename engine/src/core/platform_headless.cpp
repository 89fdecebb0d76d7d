/*
 * Provides a platform without a window, whose event pump and present do nothing and whose renderer
 * only counts. It also holds the viewport arithmetic and the process-wide current viewport, which
 * the platform sets when constructed.
 */
#include <algorithm>

#include "engine/platform.hpp"
#include "engine/renderer.hpp"
#include "engine/runtime.hpp"
#include "engine/texture.hpp"

namespace engine {

// Fits the content whole and centred, at the smaller of the two scales. Content of 320x480 in a
// 640x1136 window gets scale 2, originY 88, actualHeight 568 and screenOriginY -44: the visible
// area starts 44 content units above the content.
Viewport fitContent(int contentW, int contentH, int windowW, int windowH) {
    Viewport v;
    // With no usable size the scale and origins keep their defaults, which avoids dividing by
    // zero.
    if (contentW <= 0 || contentH <= 0 || windowW <= 0 || windowH <= 0) {
        v.actualWidth = contentW;
        v.actualHeight = contentH;
        return v;
    }
    v.scale = std::min(static_cast<double>(windowW) / contentW, static_cast<double>(windowH) / contentH);
    v.originX = (windowW - contentW * v.scale) / 2;
    v.originY = (windowH - contentH * v.scale) / 2;
    v.actualWidth = windowW / v.scale;
    v.actualHeight = windowH / v.scale;
    v.screenOriginX = -v.originX / v.scale;
    v.screenOriginY = -v.originY / v.scale;
    return v;
}

namespace {
Viewport gViewport;

class HeadlessPlatform final : public Platform {
  public:
    explicit HeadlessPlatform(const WindowSettings& s) {
        // A missing window size falls back to the content size, which gives scale 1 when both are
        // missing.
        viewport_ =
            fitContent(s.contentWidth, s.contentHeight, s.windowWidth > 0 ? s.windowWidth : s.contentWidth,
                       s.windowHeight > 0 ? s.windowHeight : s.contentHeight);
        setCurrentViewport(viewport_);
    }
    bool pumpEvents(Runtime&) override { return true; }
    void present() override {}
    const Viewport& viewport() const override { return viewport_; }
    std::unique_ptr<Renderer> createRenderer() override {
        // Nothing headless reads the pictures' pixels unless it asks for them.
        textures().setDecodeOnDemand(true);
        return std::make_unique<NullRenderer>();
    }

  private:
    Viewport viewport_;
};
}  // namespace

std::unique_ptr<Platform> createHeadlessPlatform(const WindowSettings& settings) {
    return std::make_unique<HeadlessPlatform>(settings);
}

const Viewport& currentViewport() {
    return gViewport;
}
void setCurrentViewport(const Viewport& v) {
    gViewport = v;
}

}  // namespace engine

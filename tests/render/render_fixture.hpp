#pragma once
// A GL renderer on an offscreen window whose content area is exactly its pixels (100 x 100, scale 1),
// and helpers to read and compare pixels with a tolerance of 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/capture.hpp"
#include "engine/display.hpp"
#include "engine/gl.hpp"
#include "engine/platform.hpp"

namespace rendertest {

struct Rgba {
    int r, g, b, a;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline engine::TexturePtr solid(int w, int h, Rgba c) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<std::uint8_t>(c.r);
        px[i + 1] = static_cast<std::uint8_t>(c.g);
        px[i + 2] = static_cast<std::uint8_t>(c.b);
        px[i + 3] = static_cast<std::uint8_t>(c.a);
    }
    auto t = engine::makeTexture(w, h, std::move(px));
    t->linearFilter = false;
    return t;
}

// An offscreen GL window whose content area is exactly its w x h pixels, and its renderer (both
// null when no window can be made).
struct OffscreenGL {
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GLRenderer* gl = nullptr;
};
inline OffscreenGL openOffscreenGL(int w, int h) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowSettings s;
    s.contentWidth = s.windowWidth = w;
    s.contentHeight = s.windowHeight = h;
    s.offscreen = true;
    OffscreenGL o;
    o.platform = engine::createWindowPlatform(s);
    if (!o.platform) return o;
    o.renderer = o.platform->createRenderer();
    o.gl = engine::asGL(o.renderer.get());
    return o;
}

class RenderTest : public ::testing::Test {
  protected:
    static constexpr int kSize = 100;

    void SetUp() override {
        OffscreenGL o = openOffscreenGL(kSize, kSize);
        platform = std::move(o.platform);
        ASSERT_TRUE(platform) << "no offscreen GL window";
        renderer = std::move(o.renderer);
        gl = o.gl;
        ASSERT_TRUE(gl);
        root = std::make_shared<engine::Group>();
    }

    void TearDown() override {
        root.reset();
        renderer.reset();
        platform.reset();
    }

    // Draws the root and reads the frame back.
    void draw() {
        renderer->render(*root);
        ASSERT_TRUE(gl->readPixels(frame));
        ASSERT_EQ(frame.width, kSize);
        ASSERT_EQ(frame.height, kSize);
    }

    Rgba px(int x, int y) const {
        const std::uint8_t* p = frame.at(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    static ::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tol = 1) {
        if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
            std::abs(got.b - want.b) <= tol && std::abs(got.a - want.a) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << got << ", want " << want;
    }

    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GLRenderer* gl = nullptr;
    engine::GroupPtr root;
    engine::Pixmap frame;
};

}  // namespace rendertest

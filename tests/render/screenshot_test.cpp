// `--screenshot FILE --after MS` through the real App loop on an offscreen window: the content is
// letterboxed into the window, the frame is captured after the delay and the run ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app.hpp"
#include "engine/texture.hpp"

using namespace engine;

TEST(Screenshot, AppCapturesTheLetterboxedFrameAfterTheDelay) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto path =
        std::filesystem::temp_directory_path() / ("gridmere-shot-" + std::to_string(getpid()) + ".png");
    AppOptions o;
    o.virtualClock = true;
    o.screenshot = path.string();
    o.screenshotAfterMs = 200;
    o.window.windowWidth = 400;  // content 540 x 960 scaled by 400/960: 225 x 400, centred
    o.window.windowHeight = 400;
    int frames = 0;
    {
        App app(o);
        ASSERT_TRUE(app.init([&](Runtime& rt) {
            auto r = display::newRect(&rt.stage(), 270, 480, 540, 960);
            r->setFillColor(0, 0.5f, 1);
            rt.enterFrame.add([&](const FrameEvent&) { ++frames; });
        }));
        const Viewport& v = currentViewport();
        EXPECT_NEAR(v.scale, 400.0 / 960, 1e-9);
        EXPECT_NEAR(v.originX, 87.5, 1e-9);
        EXPECT_NEAR(v.screenOriginX, -210, 1e-9);
        EXPECT_NEAR(v.actualWidth, 960, 1e-9);
        EXPECT_EQ(app.run(), 0);
        EXPECT_GE(runtime().now(), 200);  // not before the delay
    }
    EXPECT_GE(frames, 1);
    auto shot = decodeImageFile(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 400);
    ASSERT_EQ(shot->height, 400);
    auto at = [&](int x, int y) { return &shot->pixels[static_cast<std::size_t>(y * 400 + x) * 4]; };
    EXPECT_EQ(at(200, 200)[0], 0);
    EXPECT_NEAR(at(200, 200)[1], 128, 1);
    EXPECT_EQ(at(200, 200)[2], 255);
    EXPECT_EQ(at(40, 200)[2], 0);   // left margin
    EXPECT_EQ(at(360, 200)[2], 0);  // right margin
    runtime().reset();
}

// A catalogue tile's building picture on the GL renderer (offscreen, Mesa): a tall picture carries
// its touch mask, and the mask must lie over the picture, not hide it. The antimatter reactor's art
// fills only the lower part of its picture, the large wind turbine the whole height. The pictures
// are written to the build directory.
#include <gtest/gtest.h>

#include <string>

#include "drawing/levelfunctions_art.hpp"
#include "engine/capture.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "render/render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"

using namespace gridmere;

namespace {

constexpr int kW = 400, kH = 300;

struct CataloguePictureRender : ::testing::Test {
    rendertest::OffscreenGL gl;

    void SetUp() override {
        testsupport::resetGame();
        gl = rendertest::openOffscreenGL(kW, kH);
        if (!gl.platform || !gl.gl) GTEST_SKIP() << "no offscreen GL window";
        ASSERT_GT(assetsManager.init(), 3);
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        textureBuffer.destroy();
        gameStats.dayOrNight = "day";
        gameStats.isNight = false;
    }
    void TearDown() override {
        gl = {};
        textureBuffer.destroy();
        assetsManager.reset();
        clearBuildingCatalogue();
        testsupport::resetGame();
    }

    // The pixels of the picture that differ from the backdrop, drawn at the strip's scale with or
    // without its mask.
    int drawnPixels(const std::string& code, bool masked) {
        auto root = std::make_shared<engine::Group>();
        engine::display::newRect(root.get(), kW / 2.0, kH / 2.0, kW, kH)->setFillColor(0.2f, 0.2f, 0.6f, 1);
        auto tile = engine::display::newGroup(root.get());
        tile->setPosition(kW / 2.0, kH - 40);
        tile->setScale(1.2, 1.2);
        getBuildingImage(code, tile.get(), true, masked);
        engine::runtime().advance(50);
        gl.renderer->render(*root);
        engine::Pixmap frame;
        EXPECT_TRUE(gl.gl->readPixels(frame));
        EXPECT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/catalogue_picture_" + code +
                                         (masked ? "_masked" : "") + ".png",
                                     frame));
        const std::uint8_t* back = frame.at(2, 2);
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* p = frame.at(x, y);
                if (std::abs(p[0] - back[0]) + std::abs(p[1] - back[1]) + std::abs(p[2] - back[2]) > 12) ++n;
            }
        return n;
    }
};

TEST_F(CataloguePictureRender, TheTouchMaskShowsThePictureWhole) {
    for (const char* code : {"u23", "u21"}) {
        SCOPED_TRACE(code);
        const int plain = drawnPixels(code, false);
        ASSERT_GT(plain, 1000);
        // The mask's edge may soften a rim of the picture, nothing more.
        EXPECT_GT(drawnPixels(code, true), plain * 9 / 10);
    }
}

}  // namespace

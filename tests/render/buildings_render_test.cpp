// A small block of buildings on the GL renderer (offscreen, Mesa), drawn by the tile drawing with
// the generated art: a tower behind a house, a wind turbine with its turning blades and
// a paper mill with its smoke, by day and by night. The pictures are written to the build
// directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "drawing/tiledrawing.hpp"
#include "engine/capture.hpp"
#include "engine/gl.hpp"
#include "engine/platform.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "render/map_render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

constexpr double zoom = 1.25, cameraY = rendertest::MapRenderTest::H / 2.0 + 120;

struct BuildingsRender : rendertest::BuildingsMapRenderTest {
    static MapTile& t(int x, int y) { return buildings[x][y]; }
    static MapTile& put(int x, int y, const char* code) {
        buildings[x][y] = TileModule::init(x, y, std::string("1,") + code + ",,0,,,,0,0");
        MapTile& b = buildings[x][y];
        b.groundType = 2;
        b.hasRoad = b.hasRailway = b.hasPower = b.hasWater = b.hasFood = b.hasTrash = true;
        b.isOnRoad = b.isOnWater = b.isOnShore = true;
        return b;
    }

    // Land of height 1; the tall flats r12 on (98, 98) behind the house r1 on (99, 98), the wind
    // turbine u1 on (101, 103) and the paper mill i24 on (103, 101); the camera at zoom 1.25.
    void drawBlock(bool night) {
        testsupport::resetGame();
        ASSERT_GT(assetsManager.init(), 3);
        textureBuffer.destroy();
        gameStats.dayOrNight = night ? "night" : "day";
        gameStats.isNight = night;
        makeMapGroup(W / 2.0, cameraY, zoom,
                     {&subwayDisplayGroup, &landDisplayGroup, &waterDisplayGroup, &roadDisplayGroup,
                      &buildingDisplayGroup});
        subwayDisplayGroup->setAlpha(0);
        flatLand();
        put(98, 98, "r12");
        put(99, 98, "r1");
        put(101, 103, "u1");
        put(103, 101, "i24");
        for (int x = 90; x <= 110; ++x)
            for (int y = 90; y <= 110; ++y) t(x, y).drawBackground();
        for (int x = 90; x <= 110; ++x)
            for (int y = 90; y <= 110; ++y) t(x, y).drawGraphic();
        sortByDepth(*buildingDisplayGroup);
        // Half a second of smoke, and the blades a few frames round.
        for (const EmitterPtr& e : {t(103, 101).graphics().emitter})
            if (e && e->emitter)
                for (int i = 0; i < 15; ++i) e->emitter->update(1.0 / 30);
        ASSERT_TRUE(t(101, 103).graphics().buildingAnimation);
        static_cast<engine::Sprite&>(*t(101, 103).graphics().buildingAnimation).setFrame(5);
    }

    engine::Pixmap shot() {
        engine::Pixmap frame;
        renderer->render(*root);
        EXPECT_TRUE(gl->readPixels(frame));
        return frame;
    }
    static std::array<int, 3> px(const engine::Pixmap& f, double wx, double wy) {
        const auto* p =
            f.at(static_cast<int>(W / 2.0 + wx * zoom), static_cast<int>(cameraY + wy * zoom * 0.9));
        return {p[0], p[1], p[2]};
    }
    // A point of the picture of the building on (x, y), `up` map units above its foot and
    // `right` right of it.
    static std::array<double, 2> on(int x, int y, double up, double right = 0) {
        const MapPoint p = gridToScreenXY(x, y);
        return {p.x + right, p.y - 6.666664 - up};
    }
    static int differing(const engine::Pixmap& a, const engine::Pixmap& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.pixels.size(); i += 4)
            if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                    std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
                12)
                ++n;
        return n;
    }
    static double meanLight(const engine::Pixmap& f) {
        double sum = 0;
        for (std::size_t i = 0; i < f.pixels.size(); i += 4)
            sum += f.pixels[i] + f.pixels[i + 1] + f.pixels[i + 2];
        return sum / static_cast<double>(f.pixels.size() / 4);
    }
    static bool near(std::array<int, 3> a, std::array<int, 3> b) {
        return std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
    }
};

TEST_F(BuildingsRender, BlockByDayAndNight) {
    engine::Pixmap day[2];
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        drawBlock(night);
        const engine::Pixmap full = shot();
        ASSERT_TRUE(engine::writePng(
            std::string(GRIDMERE_BINARY_DIR) + (night ? "/buildings_night.png" : "/buildings_day.png"),
            full));
        day[night] = full;

        // Every building stands on its tile.
        buildingDisplayGroup->setVisible(false);
        const engine::Pixmap ground = shot();
        buildingDisplayGroup->setVisible(true);
        for (auto [x, y, up] :
             {std::array<double, 3>{98, 98, 80}, {99, 98, 20}, {101, 103, 30}, {103, 101, 60}}) {
            const auto p = on(static_cast<int>(x), static_cast<int>(y), up);
            EXPECT_FALSE(near(px(full, p[0], p[1]), px(ground, p[0], p[1]))) << x << ", " << y;
        }

        // Where the house stands in front of the flats, the house shows.
        const auto overlap = on(99, 98, 28, -8);
        t(98, 98).graphics().buildingGraphic->setVisible(false);
        const engine::Pixmap houseOnly = shot();
        t(98, 98).graphics().buildingGraphic->setVisible(true);
        t(99, 98).graphics().buildingGraphic->setVisible(false);
        const engine::Pixmap flatsOnly = shot();
        t(99, 98).graphics().buildingGraphic->setVisible(true);
        EXPECT_TRUE(near(px(full, overlap[0], overlap[1]), px(houseOnly, overlap[0], overlap[1])));
        EXPECT_FALSE(near(px(full, overlap[0], overlap[1]), px(flatsOnly, overlap[0], overlap[1])));

        // The blades and the smoke are drawn.
        TileGraphics& turbine = t(101, 103).graphics();
        turbine.buildingAnimation->setVisible(false);
        EXPECT_GT(differing(full, shot()), 20) << "the turbine's blades";
        turbine.buildingAnimation->setVisible(true);
        TileGraphics& mill = t(103, 101).graphics();
        ASSERT_TRUE(mill.emitter && mill.emitter->display);
        mill.emitter->display->setVisible(false);
        EXPECT_GT(differing(full, shot()), 30) << "the mill's smoke";
        mill.emitter->display->setVisible(true);
    }
    EXPECT_LT(meanLight(day[1]), meanLight(day[0]) * 0.8) << "night is darker";
    const auto house = on(99, 98, 20);
    EXPECT_FALSE(near(px(day[0], house[0], house[1]), px(day[1], house[0], house[1])));
}

}  // namespace

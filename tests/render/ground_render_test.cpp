// The ground of a small fixture map on the GL renderer (offscreen, Mesa): slopes round a hill, a
// river with its coast, a crossroads, a railway, a road bridge and a tunnel mouth, by day and by
// night. The pictures are written to the build directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "drawing/levelfunctions_draw.hpp"
#include "drawing/tiledrawing.hpp"
#include "engine/capture.hpp"
#include "engine/gl.hpp"
#include "engine/platform.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "render/map_render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

constexpr double zoom = 1.25;

struct GroundRender : rendertest::MapRenderTest {
    engine::Pixmap frame;

    // The pools in their stack order, shown directly (no culling pass here), the map group
    // centred on tile (100, 100) at zoom 1.25.
    void makeLayers() {
        makeMapGroup(W / 2.0, H / 2.0 + 10, zoom,
                     {&subwayDisplayGroup, &landDisplayGroup, &waterDisplayGroup, &pathDisplayGroup,
                      &roadDisplayGroup, &trackDisplayGroup, &overpassDisplayGroup, &buildingDisplayGroup});
        subwayDisplayGroup->setAlpha(0);
    }

    static MapTile& t(int x, int y) { return buildings[x][y]; }
    static void road(int x, int y, int piece) {
        t(x, y).isRoad = true;
        t(x, y).indexRoad = piece;
    }

    // Land of height 1 with texture 2 (flatLand); a hill of height 3 (ring of 2) at 96 .. 98; a river at
    // x 101 .. 102; a road along x at y 100 crossing a road along y at x 99 and bridging the
    // river; a railway along x at y 103 crossing the road; a road into the hill through a mouth.
    static void buildFixture() {
        flatLand();
        for (int x = 94; x <= 100; ++x)
            for (int y = 94; y <= 98; ++y) t(x, y).landHeight = 2;
        for (int x = 95; x <= 98; ++x)
            for (int y = 95; y <= 97; ++y) t(x, y).landHeight = 3, t(x, y).groundType = 5;
        for (int x = 101; x <= 102; ++x)
            for (int y = 90; y <= 110; ++y) t(x, y).landHeight = 0, t(x, y).isWater = true;
        for (int x = 92; x <= 106; ++x) road(x, 100, 14);
        for (int y = 99; y <= 106; ++y) road(99, y, 13);
        road(99, 100, 15);
        road(101, 100, 24), t(101, 100).indexBridge = 2;
        road(102, 100, 26), t(102, 100).indexBridge = 3;
        for (int x = 92; x <= 106; ++x) {
            if (x == 101 || x == 102) continue;
            t(x, 103).isRailway = true;
            t(x, 103).indexRailway = 14;
        }
        road(97, 98, 27), t(97, 98).isTunnel = true, t(97, 98).indexTunnel = 6;
        road(97, 99, 13);
    }

    void drawFixture() {
        makeLayers();
        buildFixture();
        for (int s = 180; s <= 220; ++s)
            for (int x = 85; x <= 115; ++x) {
                const int y = s - x;
                if (y >= 85 && y <= 115) t(x, y).drawBackground();
            }
        sortByDepth(*buildingDisplayGroup);
        renderer->render(*root);
        ASSERT_TRUE(gl->readPixels(frame));
    }

    std::array<int, 3> px(double wx, double wy) const {
        const int sx = static_cast<int>(W / 2.0 + wx * zoom),
                  sy = static_cast<int>(H / 2.0 + 10 + wy * zoom * 0.9);
        const auto* p = frame.at(sx, sy);
        return {p[0], p[1], p[2]};
    }
    std::array<int, 3> tileCentre(int x, int y) const {
        const MapPoint p = gridToScreenXY(x, y);
        return px(p.x, p.y - 15 - t(x, y).landHeight * 6.666664);
    }
    double meanLight() const {
        double sum = 0;
        for (std::size_t i = 0; i < frame.pixels.size(); i += 4)
            sum += frame.pixels[i] + frame.pixels[i + 1] + frame.pixels[i + 2];
        return sum / (frame.pixels.size() / 4);
    }
};

TEST_F(GroundRender, FixtureMapByDayAndNight) {
    gameStats.dayOrNight = "day";
    gameStats.isNight = false;
    drawFixture();
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/ground_day.png", frame));
    const auto water = tileCentre(101, 96), grass = tileCentre(104, 96), hill = tileCentre(96, 96);
    EXPECT_GT(water[2], water[0] + 30) << "the river is blue";
    EXPECT_GT(grass[1], grass[2]) << "the land is not blue";
    EXPECT_NE(hill, grass) << "the hill has its own texture and shade";
    const double day = meanLight();

    testsupport::resetGame();
    ASSERT_GT(assetsManager.init(), 3);
    gameStats.dayOrNight = "night";
    gameStats.isNight = true;
    drawFixture();
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/ground_night.png", frame));
    EXPECT_LT(meanLight(), day * 0.75) << "night is darker";
    const auto nightWater = tileCentre(101, 96);
    EXPECT_LT(nightWater[2], water[2]);
}

}  // namespace

namespace {

TEST_F(GroundRender, StarRatingShowsTheRatedShareOfTheFullStrip) {
    root = std::make_shared<engine::Group>();
    auto two = get5StarRatingImage(2.0, 300, 60);
    auto five = get5StarRatingImage(5.0, 300, 60);
    two->setPosition(W / 2.0, 60);
    five->setPosition(W / 2.0, 160);
    root->insert(two);
    root->insert(five);
    renderer->render(*root);
    renderer->render(*root);  // the canvases are drawn before the frame that shows them
    ASSERT_TRUE(gl->readPixels(frame));
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/star_rating.png", frame));
    auto at = [&](double x, double y) {
        const auto* p = frame.at(static_cast<int>(W / 2.0 + x), static_cast<int>(y));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        return std::abs(a[0] - b[0]) <= 1 && std::abs(a[1] - b[1]) <= 1 && std::abs(a[2] - b[2]) <= 1;
    };
    // Stars 1 and 2 are full as in the five-star strip; stars 4 and 5 are not.
    for (double x : {-120.0, -60.0}) EXPECT_TRUE(near(at(x, 60), at(x, 160))) << x;
    for (double x : {60.0, 120.0}) EXPECT_FALSE(near(at(x, 60), at(x, 160))) << x;
}

}  // namespace

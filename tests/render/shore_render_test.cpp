// A river bend on the GL renderer (offscreen, Mesa): a quarter of water in land one step up, the
// generator's shore pieces on the water tiles of its inside edge. The picture is written to the
// build directory.
#include <gtest/gtest.h>

#include <string>

#include "drawing/tiledrawing.hpp"
#include "engine/capture.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapgen.hpp"
#include "model/tilestats.hpp"
#include "render/map_render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

constexpr double zoom = 2, cameraY = rendertest::MapRenderTest::H / 2.0 + 60;

struct ShoreRender : rendertest::BuildingsMapRenderTest {
    engine::Pixmap frame;
    static MapTile& t(int x, int y) { return buildings[x][y]; }

    void draw() {
        gameStats.dayOrNight = "day";
        gameStats.isNight = false;
        makeMapGroup(W / 2.0, cameraY, zoom,
                     {&subwayDisplayGroup, &landDisplayGroup, &waterDisplayGroup, &roadDisplayGroup,
                      &buildingDisplayGroup});
        subwayDisplayGroup->setAlpha(0);
        flatLand();
        for (int x = 100; x <= 112; ++x)
            for (int y = 100; y <= 112; ++y) t(x, y) = TileModule::init(x, y, "0");
        placeShorePieces();
        for (int x = 90; x <= 112; ++x)
            for (int y = 90; y <= 112; ++y)
                if (!t(x, y).building.empty()) {
                    const std::string code = t(x, y).building.str();
                    t(x, y) = TileModule::init(x, y, "0," + code + ",,0,,,,0,0");
                    // As the statistics mark a piece that has no ground of its own.
                    tileStats[x][y].isBuilding = true;
                    tileStats[x][y].needsABase = false;
                }
        setAllTileDimensions(200);
        for (int x = 92; x <= 108; ++x)
            for (int y = 92; y <= 108; ++y) t(x, y).drawBackground();
        for (int x = 92; x <= 108; ++x)
            for (int y = 92; y <= 108; ++y) t(x, y).drawGraphic();
        sortByDepth(*buildingDisplayGroup);
        renderer->render(*root);
        ASSERT_TRUE(gl->readPixels(frame));
    }
};

// The banks slope down into the water as sand along both reaches of the bend, not as grass with a
// flat patch of sand floating at the corner; and nowhere along them does a hole show the black
// behind the map.
TEST_F(ShoreRender, TheBanksOfABendAreSandSlopingIntoTheWater) {
    draw();
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/shore_bend.png", frame));
    ASSERT_EQ(t(100, 100).building.str(), "t119");
    const auto dark = [&](int x, int y) {
        const std::uint8_t* q = frame.at(x, y);
        return q[0] < 40 && q[1] < 40 && q[2] < 40;
    };
    const auto sandy = [&](int x, int y) {
        const std::uint8_t* q = frame.at(x, y);
        return q[0] > q[1] + 8 && q[1] > q[2] + 30;
    };
    int sand = 0, black = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (sandy(x, y)) ++sand;
            // A dark patch (three pixels square, wider than the hairline the tiles' scale of 0.996
            // leaves between neighbours) with sand on both sides across it is a hole in the bank.
            if (x > 5 && x < W - 6 && y > 0 && y < H - 1 && dark(x, y) && dark(x - 1, y) && dark(x + 1, y) &&
                dark(x, y - 1) && dark(x, y + 1) && sandy(x - 6, y) && sandy(x + 6, y))
                ++black;
        }
    // Two reaches of seven tiles each, a band of sand about a third of a tile deep.
    EXPECT_GT(sand, W * H / 40);
    EXPECT_EQ(black, 0);
}

}  // namespace

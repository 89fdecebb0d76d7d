// Networks laid by the tools' taps as the map draws them: a road bridging a river, a railway beside
// it, and an overpass over the railway.
#include <gtest/gtest.h>

#include <string>

#include "engine/capture.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "render/map_render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

// Lays a road, a railway and an overpass through the tile methods on flat land with a river across
// it, then renders one frame and checks tile indices and pixels. Layers come first, then terrain,
// then the networks. The map group and the pixel lookup share one zoom and have to stay in step.
constexpr double zoom = 1.25;

struct NetworksLaidRender : rendertest::MapRenderTest {
    engine::Pixmap frame;

    void makeLayers() {
        makeMapGroup(W / 2.0, H / 2.0 + 10, zoom,
                     {&landDisplayGroup, &waterDisplayGroup, &pathDisplayGroup, &roadDisplayGroup,
                      &trackDisplayGroup, &overpassDisplayGroup, &buildingDisplayGroup});
    }
    static MapTile& t(int x, int y) { return buildings[x][y]; }
    // Repeats the map group's transform to find a tile's pixel: origin (320, 210), x scaled by
    // 1.25 and y by 1.125. Call it after readPixels has filled frame, for a tile inside the
    // picture.
    std::array<int, 3> tileCentre(int x, int y) const {
        const MapPoint p = gridToScreenXY(x, y);
        const int sx = static_cast<int>(W / 2.0 + p.x * zoom),
                  sy = static_cast<int>(H / 2.0 + 10 + (p.y - 15 - t(x, y).landHeight * tileZ) * zoom * 0.9);
        const auto* px = frame.at(sx, sy);
        return {px[0], px[1], px[2]};
    }
};

TEST_F(NetworksLaidRender, ARoadBridgeARailwayAndAnOverpass) {
    gameStats.dayOrNight = "day";
    gameStats.isNight = false;
    makeLayers();
    flatLand();
    // Runs after flatLand, which reassigns every tile and would wipe the river.
    for (int x = 99; x <= 103; ++x)
        for (int y = 88; y <= 112; ++y) t(x, y).landHeight = 0, t(x, y).isWater = true;
    setAllTileDimensions(200);
    for (int x = 85; x <= 115; ++x)
        for (int y = 85; y <= 115; ++y) t(x, y).drawBackground();

    startEditCache();
    setUiMode("road");
    for (int x = 94; x <= 98; ++x) t(x, 97).addRoad(true, "x");
    t(99, 97).addRoad(true, "x");  // bridges the river and lands on the far shore
    for (int x = 105; x <= 107; ++x) t(x, 97).addRoad(true, "x");
    startEditCache();  // each tool's yes keeps what it laid
    setUiMode("railway");
    for (int x = 92; x <= 98; ++x) t(x, 102).addRailway(true, "x");
    startEditCache();
    setUiMode("overpass");
    // makeLayers does not create this group; it stays outside root, so its contents are not drawn.
    landHighlightDisplayGroup = std::make_shared<engine::Group>();
    // The taps fall three rows either side of the railway on row 102, so the assertion below reads
    // the tile midway between them.
    t(96, 99).addOverpass();
    t(96, 105).addOverpass();
    landHighlightDisplayGroup->removeAll();
    ASSERT_EQ(t(96, 102).indexOverpass, 5);
    ASSERT_EQ(t(101, 97).indexBridge, 7);  // a span of five: the arch of period 5, 9 .. 5

    sortByDepth(*buildingDisplayGroup);
    renderer->render(*root);
    ASSERT_TRUE(gl->readPixels(frame));
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/networks_laid.png", frame));
    const auto bridge = tileCentre(101, 97), water = tileCentre(101, 93);
    EXPECT_GT(water[2], water[0] + 30) << "the river is blue";
    EXPECT_NE(bridge, water) << "the bridge covers the river";
    EXPECT_TRUE(t(96, 102).graphicsIfAny() && t(96, 102).graphicsIfAny()->overpassGraphic);
}

}  // namespace

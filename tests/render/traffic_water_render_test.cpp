// A harbour as the map draws it at zoom 1.6: a ferry port with its ferry docked, a marina and a
// yacht club with their boats out on the lake.
#include <gtest/gtest.h>

#include <string>

#include "engine/capture.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "render/map_render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "utils/texturebuffer.hpp"
#include "vehicles/boats.hpp"
#include "vehicles/ships.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

constexpr double zoom = 1.6;

struct WaterRender : rendertest::MapRenderTest {
    void SetUp() override {
        MapRenderTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(loadBuildingCatalogue().ok);
    }
    void TearDown() override {
        disableBoats();
        textureBuffer.destroy();
        clearBuildingCatalogue();
        MapRenderTest::TearDown();
    }
    static void put(int x, int y, const char* code) {
        buildings[x][y] = TileModule::init(x, y, std::string("1,") + code + ",,0,,,,0,0");
        MapTile& b = buildings[x][y];
        b.groundType = 2;
        b.hasRoad = b.hasPower = b.hasWater = b.hasFood = b.hasTrash = true;
        b.isOnRoad = b.isOnWater = b.isOnShore = true;
    }
};

TEST_F(WaterRender, HarbourWithADockedShipAndBoatsOnTheLake) {
    gameStats.dayOrNight = "day";
    gameStats.isNight = false;
    gameStats.detail = 1;
    gameStats.avgFPS = 30;
    makeMapGroup(W / 2.0, H / 2.0 + 40, zoom,
                 {&subwayDisplayGroup, &landDisplayGroup, &waterDisplayGroup, &boatDisplayGroup,
                  &buildingDisplayGroup});
    display_buildingDisplayGroup = buildingDisplayGroup;
    subwayDisplayGroup->setAlpha(0);
    flatLand();
    put(100, 100, "m164");  // the ferry port on the shore: berth on its own front tile
    put(101, 95, "c25");    // the marina
    put(101, 105, "c148");  // the yacht club
    // The lake: x up to 100; the port stands in it, the marina and the yacht club on the shore.
    for (int x = 80; x <= 100; ++x)
        for (int y = 80; y <= 120; ++y) buildings[x][y].landHeight = 0, buildings[x][y].isWater = true;
    for (int x = 85; x <= 115; ++x)
        for (int y = 85; y <= 115; ++y) buildings[x][y].drawBackground();
    for (int x = 85; x <= 115; ++x)
        for (int y = 85; y <= 115; ++y) buildings[x][y].drawGraphic();
    sortByDepth(*buildingDisplayGroup);
    // The shore's water counts as level for the vessels (as under a levelled harbour).
    for (int x = 80; x <= 100; ++x)
        for (int y = 80; y <= 120; ++y) buildings[x][y].isFlat = true, buildings[x][y].isOneCornerUp = false;
    rebuildBuildings();
    rebuildTransportation();

    gameStats.xMinScreen = gameStats.yMinScreen = -100000;
    gameStats.xMaxScreen = gameStats.yMaxScreen = 100000;
    enableBoats(std::nullopt, std::nullopt, true);
    ASSERT_GT(speedboatManager()->agentCount(), 0u);
    ASSERT_GT(yachtManager()->agentCount(), 0u);
    // A ferry coming in from (100, 101) docks at the port.
    const ShipPtr ship = Ship::make(100, 101, "ferry", 3, 0);
    ships.push_back(ship);
    ship->init();
    ship->canDockCountdown = 1;
    auto& rt = engine::runtime();
    rt.advance(50);
    rt.advance(5100);
    ASSERT_TRUE(ship->docked);
    EXPECT_EQ(ship->startDirection, 7);
    EXPECT_EQ(ship->graphic->parent(), buildingDisplayGroup.get()) << "sorted among the buildings";

    renderer->render(*root);
    engine::Pixmap frame;
    ASSERT_TRUE(gl->readPixels(frame));
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/traffic_harbour.png", frame));
}

}  // namespace

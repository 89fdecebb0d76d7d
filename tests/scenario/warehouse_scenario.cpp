// The headless game: a stored building is dragged up out of the warehouse opened from the HUD,
// carried onto a free tile and committed with yes; it stands there at its stored level, the store
// no longer holds it, and the next start on the same documents agrees.
#include <gtest/gtest.h>

#include "app/startup.hpp"
#include "city_scenario.hpp"
#include "engine/runtime.hpp"
#include "hud/hud.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/placement.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/warehouse/warehousescreen.hpp"
#include "state/levelconfig.hpp"
#include "support/game/stripfinger.hpp"
#include "tools/toolstate.hpp"
#include "view/layers.hpp"

using namespace gridmere;
using engine::runtime;
using testsupport::centreOf;
using Phase = engine::TouchEvent::Phase;

namespace {

class WarehouseScenario : public scenariotest::CityScenario {
  protected:
    void SetUp() override { useDocuments("warehouse-scenario"); }
    static void startAndPlay() {
        composeGame();
        CityScenario::startAndPlay("warehouse-city", 17);
    }
};

}  // namespace

TEST_F(WarehouseScenario, BuildingDraggedOutOfTheWarehouseStandsAtItsLevelAfterARestart) {
    startAndPlay();
    gameStats.firstLoad = 0;
    gameStats.level = 10;
    // A plain one-tile house of the catalogue, stored at level 3.
    std::string code;
    for (const BuildingSpec& s : building_Specs)
        if (s.type == "residential" && s.width == 60 && !s.onRoad && !s.onWater && !s.onShore &&
            !s.nextToWater && !s.needsRailway && s.gold == 0) {
            code = s.name;
            break;
        }
    ASSERT_FALSE(code.empty());
    warehouse.capacity = gameStats.warehouseCapacity = 2;
    warehouse.addBuildingToWarehouse(code, 3);

    // The HUD's warehouse button opens the overlay with the house in its first slot.
    ASSERT_TRUE(hud.warehouseButton);
    const engine::Point button = centreOf(*hud.warehouseButton);
    runtime().input().tap(button.x, button.y);
    runtime().advance(300);
    ASSERT_NE(warehouseScreenState(), nullptr);
    WarehouseState& st = *warehouseScreenState();
    ASSERT_EQ(st.layout.slots.front().building, code);
    ASSERT_TRUE(st.layout.slots.front().image);

    // The finger rises 30 px from the picture: the overlay hands the drag to the map.
    const engine::Point from = centreOf(*st.layout.slots.front().image);
    testsupport::riseOutOfStrip(from);
    ASSERT_EQ(sceneManager.shownOverlay(), nullptr);
    ASSERT_EQ(uiMode, "building");
    ASSERT_TRUE(uiMoveObject);

    // The same touch carries it to a free tile near the middle of the screen.
    const auto [gx, gy] = testsupport::carryToFreeTile(from);
    ASSERT_GT(gx, 0) << "not carried onto a free tile";
    ASSERT_TRUE(testsupport::tapYes());
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(buildings[gx][gy].building.str(), code);
    EXPECT_EQ(buildings[gx][gy].upgrade, 3);
    EXPECT_EQ(warehouse.getCountOfBuilding(code), 0);
    runtime().advance(3000);  // the forced save a second later has stepped through

    testsupport::resetGame();
    startAndPlay();
    EXPECT_EQ(buildings[gx][gy].building.str(), code);
    EXPECT_EQ(buildings[gx][gy].upgrade, 3);
    EXPECT_EQ(warehouse.getCountOfBuilding(code), 0);
    EXPECT_EQ(warehouse.capacity, 2);
}

// The headless game: the build button opens the catalogue, a tab is picked, a house is dragged up
// out of the strip onto the map and committed with yes, and the next start finds it there.
#include <gtest/gtest.h>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "hud/hud.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/placement.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/catalogue/addbuilding.hpp"
#include "scenes/catalogue/filters.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/game/scenariogame.hpp"
#include "support/game/stripfinger.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;
using testsupport::centreOf;

namespace {

class CatalogueScenario : public testsupport::ScenarioGame {
  protected:
    CatalogueScenario() : ScenarioGame("catalogue-scenario", "catalogue-city", 11) {
        // Goal rewards falling due would blur the money this test counts.
        quietGoalRewards = true;
    }
};

}  // namespace

TEST_F(CatalogueScenario, HouseDraggedOutOfTheCatalogueStandsOnTheMapAfterARestart) {
    startAndPlay(1000);
    gameStats.firstLoad = 0;
    gameStats.setMoney(1000000);

    // The HUD's build button opens the catalogue.
    ASSERT_TRUE(hud.buildButton);
    const engine::Point build = centreOf(*hud.buildButton);
    runtime().input().tap(build.x, build.y);
    runtime().advance(300);
    ASSERT_NE(catalogueState(), nullptr);
    ASSERT_EQ(sceneManager.activeScene.value_or(""), "addBuilding");

    // Tab 2, then tab 1 (the residential list).
    CatalogueState& st = *catalogueState();
    ASSERT_EQ(st.tabs.size(), 10u);
    for (int tab : {2, 1}) {
        const engine::Point at = centreOf(*st.tabs[static_cast<std::size_t>(tab - 1)]);
        runtime().input().tap(at.x, at.y);
        runtime().advance(300);
        ASSERT_EQ(st.tab, tab);
    }

    // The first unlocked, affordable house of plain placement rules, with its tile made.
    const CatalogueEntry* house = nullptr;
    for (const CatalogueEntry& e : st.strip.list)
        if (e.canDrag && e.isVisible && e.size == 1 && !e.spec->onRoad && !e.spec->onWater &&
            !e.spec->onShore && !e.spec->nextToWater && !e.spec->needsRailway) {
            house = &e;
            break;
        }
    ASSERT_NE(house, nullptr);
    const std::string code = house->spec->name;
    const std::int64_t price = getBuildPrice(code).price;

    // The finger presses on the picture and rises 30 px: the overlay hands the drag to the map.
    const engine::Point from = centreOf(*house->image);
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
    EXPECT_EQ(gameStats.getMoney(), 1000000 - price);
    runtime().advance(3000);  // the forced save a second later has stepped through

    testsupport::resetGame();
    startAndPlay(1000);
    EXPECT_EQ(buildings[gx][gy].building.str(), code);
    EXPECT_EQ(gameStats.getMoney(), 1000000 - price);
}

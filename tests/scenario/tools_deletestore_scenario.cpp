// The headless game stores a building of the starter city through its move pop-up and places it
// back from the warehouse's hand-back, deletes another through its info pop-up, and the next start
// on the same documents shows the same city.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/startup.hpp"
#include "city_scenario.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/warehouse.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/handback.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/game/tapcentre.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/screenoffset.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

using Phase = engine::TouchEvent::Phase;

class DeleteStoreScenario : public scenariotest::CityScenario {
  protected:
    void SetUp() override { useDocuments("delete-store-scenario"); }
    static void startAndPlay() {
        composeGame();
        CityScenario::startAndPlay("delete-store-city", 11);
    }
    // Open buildings of the starter city that are neither trees nor road-side pieces.
    static std::vector<std::pair<int, int>> starterBuildings() {
        std::vector<std::pair<int, int>> out;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                const MapTile& t = buildings[x][y];
                if (t.building.empty() || t.building == "padlock" || isTileLocked(x, y)) continue;
                const std::string code = t.building.str();
                if (code[0] == 't' || code[0] == 'p' || isBuildingATree(code)) continue;
                out.emplace_back(x, y);
            }
        return out;
    }
    static engine::DisplayObject* picture(int x, int y) {
        TileGraphics* g = buildings[x][y].graphicsIfAny();
        return g && g->buildingGraphic ? g->buildingGraphic->children()[0].get() : nullptr;
    }
    static void touchBuilding(int x, int y, Phase phase) {
        engine::TouchEvent e;
        e.phase = phase;
        e.target = picture(x, y);
        ASSERT_TRUE(e.target);
        buildingTools().buildingOnTouch(x, y, e);
        runtime().advance(20);
    }
    // A tap at the middle of a piece of the tool interface, where it is on screen.
    static void tapOn(const engine::DisplayPtr& o) {
        ASSERT_TRUE(o);
        testsupport::tapCentre(*o, 300);
    }
    static engine::DisplayPtr popupButton(double posX, double posY) {
        if (!uiOverlay) return nullptr;
        for (const engine::DisplayPtr& c : uiOverlay->children())
            if (hasScreenOffset(*c, posX, posY)) return c;
        return nullptr;
    }
};

}  // namespace

TEST_F(DeleteStoreScenario, AStoredBuildingPlacedBackAndADeletedOneAreAsLeftAfterARestart) {
    startAndPlay();
    gameStats.level = 10;  // the store button of a move comes at level 10
    const auto found = starterBuildings();
    ASSERT_GE(found.size(), 2u);
    const auto [sx, sy] = found[0];
    const auto [dx, dy] = found[1];
    const std::string stored = buildings[sx][sy].building.str();
    const std::string deleted = buildings[dx][dy].building.str();
    const int storedUpgrade = buildings[sx][sy].upgrade;
    const double destroyedBefore = gameStats.totalBuildingsDestroyed;

    // Select, press to move, store, yes.
    touchBuilding(sx, sy, Phase::Ended);
    ASSERT_TRUE(uiOverlay);
    touchBuilding(sx, sy, Phase::Began);
    touchBuilding(sx, sy, Phase::Ended);
    ASSERT_EQ(uiMode, "move");
    tapOn(popupButton(130, 10));
    ASSERT_EQ(uiMode, "warehouse");
    tapOn(yesButton);
    EXPECT_EQ(uiMode, "");
    EXPECT_TRUE(buildings[sx][sy].building.empty());
    ASSERT_EQ(warehouse.getCountOfBuilding(stored), 1);
    runtime().advance(3000);

    // The warehouse hands the building back; it is placed where the placement finds room and
    // committed with yes.
    gameStats.overlayEndedResult = "addFromWarehouse";
    gameStats.overlayEndedResultData = {{"building", stored}, {"upgrade", storedUpgrade}, {"index", 1}};
    overlayEnded();
    runtime().advance(300);
    ASSERT_EQ(uiMode, "building");
    ASSERT_TRUE(uiMoveObject);
    const int px = movingBuilding(*uiMoveObject).grid.x;
    const int py = movingBuilding(*uiMoveObject).grid.y;
    tapOn(yesButton);
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(buildings[px][py].building.str(), stored);
    EXPECT_EQ(warehouse.getCountOfBuilding(stored), 0);
    runtime().advance(3000);

    // Select the other building and delete it from its pop-up.
    touchBuilding(dx, dy, Phase::Ended);
    tapOn(popupButton(75, 60));
    ASSERT_EQ(uiMode, "delete");
    tapOn(yesButton);
    EXPECT_EQ(uiMode, "");
    EXPECT_TRUE(buildings[dx][dy].building.empty());
    EXPECT_EQ(gameStats.totalBuildingsDestroyed, destroyedBefore + 1);
    runtime().advance(3000);

    testsupport::resetGame();
    startAndPlay();
    EXPECT_EQ(buildings[px][py].building.str(), stored);
    EXPECT_EQ(buildings[px][py].upgrade, storedUpgrade);
    if (std::pair(px, py) != std::pair(sx, sy)) {
        EXPECT_NE(buildings[sx][sy].building.str(), stored);
    }
    EXPECT_TRUE(buildings[dx][dy].building.empty()) << deleted;
    EXPECT_EQ(warehouse.getCountOfBuilding(stored), 0);
    EXPECT_EQ(gameStats.totalBuildingsDestroyed, destroyedBefore + 1);
}

// The headless game places a building from the catalogue's hand-back: the building is dragged by a
// finger, committed with yes, charged and counted, and the next start finds it where it was put.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/placement.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/handback.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/game/scenariogame.hpp"
#include "support/game/tapcentre.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

class PlacingScenario : public testsupport::ScenarioGame {
  protected:
    PlacingScenario() : ScenarioGame("placing-scenario", "placing-city", 7) {
        // Goal rewards falling due would blur the money this test counts.
        quietGoalRewards = true;
    }
    // The first residential building bought with money that the city's level has unlocked.
    static std::string cheapHouse() {
        for (const BuildingSpec& s : building_Specs)
            if (s.type == "residential" && s.price > 0 && s.unlock <= gameStats.level && s.width == 60 &&
                !s.onRoad && !s.onWater && !s.onShore && !s.nextToWater && !s.needsRailway)
                return s.name;
        return {};
    }
};

}  // namespace

TEST_F(PlacingScenario, BuildingPlacedDraggedAndCommittedIsThereOnTheNextStart) {
    startAndPlay();
    gameStats.firstLoad = 0;
    gameStats.setMoney(1000000);
    const std::string code = cheapHouse();
    ASSERT_FALSE(code.empty());
    const std::int64_t price = getBuildPrice(code).price;
    const double xpBefore = gameStats.xp, builtBefore = gameStats.totalBuildingsBuilt;

    gameStats.overlayEndedResult = "building";
    gameStats.overlayEndedResultData = nlohmann::json(code);
    overlayEnded();
    runtime().advance(300);  // the touch lock after an overlay
    ASSERT_EQ(uiMode, "building");
    ASSERT_TRUE(uiMoveObject);
    const int sx = movingBuilding(*uiMoveObject).startTile().x;
    const int sy = movingBuilding(*uiMoveObject).startTile().y;

    // A finger presses on the picture and drags it to a free anchor a few tiles along +x (the
    // map's touch delivers each phase to the picture's listener; the anchor is the tile under the
    // finger plus one on each axis).
    int goal = sx + 2;
    while (goal < sx + 30 && !canPlace(goal, sy, placementObject(*uiMoveObject), 1)) ++goal;
    ASSERT_LT(goal, sx + 30);
    const MapPoint to = gridToScreenXY(goal - 1, sy - 1);
    const engine::Point target = masterDisplayGroup->localToContent(to.x, to.y);
    engine::DisplayPtr picture = uiMoveObject;
    const engine::Point from = picture->parent()->localToContent(0, picture->y() - 25);
    using Phase = engine::TouchEvent::Phase;
    const std::pair<Phase, engine::Point> steps[] = {
        {Phase::Began, from},
        {Phase::Moved, {(from.x + target.x) / 2, (from.y + target.y) / 2}},
        {Phase::Moved, target},
        {Phase::Ended, target}};
    for (const auto& [phase, at] : steps) {
        engine::TouchEvent e;
        e.phase = phase;
        e.x = at.x;
        e.y = at.y;
        e.xStart = from.x;
        e.yStart = from.y;
        e.target = picture.get();
        buildingTools().buildingOnTouch(sx, sy, e);
        runtime().advance(20);
    }
    ASSERT_TRUE(uiMoveObject);
    const int tx = movingBuilding(*uiMoveObject).grid.x;
    const int ty = movingBuilding(*uiMoveObject).grid.y;
    ASSERT_EQ(std::pair(tx, ty), std::pair(goal, sy)) << "the drag moved the building";
    ASSERT_TRUE(movingBuilding(*uiMoveObject).isValid);

    ASSERT_TRUE(yesButton);
    testsupport::tapCentre(*yesButton);
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(buildings[tx][ty].building.str(), code);
    EXPECT_EQ(gameStats.getMoney(), 1000000 - price);
    EXPECT_EQ(gameStats.xp, xpBefore + getBuilding(code)->xp);
    EXPECT_EQ(gameStats.totalBuildingsBuilt, builtBefore + 1);
    runtime().advance(3000);  // the save a second later has stepped through

    testsupport::resetGame();
    startAndPlay();
    EXPECT_EQ(buildings[tx][ty].building.str(), code);
    EXPECT_FALSE(buildings[tx][ty].activeBuilding);
    EXPECT_EQ(gameStats.getMoney(), 1000000 - price);
}

// Showing and hiding a city: which buildings of a visited city may burn and how many do, on a
// random source of their own; the emitters' rescale and switches.
#include "scenes/level/showing.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/random.hpp"
#include "map_fixture.hpp"
#include "model/mapseams.hpp"
#include "ports/compositionroot.hpp"
#include "utils/helper.hpp"
#include "view/layers.hpp"

using namespace gridmere;
using maptest::MapTest;

namespace {

// Starts from a plain building that may burn, then gives each other tile one reason against it.
// Except for the empty tile, the padlock and the two other building types, the tiles hold the same
// "r1", so only the road flag or the emitter can make the difference.
TEST_F(MapTest, OnlyPlainBuildingsWithoutAnEmitterBurn) {
    place(10, 10, "r1");
    EXPECT_TRUE(canBurnInVisit(buildings[10][10]));
    EXPECT_FALSE(canBurnInVisit(buildings[11][11]));     // no building
    EXPECT_FALSE(canBurnInVisit(place(12, 12, "t1")));   // decoration
    EXPECT_FALSE(canBurnInVisit(place(13, 13, "m24")));  // runway
    MapTile& onRoad = place(14, 14, "r1");
    onRoad.onRoad = true;
    EXPECT_FALSE(canBurnInVisit(onRoad));
    MapTile& padlock = buildings[15][15];
    padlock.building = "padlock";
    EXPECT_FALSE(canBurnInVisit(padlock));
    MapTile& smoking = place(16, 16, "r1");
    // A bare emitter without a display or sizes is enough: its presence alone rules the tile out.
    smoking.graphics().emitter = std::make_shared<ParticleEmitter>();
    EXPECT_FALSE(canBurnInVisit(smoking));
}

TEST_F(MapTest, AVisitSetsUpToFiveFiresUnlessAHundredWerePutOutTodayAndLeavesTheGameRandomAlone) {
    buildings.setBuilt(true);
    // 400 tiles can burn and the rest of the map is decoration, so a fire set without the check
    // would very likely land on a wrong tile.
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) place(x, y, (x <= 20 && y <= 20) ? "r1" : "t1");
    auto burning = [] {
        int n = 0, wrong = 0;
        for (int x = 1; x <= maxTilesX; ++x)
            for (int y = 1; y <= maxTilesY; ++y)
                if (buildings[x][y].isOnFire) (buildings[x][y].building == "r1" ? n : wrong)++;
        EXPECT_EQ(wrong, 0);
        return n;
    };
    // The refused visit comes first, while nothing burns, so the fires counted later all come from
    // the second call.
    gameStats.otherCityFires_Today = 100;
    cityShowing().startFiresInCityBeingVisited();
    EXPECT_EQ(burning(), 0);

    // One below the limit still allows the full range of one to five, not just the one fire left
    // to a hundred.
    gameStats.otherCityFires_Today = 99;
    // A copy of the whole generator, not a reference. Comparing generators compares their state,
    // so even a single number drawn from the game's source would show.
    std::mt19937_64 before = engine::rng();
    cityShowing().startFiresInCityBeingVisited();
    const int n = burning();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 5);
    EXPECT_EQ(before, engine::rng());
}

TEST_F(MapTest, RefreshScalesRunningEmittersToTheZoomAndLeavesHiddenOnesAlone) {
    buildings.setBuilt(true);
    masterDisplayGroup = std::make_shared<engine::Group>();
    masterDisplayGroup->setScale(2, 2);
    // Both pairs of sizes start equal, so a change in the particle sizes shows that the emitter
    // was rescaled: at zoom 2, 10 becomes 20 and 20 becomes 40.
    auto emitterOn = [](int x, int y, double alpha) {
        MapTile& t = place(x, y, "r1");
        auto e = std::make_shared<ParticleEmitter>();
        e->display = std::make_shared<engine::Group>();
        e->display->setAlpha(alpha);
        e->startSize = 10;
        e->endSize = 20;
        e->startParticleSize = 10;
        e->finishParticleSize = 20;
        t.graphics().emitter = e;
        return e;
    };
    auto shown = emitterOn(10, 10, 1);
    // Half transparent already counts as hidden for the refresh, so the size stays at 10.
    auto faded = emitterOn(12, 12, 0.5);
    cityShowing().refreshEmitters();
    EXPECT_EQ(shown->startParticleSize, 20);
    EXPECT_EQ(shown->finishParticleSize, 40);
    EXPECT_TRUE(shown->running);
    EXPECT_EQ(faded->startParticleSize, 10);

    gameStats.gridView = true;  // the heat map: sized, but held
    cityShowing().refreshEmitters();
    EXPECT_FALSE(shown->running);

    cityShowing().startStopEmitters(false);
    EXPECT_FALSE(shown->display->isVisible());
    // The heat map is still on here, so switching on starts the emitters without the hold that the
    // refresh applies. It also shows the faded one.
    cityShowing().startStopEmitters(true);
    EXPECT_TRUE(shown->running);
    EXPECT_TRUE(faded->display->isVisible());
}

}  // namespace

// Walkers and a train as the map draws them at zoom 1.6: a street crossing with a railway beside it.
#include <gtest/gtest.h>

#include <string>

#include "engine/capture.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "render/map_render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "vehicles/peoplemanager.hpp"
#include "vehicles/trainmanager.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

constexpr double zoom = 1.6;

struct TrafficRender : rendertest::MapRenderTest {};

TEST_F(TrafficRender, WalkersAndATrainAtZoomOnePointSix) {
    gameStats.dayOrNight = "day";
    gameStats.isNight = false;
    makeMapGroup(W / 2.0, H / 2.0 + 10, zoom,
                 {&landDisplayGroup, &pathDisplayGroup, &roadDisplayGroup, &trackDisplayGroup,
                  &peopleDisplayGroup, &trainDisplayGroup, &buildingDisplayGroup});
    flatLand();
    setAllTileDimensions(200);
    // The tiles are drawn while the land is still bare, before roads and rails are added, over a
    // block that extends past both: the street spans x 90 to 108 and the railway x 88 to 110.
    for (int x = 88; x <= 112; ++x)
        for (int y = 88; y <= 112; ++y) buildings[x][y].drawBackground();
    startEditCache();
    setUiMode("road");
    for (int x = 90; x <= 108; ++x) buildings[x][99].addRoad(true, "x");
    // Row 99 is skipped because the loop above has already laid (99, 99), the tile where the two
    // roads cross.
    for (int y = 92; y <= 101; ++y)
        if (y != 99) buildings[99][y].addRoad(true, "y");
    startEditCache();
    setUiMode("railway");
    for (int x = 88; x <= 110; ++x) buildings[x][104].addRailway(true, "x");
    startEditCache();
    setUiMode("");
    rebuildTransportation();

    // Limits this wide keep the whole scene within the screen bounds, so no walker or carriage
    // counts as off screen because of where the map group sits.
    gameStats.xMinScreen = gameStats.yMinScreen = -100000;
    gameStats.xMaxScreen = gameStats.yMaxScreen = 100000;
    trafficConfig walkers = walkerTrafficConfig();
    PeopleManager people(walkers);
    std::vector<SpawnRecord> spawns;
    for (int k = 0; k < 3; ++k)
        for (int x = 91; x <= 107; x += 2) {
            SpawnRecord a, b;
            a.xTile = x, a.yTile = 99;
            // The cap stops the column's records at its last road tile: x = 95 gives yTile 95,
            // while x = 107 gives 101 rather than 107. From x = 101 on they share that tile, and
            // the three passes repeat every start, 54 records in all.
            b.xTile = 99, b.yTile = std::min(x, 101);
            spawns.push_back(a);
            spawns.push_back(b);
        }
    people.createPeople(spawns, 4, peopleDisplayGroup);
    trafficConfig trains = trainTrafficConfig();
    TrainManager train(trains);
    SpawnRecord t;
    // The train starts on row 104, the railway row, four tiles short of its end at x = 110.
    t.xTile = 106, t.yTile = 104, t.route = 1;
    train.createVehicles({t}, 2, trainDisplayGroup);
    ASSERT_EQ(train.agentCount(), 1u);
    for (int frame = 0; frame < 120; ++frame) {
        people.onFrame();
        train.onFrame();
    }
    // Visibility is summed over all agents, so the six expected below belong to one train only
    // because the agent count was asserted first.
    int carriagesShown = 0;
    train.forEachAgent([&](Train& a) {
        for (auto& c : a.carriages) carriagesShown += c->isVisible() ? 1 : 0;
    });
    EXPECT_EQ(carriagesShown, 6);

    renderer->render(*root);
    engine::Pixmap frame;
    ASSERT_TRUE(gl->readPixels(frame));
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/traffic_walkers_train.png", frame));
    people.destroyAllPeople();
    train.destroyAllTraffic();
}

}  // namespace

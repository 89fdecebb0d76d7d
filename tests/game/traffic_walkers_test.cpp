// Pedestrians: the crowd and when it starts, keeping a side, the loop check, and the shipped table.
#include <gtest/gtest.h>

#include "engine/random.hpp"
#include "model/building.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "traffic_tables_fixture.hpp"
#include "vehicles/peoplemanager.hpp"

using namespace gridmere;

namespace {

class WalkerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetGame();
        // Where a walker starts, turns and respawns is drawn at random: the same draws whatever
        // ran before.
        engine::seedRandom(20261230);
        binding = compositionRoot().cityView.bind(view);
        gameStats.residential = 100;
    }
    void TearDown() override {
        // Ends the binding while the view it refers to still exists, and before the global state
        // is reset.
        binding = {};
        testsupport::resetGame();
    }
    // A walkable road tile with pedestrian code `code`.
    static void road(int x, int y, int code) {
        buildings[x][y].isRoad = true;
        buildings[x][y].indexRoad = code;
        tileStats[x][y].isValidForPerson = true;
        tileStats[x][y].pathTile = code;
    }
    // Declared before the binding, so it is destroyed after it and the bound view outlives the
    // binding.
    testsupport::FakeCityView view;
    PortBinding binding;
};

TEST(WalkerTables, ShippedTablesAreSound) {
    testsupport::resetGame();
    const auto file = walkerRouteFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->vertices.size(), 69u);
    EXPECT_EQ(validateWalkerTables(*file), std::vector<std::string>{});
}

TEST(WalkerTables, ValidatorFindsBrokenTables) {
    testsupport::resetGame();
    // Stored positions count from 0 and reported numbers from 1: routes[8] is "route 9" and
    // tiles[30] is "tile code 31". The first case changes only the stated heading, so the
    // validator has to work out the real one, 7, from the vertices.
    traffictest::expectEachBreakFound(
        *walkerRouteFile(), validateWalkerTables,
        {
            {"wrong heading", [](trafficConfig& f) { f.routes[8].paths[0].frame = 3; },
             "runs in heading 7, not 3"},
            {"lane that does not join", [](trafficConfig& f) { f.routes[8].paths.back().vertex = 12; },
             "route 9 leaves by exit 1"},
            {"side 2 before side 1",
             [](trafficConfig& f) { std::swap(f.tiles[12].routes[1][0], f.tiles[12].routes[1][1]); },
             "side-1 route after a side-2 route"},
            {"missing tile code", [](trafficConfig& f) { f.tiles[30].present = false; },
             "tile code 31 has no table"},
            {"five routes for an entry", [](trafficConfig& f) { f.tiles[14].routes[1].push_back(9); },
             "more than 4 routes"},
        });
}

TEST(WalkerCrowd, SizeFollowsTheWalkableTiles) {
    struct Case {
        int candidates, detail;
        bool night;
        int crowd;
    };
    // The share of tiles that get a walker grows with their number: 150 give 100, 450 give 346 and
    // 2000 give 2000, while 6000 give only 5000. Detail 2 halves 346 to 173, and night halves that
    // to 86, rounded down.
    for (const Case& c : {Case{150, 1, false, 100}, Case{450, 1, false, 346}, Case{2000, 1, false, 2000},
                          Case{6000, 1, false, 5000}, Case{450, 2, false, 173}, Case{450, 2, true, 86},
                          Case{199, 1, false, 132}, Case{1499, 1, false, 1427}})
        EXPECT_EQ(crowdSize(c.candidates, c.detail, c.night), c.crowd) << c.candidates;
}

// Each step removes the obstacle of the step before and sets at most one new one, so each missing
// manager has a single cause.
TEST_F(WalkerTest, WalkersStartFromZoomOneAndAHalfOnly) {
    for (int x = 10; x < 160; ++x) road(x, 50, 14);
    view.zoomValue = 1.4;
    enablePeople();
    EXPECT_EQ(peopleManager(), nullptr);

    view.zoomValue = 1.5;
    gameStats.gridView = true;
    enablePeople();
    EXPECT_EQ(peopleManager(), nullptr) << "no walkers while the heat map is shown";

    // The setting is an optional, so this empties it instead of storing false.
    gameStats.gridView.reset();
    gameStats.detail = 0;
    enablePeople();
    EXPECT_EQ(peopleManager(), nullptr) << "no walkers at detail 0";

    gameStats.detail = 1;
    enablePeople();
    ASSERT_NE(peopleManager(), nullptr);
    EXPECT_EQ(peopleManager()->agentCount(), 100u);  // 150 tiles
    EXPECT_TRUE(peopleManager()->hasHandler());

    disablePeople();
    EXPECT_EQ(peopleManager(), nullptr);
}

TEST_F(WalkerTest, SideTwoTurnsToSideOneWhereOneRouteIsOffered) {
    trafficConfig config = walkerTrafficConfig();
    PeopleManager m(config);
    // Tiles laid after the manager was built still count, because the tile's code is looked up
    // when a route is chosen.
    road(100, 100, 14);  // road straight: [side 1, side 2]
    road(101, 100, 34);  // path straight: one route
    Walker w;
    // Route numbers up to 48 belong to side 1 and higher ones to side 2, which is how the checks
    // below tell the sides apart.
    w.onRoute = 2;
    ASSERT_TRUE(m.chooseRoute(w, 100, 100, 4));
    EXPECT_GT(w.route->index, 48) << "side 2 keeps to its side of a road";
    ASSERT_TRUE(m.chooseRoute(w, 101, 100, 4));
    EXPECT_EQ(w.onRoute, 1);
    ASSERT_TRUE(m.chooseRoute(w, 100, 100, 4));
    EXPECT_LE(w.route->index, 48) << "and then keeps side 1";

    Walker fresh;
    ASSERT_TRUE(m.chooseRoute(fresh, 100, 100, 4));
    // A new walker may get either side, so the check only asks that the side it remembers matches
    // the route it was given.
    EXPECT_EQ(fresh.onRoute, fresh.route->index <= 48 ? 1 : 2);
}

TEST_F(WalkerTest, LoopCheckNeedsFiveRoutesAndAWalkerInView) {
    trafficConfig config = walkerTrafficConfig();
    PeopleManager m(config);
    road(100, 100, 7);  // a curve: entry 3 turns right on side 1 by route 7
    Walker w;
    w.onRoute = 1;
    w.isVisible = true;
    w.previousRoutes = {6, 5, 8};  // four after this choice: no check yet
    EXPECT_TRUE(m.chooseRoute(w, 100, 100, 3));
    EXPECT_EQ(w.previousRoutes.size(), 4u);
    // The chosen route 7 is added at the end and the last four are summed, so the old 9 does not
    // count. The curve routes 5, 6, 7 and 8 make 26 in any order, which marks a full circle.
    w.previousRoutes = {9, 6, 5, 8};  // five: 6 + 5 + 8 + 7 = 26
    EXPECT_FALSE(m.chooseRoute(w, 100, 100, 3));
    EXPECT_TRUE(w.previousRoutes.empty());
    // The refused choice emptied the list, so it is filled again to make visibility the only
    // difference from the refused call.
    w.previousRoutes = {9, 6, 5, 8};
    w.isVisible = false;  // out of view: no check
    EXPECT_TRUE(m.chooseRoute(w, 100, 100, 3));
}

TEST_F(WalkerTest, WalkerCirclingARingOfFourCurvesIsSentElsewhere) {
    // A ring of four road curves and, away from it, a straight road to respawn on.
    road(100, 100, 7);
    road(101, 100, 8);
    road(101, 101, 5);
    road(100, 101, 6);
    for (int x = 20; x <= 180; ++x) road(x, 50, 14);
    // The loop check skips walkers out of view, so without this the walker would circle until the
    // frames ran out.
    traffictest::showWholeMap();
    trafficConfig config = walkerTrafficConfig();
    PeopleManager m(config);
    SpawnRecord start;
    start.xTile = start.yTile = 100;
    m.createPeople({start}, 1, nullptr);
    ASSERT_EQ(m.agentCount(), 1u);
    // Puts the walker on side 1, the side whose curve routes make up the sum of 26, whatever side
    // it was given at the start.
    m.forEachAgent([](Walker& w) { w.onRoute = 1; });
    bool leftTheRing = false;
    for (int frame = 0; frame < 5000 && !leftTheRing; ++frame) {
        m.onFrame();
        // No ring tile has y 50, so this row can be reached only by a respawn. The plain
        // assignment is enough because there is one walker; with more, the last one visited would
        // decide.
        m.forEachAgent([&](Walker& w) { leftTheRing = w.yTile == 50; });
    }
    EXPECT_TRUE(leftTheRing);
}

}  // namespace

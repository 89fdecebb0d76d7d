// Trains: where they start, stops and fares, the carriages' trail, tunnels, the count of trains
// running, and the shipped table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "model/building.hpp"
#include "model/catalogue_codes.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "traffic_tables_fixture.hpp"
#include "vehicles/trainmanager.hpp"

using namespace gridmere;

namespace {

// The rails, stations and view bounds live in globals that any test in the program can write, so
// they are reset both before and after each test. The helpers assume an empty map and only add to
// it.
class TrainTest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::resetGame(); }
    void TearDown() override { testsupport::resetGame(); }
    // A railway tile of piece `piece` (also its route code), beside a station when `station`.
    static void rail(int x, int y, int piece, bool station = false) {
        buildings[x][y].isRailway = true;
        buildings[x][y].indexRailway = piece;
        // The track is held twice, in buildings and in tileStats, and both copies must agree for a
        // normal rail. TotalTrainsCountsTheTrainsThatRun changes the tileStats copy alone to get a
        // station whose trains find no route.
        tileStats[x][y].isRailway = true;
        tileStats[x][y].railwayTile = piece;
        tileStats[x][y].isStation = station;
    }
    static void line(int x0, int x1, int y, bool stations = false) {
        for (int x = x0; x <= x1; ++x) rail(x, y, 14, stations);
    }
    // One train from (x, y) with the tile's first entry, in one update group.
    static std::unique_ptr<TrainManager> oneTrain(int x, int y) {
        // Each manager gets a fresh config, because building a route engine scales the vertices of
        // the config passed to it; one used twice would be scaled twice.
        trafficConfig config = trainTrafficConfig();
        auto m = std::make_unique<TrainManager>(config);
        SpawnRecord r;
        r.xTile = x;
        r.yTile = y;
        r.route = 1;
        // With no layer to sit on, the sprites still keep their position and visibility, and the
        // tests read those straight from the train.
        m->createVehicles({r}, 2, nullptr);
        return m;
    }
    // The manager must hold a train, since with none the pointer stays null; with several, the
    // last one visited is returned. The reference is good only while the manager lives.
    static Train& only(TrainManager& m) {
        Train* t = nullptr;
        m.forEachAgent([&](Train& a) { t = &a; });
        return *t;
    }
};

TEST(TrainTables, ShippedTablesAreSound) {
    testsupport::resetGame();
    const auto file = trainRouteFile();
    // A failed ASSERT leaves the test here, before the empty result would be dereferenced below.
    ASSERT_TRUE(file);
    EXPECT_EQ(file->vertices.size(), 22u);
    EXPECT_EQ(validateTrainTables(*file), std::vector<std::string>{});
}

TEST(TrainTables, ValidatorFindsBrokenTables) {
    testsupport::resetGame();
    // Tiles and routes are stored from 0 but reported from 1, so tiles[13] is "straight 14" and
    // routes[12] is "route 13". Entries are not shifted: routes[2] of a tile is its entry 2.
    traffictest::expectEachBreakFound(
        *trainRouteFile(), validateTrainTables,
        {
            {"stopping route first",
             [](trafficConfig& f) { std::swap(f.tiles[13].routes[2][0], f.tiles[13].routes[2][1]); },
             "straight 14 entry 2"},
            {"stopping route without pause", [](trafficConfig& f) { f.routes[16].paths[0].pause = 0; },
             "straight 13 entry 1"},
            {"junction with one route", [](trafficConfig& f) { f.tiles[8].routes[1].pop_back(); },
             "junction 9 entry 1"},
            {"tunnel without jump", [](trafficConfig& f) { f.routes[28].paths[1].respawn = false; },
             "mouth 27"},
            {"track that does not join", [](trafficConfig& f) { f.routes[12].paths.back().vertex = 8; },
             "route 13 leaves by exit 1"},
        });
}

TEST_F(TrainTest, StationSendsTwoTrainsBesideAStraightOneBesideACurveNoneBesideALoneRail) {
    struct Case {
        const char* what;
        std::function<void()> lay;
        std::size_t trains;
    };
    // The station goes on (50, 50), so (51, 50) is the rail beside it in each case; the other
    // tiles only decide which ways lead on from there.
    const std::vector<Case> cases = {
        {"straight", [] { line(51, 53, 50); }, 2},
        {"curve", [] { rail(51, 50, 5), rail(51, 49, 13); }, 1},
        {"rail with no further rail", [] { rail(51, 50, 14); }, 0},
    };
    for (const Case& c : cases) {
        // SetUp ran only once, and rails left by one case would change the next: (52, 50) from
        // "straight" would give the lone rail a neighbour.
        testsupport::resetGame();
        buildings[50][50].building = codes::m2;
        c.lay();
        const auto records = trainSpawnList();
        EXPECT_EQ(records.size(), c.trains) << c.what;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].xTile, 51) << c.what;
            // Route numbers count from 1, so the two trains of a straight leave the same tile by
            // routes 1 and 2.
            EXPECT_EQ(records[i].route, static_cast<int>(i + 1)) << c.what;
        }
    }
}

TEST_F(TrainTest, FirstStopAtTheFourthTileThenEveryFifthPayingOnlyInViewInTheOwnCity) {
    for (bool ownCity : {true, false}) {
        testsupport::resetGame();
        line(20, 180, 100, true);
        gameStats.myMap = ownCity;
        gameStats.level = 30;  // pays 20
        buildings[166][100].isVisible = true;
        const std::int64_t money = gameStats.getMoney();
        auto m = oneTrain(170, 100);
        Train& t = only(*m);
        ASSERT_EQ(t.exitPoint, 2);  // moving towards lower x
        std::vector<int> stops;
        // Starting from the spawn tile keeps that tile out of the count: from 170 the tiles
        // entered are 169, 168, 167 and 166, which makes 166 the fourth, and then 161, 156 and 151
        // follow at steps of five.
        int lastX = t.xTile;
        // The frame limit turns a train that never arrives into a failed comparison instead of an
        // endless loop.
        for (int frame = 0; frame < 20000 && t.xTile > 150; ++frame) {
            m->onFrame();
            // Route 18 is the stopping route in this direction. It is looked at only in the frame
            // where the tile changes, so a train waiting at a station is recorded once.
            if (t.xTile != lastX && t.route->index == 18) stops.push_back(t.xTile);
            lastX = t.xTile;
        }
        EXPECT_EQ(stops, (std::vector<int>{166, 161, 156, 151})) << "own city " << ownCity;
        EXPECT_EQ(gameStats.getMoney() - money, ownCity ? 20 : 0) << "only the stop in view pays";
    }
}

TEST_F(TrainTest, CarriageKStandsOnTrailRecordFiveK) {
    line(20, 180, 100);
    traffictest::showWholeMap();
    auto m = oneTrain(170, 100);
    Train& t = only(*m);
    // By now the trail is full: six carriages at five records each need 30. Carriage 1 reads index
    // 4 and carriage 6 reads index 29, the last one.
    for (int frame = 0; frame < 200; ++frame) m->onFrame();
    ASSERT_EQ(t.carriagePath.size(), 30u);
    for (int k = 1; k <= 6; ++k) {
        const TrailRecord& r = t.carriagePath[static_cast<std::size_t>(5 * k - 1)];
        EXPECT_DOUBLE_EQ(t.carriages[static_cast<std::size_t>(k - 1)]->x(), r.x) << k;
        EXPECT_DOUBLE_EQ(t.carriages[static_cast<std::size_t>(k - 1)]->y(), r.y) << k;
        EXPECT_TRUE(t.carriages[static_cast<std::size_t>(k - 1)]->isVisible()) << k;
    }
    // Five updates at two points of about 1.5 world units: some 15 units from engine to carriage.
    EXPECT_NEAR(std::hypot(t.x - t.carriages[0]->x(), t.y - t.carriages[0]->y()), 15, 0.5);
}

TEST_F(TrainTest, TunnelMouthsHideTheCarriagesAlsoWhenTheFarMouthIsOutOfView) {
    // Track along x: mouth 30 at x 149 (tunnel towards lower x), mouth 28 at x 140.
    line(150, 180, 100);
    // Tiles 141 to 148 get no rail, so the train can reach 140 only by the jump between the
    // mouths. Tile 149 has its origin at x 1470, inside the left bound of 1380, and tile 140 has
    // its origin at 1200, outside it.
    rail(149, 100, 30);
    rail(140, 100, 28);
    line(100, 139, 100);
    // Only the near mouth and the track beyond it are in view (tile origin x = (x - y) * 30).
    gameStats.xMinScreen = (146 - 100) * 30;
    gameStats.xMaxScreen = 100000;
    gameStats.yMinScreen = -100000;
    gameStats.yMaxScreen = 100000;
    auto m = oneTrain(160, 100);
    Train& t = only(*m);
    auto carriagesShown = [&] {
        int n = 0;
        for (auto& c : t.carriages) n += c->isVisible() ? 1 : 0;
        return n;
    };
    int frame = 0;
    // Stops in the very frame of the jump, while the engine is already out of view and the
    // carriages are still on the trail in front of the near mouth.
    for (; frame < 5000 && t.xTile != 140; ++frame) m->onFrame();
    ASSERT_EQ(t.xTile, 140) << "the train jumped to the far mouth";
    EXPECT_FALSE(t.image->isVisible());
    EXPECT_GT(carriagesShown(), 0) << "carriages still run into the near mouth";
    for (int i = 0; i < 100; ++i) m->onFrame();
    // The near mouth stays in view throughout, so a carriage that was not hidden on reaching it
    // would still be counted here.
    EXPECT_EQ(carriagesShown(), 0) << "and all vanish there";
    EXPECT_FALSE(t.image->isVisible());
}

TEST_F(TrainTest, TheLayerStacksTheTrainsAsPuttingThemOnOneByOneWouldAndEmptiesWithThem) {
    // Two lines, each with trains both ways: headings 1 and 3 start heading up, 5 and 7 down.
    line(20, 40, 50);
    for (int y = 60; y <= 80; ++y) rail(30, y, 13);
    std::vector<SpawnRecord> records;
    // Three tiles with two routes each give six trains, and the two tiles on the first line make
    // several trains share a heading.
    for (const auto& [x, y] : {std::pair{25, 50}, std::pair{30, 70}, std::pair{35, 50}})
        for (int route : {1, 2}) {
            SpawnRecord r(x, y);
            r.route = route;
            records.push_back(r);
        }
    auto layer = std::make_shared<engine::Group>();
    trafficConfig config = trainTrafficConfig();
    auto m = std::make_unique<TrainManager>(config);
    m->createVehicles(records, 2, layer);
    // Each engine on top; each carriage on top and then to the bottom; a train heading up then
    // brings its engine and carriages to the top.
    std::vector<const engine::DisplayObject*> want;
    // The back of the list is the top of the layer. Erasing first keeps each sprite in the list
    // once, as moving a child does.
    auto toTop = [&](const engine::DisplayObject* o) {
        std::erase(want, o);
        want.push_back(o);
    };
    // Spawned in record order, dealt to the two update groups in turn.
    ASSERT_EQ(m->agentCount(), records.size());
    std::vector<Train*> trains;
    // This indexing holds only if no record was dropped, hence the ASSERT above: record 0 is
    // traffic[0][0], record 1 is traffic[1][0] and record 5 is traffic[1][2].
    for (std::size_t i = 0; i < records.size(); ++i) trains.push_back(m->traffic[i % 2][i / 2].get());
    std::set<int> headings;
    for (Train* t : trains) {
        headings.insert(t->frame);
        want.push_back(t->image.get());
        // Each carriage goes below all that is there, so a lone train heading down reads carriage
        // 6 to carriage 1 and then the engine, bottom to top. Heading up, it reads engine,
        // carriage 1 and so on to carriage 6.
        for (auto& c : t->carriages) want.insert(want.begin(), c.get());
        if (t->frame <= 3) {
            toTop(t->image.get());
            for (auto& c : t->carriages) toTop(c.get());
        }
    }
    // Shows that both branches of the loop above were taken.
    EXPECT_EQ(headings, (std::set<int>{1, 3, 5, 7}));
    std::vector<const engine::DisplayObject*> got;
    for (const engine::DisplayPtr& c : layer->children()) got.push_back(c.get());
    EXPECT_EQ(got, want);
    m->destroyAllTraffic();
    EXPECT_EQ(layer->numChildren(), 0u);
}

TEST_F(TrainTest, TotalTrainsCountsTheTrainsThatRun) {
    buildings[50][50].building = codes::m2;
    line(51, 53, 50);
    buildings[60][60].building = codes::m2;
    line(61, 63, 60);
    tileStats[61][60].railwayTile = 0;  // no routes there: both of its trains are dropped
    enableTrains();
    ASSERT_NE(trainManager(), nullptr);
    // Two stations ask for four trains and two are dropped, so the total must follow the trains
    // created, not the records.
    EXPECT_EQ(trainManager()->agentCount(), 2u);
    EXPECT_EQ(gameStats.totalTrains, 2);
    disableTrains();
    EXPECT_EQ(gameStats.totalTrains, 0);

    // The rails and stations are still there, so only the detail setting can keep the manager from
    // being made.
    gameStats.detail = 0;
    enableTrains();
    EXPECT_EQ(trainManager(), nullptr);
}

}  // namespace

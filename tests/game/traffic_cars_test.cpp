// The car engine and road traffic spawning on small road maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/log.hpp"
#include "engine/random.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "vehicles/roadtraffic.hpp"
#include "vehicles/routefile.hpp"
#include "vehicles/vehiclemanager.hpp"

using namespace gridmere;

namespace {

// The two bus stations carry no cityService, unlike the schools and the police station. The lay-by
// checks for bus type 2 rely on that difference.
constexpr const char* catalogue = R"([
 {"name": "r1", "displayName": "House", "type": "residential", "width": 60, "height": 60, "price": 100, "xp": 1},
 {"name": "g1", "displayName": "Police Station", "type": "community", "width": 60, "height": 60, "price": 100, "xp": 1, "cityService": "police"},
 {"name": "g4", "displayName": "School", "type": "community", "width": 60, "height": 60, "price": 100, "xp": 1, "cityService": "education"},
 {"name": "g137", "displayName": "High School", "type": "community", "width": 60, "height": 60, "price": 100, "xp": 1, "cityService": "education"},
 {"name": "g158", "displayName": "University", "type": "community", "width": 60, "height": 60, "price": 100, "xp": 1, "cityService": "education"},
 {"name": "m1", "displayName": "Bus Station", "type": "transport", "width": 60, "height": 60, "price": 100, "xp": 1},
 {"name": "c254", "displayName": "Bus Terminal", "type": "transport", "width": 60, "height": 60, "price": 100, "xp": 1}
])";

// Reads the whole table into a string. A file that cannot be opened gives an empty string rather
// than an error here.
std::string sourceTable() {
    std::ifstream in(std::string(GRIDMERE_SOURCE_DIR) + "/content/traffic/cars.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Works on the global map, tile stats and game figures, so a test follows a fixed order: lay roads
// and buildings on the map, call engineFor to derive the network and create the vehicles, then
// drive the engine frame by frame with onFrame. Tests that spawn through enableCars or
// computeCarSpawns use the same map but skip engineFor.
class CarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetGame();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // half-loaded catalogue.
        ASSERT_TRUE(loadBuildingCatalogueText(catalogue).ok);
        for (int x = 0; x < gridSize; ++x)
            for (int y = 0; y < gridSize; ++y) {
                // The outermost ring gets tiles with an empty code, the inside gets ordinary land.
                // Cars that leave the map end up on this ring.
                const bool ring = x == 0 || y == 0 || x == gridSize - 1 || y == gridSize - 1;
                buildings[x][y] = ring ? TileModule::newTile(x, y, "") : TileModule::init(x, y, "1");
            }
        // Figures under which traffic can run: with residential or detail at 0 enableCars creates
        // no manager, and at a frame rate of 14 buses refuse lay-bys. Tests change single values
        // from here.
        gameStats.residential = 1000;
        gameStats.detail = 1;
        gameStats.avgFPS = 30;
        gameStats.myMap = true;
    }
    void TearDown() override {
        clearBuildingCatalogue();
        testsupport::resetGame();
    }
    // Writes the map tile only. The bus tests call rebuildBuildings() afterwards, before they ask
    // the engine about stops.
    static void placeBuilding(int x, int y, const char* code) {
        buildings[x][y].building = code;
        buildings[x][y].size = 1;
    }
    // Later calls overwrite earlier ones, which is how a crossroads (piece 15) or a tunnel mouth
    // is put into a finished row or column.
    static void road(int x, int y, int piece) {
        buildings[x][y].isRoad = true;
        buildings[x][y].indexRoad = piece;
    }
    // A straight road along x at row y from x0 to x1, dead ends at both ends.
    static void rowX(int y, int x0, int x1) {
        // For rowX(100, 90, 110) tile 90 gets piece 2, tile 110 gets piece 4 and 91 to 109 get
        // piece 14.
        for (int x = x0; x <= x1; ++x) road(x, y, x == x0 ? 2 : x == x1 ? 4 : 14);
    }
    // The same along y: piece 3 at y0, piece 1 at y1 and piece 13 between them. It replaces
    // whatever row it crosses, so the crossing piece must be laid after both.
    static void rowY(int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y) road(x, y, y == y0 ? 3 : y == y1 ? 1 : 13);
    }
    // Makes the screen rectangle so large that a car with any ordinary map position, including the
    // 0, 0 some tests assign, lies inside it.
    static void showWholeMap() {
        gameStats.xMinScreen = gameStats.yMinScreen = -100000;
        gameStats.xMaxScreen = gameStats.yMaxScreen = 100000;
    }
    // The network is rebuilt from the map before the engine is made, so roads have to be laid
    // before this call. The sprites go into the fixture's two layers, and the caller owns the
    // engine.
    std::unique_ptr<VehicleManager> engineFor(const std::vector<SpawnRecord>& spawns) {
        rebuildTransportation();
        trafficConfig c = carTrafficConfig();
        auto e = std::make_unique<VehicleManager>(c);
        e->createVehicles(spawns, 1, roadLayer, overpassLayer);
        return e;
    }
    // Puts the car at the last point of the route of (x, y) for entry, so the next update leaves.
    static void atEndOf(VehicleManager& e, CarAgent& a, int x, int y, int entry) {
        // Only the agent changes here, not the tile counts; a test that checks counts afterwards
        // must call recount(a) first. The assertion ends this helper alone, not the calling test.
        const auto* list = e.tables().routesFor(tileStats[x][y].roadTile, entry);
        ASSERT_NE(list, nullptr);
        a.route = (*list)[0];
        a.path = &a.route->path;
        a.exitPoint = a.route->exitPoint;
        a.xTile = x;
        a.yTile = y;
        // Points count from 1, so the path length is itself the last point. The pause is cleared
        // because a waiting car would not leave on the next update.
        a.point = a.pathLength();
        a.pause.reset();
    }
    // Every tile's counts equal the vehicles on it, layer by layer, border ring included.
    static void expectCountsMatch(VehicleManager& e) {
        std::map<std::pair<int, int>, std::pair<int, int>> want;
        e.forEachAgent([&](CarAgent& a) {
            // A car outside 1 to 200 adds nothing to the expectation, so the border tiles scanned
            // below must read 0.
            if (a.xTile < 1 || a.yTile < 1 || a.xTile > 200 || a.yTile > 200) return;
            auto& w = want[{a.xTile, a.yTile}];
            (a.roadType == CarLayer::road ? w.first : w.second)++;
        });
        // Mismatches are summed and checked once, which gives one failure instead of up to 202 *
        // 202 = 40,804.
        int mismatches = 0;
        for (int x = 0; x <= 201; ++x)
            for (int y = 0; y <= 201; ++y) {
                const auto it = want.find({x, y});
                const std::pair<int, int> w = it == want.end() ? std::pair{0, 0} : it->second;
                if (tileStats[x][y].roadCarCount != w.first || tileStats[x][y].overpassCarCount != w.second)
                    ++mismatches;
            }
        EXPECT_EQ(mismatches, 0);
    }
    std::shared_ptr<engine::Group> roadLayer = std::make_shared<engine::Group>();
    std::shared_ptr<engine::Group> overpassLayer = std::make_shared<engine::Group>();
};

// ------------------------------------------------------------------ tables

TEST(CarTables, TheShippedTableIsSound) {
    // The validator returns a list of complaints, so an empty list means a sound table.
    const auto c = parseRouteTables(sourceTable());
    ASSERT_TRUE(c);
    EXPECT_EQ(validateCarTables(*c), std::vector<std::string>{});
    // The three given routes stand as given.
    ASSERT_GE(c->routes.size(), 3u);
    EXPECT_EQ(c->routes[0].exitPoint, 3);
    EXPECT_EQ(c->routes[0].paths[1].vertex, 8);
    EXPECT_EQ(c->routes[2].paths[0].quad, 4);
}

// Each case damages one thing in a fresh copy of the table that passes above, so any complaint
// comes from that damage.
TEST(CarTables, TheValidatorFindsBrokenTables) {
    const trafficConfig sound = *parseRouteTables(sourceTable());
    const std::vector<std::pair<const char*, std::function<void(trafficConfig&)>>> cases = {
        {"a piece without routes", [](trafficConfig& c) { c.tiles[6].routes = {}; }},
        {"a missing table", [](trafficConfig& c) { c.tiles.resize(40); }},
        {"a straight without its lay-by", [](trafficConfig& c) { c.tiles[12].routes[1].resize(1); }},
        {"a lay-by that does not stop",
         [](trafficConfig& c) {
             // Two kinds of numbering meet here: tiles[13] describes piece 14, and route numbers
             // in the table start at 1, hence the - 1. The second route of a straight's entry is
             // its lay-by.
             for (auto& p : c.routes[static_cast<std::size_t>(c.tiles[13].routes[2][1] - 1)].paths)
                 p.pause = 0;
         }},
        {"a route from the wrong side", [](trafficConfig& c) { c.tiles[0].routes[1] = {2}; }},
        {"a missing route", [](trafficConfig& c) { c.tiles[14].routes[1].push_back(9999); }},
        {"a tunnel without its jump",
         [](trafficConfig& c) {
             // tiles[26] is piece 27, the tunnel mouth a car enters from side 3. Its route has to
             // end in a respawn point, which performs the jump.
             for (auto& p : c.routes[static_cast<std::size_t>(c.tiles[26].routes[3][0] - 1)].paths)
                 p.respawn = false;
         }},
    };
    for (const auto& [what, breakIt] : cases) {
        trafficConfig c = sound;
        breakIt(c);
        EXPECT_FALSE(validateCarTables(c).empty()) << what;
    }
    // Text without the other sections yields no configuration at all, so it never gets as far as
    // the validator.
    EXPECT_FALSE(parseRouteTables("{\"vertices\": []}"));
}

// ------------------------------------------------------------------ engine

TEST_F(CarTest, AnUnknownCodeIsDroppedWithAConsoleLine) {
    rowX(100, 90, 110);
    std::vector<std::string> lines;
    engine::console::setSink([&](std::string_view l) { lines.emplace_back(l); });
    // Types 8 and 20 on the row stay. The record at (50, 50), where no road is laid, is the one
    // dropped.
    auto e = engineFor({{100, 100, 8}, {50, 50, 8}, {101, 100, 20}});
    // The sink refers to a local list, so it has to be removed before the test returns.
    engine::console::setSink({});
    EXPECT_EQ(e->agentCount(), 2u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "invalid car"), 1);
    EXPECT_EQ(roadLayer->numChildren(), 2u);
    EXPECT_EQ(tileStats[100][100].roadCarCount + tileStats[101][100].roadCarCount, 2);
}

TEST_F(CarTest, TollsPayByLevelOnlyOnScreenInTheOwnCity) {
    struct Case {
        int level;
        bool onScreen, myMap;
        std::int64_t pays;
    };
    // The toll doubles between levels 24 and 25 and is still 20 at 49. Being off screen or in
    // another city brings it to 0 whatever the level.
    for (const Case& k : {Case{24, true, true, 10}, Case{25, true, true, 20}, Case{49, true, true, 20},
                          Case{25, false, true, 0}, Case{25, true, false, 0}}) {
        rowX(100, 90, 110);
        auto e = engineFor({{95, 100, 8}});
        // Goes straight into the tile stats, after engineFor has rebuilt the network from the map.
        tileStats[100][100].isToll = true;
        buildings[100][100].isVisible = k.onScreen;
        gameStats.level = k.level;
        gameStats.myMap = k.myMap;
        gameStats.setMoney(std::int64_t{1000});
        CarAgent& a = *e->traffic[0][0];
        // From the last point of tile 99 one update enters the toll tile, so the money gained is
        // that of exactly one entry.
        atEndOf(*e, a, 99, 100, 4);
        e->onFrame();
        ASSERT_EQ(a.xTile, 100);
        EXPECT_EQ(gameStats.getMoney() - 1000, k.pays) << "level " << k.level;
        // Spawning on the toll pays nothing.
        e->createVehicles({{100, 100, 8}}, 1, roadLayer, overpassLayer);
        EXPECT_EQ(gameStats.getMoney() - 1000, k.pays);
    }
}

TEST_F(CarTest, LightsFlipEvery501FramesAndHoldOneAxis) {
    rowX(100, 90, 110);
    rowY(100, 90, 110);
    road(100, 100, 15);
    auto e = engineFor({{95, 100, 8}});
    ASSERT_EQ(e->crossroadsTiles().size(), 1u);
    // The lights are shared global state, so the starting phase is read rather than assumed.
    const bool start = carLights().lightPhase;
    carLights().frameCounter = 0;
    // Starting from 0, 500 frames leave the phase alone; the 501st flips it and puts the counter
    // back to 0.
    for (int f = 0; f < 500; ++f) e->onFrame();
    EXPECT_EQ(carLights().lightPhase, start);
    e->onFrame();
    EXPECT_NE(carLights().lightPhase, start);
    EXPECT_EQ(carLights().frameCounter, 0);

    // Phase off: entries 1 and 3 wait for the rest of the phase, entries 2 and 4 drive on.
    showWholeMap();
    CarAgent& a = *e->traffic[0][0];
    // Entry 4 is arrival from the lower x side and entry 1 from the lower y side. With the phase
    // off the x axis drives, with it on the y axis does.
    for (const auto& [phase, entryFrom, waits] : {std::tuple{false, 4, false}, std::tuple{false, 1, true},
                                                  std::tuple{true, 4, true}, std::tuple{true, 1, false}}) {
        carLights().lightPhase = phase;
        // Far enough from the end of the phase that the single frame below cannot flip the lights.
        carLights().frameCounter = 100;
        if (entryFrom == 4)
            atEndOf(*e, a, 99, 100, 4);
        else
            atEndOf(*e, a, 100, 99, 1);
        a.x = a.y = 0;  // on screen
        e->onFrame();
        ASSERT_EQ(a.xTile, 100);
        ASSERT_EQ(a.yTile, 100);
        EXPECT_EQ(a.pause.has_value(), waits) << "phase " << phase << " entry " << entryFrom;
        if (waits) {
            // The frame raises the counter from 100 to 101 before the car reaches the crossroads,
            // which leaves 500 - 101 = 399 frames to wait.
            EXPECT_EQ(*a.pause, 500 - 101);
        }
    }
}

// Beside every school and bus station a bus of type 2 never pulls in (not even by the chance of
// other buildings: bus stations are no city service), and types 3 to 6 always do.
TEST_F(CarTest, BusOfTypeTwoNeverPullsInAtSchoolsOrBusStations) {
    rowX(100, 80, 130);
    const char* stops[] = {"g4", "g137", "g158", "m1", "c254"};
    for (int i = 0; i < 5; ++i) placeBuilding(90 + i, 101, stops[i]);
    rebuildBuildings();
    auto e = engineFor({{85, 100, 3}});
    // A fixed seed makes the 200 tries below repeatable, should chance play a part in the answer.
    engine::seedRandom(3);
    CarAgent bus;
    for (int i = 0; i < 5; ++i) {
        int pulledIn = 0;
        bus.carType = 2;
        // The result is a bool, so the sum counts how often the bus would have pulled in.
        for (int n = 0; n < 200; ++n) pulledIn += e->needsLaybyStop(bus, 90 + i, 100, 4, true);
        EXPECT_EQ(pulledIn, 0) << stops[i];
        // One agent answers yes twenty times running (four types at five stops), so asking does
        // not by itself start the run of skipped choices seen in the next test.
        for (bus.carType = 3; bus.carType <= 6; ++bus.carType)
            EXPECT_TRUE(e->needsLaybyStop(bus, 90 + i, 100, 4, true)) << stops[i] << " type " << bus.carType;
    }
}

TEST_F(CarTest, BusesPullInAtSchoolsOnTheirRightAndThenPassNineChoices) {
    rowX(100, 80, 130);
    // With schools along the whole row every tile offers a stop, so gaps between the stops come
    // from the engine's own spacing and not from the map.
    for (int x = 80; x <= 130; ++x) placeBuilding(x, 101, "g4");  // on the right of +x traffic
    rebuildBuildings();
    auto e = engineFor({{85, 100, 3}});
    CarAgent bus;
    bus.carType = 3;
    EXPECT_TRUE(e->needsLaybyStop(bus, 100, 100, 4, true));
    EXPECT_FALSE(e->needsLaybyStop(bus, 100, 100, 2, true));   // the school is on its left
    EXPECT_FALSE(e->needsLaybyStop(bus, 100, 100, 4, false));  // off screen
    bus.carType = 2;
    EXPECT_FALSE(e->needsLaybyStop(bus, 100, 100, 4, true));
    gameStats.avgFPS = 14;
    bus.carType = 3;
    EXPECT_FALSE(e->needsLaybyStop(bus, 100, 100, 4, true));
    // Restored before the drive below; at 14 frames per second the bus would refuse the lay-bys it
    // is meant to use.
    gameStats.avgFPS = 30;

    showWholeMap();
    CarAgent& a = *e->traffic[0][0];
    atEndOf(*e, a, 85, 100, 4);
    std::vector<int> stops;
    int lastX = a.xTile;
    // The frame limit turns a stuck bus into a failed expectation instead of an endless loop, and
    // x 120 ends the drive well before the dead end at 130.
    for (int f = 0; f < 5000 && a.xTile < 120; ++f) {
        e->onFrame();
        // The route is chosen on entering a tile, so one look per tile is enough and no stop is
        // recorded twice.
        if (a.xTile == lastX) continue;
        lastX = a.xTile;
        // A lay-by route is recognised by a point with a pause; the plain route has none.
        const bool layby =
            std::any_of(a.path->begin(), a.path->end(), [](const RoutePoint& p) { return p.pause; });
        if (layby) stops.push_back(a.xTile);
    }
    // The bus takes the first chance at 86, passes the nine tiles 87 to 95 and stops again at 96,
    // and so on every ten tiles.
    EXPECT_EQ(stops, (std::vector<int>{86, 96, 106, 116}));
}

TEST_F(CarTest, ATunnelOfFiveTilesHidesTheCarFor126Updates) {
    rowY(50, 80, 120);
    // The tunnel spans y 96 to 100: mouths 27 and 29 at the ends, and three tiles between them
    // that stop being road and are marked isTunnel.
    road(50, 100, 27);
    for (int y = 97; y <= 99; ++y) {
        buildings[50][y].isRoad = false;
        buildings[50][y].indexRoad = 0;
        buildings[50][y].isTunnel = true;
    }
    road(50, 96, 29);
    showWholeMap();
    auto e = engineFor({{50, 105, 8}});
    CarAgent& a = *e->traffic[0][0];
    atEndOf(*e, a, 50, 100, 3);
    ASSERT_TRUE(a.path->back().respawn);
    a.x = a.y = 0;
    // atEndOf moved the car from y 105 without touching the counts. Without this call the counts
    // checked after the jump would not match where the car was.
    e->recount(a);
    int hidden = 0;
    e->onFrame();  // the jump
    ASSERT_EQ(a.yTile, 96);
    EXPECT_EQ(tileStats[50][100].roadCarCount, 0);
    EXPECT_EQ(tileStats[50][96].roadCarCount, 1);
    // The limit of 1000 keeps a car that never reappears from hanging the test.
    while (!a.image->isVisible() && hidden < 1000) {
        ++hidden;
        e->onFrame();
    }
    // At one point per update, 126 updates carry the car from point 1 to 1 + 126 = 127, where it
    // shows again.
    EXPECT_EQ(hidden, 126);
    EXPECT_EQ(a.point, 127);  // the route's second point
}

TEST_F(CarTest, ZoomedOutTheCarsRunInTwoGroupsAtDoubleStep) {
    rowX(100, 1, 200);
    testsupport::FakeCityView view;
    auto binding = testsupport::bindPort(view);
    gameStats.loaded = true;
    auto e = engineFor({{50, 100, 8}, {60, 100, 8}, {70, 100, 8}});
    view.zoomValue = 0.9;
    // Regrouping moves the owning pointers between the lists but not the agents, so this pointer
    // still finds the first vehicle after traffic[0][0] has become another one.
    CarAgent* first = e->traffic[0][0].get();
    e->onFrame();
    ASSERT_EQ(e->traffic.size(), 2u);
    // The three vehicles are dealt out alternately: the second alone in group 0, the first and
    // third in group 1.
    EXPECT_EQ(e->traffic[0].size(), 1u);  // the second vehicle
    EXPECT_EQ(first->speed, 2);
    // Two points every second frame.
    first->point = 1;
    e->onFrame();
    e->onFrame();
    EXPECT_EQ(first->point, 3);
    view.zoomValue = 1;  // exactly 1: unchanged
    e->onFrame();
    EXPECT_EQ(e->traffic.size(), 2u);
    // Above 1 the groups merge and the speed returns to 1. Together with the unchanged case at
    // exactly 1, a view resting there keeps the mode it had.
    view.zoomValue = 1.2;
    e->onFrame();
    ASSERT_EQ(e->traffic.size(), 1u);
    EXPECT_EQ(e->traffic[0].size(), 3u);
    EXPECT_EQ(first->speed, 1);
}

TEST_F(CarTest, OccupancyCountsFollowTheCarsThroughRespawnsTunnelsAndLayers) {
    // A row across the whole map (cars leave it at both ends and respawn) with an overpass in it
    // (ramps at x 60 and 66), and a column with a crossroads and a tunnel.
    rowX(100, 1, 200);
    for (int x = 60; x <= 66; ++x) {
        // An overpass tile is no road tile, so the road laid by rowX is taken out first. Index 1
        // is the ramp at x 60, 3 the ramp at x 66 and 2 the deck between.
        MapTile& t = buildings[x][100];
        t.isRoad = false;
        t.indexRoad = 0;
        t.isOverpass = true;
        t.indexOverpass = x == 60 ? 1 : x == 66 ? 3 : 2;
    }
    rowY(150, 1, 200);
    road(150, 100, 15);
    road(150, 120, 27);
    for (int y = 117; y <= 119; ++y) {
        buildings[150][y].isRoad = false;
        buildings[150][y].indexRoad = 0;
        buildings[150][y].isTunnel = true;
    }
    road(150, 116, 29);
    std::vector<SpawnRecord> spawns;
    // Gives 66 records in each direction. Some name tiles that are no longer road: x 62 and 65 lie
    // on the deck, y 119 in the tunnel.
    for (int x = 2; x < 200; x += 3) spawns.push_back({x, 100, 8});
    for (int y = 2; y < 200; y += 3) spawns.push_back({150, y, 20});
    showWholeMap();
    auto e = engineFor(spawns);
    expectCountsMatch(*e);
    int onOverpassLayer = 0;
    // The overpass sightings are added up over all frames, because at any single moment the
    // overpass may be empty.
    for (int f = 0; f < 3000; ++f) {
        e->onFrame();
        e->forEachAgent([&](CarAgent& a) {
            if (a.roadType == CarLayer::overpass && a.image->parent() == overpassLayer.get())
                ++onOverpassLayer;
        });
    }
    EXPECT_GT(onOverpassLayer, 0);
    EXPECT_GT(roadLayer->numChildren(), 0u);
    expectCountsMatch(*e);
    e->destroyAllTraffic();
    // With no agents left the expectation is 0 everywhere, so any count that was not given back
    // shows up here.
    expectCountsMatch(*e);
    EXPECT_EQ(roadLayer->numChildren() + overpassLayer->numChildren(), 0u);
}

TEST_F(CarTest, TheQuadrantAheadIsTakenExactlyWhereADrawnCarIs) {
    // A busy grid of rows and columns with crossroads, all on screen; the quadrant test is asked
    // after every frame about every quadrant of every road tile, from the tile itself (headings 1,
    // 3, 5 and 7 with quadrant 0 look at quadrants 1, 3, 4 and 2 of the same tile), and must answer
    // as the drawn cars stand, also after they have moved on.
    for (int y = 100; y <= 110; y += 5) rowX(y, 90, 110);
    for (int x = 95; x <= 105; x += 5) {
        rowY(x, 95, 115);
        // Laid after the column, whose straight pieces have just replaced the row's tiles at these
        // crossings.
        for (int y = 100; y <= 110; y += 5) road(x, y, 15);
    }
    std::vector<SpawnRecord> spawns;
    for (int x = 91; x < 110; ++x) spawns.push_back({x, 100, 8});
    for (int y = 96; y < 115; ++y) spawns.push_back({100, y, 8});
    showWholeMap();
    auto e = engineFor(spawns);
    CarAgent probe;
    constexpr std::pair<int, int> headingFor[] = {{1, 1}, {3, 3}, {5, 4}, {7, 2}};  // heading, quadrant
    int taken = 0, wrong = 0;
    for (int f = 0; f < 300; ++f) {
        e->onFrame();
        std::set<std::tuple<int, int, int>> drawn;
        // A set, because only whether a quadrant is occupied matters, not by how many cars.
        for (const CarAgent* c : e->visibleCars()) drawn.insert({c->xTile, c->yTile, c->quad});
        for (int x = 90; x <= 110; ++x)
            for (int y = 95; y <= 115; ++y) {
                // Crossroads are left out along with tiles without road, so the comparison covers
                // straights and dead ends.
                if (tileStats[x][y].roadTile == 0 || tileStats[x][y].roadTile == 15) continue;
                for (const auto& [heading, quad] : headingFor) {
                    const bool free = e->isQuadFree(probe, x, y, heading, 0);
                    taken += !free;
                    // The comparison with 0 binds first: an answer is wrong when a quadrant is
                    // called free with a car in it, or taken without one.
                    wrong += free == drawn.count({x, y, quad}) > 0;
                }
            }
    }
    // Guards against an empty result: with no cars in the grid the wrong count could be 0 without
    // proving anything.
    EXPECT_GT(taken, 100);
    EXPECT_EQ(wrong, 0);
}

TEST_F(CarTest, CarsDriveUpARampOverTheDeckAndDownOnTheirLayers) {
    rowX(100, 40, 90);
    for (int x = 60; x <= 66; ++x) {
        MapTile& t = buildings[x][100];
        t.isRoad = false;
        t.indexRoad = 0;
        t.isOverpass = true;
        t.indexOverpass = x == 60 ? 1 : x == 66 ? 3 : 2;
    }
    auto e = engineFor({{50, 100, 8}});
    CarAgent& a = *e->traffic[0][0];
    atEndOf(*e, a, 57, 100, 4);
    std::vector<std::pair<int, CarLayer>> tiles;  // the tile and layer after each tile change
    int last = a.xTile;
    for (int f = 0; f < 2000 && a.xTile < 69; ++f) {
        e->onFrame();
        // Recorded in the frame of the tile change, so the layer is the one the car has while
        // entering.
        if (a.xTile != last) {
            last = a.xTile;
            tiles.push_back({a.xTile, a.roadType});
        }
    }
    std::vector<std::pair<int, CarLayer>> want;
    // Entering 60 the car is already on the overpass layer, having changed just before the ramp.
    // Entering 67 it is still there, and by 68 it is back on the road.
    for (int x = 58; x <= 69; ++x)
        want.push_back({x, x >= 60 && x <= 67 ? CarLayer::overpass : CarLayer::road});
    EXPECT_EQ(tiles, want);  // it changes up 10 points before the ramp, down 10 points after it
    EXPECT_EQ(a.image->parent(), roadLayer.get());
}

TEST_F(CarTest, AFailedRespawnKeepsTheCountWithTheCar) {
    // A two-tile road: no tile anywhere passes the respawn test.
    road(199, 100, 14);
    road(200, 100, 14);
    auto e = engineFor({{199, 100, 8}});
    CarAgent& a = *e->traffic[0][0];
    atEndOf(*e, a, 200, 100, 4);
    // Brings the counts in line with the car's move from 199 to 200 before it drives off the map.
    e->recount(a);
    e->onFrame();  // off the map at x 201
    EXPECT_FALSE(a.isValid);
    // The border tile must not keep a count for a car that found no new place.
    EXPECT_EQ(tileStats[201][100].roadCarCount, 0);
    expectCountsMatch(*e);
}

// ------------------------------------------------------------------ spawning

TEST_F(CarTest, NothingStartsAtDetailZeroOrWithoutFigures) {
    rowX(100, 1, 200);
    gameStats.detail = 0;
    enableCars();
    EXPECT_EQ(carManager(), nullptr);
    gameStats.detail = 1;
    gameStats.residential = 0;
    enableCars();
    EXPECT_EQ(carManager(), nullptr);
    gameStats.residential = 10;
    // enableCars is called directly here, without engineFor, so the test has to derive the network
    // itself.
    rebuildTransportation();
    enableCars();
    ASSERT_NE(carManager(), nullptr);
    EXPECT_GT(carManager()->agentCount(), 0u);
    disableCars();
    // Disabling empties the manager but leaves it in place, so the pointer can still be used. The
    // totals drop to 0 while maxCars keeps its value.
    EXPECT_EQ(carManager()->agentCount(), 0u);
    EXPECT_EQ(gameStats.totalCars + gameStats.totalTrucks, 0);
    EXPECT_GT(gameStats.maxCars, 0);
}

TEST_F(CarTest, MaxCarsFollowsTheNetworkDetailPublicTransportAndNight) {
    struct Case {
        int rows;  // rows of 150 candidate tiles (dead ends and their neighbours are not candidates)
        int detail;
        int busStations, busUpgrades;
        bool night;
        int maxCars, adjusted;
    };
    gameStats.residential = 10000;
    // Two rows give 300 candidates and 200 cars, halved at detail 2. Public transport halves the
    // adjusted figure to 100 and night again to 50, with maxCars unchanged. Sixty rows give 9000
    // candidates; the same ratio would make 6000, yet 5000 is expected, so the network is not the
    // only limit.
    for (const Case& k : {Case{2, 1, 0, 0, false, 200, 200}, Case{2, 2, 0, 0, false, 100, 100},
                          Case{2, 1, 5, 10, false, 200, 100}, Case{2, 1, 5, 10, true, 200, 50},
                          Case{60, 1, 0, 0, false, 5000, 5000}}) {
        // Removes the previous case's rows. Clearing isRoad is enough, as rowX writes the piece
        // again wherever it lays road.
        for (int x = 0; x < gridSize; ++x)
            for (int y = 0; y < gridSize; ++y) buildings[x][y].isRoad = false;
        for (int r = 0; r < k.rows; ++r) rowX(1 + 3 * r, 1, 152);
        gameStats.detail = k.detail;
        gameStats.busStations = k.busStations;
        gameStats.busStationUpgrades = k.busUpgrades;
        gameStats.isNight = k.night;
        // Candidates: 150 per row (x 2 .. 151 have two plain roads on one side).
        ASSERT_EQ(carCandidateTiles().size(), static_cast<std::size_t>(150 * k.rows));
        const auto spawns = computeCarSpawns();
        EXPECT_EQ(gameStats.maxCars, k.maxCars) << k.rows << " rows, detail " << k.detail;
        EXPECT_EQ(gameStats.maxCarsAdjusted, k.adjusted);
        EXPECT_EQ(static_cast<int>(spawns.size()), k.adjusted);
        EXPECT_EQ(gameStats.totalCars + gameStats.totalTrucks, k.adjusted);
    }
}

TEST_F(CarTest, TruckShareFollowsIndustry) {
    rowX(100, 1, 200);
    std::vector<std::string> lines;
    engine::console::setSink([&](std::string_view l) { lines.emplace_back(l); });
    // The share is 5 at 100, 15 at 300 and still 15 at 5000, so 15 acts as a ceiling.
    for (const auto& [industrial, share] : {std::pair{300.0, 15}, {5000.0, 15}, {100.0, 5}, {0.0, 0}}) {
        gameStats.industrial = industrial;
        // Two cases in a row expect 15, so a line left over from the first could otherwise satisfy
        // the second.
        lines.clear();
        computeCarSpawns();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "industrial % = " + std::to_string(share)),
                  lines.end())
            << industrial;
    }
    engine::console::setSink({});
}

TEST_F(CarTest, ServiceBuildingsSendOneVehicleEachAndEverySecondAtDetailTwo) {
    rowX(100, 1, 200);
    rowY(120, 1, 100);
    road(120, 100, 12);
    // A police station touching the row and the column (two sides), a second one and a school.
    buildings[119][99].building = "g1";
    buildings[60][99].building = "g1";
    buildings[80][101].building = "g4";
    buildings[40][40].building = "g1";  // touches no road
    const auto count = [](const std::vector<SpawnRecord>& s, auto pred) {
        return std::count_if(s.begin(), s.end(), [&](const SpawnRecord& r) { return pred(r.carType); });
    };
    gameStats.detail = 1;
    auto spawns = computeCarSpawns();
    // Three police stations stand on the map: the one at the junction counts once despite touching
    // two roads, and the one at (40, 40) sends nothing.
    EXPECT_EQ(count(spawns, [](int t) { return t == 16; }), 2);
    EXPECT_EQ(count(spawns, isBusType), 1);
    EXPECT_EQ(gameStats.totalSpecialCars, 2);
    EXPECT_EQ(gameStats.totalBuses, 1);
    // Service vehicles come first.
    EXPECT_TRUE(spawns[0].carType == 16 || isBusType(spawns[0].carType));

    gameStats.detail = 2;
    spawns = computeCarSpawns();
    // The same three service vehicles as before, two police and one bus, shrink to one when every
    // second is kept.
    EXPECT_EQ(count(spawns, [](int t) { return t == 16 || isBusType(t); }), 1);
    EXPECT_EQ(gameStats.totalSpecialCars + gameStats.totalBuses, 1);
}

TEST_F(CarTest, EnablingAgainReplacesTheEngineAndItsSprites) {
    rowX(100, 1, 200);
    rebuildTransportation();
    enableCars();
    VehicleManager* first = carManager();
    ASSERT_NE(first, nullptr);
    // Copied out beforehand, so that the check below needs nothing from the first engine once it
    // has been replaced.
    const auto id = *first->handlerId();
    enableCars();
    EXPECT_FALSE(trafficFrameHandlerRegistered(id));
    // Counts left behind by the first engine would appear here as a surplus over the new engine's
    // vehicles.
    expectCountsMatch(*carManager());
}

}  // namespace

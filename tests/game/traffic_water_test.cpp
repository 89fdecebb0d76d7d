// Boats and ships: the water tables, where boats start and what a failed respawn shows, the berths
// of every harbour, the ships' course, docking and its fee, and switching it all on and off.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/placebuilding.hpp"
#include "support/game/resetgame.hpp"
#include "traffic_tables_fixture.hpp"
#include "vehicles/boats.hpp"
#include "vehicles/routefile.hpp"
#include "vehicles/ships.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

// Gives each test flat, dry land on tiles 1 to 200 both ways, a loaded catalogue and three display
// groups. SetUp() builds all of this afresh, so tests with several cases call it again inside
// their loops. lake() and land() write only the terrain in `buildings`; values derived from it,
// such as waterTile, follow at the next rebuild() or place().
struct Water : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    void SetUp() override {
        testsupport::resetGame();
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        masterDisplayGroup = engine::display::newGroup(&rt.stage());
        // The boats' group hangs under the master group, so a scale set on the master is the zoom
        // the boats are drawn at.
        boatDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
        display_buildingDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
        // Set here because the boats depend on it: level 0 starts nothing, and level 2 halves the
        // boats of a harbour.
        gameStats.detail = 1;
        gameStats.avgFPS = 30;
        land(1, 200, 1, 200);
    }
    void TearDown() override {
        // gtest destroys the fixture's members only after TearDown() has returned, so without this
        // line the manager would outlive the game state that is reset next.
        boats.reset();
        testsupport::resetGame();
    }

    // One speedboat from (100, 100) on a lake in view, its engine updating it every `groups` frames.
    Boat& speedboatOnLake(int groups) {
        lake(90, 110, 90, 110);
        rebuild();
        traffictest::showWholeMap();
        trafficConfig config = boatTrafficConfig(0.5);
        boats = std::make_unique<BoatManager>(config);
        boats->createVehicles({SpawnRecord(100, 100)}, groups, boatDisplayGroup, "speedboat");
        Boat* boat = nullptr;
        // There is one spawn record, so the pointer left at the end is that one boat. The
        // reference returned is to the manager's own boat and must not be used once `boats` is
        // replaced or reset.
        boats->forEachAgent([&](Boat& b) { boat = &b; });
        return *boat;
    }
    std::unique_ptr<BoatManager> boats;

    // Both ends are inclusive, so land(101, 101, 99, 99) changes the single tile (101, 99). It
    // also clears isOneCornerUp, which lake() leaves as it was.
    static void land(int x0, int x1, int y0, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                MapTile& t = buildings[x][y];
                t.isWater = false;
                t.isFlat = true;
                t.isOneCornerUp = false;
                t.landHeight = 1;
            }
    }
    static void lake(int x0, int x1, int y0, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                MapTile& t = buildings[x][y];
                t.isWater = true;
                t.isFlat = true;
                t.landHeight = 0;
            }
    }
    // A catalogue building with its display name, the derived grids rebuilt.
    static void place(int x, int y, const std::string& code, int mirror = 0) {
        MapTile& t = testsupport::placeBuilding(x, y, code, mirror);
        // getBuilding() is dereferenced unchecked, so the code must be in the catalogue that
        // SetUp() loads. Because the grids are rebuilt at the end, terrain laid just before a
        // place() needs no rebuild() of its own.
        t.details().displayName = getBuilding(code)->displayName;
        rebuild();
    }
    static void rebuild() {
        rebuildBuildings();
        rebuildWater();
    }
    // A manager that was not started, or was switched off, is a null pointer and counts as no
    // boats.
    static std::size_t boatCount(BoatManager* m) { return m ? m->agentCount() : 0; }
};

// ------------------------------------------------------------------ boats

TEST(BoatTables, RoutesJoinAndFollowTheirHeadings) {
    testsupport::resetGame();
    const trafficConfig c = boatTrafficConfig(0.5);
    // All three checks append to this list, so comparing it with an empty one prints every problem
    // found and not just the first.
    std::vector<std::string> problems;
    checkTableShape(c, 15, 3, problems);
    checkHeadings(c, problems);
    checkJoins(
        c, 1, 15, [](int) { return 1; }, "water", problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(Water, OnOpenWaterABoatHoldsItsCourseTwoTimesInThree) {
    lake(90, 110, 90, 110);
    rebuild();
    // The shares below hold for a tile with water all round it. If the lake were not rebuilt into
    // that, the draws would come from another tile's routes.
    ASSERT_EQ(tileStats[100][100].waterTile, 15);
    trafficConfig config = boatTrafficConfig(0.5);
    BoatManager m(config);
    Boat b;
    std::map<int, int> taken;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        ASSERT_TRUE(m.chooseRoute(b, 100, 100, 1));
        ++taken[b.route->index];
    }
    // Checked before the lookups below, because operator[] on a map inserts a missing key and
    // would change the size.
    EXPECT_EQ(taken.size(), 3u);
    // 6000 draws give 4000 straight on and 1000 for each turn. The standard deviations are about
    // 37 and 29 draws, so the margins of 200 and 150 are more than five of them wide and a chance
    // failure is very unlikely.
    EXPECT_NEAR(taken[13], draws * 2 / 3, 200);  // straight on
    EXPECT_NEAR(taken[5], draws / 6, 150);
    EXPECT_NEAR(taken[9], draws / 6, 150);
}

TEST_F(Water, HarboursPutTheirBoatsOnFlatOpenWaterBesideThem) {
    struct Case {
        const char* what;
        const char* code;
        int detail;
        bool sloped, dry;
        std::size_t speedboats, yachts;
    };
    const Case cases[] = {
        {"marina", "c25", 1, false, false, 8, 0},
        {"yacht club", "c148", 1, false, false, 0, 4},
        {"marina, detail 2", "c25", 2, false, false, 4, 0},
        {"yacht club, detail 2", "c149", 2, false, false, 0, 2},
        {"marina on sloped water", "c25", 1, true, false, 0, 0},
        {"marina on land", "c25", 1, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wipes the terrain and building of the case before and puts the detail level back to 1,
        // so each case's own level has to be set after it.
        SetUp();
        if (!c.dry) lake(90, 110, 90, 110);
        // The building covers the four tiles from (99, 99) to (100, 100). They are dry land in
        // each case, an island when there is a lake.
        land(99, 100, 99, 100);
        // The band from 97 to 102 takes in the tiles beside the building and one more row outside
        // them. The isWater test keeps the island itself flat, so the slope of the water is all
        // that differs from the first case.
        if (c.sloped)
            for (int x = 97; x <= 102; ++x)
                for (int y = 97; y <= 102; ++y)
                    if (buildings[x][y].isWater)
                        buildings[x][y].isFlat = false, buildings[x][y].isOneCornerUp = true;
        place(100, 100, c.code);
        gameStats.detail = c.detail;
        enableBoats();
        EXPECT_EQ(boatCount(speedboatManager()), c.speedboats);
        EXPECT_EQ(boatCount(yachtManager()), c.yachts);
        // The eight tiles that share an edge with the 2 by 2 building, without the diagonal
        // corners. At detail 1 a marina has as many speedboats as there are tiles here.
        const std::set<std::pair<int, int>> beside = {{101, 100}, {101, 99}, {98, 100}, {98, 99},
                                                      {100, 101}, {99, 101}, {100, 98}, {99, 98}};
        for (BoatManager* m : {speedboatManager(), yachtManager()})
            m->forEachAgent([&](Boat& b) { EXPECT_TRUE(beside.count({b.xTile, b.yTile})); });
        disableBoats();
    }
}

TEST_F(Water, AtAnimationLevelZeroNothingStartsNotEvenTheWaterPass) {
    lake(90, 110, 90, 110);
    place(100, 100, "c25");
    // place() has just filled this tile, so it is emptied by hand. If enableBoats() ran the water
    // pass before looking at the detail level, the value would be back.
    tileStats[95][95].waterTile.reset();
    gameStats.detail = 0;
    enableBoats();
    EXPECT_EQ(speedboatManager(), nullptr);
    EXPECT_FALSE(tileStats[95][95].waterTile.has_value());
}

TEST_F(Water, ABoatWithNoWayOnIsHiddenUntilTheWaterTakesItAgain) {
    Boat* boat = &speedboatOnLake(2);
    BoatManager& m = *boats;
    for (int i = 0; i < 4; ++i) m.onFrame();
    EXPECT_TRUE(boat->image->isVisible());
    EXPECT_TRUE(boat->wake->display->isVisible());

    // Land built all over: no water anywhere to go on.
    land(1, 200, 1, 200);
    rebuild();
    // A boat looks for its next route on reaching a tile, so the frame on which it strands depends
    // on how far it still has to go. The limit of 600 ends the loop if it does not strand.
    for (int i = 0; i < 600 && !boat->stranded; ++i) m.onFrame();
    ASSERT_TRUE(boat->stranded);
    // The loop stops as soon as the flag is set; one more frame is run before the display is
    // checked.
    m.onFrame();
    EXPECT_FALSE(boat->image->isVisible());
    EXPECT_FALSE(boat->wake->display->isVisible());
    EXPECT_FALSE(boat->wake->running);

    // Water everywhere again: it takes a route at its next tile and shows.
    lake(1, 200, 1, 200);
    rebuild();
    for (int i = 0; i < 600 && boat->stranded; ++i) m.onFrame();
    m.onFrame();
    EXPECT_FALSE(boat->stranded);
    EXPECT_TRUE(boat->image->isVisible());
}

TEST_F(Water, AWakeStopsOffScreenAndStartsAgainOnScreen) {
    Boat* boat = &speedboatOnLake(1);
    BoatManager& m = *boats;
    m.onFrame();
    ASSERT_TRUE(boat->wake->running);
    // An empty screen range at tile 0 leaves the boat at (100, 100) out of view without moving it.
    gameStats.xMinScreen = gameStats.xMaxScreen = gameStats.yMinScreen = gameStats.yMaxScreen = 0;
    m.onFrame();
    m.onFrame();
    EXPECT_FALSE(boat->wake->running);
    EXPECT_FALSE(boat->image->isVisible());
    traffictest::showWholeMap();
    // The two scales differ on purpose of the last check: the wake's particles must grow by the x
    // scale, 2, and not by 1.8.
    masterDisplayGroup->setScale(2, 1.8);
    m.onFrame();
    m.onFrame();
    EXPECT_TRUE(boat->wake->running);
    EXPECT_TRUE(boat->image->isVisible());
    EXPECT_DOUBLE_EQ(boat->wake->startParticleSize, boat->wake->startSize * 2);
}

// ------------------------------------------------------------------ berths

// Each harbour at (100, 100) in a lake (its berth is water under its own footprint).
struct Berths : Water {
    // Starts from a fresh map each time, which also removes land that an earlier step put in the
    // ships' way. No island is laid under the building, since the berth needs the water below it.
    void harbour(const BerthRow& row, int mirror) {
        SetUp();
        lake(80, 120, 80, 120);
        place(100, 100, row.code, mirror);
    }
};

TEST_F(Berths, EveryRowLaunchesItsTypeFromItsBerthAndAdmitsOnlyItsOwnShips) {
    for (const BerthRow& row : berthTable())
        for (int mirror : {0, 1}) {
            SCOPED_TRACE(std::string(row.code) + " mirror " + std::to_string(mirror));
            harbour(row, mirror);
            // The table gives the berth as an offset from the building's own tile, separately for
            // each mirror, with its two ways out in order of preference.
            const BerthPlacement& p = mirror == 0 ? row.normal : row.mirrored;
            const int bx = 100 + p.dx, by = 100 + p.dy;
            auto berth = getShipSpawnOrientation(100, 100);
            ASSERT_TRUE(berth);
            EXPECT_EQ(std::pair(berth->x, berth->y), std::pair(bx, by));
            EXPECT_EQ(berth->type, row.type);
            EXPECT_EQ(berth->heading, p.headings[0]);

            // The first way out blocked: the second; both: none.
            const HeadingStep& first = headingSteps()[static_cast<std::size_t>(p.headings[0] - 1)];
            // Headings count from 1 and the step table from 0, hence the - 1 above. Equal ends
            // make this one tile of land, just where the first way out leads.
            land(bx + first.dx, bx + first.dx, by + first.dy, by + first.dy);
            rebuild();
            berth = getShipSpawnOrientation(100, 100);
            ASSERT_TRUE(berth);
            EXPECT_EQ(berth->heading, p.headings[1]);
            const HeadingStep& second = headingSteps()[static_cast<std::size_t>(p.headings[1] - 1)];
            land(bx + second.dx, bx + second.dx, by + second.dy, by + second.dy);
            rebuild();
            EXPECT_FALSE(getShipSpawnOrientation(100, 100));
            // With the level at 0 the list would be empty for another reason, and the next check
            // would prove nothing about the berth.
            gameStats.detail = 1;
            enableBoats(100, 100);
            EXPECT_TRUE(ships.empty()) << "no ship without a way out";

            // A ship of the row's type one step out may come back into the berth; another may not.
            harbour(row, mirror);
            // The opposite heading, four steps round a circle of eight counted from 1: heading 1
            // gives 4 % 8 + 1 = 5, and heading 5 gives 8 % 8 + 1 = 1.
            const int back = (p.headings[0] + 3) % 8 + 1;
            // The stranger is a cargo or fishing ship and not the other kind of warship, because a
            // naval port takes both military types and would let that one in.
            const std::string other = std::string(row.type) == "fishing" ? "cargo" : "fishing";
            for (const std::string& type : {std::string(row.type), other}) {
                auto ship = Ship::make(bx + first.dx, by + first.dy, type, back);
                // The exits are indexed by heading - 1. The same tile has to be open to one type
                // and shut to the other, although nothing on the map differs between the two.
                EXPECT_EQ(ship->getExits(bx + first.dx, by + first.dy)[static_cast<std::size_t>(back - 1)],
                          type == row.type ? 1 : 0)
                    << type;
                auto docked = Ship::make(bx, by, type);
                EXPECT_EQ(docked->findBerth().has_value(), type == row.type) << type;
            }
        }
}

TEST_F(Berths, NavalPortsTakeBothKindsOfWarshipAndMirrorTwoHasNoFlatWaterBerth) {
    const BerthRow* m86 = berthRow("m86");
    for (const char* type : {"military1", "military2"}) EXPECT_TRUE(berthTakesType(*m86, type)) << type;
    EXPECT_FALSE(berthTakesType(*m86, "ferry"));
    EXPECT_FALSE(berthPlacement(*berthRow("m5"), 2));
    EXPECT_TRUE(berthPlacement(*m86, 2));
    // Nothing has been placed in this test, so a tile without a harbour must give an empty result.
    EXPECT_FALSE(getShipSpawnOrientation(100, 100));
}

// ------------------------------------------------------------------ course

TEST_F(Water, CourseRules) {
    lake(90, 110, 90, 110);
    rebuild();
    // Draws again and again from one ship that does not move. The counts mean something only as
    // long as chooseHeading() leaves currentDirection alone, or each draw would start from the one
    // before.
    auto draws = [](Ship& s, int n) {
        std::map<int, int> taken;
        for (int i = 0; i < n; ++i) ++taken[s.chooseHeading()];
        return taken;
    };
    auto ship = [](const char* type, int heading) {
        auto s = Ship::make(100, 100, type, heading);
        // These ships are not launched, so the course that chooseHeading() works from is set by
        // hand.
        s->currentDirection = heading;
        return s;
    };

    // A cargo ship never wanders; others turn by 45 degrees about one time in ten.
    auto cargo = ship("cargo", 5);
    EXPECT_EQ(draws(*cargo, 500), (std::map<int, int>{{5, 500}}));
    auto ferry = ship("ferry", 5);
    auto taken = draws(*ferry, 4000);
    EXPECT_EQ(taken.size(), 3u);
    // Headings 4 and 6 are the 45 degree turns on either side of 5. One draw in ten makes 400 of
    // 4000 for both together, with a standard deviation of about 19.
    EXPECT_NEAR(taken[4] + taken[6], 400, 90);

    // Blocked straight ahead: the smallest turn that is open.
    land(101, 101, 99, 101);
    rebuild();
    // The land lies on (101, 99), (101, 100) and (101, 101), which are headings 4, 5 and 6 from
    // here. Both 45 degree turns are shut along with the course, so the smallest open turns are
    // the 90 degree ones, 3 and 7.
    EXPECT_EQ(draws(*cargo, 200).count(5), 0u);
    for (const auto& [h, n] : draws(*cargo, 200)) EXPECT_TRUE(h == 3 || h == 7) << h;

    // Boxed in on every side: back the way it came, without a test.
    land(99, 101, 99, 101);
    // The block of land above also covered the ship's own tile; this turns that one back to water
    // and leaves its eight neighbours dry.
    lake(100, 100, 100, 100);
    rebuild();
    EXPECT_EQ(cargo->getExits(100, 100)[8], 0);
    // Heading 1 is the reverse of 5, and its tile is land like the rest.
    EXPECT_EQ(cargo->chooseHeading(), 1);
}

TEST_F(Water, ExitRules) {
    lake(90, 110, 90, 110);
    land(99, 99, 95, 105);  // a coast along x = 99 on the ship's left
    land(101, 101, 101, 101);
    rebuild();
    auto s = Ship::make(100, 100, "ferry", 1);
    // (99, 100) is land: heading 1 shut; heading 2 (99, 99) is land; heading 8 needs (99, 101) or
    // (100, 101) clear: (100, 101) is water.
    auto exits = s->getExits(100, 100);
    EXPECT_EQ(exits[0], 0);
    EXPECT_EQ(exits[1], 0);
    EXPECT_EQ(exits[5], 0) << "diagonal onto the land at (101, 101)";
    EXPECT_EQ(exits[2], 1);
    // Another ship on the tile ahead closes it.
    auto other = Ship::make(100, 99, "ferry", 1);
    // getExits() looks for other ships in this list. `s` itself is not in it, and the list is
    // emptied afterwards so that the next part meets open water.
    ships.push_back(other);
    EXPECT_EQ(s->getExits(100, 100)[2], 0);
    ships.clear();

    // Water open on three sides with coast straight ahead refuses the straight move into it, but
    // not the diagonal one.
    SetUp();
    lake(90, 110, 90, 110);
    land(90, 110, 95, 95);  // coast along y = 95
    rebuild();
    ASSERT_EQ(tileStats[100][96].waterTile, 10);  // open on all sides but y - 1
    auto t = Ship::make(100, 97, "ferry", 3);
    // Heading 3 leads from (100, 97) to (100, 96), with the coast at (100, 95) right behind it.
    // From (101, 97) heading 2 reaches the same tile at an angle and is allowed.
    EXPECT_EQ(t->getExits(100, 97)[2], 0) << "straight up into the coast";
    auto u = Ship::make(101, 97, "ferry", 2);
    EXPECT_EQ(u->getExits(101, 97)[1], 1) << "diagonally into the same tile";
}

// ------------------------------------------------------------------ docking

// A cargo pier at (100, 100) mirror 0: berth (99, 100), ways out heading 1 to (98, 100), then
// heading 7 to (99, 101), which is land. The ship comes in from (98, 100) heading 5.
struct Docking : Water {
    // Held here as well as in `ships`, so a ship that has been destroyed and taken off the list
    // can still be examined.
    ShipPtr ship;
    void SetUp() override {
        Water::SetUp();
        lake(80, 120, 80, 120);
        land(99, 103, 101, 101);
        place(100, 100, "m5");
        // The fee needs both the player's own city and a visible berth. Both are on by default,
        // and the fee test switches them off one at a time.
        gameStats.myMap = true;
        buildings[99][100].isVisible = true;
    }
    // Sails one ship a single step from (98, 100) into the berth. With a countdown of 1 it docks
    // at the end of that step; with 3 it passes. `whileSailing` runs after the step has begun, so
    // a change it makes to the map meets a ship already committed to the berth.
    void comeIn(int countdown, const std::function<void()>& whileSailing = {}) {
        ship = Ship::make(98, 100, "cargo", 5, 0);
        ships.push_back(ship);
        ship->init();
        ship->canDockCountdown = countdown;
        rt.advance(50);  // launched: the step into the berth begins
        if (whileSailing) whileSailing();
        rt.advance(9100);  // and ends
    }
};

TEST_F(Docking, AShipDocksFromItsThirdStepAwayAndPaysOnlyWhenSeenInTheOwnCity) {
    struct Case {
        int level;
        bool own, visible;
        std::int64_t fee;
    };
    // The first two cases sit on either side of the change of fee at level 25. The other two keep
    // level 25 and drop one condition each, so a fee of 0 can be put down to that condition.
    for (const Case& c : {Case{24, true, true, 250}, Case{25, true, true, 500}, Case{25, false, true, 0},
                          Case{25, true, false, 0}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        gameStats.level = c.level;
        gameStats.myMap = c.own;
        buildings[99][100].isVisible = c.visible;
        // Read after SetUp() and compared as a difference, so the starting balance does not
        // matter.
        const std::int64_t money = gameStats.getMoney();
        comeIn(1);
        EXPECT_EQ(std::pair(ship->gridX, ship->gridY), std::pair(99, 100));
        EXPECT_TRUE(ship->docked);
        EXPECT_EQ(gameStats.getMoney() - money, c.fee);
        // The way out is chosen on docking: heading 1, back to (98, 100), as heading 7 is land.
        EXPECT_EQ(ship->startDirection, 1);
        EXPECT_FALSE(ship->handlerRunning());
        // The rest is 5 to 10 s; then it sails out with its countdown back at 3.
        rt.advance(10100);
        EXPECT_FALSE(ship->docked);
        // The countdown restarts at 3 and the step out of the berth has already used one, which
        // keeps the ship from docking again straight away.
        EXPECT_EQ(ship->canDockCountdown, 2);
        EXPECT_EQ(std::pair(ship->gridX, ship->gridY), std::pair(98, 100));
        // Empties `ships`, so this case's ship cannot lie in the way of the next one.
        disableBoats();
    }
}

TEST_F(Docking, TooFewStepsPassTheBerth) {
    comeIn(3);
    EXPECT_FALSE(ship->docked);
    EXPECT_NE(std::pair(ship->gridX, ship->gridY), std::pair(99, 100));
}

TEST_F(Docking, ABerthBuiltInEarnsNothingAndItsShipWaitsForAWayOutOrGoes) {
    for (bool reopened : {true, false}) {
        SCOPED_TRACE(reopened ? "way out reopened" : "never reopened");
        SetUp();
        const std::int64_t money = gameStats.getMoney();
        // Built over behind it while it comes in: boxed in by its own pier and the land.
        comeIn(1, [] {
            testsupport::placeBuilding(98, 100, "t1");
            rebuild();
        });
        ASSERT_TRUE(ship->docked);
        // With (98, 100) built on and land at (99, 101), neither way out is open, so no direction
        // is stored.
        EXPECT_FALSE(ship->startDirection);
        rt.advance(10100);
        EXPECT_TRUE(ship->docked) << "not sailed onto the building";
        EXPECT_EQ(std::pair(ship->gridX, ship->gridY), std::pair(99, 100));
        if (reopened) {
            buildings[98][100].building.clear();
            rebuild();
            // It leaves at the end of its current rest (5 to 10 s, drawn at random), by the way out.
            for (int ms = 0; ms < 10100 && ship->docked; ms += 50) rt.advance(50);
            EXPECT_FALSE(ship->docked);
            // The loop moves in steps of 50 ms and stops once the ship has left, so it is still on
            // the first tile out.
            EXPECT_EQ(std::pair(ship->gridX, ship->gridY), std::pair(98, 100));
        } else {
            // Room for two more rests of the longest length, 10 s, with 100 ms to spare for each.
            rt.advance(20200);
            EXPECT_TRUE(ship->destroyed);
            EXPECT_TRUE(ships.empty());
        }
        // The city is the player's own and the berth is visible here, so the missing fee comes
        // from the blocked berth.
        EXPECT_EQ(gameStats.getMoney(), money);
    }
}

// ------------------------------------------------------------------ switching

TEST_F(Water, ASecondMarinaRespawnsTheBoatsAndKeepsTheShipsAndDisableEmptiesAll) {
    lake(60, 140, 60, 140);
    land(99, 100, 99, 100);
    land(119, 120, 119, 120);
    place(100, 100, "c25");
    place(80, 80, "m5");
    enableBoats();
    ASSERT_EQ(ships.size(), 1u);
    // Keeping the pointer lets the test show that the same ship survives the respawn, and not a
    // new one in its place.
    const ShipPtr first = ships.front();
    EXPECT_EQ(boatCount(speedboatManager()), 8u);

    place(120, 120, "c25");
    enableBoats(std::nullopt, std::nullopt, true);
    // Two marinas of 8 make 16. Boats added on top of the first 8 would make 24.
    EXPECT_EQ(boatCount(speedboatManager()), 16u);
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships.front(), first);
    EXPECT_FALSE(first->destroyed);
    // agentCount() knows only the current manager's boats, so sprites left over from the old one
    // show up only by counting in the display group.
    std::size_t speedboatSprites = 0;
    for (const auto& c : boatDisplayGroup->children())
        if (const auto* b = c->findComponent<BoatSprite>(); b && b->type == "speedboat") ++speedboatSprites;
    EXPECT_EQ(speedboatSprites, 16u) << "the old engine's boats are gone";

    disableBoats();
    EXPECT_TRUE(ships.empty());
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(speedboatManager(), nullptr);
    EXPECT_EQ(boatDisplayGroup->alpha(), 0);
}

TEST_F(Water, ShipsOfOneCallLaunchOneSecondApart) {
    lake(60, 140, 60, 140);
    for (int x : {80, 90, 100}) place(x, 100, "m5");
    enableBoats();
    ASSERT_EQ(ships.size(), 3u);
    std::vector<double> delays;
    for (const auto& s : ships) delays.push_back(s->timeToSpawn);
    // The first ship waits 5000 ms and each later one 1000 ms more, in the order of the list.
    EXPECT_EQ(delays, (std::vector<double>{5000, 6000, 7000}));
}

}  // namespace

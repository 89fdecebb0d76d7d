// Aeroplanes on runways and overflights, the small aircraft of airfield stands, helicopters and
// drones: their flights, what they pay, and how they follow or lose their bases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/simpletransitions.hpp"
#include "vehicles/aeroplanes.hpp"
#include "vehicles/helicopters.hpp"
#include "vehicles/smallaircraft.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

// Flies runway planes, overflights, stand aircraft, helicopters and drones over an empty map of
// height 1, and checks their routes, payments and ties to their bases. Tests fill validRunways or
// write building codes to tiles, then add craft singly or through the enable functions. Planes and
// stand aircraft share the aeroplanes list, while helicopters and drones have their own. Flights
// progress only as virtual time is advanced, mostly through runUntil, and resetGame clears the
// shared state before and after each test.
struct AirTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    void SetUp() override {
        testsupport::resetGame();
        for (int x = 0; x < gridSize; ++x)
            for (int y = 0; y < gridSize; ++y) {
                MapTile t;
                t.gridX = x, t.gridY = y;
                t.landHeight = 1;
                buildings[x][y] = t;
            }
        validRunways.clear();
        masterDisplayGroup = engine::display::newGroup(&rt.stage());
        display_buildingDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
        // The building layer is searched only while it holds something.
        auto ground = engine::display::newGroup(display_buildingDisplayGroup.get());
        // Keeps the placeholder at the far end of the depth order, well away from the keys of
        // craft that are put in this layer.
        setDepthKeyOf(*ground, -1e9);
        droneDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
        planeDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
        gameStats.detail = 1;
        gameStats.avgFPS = 30;
        gameStats.myMap = true;
        gameStats.isNight = false;
        gameStats.level = 1;
        rt.runFrames(1);
    }
    void TearDown() override { testsupport::resetGame(); }

    // Builds a runway record shaped by its kind. A carrier has length 2 and its stand offset by
    // (-2, -1), whatever length is passed; an "aircraft" record names a building and sets no
    // length; the others take the length given, 3 by default.
    static RunwayEntry runway(int x, int y, const std::string& orientation, const std::string& kind,
                              int length = 3) {
        RunwayEntry r;
        r.x = x, r.y = y;
        r.orientation = orientation;
        r.whichOne = kind;
        if (kind == "aircraftCarrier") {
            r.length = 2;
            r.offsetX = -2, r.offsetY = -1;
        } else if (kind == "aircraft") {
            r.building = "m81";
        } else {
            r.length = length;
        }
        return r;
    }
    // Writes only the tile at (x, y), even for a size of 2, so the other tiles of a larger
    // building stay empty.
    static void put(int x, int y, const char* code, int mirror = 0, int size = 1) {
        buildings[x][y].building = code;
        buildings[x][y].mirrorBuilding = mirror;
        buildings[x][y].size = size;
    }
    // The list mixes types, so the cast gives null when the entry is of another kind, and at()
    // throws when the index is past the end.
    Aeroplane* plane(std::size_t i = 0) { return dynamic_cast<Aeroplane*>(aeroplanes.at(i).get()); }
    Aircraft* aircraft(std::size_t i = 0) { return dynamic_cast<Aircraft*>(aeroplanes.at(i).get()); }
    // Runs frames until `done` holds or `limitMs` of virtual time have passed.
    template <typename Pred>
    bool runUntil(Pred done, double limitMs) {
        // Tests the condition before each 100 ms step and once more after the last, so a limit of
        // 1000 allows ten steps and eleven checks. A state that comes and goes within one step can
        // be missed.
        for (double t = 0; t < limitMs; t += 100) {
            if (done()) return true;
            rt.advance(100);
        }
        return done();
    }
};

// ------------------------------------------------------------------ aeroplanes

TEST_F(AirTest, EnableMakesOnePlaneARunwayAndOverflightsByDetail) {
    validRunways = {runway(40, 40, "x", "civil"), runway(60, 60, "y", "military"),
                    runway(80, 80, "+x", "aircraftCarrier"), runway(100, 100, "", "aircraft")};
    put(100, 100, "m81");
    for (int detail : {0, 1, 2}) {
        SCOPED_TRACE(detail);
        gameStats.detail = detail;
        enableAeroplanes();
        // Four records give four craft, and the overflights come on top: 12 at detail 1 but 6 at
        // detail 2. As nothing is disabled between the rounds, the exact sizes also show that
        // enabling replaces the earlier set.
        const std::size_t expected = detail == 0 ? 0 : detail == 1 ? 4 + 12 : 4 + 6;
        EXPECT_EQ(aeroplanes.size(), expected);
        EXPECT_EQ(planeDisplayGroup->alpha(), detail == 0 ? 0 : 1);
    }
    // The last round ran at detail 2, hence 10. The first four entries follow the order of
    // validRunways, so index 4 is the first overflight, known by its zero base and empty
    // orientation.
    ASSERT_EQ(aeroplanes.size(), 10u);
    EXPECT_EQ(plane(0)->whichOne, "civil");
    EXPECT_EQ(plane(1)->whichOne, "military");
    EXPECT_EQ(plane(2)->whichOne, "aircraftCarrier");
    EXPECT_EQ(aircraft(3)->building, "m81");
    EXPECT_EQ(plane(4)->baseX, 0);
    EXPECT_TRUE(plane(4)->orientation.empty());
    // A plane marks its runway as in use.
    EXPECT_TRUE(validRunways[0].inUse);
    disableAeroplanes();
    EXPECT_TRUE(aeroplanes.empty());
    EXPECT_FALSE(validRunways[0].inUse);
    EXPECT_EQ(planeDisplayGroup->numChildren(), 0u);
}

TEST_F(AirTest, RunwayFlightPointsLieOnTheAxisFromEitherSide) {
    struct Case {
        const char* orientation;
        const char* kind;
        // Positions along the runway axis, in tiles. For "+x" with the stand at 50 and length 3,
        // land and launch are 50 - 3 = 47 and 50 + 3 = 53, descent and climb end 18 tiles from the
        // stand at 32 and 68, and the flight runs from -20 to 220. "x" and "-y" run the same
        // points backwards.
        double start, decent, land, airport, launch, accent, end;
        int direction;
        double rotation, zIndexOffset;
    };
    // Stand at (50, 70), L = 3.
    for (const Case& c : {Case{"+x", "civil", -20, 32, 47, 50, 53, 68, 220, 5, -8, 16},
                          Case{"x", "civil", 220, 68, 53, 50, 47, 32, -20, 1, 8, 8},
                          Case{"+y", "military", -20, 32, 47, 50, 53, 68, 220, 4, 8, 16},
                          Case{"-y", "civil", 220, 68, 53, 50, 47, 32, -20, 3, -8, 8}}) {
        SCOPED_TRACE(c.orientation);
        // The last character names the axis with or without a sign, so "x" and "+x" both count as
        // x.
        const bool xAxis = c.orientation[std::string(c.orientation).size() - 1] == 'x';
        const int gx = xAxis ? 50 : 70, gy = xAxis ? 70 : 50;
        addAeroplane(gx, gy, c.orientation, 0, c.kind, std::nullopt, std::nullopt, 3);
        Aeroplane* p = plane(aeroplanes.size() - 1);
        ASSERT_NE(p, nullptr);
        // Half a tile's height plus one level of tileZ, since the fixture sets every tile to
        // height 1.
        const double lift = tileH / 2 + 1 * tileZ;
        EXPECT_DOUBLE_EQ(p->groundOffset, lift);
        // Projects a position on the runway axis, with 70 as the fixed cross coordinate, and moves
        // it up the screen by subtracting from y. The landing and launch points are a further
        // quarter tile higher.
        auto at = [&](double a, double extra) {
            MapPoint w = xAxis ? gridToScreenXY(a, 70) : gridToScreenXY(70, a);
            w.y -= lift + extra;
            return w;
        };
        auto expectPoint = [](const MapPoint& got, const MapPoint& want) {
            EXPECT_NEAR(got.x, want.x, 1e-9);
            EXPECT_NEAR(got.y, want.y, 1e-9);
        };
        expectPoint(p->start, at(c.start, 0));
        expectPoint(p->decent, at(c.decent, 0));
        expectPoint(p->land, at(c.land, tileH / 4));
        expectPoint(p->airport, at(c.airport, 0));
        expectPoint(p->launch, at(c.launch, tileH / 4));
        expectPoint(p->accent, at(c.accent, 0));
        expectPoint(p->end, at(c.end, 0));
        EXPECT_EQ(p->direction, c.direction);
        EXPECT_EQ(p->rotation, c.rotation);
        EXPECT_EQ(p->zIndexOffset, c.zIndexOffset);
        // Time is distance in tiles times the time for one tile. From -20 to 32 is 52 tiles in,
        // and from 68 to 220 is 152 tiles out; flights in the other sense swap the two.
        EXPECT_DOUBLE_EQ(p->flightInTime, std::fabs(c.start - c.decent) * p->timeToFlyOneTile);
        EXPECT_DOUBLE_EQ(p->flightOutTime, std::fabs(c.end - c.accent) * p->timeToFlyOneTile);
    }
}

TEST_F(AirTest, LandingPaysCivilPlanesOnTheOwnCityByLevel) {
    struct Case {
        const char* name;
        const char* kind;
        int level;
        bool myMap, onScreen;
        // The levels sit on both sides of the steps at 25 and 50. Being off screen does not cost
        // the payment, while a military plane or a visited city brings nothing.
        std::int64_t paid;
    };
    for (const Case& c :
         {Case{"level 24", "civil", 24, true, true, 1000}, Case{"level 25", "civil", 25, true, true, 2000},
          Case{"level 49", "civil", 49, true, true, 2000}, Case{"level 50", "civil", 50, true, true, 3000},
          Case{"off screen", "civil", 1, true, false, 1000}, Case{"military", "military", 50, true, true, 0},
          Case{"visited city", "civil", 50, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        // Empties the list so that plane() with its default index finds the plane of this case.
        disableAeroplanes();
        gameStats.level = c.level;
        gameStats.myMap = c.myMap;
        gameStats.setMoney(0);
        buildings[20][30].isVisible = c.onScreen;
        validRunways = {runway(20, 30, "+x", c.kind)};
        addAeroplane(20, 30, "+x", 0, c.kind, std::nullopt, std::nullopt, 3);
        Aeroplane* p = plane();
        // At the stand the plane rests; the money is in by then.
        ASSERT_TRUE(runUntil([&] { return p->graphic->x() == p->airport.x; }, 120000));
        // The balance started at 0, so an exact match also rules out a second payment before the
        // plane reaches its stand.
        EXPECT_EQ(gameStats.getMoney(), c.paid);
    }
}

TEST_F(AirTest, AfterItsFlightAPlaneTakesAFreeRunwayOrGoes) {
    struct Case {
        const char* name;
        const char* kind;
        bool otherFree;
    };
    for (const Case& c :
         {Case{"civil, a free runway", "civil", true}, Case{"civil, all in use", "civil", false},
          Case{"carrier", "aircraftCarrier", true}}) {
        SCOPED_TRACE(c.name);
        disableAeroplanes();
        const std::string o = c.kind == std::string("civil") ? "+x" : "+x";
        // The two runways differ only in y, so a baseY of 120 later shows that the plane has
        // changed to the second.
        validRunways = {runway(150, 60, o, c.kind), runway(150, 120, o, c.kind)};
        validRunways[1].inUse = !c.otherFree;
        if (c.kind == std::string("civil"))
            addAeroplane(150, 60, o, 0, c.kind, std::nullopt, std::nullopt, 3);
        else
            addAeroplane(150, 60, o, 0, c.kind, -2, -1, std::nullopt);
        Aeroplane* p = plane();
        // The carrier plane was added without a length and starts with 1. After it takes over a
        // runway it has the record's length of 2, which the last check of this test relies on.
        EXPECT_EQ(p->runwayLandingLength, c.kind == std::string("civil") ? 3 : 1);
        // Taxiing out frees the runway; another plane takes it before this one is back.
        ASSERT_TRUE(runUntil([&] { return !validRunways[0].inUse; }, 200000));
        // With its old runway taken again, the plane can only use the second one, or go if that is
        // in use too.
        validRunways[0].inUse = true;
        // Ends on either outcome. The plane is still read through p after it has gone, so its
        // entry has to stay in the list until disableAeroplanes.
        ASSERT_TRUE(runUntil([&] { return !p->exists() || p->baseY != 60; }, 300000));
        if (!c.otherFree) {
            EXPECT_FALSE(p->exists());
            continue;
        }
        EXPECT_TRUE(p->exists());
        EXPECT_EQ(p->baseY, 120);
        EXPECT_TRUE(validRunways[1].inUse);
        EXPECT_EQ(p->runwayLandingLength, c.kind == std::string("civil") ? 3 : 2);
    }
}

TEST_F(AirTest, AShortCruiseOutFadesThePlaneOutRatherThanDroppingIt) {
    // The climb ends two tiles short of the far end: the cruise out takes under 5 s.
    addAeroplane(200, 50, "+x", 0, "civil", std::nullopt, std::nullopt, 3);
    Aeroplane* p = plane();
    // Guards the setup: the climb ends at 200 + 18 = 218 and the flight at 220, so the cruise
    // covers two tiles. If a tile took 2.5 s or more, this would no longer be a short cruise.
    ASSERT_LT(p->flightOutTime, 5000);
    // The plane also counts as flying on its way in, so the wait for the descent has to come
    // first, or the next wait would end at once on the approach.
    ASSERT_TRUE(runUntil([&] { return !p->flying; }, 300000));  // descending
    ASSERT_TRUE(runUntil([&] { return p->flying; }, 300000));   // cruising out
    rt.advance(150);
    // An alpha strictly between 0 and 1 shows the fade under way 150 ms or a little more into the
    // cruise, rather than a plane still opaque or already gone.
    EXPECT_GT(p->graphic->alpha(), 0);
    EXPECT_LT(p->graphic->alpha(), 1);
}

TEST_F(AirTest, OverflightsCrossTheMapAndPlanTheNextCrossing) {
    addAeroplane(0, 0, "", 0, "civil", std::nullopt, std::nullopt, std::nullopt);
    Aeroplane* p = plane();
    EXPECT_EQ(p->z, 180);
    ASSERT_FALSE(p->queue.empty());
    // Adds up the legs to get the whole displacement. The bound below is 30 * 3 * 76 = 6840 world
    // units, less a tenth, so 6156.
    double dx = 0, dy = 0;
    for (const FlightLeg& l : p->queue) dx += l.dx, dy += l.dy;
    // 230 tiles' worth of world steps, whatever the number of legs.
    EXPECT_GE(std::hypot(dx, dy), 30 * 3 * std::floor(230 / 3.0) * 0.9);
    // Remembers the first plan. A change in the start point or in the time of the first leg then
    // shows that the same plane has planned another crossing.
    const MapPoint firstStart = p->start;
    const double firstLegTime = p->queue[0].time;
    ASSERT_TRUE(runUntil([&] { return p->flying; }, 1000));
    ASSERT_TRUE(runUntil(
        [&] {
            return p->start.x != firstStart.x || p->start.y != firstStart.y ||
                   p->queue[0].time != firstLegTime;
        },
        700000));
    EXPECT_TRUE(p->exists());
    EXPECT_TRUE(p->flying);
}

TEST_F(AirTest, AMovedRunwayReHomesThePlaneAndDestroyingTwiceIsHarmless) {
    validRunways = {runway(40, 40, "x", "civil")};
    addAeroplane(40, 40, "x", 0, "civil", std::nullopt, std::nullopt, 3);
    addAeroplane(90, 90, "+x", 0, "aircraftCarrier", -2, -1, std::nullopt);
    rt.advance(3000);
    // The strip moved: the records are new, and there is one of each kind elsewhere.
    validRunways = {runway(60, 20, "y", "civil"), runway(120, 120, "+y", "aircraftCarrier")};
    // Planes are looked up by their old base tile, and the new orientation, length and offsets
    // come from the record at the new position, so validRunways has to be refilled before these
    // calls.
    followMovedAirBase(40, 40, 60, 20, 0);
    followMovedAirBase(90, 90, 120, 120, 0);
    EXPECT_EQ(plane(0)->baseX, 60);
    EXPECT_EQ(plane(0)->orientation, "y");
    EXPECT_EQ(plane(1)->runwayLandingLength, 2);
    // The new base at 120 plus the record's offset of -2.
    EXPECT_EQ(plane(1)->airportGridX, 118);
    EXPECT_TRUE(validRunways[0].inUse);
    // No runway of its kind: the plane goes.
    validRunways.clear();
    // A new position alone is not enough: with no record left to take, the plane ends.
    followMovedAirBase(60, 20, 10, 10, 0);
    EXPECT_FALSE(plane(0)->exists());

    destroyAircraftOfBase(120, 120);
    destroyAircraftOfBase(120, 120);
    EXPECT_FALSE(plane(1)->exists());
    disableAeroplanes();
    EXPECT_TRUE(aeroplanes.empty());
    EXPECT_EQ(planeDisplayGroup->numChildren(), 0u);
    // Gives any transition left behind time to run, then checks that none still moves a removed
    // plane.
    rt.advance(1000);
    EXPECT_EQ(simpleTransitions().size(), 0u);
}

// ------------------------------------------------------------------ small aircraft

TEST_F(AirTest, ACircuitEndsOnItsStartForEitherSenseAndOrientation) {
    for (const char* orientation : {"x", "y"})
        for (int sense : {1, 2})
            for (int d : {4, 6}) {
                SCOPED_TRACE(std::string(orientation) + " sense " + std::to_string(sense) + " d " +
                             std::to_string(d));
                // Flies from (30, 40) with legs of d tiles at 1000 ms a tile. The last leg carries
                // the start position itself as its dx and dy, so it ends exactly there without any
                // rounding from the legs before it.
                const auto legs = Aircraft::circuit(30, 40, orientation, d, sense, 1000);
                ASSERT_EQ(legs.size(), 11u);
                EXPECT_EQ(legs.back().dx, 30);
                EXPECT_EQ(legs.back().dy, 40);
                // Headings go round in eight steps, so adding 4 turns back: 1 becomes 5 on the x
                // axis and 3 becomes 7 on the y axis.
                const int H0 = orientation == std::string("x") ? 1 : 3;
                EXPECT_EQ(legs[0].heading, H0);
                EXPECT_EQ(legs[5].heading, H0 + 4);  // the long leg flies back
                EXPECT_EQ(legs[9].heading, H0);
                // Diagonal legs take twice their time.
                for (const FlightLeg& l : legs)
                    if (l.action == "flying" && l.heading != H0 + 4) {
                        // Even headings are the diagonals. With d = 4 a straight leg takes 4000 ms
                        // and a diagonal one 8000 ms. The long leg back is left out because it has
                        // a length of its own.
                        EXPECT_EQ(l.time, d * 1000.0 * (l.heading % 2 == 0 ? 2 : 1));
                    }
            }
}

TEST_F(AirTest, StandsPlaceTheAircraftByCodeAndMirroring) {
    struct Case {
        const char* code;
        int mirror;
        // Where the aircraft stands for a building at (50, 50). m82 shifts it by (-1, -2), and
        // mirroring swaps the shift to (-2, -1) and the axis to y; m81 shifts it by one tile each
        // way.
        double ax, ay;
        const char* orientation;
    };
    for (const Case& c :
         {Case{"m82", 0, 49, 48, "x"}, Case{"m82", 1, 48, 49, "y"}, Case{"m81", 0, 49, 49, "x"}}) {
        SCOPED_TRACE(std::string(c.code) + " mirror " + std::to_string(c.mirror));
        put(50, 50, c.code, c.mirror);
        addAircraft(50, 50, 0, c.code);
        Aircraft* a = aircraft(aeroplanes.size() - 1);
        EXPECT_EQ(a->airportX, c.ax);
        EXPECT_EQ(a->airportY, c.ay);
        EXPECT_EQ(a->orientation, c.orientation);
        EXPECT_EQ(a->whichOne, "aircraft");
    }
}

TEST_F(AirTest, AnAircraftFliesItsCircuitBackOntoTheStandAndFollowsAMovedStand) {
    put(50, 50, "m81");
    addAircraft(50, 50, 5000, "m81");  // 5 s on the stand between circuits
    Aircraft* a = aircraft();
    // The later waits compare with these values exactly, so a circuit that ended even slightly off
    // the stand would run into the time limit.
    const double homeX = a->graphic->x(), homeY = a->graphic->y();
    ASSERT_TRUE(runUntil([&] { return a->takingOff; }, 6000));
    // takingOff has to fall again before the wait for home, because early in the take-off the
    // aircraft could still be at its starting position.
    ASSERT_TRUE(runUntil([&] { return !a->takingOff; }, 30000));
    ASSERT_TRUE(runUntil([&] { return a->graphic->x() == homeX && a->graphic->y() == homeY; }, 200000));

    // Moved in the air: gone at once, shown on the new stand within 150 ms.
    ASSERT_TRUE(runUntil([&] { return a->graphic->x() != homeX; }, 8000));
    // The new stand is on the map before the aircraft is told to follow. Its mirroring is what
    // turns the orientation to y below.
    put(80, 80, "m81", 1);
    followMovedAirBase(50, 50, 80, 80, 1);
    EXPECT_EQ(a->graphic->alpha(), 0);
    EXPECT_EQ(a->orientation, "y");
    EXPECT_EQ(a->building, "m81");
    // m81 places the aircraft one tile back on both axes, so a stand at (80, 80) puts it at (79,
    // 79). The position changes at once, while the picture is still hidden.
    const MapPoint stand = gridToScreenXY(79, 79);
    EXPECT_DOUBLE_EQ(a->graphic->x(), stand.x);
    rt.advance(200);
    EXPECT_EQ(a->graphic->alpha(), 1);

    destroyAircraftOfBase(80, 80);
    destroyAircraftOfBase(80, 80);
    EXPECT_FALSE(a->exists());
    disableAeroplanes();
    EXPECT_TRUE(aeroplanes.empty());
}

// ------------------------------------------------------------------ helicopters and drones

TEST_F(AirTest, PadsGiveTheirHelicoptersAndDrones) {
    put(30, 30, "c42", 0, 2);
    put(60, 60, "c153", 1);
    put(90, 90, "m71");
    put(120, 120, "q12", 1);
    enableHelicopters();
    enableDrones();
    // Three pads give five helicopters: the first three belong to c42, the fourth to c153 and the
    // last, a military one, to m71. The q12 pad gives the drone.
    ASSERT_EQ(helicopters.size(), 5u);
    ASSERT_EQ(drones.size(), 1u);
    EXPECT_EQ(helicopters[0]->body->sequence(), "helicopter11");
    EXPECT_EQ(helicopters[1]->body->sequence(), "helicopter21");
    EXPECT_EQ(helicopters[2]->body->sequence(), "helicopter51");
    const MapPoint roof = gridToScreenXY(60, 60);
    // The roof position is raised by one tileZ for land of height 1 and by 239 more for the
    // building, then moved 8 to the left.
    EXPECT_DOUBLE_EQ(helicopters[3]->graphic->y(), roof.y - tileZ - 239);
    EXPECT_DOUBLE_EQ(helicopters[3]->graphic->x(), roof.x - 8);
    EXPECT_TRUE(helicopters[4]->isMilitary);
    EXPECT_EQ(helicopters[4]->body->sequence(), "attackhelicopter1");
    const MapPoint dronePad = gridToScreenXY(120, 120);
    EXPECT_DOUBLE_EQ(drones[0]->graphic->x(), dronePad.x - 36);

    // Enabling again replaces the set rather than adding a second one.
    const std::size_t pictures =
        planeDisplayGroup->numChildren() + display_buildingDisplayGroup->numChildren();
    enableHelicopters();
    enableDrones();
    EXPECT_EQ(helicopters.size(), 5u);
    EXPECT_EQ(drones.size(), 1u);
    EXPECT_EQ(planeDisplayGroup->numChildren() + display_buildingDisplayGroup->numChildren(), pictures);

    gameStats.detail = 0;
    enableHelicopters();
    enableDrones();
    EXPECT_TRUE(helicopters.empty());
    EXPECT_TRUE(drones.empty());
}

TEST_F(AirTest, FlightLegsCancelOutAndHelicoptersSetOffOnHeadingSeven) {
    struct Case {
        const char* name;
        PadCraft::Plan plan;
    };
    for (const Case& c : {Case{"helicopter", {4, 8, 6, 8, 7}}, Case{"drone", {5, 8, 2, 4, 0}}}) {
        SCOPED_TRACE(c.name);
        // Plans may differ from call to call in the number of legs, so the rules are checked on 50
        // of them.
        for (int i = 0; i < 50; ++i) {
            const auto legs = PadCraft::planLegs(c.plan, 2000);
            // A plan is a way out of m legs followed by m legs back, hence the even count and the
            // return starting at index m.
            ASSERT_EQ(legs.size() % 2, 0u);
            const std::size_t m = legs.size() / 2;
            EXPECT_GE(m, static_cast<std::size_t>(c.plan.minLegs));
            EXPECT_LE(m, static_cast<std::size_t>(c.plan.maxLegs));
            // A first heading of 0 leaves the choice open, so only the helicopter plan is held to
            // 7.
            if (c.plan.firstHeading) {
                EXPECT_EQ(legs[0].heading, 7);
            }
            double dx = 0, dy = 0;
            for (const FlightLeg& l : legs) dx += l.dx, dy += l.dy;
            EXPECT_EQ(dx, 0);
            EXPECT_EQ(dy, 0);
            // The return starts with the first leg turned round, four steps away within 1 to 8: 7
            // gives 3, and 2 gives 6.
            EXPECT_EQ(legs[m].heading, legs[0].heading > 4 ? legs[0].heading - 4 : legs[0].heading + 4);
        }
    }
}

TEST_F(AirTest, AHelicopterComesBackToItsPadAndFollowsOrLosesIt) {
    put(30, 30, "c153");
    put(60, 60, "q12");
    addHelicopter(30, 30, 1, "civil", 0);
    addDrone(60, 60);
    Helicopter* h = helicopters[0].get();
    const double padX = h->graphic->x(), padY = h->graphic->y();
    // Smaller y is higher on the screen, so this waits until the helicopter has risen by more than
    // one unit.
    ASSERT_TRUE(runUntil([&] { return h->graphic->y() < padY - 1; }, 31000));
    ASSERT_TRUE(runUntil([&] { return h->graphic->x() == padX && h->graphic->y() == padY; }, 320000));

    rt.advance(1000);
    put(40, 40, "c153");
    // The c153 building is put on the new tile first. Position and start direction are then
    // expected to match the new pad, with the same shift of 8 to the left.
    followMovedAirBase(30, 30, 40, 40, 1);
    followMovedAirBase(60, 60, 70, 70, 0);
    EXPECT_EQ(h->gridX, 40);
    EXPECT_EQ(h->building, "c153");
    EXPECT_EQ(h->startDirection, 7);
    EXPECT_EQ(drones[0]->gridX, 70);
    const MapPoint moved = gridToScreenXY(40, 40);
    EXPECT_DOUBLE_EQ(h->graphic->x(), moved.x - 8);

    // The second round finds craft that are already gone and must leave them so.
    for (int i = 0; i < 2; ++i) {
        destroyAircraftOfBase(40, 40);
        destroyAircraftOfBase(70, 70);
    }
    EXPECT_FALSE(h->exists());
    EXPECT_FALSE(drones[0]->exists());
    disableHelicopters();
    disableDrones();
    EXPECT_TRUE(helicopters.empty());
    EXPECT_TRUE(drones.empty());
    // Longer than the 31 s allowed above for the first take-off, so a delayed start left over from
    // a destroyed craft would have come due by now.
    rt.advance(70000);
    EXPECT_EQ(simpleTransitions().size(), 0u);
}

}  // namespace

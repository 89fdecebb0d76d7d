// The derived grid: reset, footprints, transport codes, the neighbourhood test, locks and the
// queries off the map.
#include "model/networks.hpp"
#include "tiles_fixture.hpp"

using namespace gridmere;

namespace tilestest {
namespace {

TEST_F(TilesTest, FreshGridIsLockedAndEmptyAndOffMapAnswersAreSafe) {
    for (auto [x, y] : {std::pair{1, 1}, {100, 100}, {200, 200}, {1, 200}}) {
        EXPECT_TRUE(isTileLocked(x, y)) << x << "," << y;
        EXPECT_FALSE(isTileABuilding(x, y)) << x << "," << y;
    }
    // Off the map: no cell, locked, no building; the border cells stay locked after a lock pass.
    gameStats.unlockedAreas.assign(40, std::vector<int>(40, 1));
    rebuildIsTileLocked();
    rebuildAll();
    EXPECT_EQ(getTileStats(0, 5), nullptr);
    EXPECT_EQ(getTileStats(5, 201), nullptr);
    EXPECT_NE(getTileStats(1, 200), nullptr);
    EXPECT_TRUE(isTileLocked(0, 5));
    EXPECT_TRUE(isTileLocked(201, 3));
    EXPECT_FALSE(isTileLocked(1, 1));
    EXPECT_FALSE(isTileABuilding(201, 3));
    EXPECT_FALSE(getWaterIndex(0, 0).has_value());
    EXPECT_TRUE(tileStats[0][5].isLocked);
    EXPECT_TRUE(tileStats[201][201].isLocked);
}

TEST_F(TilesTest, ResetDropsEveryFieldButKeepsTheGridObject) {
    place(10, 10, "r1");
    rebuildAll();
    cell(10, 10).roadCarCount = 3;
    TileStatsCell* before = getTileStats(10, 10);
    resetTileStats();
    EXPECT_EQ(getTileStats(10, 10), before);  // readers holding the grid keep a valid map
    EXPECT_FALSE(before->isBuilding);
    EXPECT_EQ(before->roadCarCount, 0);
    EXPECT_TRUE(before->isLocked);
}

TEST_F(TilesTest, FootprintSpreadsAnchorFieldsAndStaysOnTheMap) {
    place(2, 2, "c2");     // size 3 at the map's corner: only 1..2 x 1..2 exist
    place(20, 20, "c3");   // size 2 with a ground picture
    place(30, 30, "zz9");  // a code the catalogue does not hold
    tileStats[0][1].isBuilding = false;
    rebuildBuildings();
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) EXPECT_EQ(isTileABuilding(x, y), x <= 2 && y <= 2) << x << "," << y;
    EXPECT_FALSE(tileStats[0][1].isBuilding);
    EXPECT_FALSE(tileStats[0][0].isBuilding);
    const TileStatsCell& c = cell(1, 1);
    EXPECT_EQ(c.building, "c2");
    EXPECT_EQ(c.type, "commercial");
    EXPECT_EQ(c.buildingX, 2);
    EXPECT_EQ(c.buildingY, 2);
    EXPECT_EQ(c.size, 3);
    EXPECT_FALSE(c.needsABase);
    EXPECT_TRUE(cell(19, 19).needsABase);
    EXPECT_EQ(cell(19, 19).building, "c3");
    EXPECT_FALSE(isTileABuilding(18, 20));
    EXPECT_TRUE(cell(30, 30).needsABase);

    // A rerun after the building went leaves nothing behind.
    buildings[20][20].building = "";
    rebuildBuildings();
    EXPECT_FALSE(isTileABuilding(19, 19));
    EXPECT_EQ(cell(19, 19).building, "");
}

TEST_F(TilesTest, OverlappingFootprintsGoToTheLastAnchorVisited) {
    // Footprints of size 2: (11, 11) covers 10..11 x 10..11, (12, 11) 11..12 x 10..11 and
    // (11, 12) 10..11 x 11..12. Anchors are visited x-major, then y.
    place(12, 11, "c3");
    place(11, 11, "c3");
    place(11, 12, "c2").size = 2;
    rebuildBuildings();
    EXPECT_EQ(cell(11, 10).buildingX, 12);  // larger x wins over (11, 11) and (11, 12)
    EXPECT_EQ(cell(11, 11).buildingX, 12);
    EXPECT_EQ(cell(10, 11).buildingX, 11);  // same x: the larger y wins
    EXPECT_EQ(cell(10, 11).buildingY, 12);
    EXPECT_EQ(cell(10, 11).building, "c2");
    EXPECT_EQ(cell(10, 10).buildingY, 11);
}

TEST_F(TilesTest, TreesPadlocksAndTheExcludeTreesQuery) {
    place(5, 5, "t1");  // tree of gold 0
    place(6, 5, "t2");  // tree bought with gold
    place(7, 5, "r1");
    place(8, 5, "padlock");
    rebuildBuildings();
    struct Case {
        int x;
        bool any, excludingTrees;
    };
    for (const Case& c : {Case{5, true, false}, {6, true, true}, {7, true, true}, {8, false, false}}) {
        EXPECT_EQ(isTileABuilding(c.x, 5), c.any) << c.x;
        EXPECT_EQ(isTileABuilding(c.x, 5, true), c.excludingTrees) << c.x;
    }
    EXPECT_TRUE(cell(5, 5).isTree);
    EXPECT_FALSE(cell(6, 5).isTree);
    EXPECT_EQ(cell(8, 5).building, "");
}

TEST_F(TilesTest, TransportCodesByTile) {
    struct Case {
        const char* name;
        std::function<void(MapTile&)> setup;
        bool isRoad, walkable;
        int roadTile, overpassTile, pathTile, railwayTile;
        bool isToll;
    };
    const std::vector<Case> cases = {
        {"plain road", [](MapTile& t) { t.isRoad = true, t.indexRoad = 14; }, true, true, 14, 0, 14, 0,
         false},
        {"road bridge", [](MapTile& t) { t.isRoad = true, t.indexRoad = 25, t.indexBridge = 2; }, true, false,
         25, 0, 25, 0, false},
        {"road on a plain span", [](MapTile& t) { t.isRoad = true, t.indexRoad = 22, t.indexBridge = -1; },
         true, false, 22, 0, 22, 0, false},
        {"path bridge", [](MapTile& t) { t.isPath = true, t.indexPath = 25, t.indexBridge = 1; }, true, true,
         0, 0, 45, 0, false},
        {"tunnel", [](MapTile& t) { t.isTunnel = true, t.indexTunnel = 2; }, true, false, 0, 0, 0, 0, false},
        {"tunnel mouth road", [](MapTile& t) { t.isRoad = true, t.isTunnel = true, t.indexRoad = 14; }, true,
         false, 14, 0, 14, 0, false},
        {"path on an overpass",
         [](MapTile& t) { t.isOverpass = true, t.indexOverpass = 2, t.isPath = true, t.indexPath = 14; },
         true, true, 0, 32, 34, 0, false},
        {"overpass over a road",
         [](MapTile& t) { t.isOverpass = true, t.indexOverpass = 5, t.isRoad = true, t.indexRoad = 13; },
         true, true, 13, 35, 13, 0, false},
        {"toll on a road", [](MapTile& t) { t.isRoad = true, t.indexRoad = 14, t.building = "p3"; }, true,
         true, 14, 0, 14, 0, true},
        {"toll on an overpass",
         [](MapTile& t) { t.isOverpass = true, t.indexOverpass = 2, t.building = "p4"; }, true, false, 0, 32,
         0, 0, true},
        {"toll code without a road", [](MapTile& t) { t.building = "p3"; }, false, false, 0, 0, 0, 0, false},
        {"railway", [](MapTile& t) { t.isRailway = true, t.indexRailway = 14; }, false, false, 0, 0, 0, 14,
         false},
        {"rail bridge (plain span)",
         [](MapTile& t) { t.isRailway = true, t.indexRailway = 25, t.indexBridge = -1; }, false, false, 0, 0,
         0, 25, false},
        {"rail on a bridge piece",
         [](MapTile& t) { t.isRailway = true, t.indexRailway = 25, t.indexBridge = 7; }, false, false, 0, 0,
         0, 7, false},
    };
    int x = 10;
    for (const Case& c : cases) {
        c.setup(buildings[x][50]);
        x += 3;
    }
    rebuildTransportation();
    x = 10;
    for (const Case& c : cases) {
        const TileStatsCell& s = cell(x, 50);
        EXPECT_EQ(s.isRoad, c.isRoad) << c.name;
        EXPECT_EQ(s.isValidForPerson, c.walkable) << c.name;
        EXPECT_EQ(s.roadTile, c.roadTile) << c.name;
        EXPECT_EQ(s.overpassTile, c.overpassTile) << c.name;
        EXPECT_EQ(s.pathTile, c.pathTile) << c.name;
        EXPECT_EQ(s.railwayTile, c.railwayTile) << c.name;
        EXPECT_EQ(s.isToll, c.isToll) << c.name;
        EXPECT_EQ(s.isRailway, buildings[x][50].isRailway) << c.name;
        x += 3;
    }
    // A rerun after the road went clears its codes.
    buildings[10][50].isRoad = false;
    rebuildTransportation();
    EXPECT_FALSE(cell(10, 50).isRoad);
    EXPECT_EQ(cell(10, 50).roadTile, 0);
}

TEST_F(TilesTest, StationsNeedTheStationBesideTheTrack) {
    // Piece 13 runs along y, so the station stands beside it in x; piece 14 runs along x.
    const Legend rails = {{'|', [](MapTile& t) { t.isRailway = true, t.indexRailway = 13; }},
                          {'-', [](MapTile& t) { t.isRailway = true, t.indexRailway = 14; }},
                          {'S', [](MapTile& t) { t.building = "m2"; }}};
    draw(10, 10,
         {"|S-",   // (10,10) piece 13 with m2 at x + 1: station; (12,10) piece 14 beside it in x: not
          "..-",   // (12,11) piece 14 ...
          "..S"},  // ... with m2 at y + 1: station
         rails);
    rebuildTransportation();
    EXPECT_TRUE(cell(10, 10).isStation);
    EXPECT_FALSE(cell(12, 10).isStation);
    EXPECT_TRUE(cell(12, 11).isStation);
    EXPECT_FALSE(cell(11, 10).isStation);
}

TEST_F(TilesTest, VehicleHeightFollowsTheLandClamped) {
    for (auto [h, expected] : {std::pair{0, 6.666664}, {1, 6.666664}, {3, 19.999992}, {5, 33.33332}}) {
        buildings[40][40].landHeight = h;
        buildings[40][40].isWater = h == 0;
        rebuildTransportation();
        EXPECT_DOUBLE_EQ(cell(40, 40).height, expected) << h;
    }
}

TEST_F(TilesTest, AvenuesAreMarkedOnTheMapTilesAndClearedOnRerun) {
    const Legend roads = {{'|', [](MapTile& t) { t.isRoad = true, t.indexRoad = 13; }}};
    draw(20, 20, {"||.|", "||.|"}, roads);
    buildings[30][30].isAvenue = true;  // stale mark on a tile with no road
    rebuildTransportation();
    EXPECT_TRUE(buildings[20][20].isAvenue);
    EXPECT_TRUE(buildings[21][21].isAvenue);
    EXPECT_FALSE(buildings[23][20].isAvenue);  // a lone street along y
    EXPECT_FALSE(buildings[30][30].isAvenue);
}

TEST_F(TilesTest, NextToTransportLooksAtTheFootprintAndItsRing) {
    // A size-2 building anchored at (10, 10) covers 9..10 x 9..10; the window is 8..11 x 8..11.
    struct Case {
        const char* name;
        int x, y;
        std::function<void(MapTile&)> setup;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"nothing", 0, 0, nullptr, false},
        {"road touching the corner diagonally", 8, 8, [](MapTile& t) { t.isRoad = true; }, true},
        {"road at the far corner", 11, 11, [](MapTile& t) { t.isRoad = true; }, true},
        {"road two tiles off", 7, 9, [](MapTile& t) { t.isRoad = true; }, false},
        {"road beyond the high side", 12, 10, [](MapTile& t) { t.isRoad = true; }, false},
        {"path", 11, 9, [](MapTile& t) { t.isPath = true; }, true},
        {"tunnel", 9, 8, [](MapTile& t) { t.isTunnel = true; }, true},
        {"overpass", 8, 10, [](MapTile& t) { t.isOverpass = true; }, true},
        {"railway", 10, 11, [](MapTile& t) { t.isRailway = true; }, true},
        {"subway", 11, 8, [](MapTile& t) { t.isSubway = true; }, true},
        {"car park", 8, 9, [](MapTile& t) { t.building = "g33"; }, true},
        {"house", 8, 9, [](MapTile& t) { t.building = "r1"; }, false},
    };
    for (const Case& c : cases) {
        for (int x = 5; x <= 14; ++x)
            for (int y = 5; y <= 14; ++y) buildings[x][y] = landTile(x, y);
        if (c.setup) c.setup(buildings[c.x][c.y]);
        rebuildBuildings();
        rebuildTransportation();
        EXPECT_EQ(isNextToTransport(10, 10, 2), c.expected) << c.name;
    }
    // The window is clamped to the map.
    buildings[1][1].isRoad = true;
    rebuildTransportation();
    EXPECT_TRUE(isNextToTransport(1, 1, 3));
}

TEST_F(TilesTest, RoadAccessFollowsWhicheverPassLastWroteTheTile) {
    // The road access of a tile is taken from its whole cell by the pass that writes it: a car park
    // comes and goes with the footprint pass, a road with the transport pass, neither pass drops
    // what the other one gave, and a reset drops both.
    MapTile& t = buildings[50][50];
    struct Step {
        const char* what;
        std::function<void()> change;
        bool access;  // of a house at (51, 51)
    };
    const std::vector<Step> steps = {
        {"car park, footprints", [&] { t.building = "g33", rebuildBuildings(); }, true},
        {"car park gone, footprints", [&] { t.building = {}, rebuildBuildings(); }, false},
        {"road, transport", [&] { t.isRoad = true, rebuildTransportation(); }, true},
        {"car park on the road, footprints", [&] { t.building = "g33", rebuildBuildings(); }, true},
        {"road gone, transport", [&] { t.isRoad = false, rebuildTransportation(); }, true},
        {"car park gone, transport only", [&] { t.building = {}, rebuildTransportation(); }, true},
        {"then footprints", [] { rebuildBuildings(); }, false},
        {"subway, transport", [&] { t.isSubway = true, rebuildTransportation(); }, true},
        {"reset", [] { resetTileStats(); }, false},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(isNextToRoad(51, 51, 1), s.access) << s.what;
    }
}

TEST_F(TilesTest, LocksComeFromTheOpenBlocks) {
    auto& areas = gameStats.unlockedAreas;
    areas.assign(40, std::vector<int>(40, 0));
    areas[0][0] = 1;
    areas[39][39] = 1;
    areas[2][5] = 7;  // any entry but 0 opens its block: (3, 6) is x 11..15, y 26..30
    rebuildIsTileLocked();
    struct Case {
        int x, y;
        bool locked;
    };
    for (const Case& c : {Case{1, 1, false},
                          {5, 5, false},
                          {6, 1, true},
                          {1, 6, true},
                          {196, 196, false},
                          {200, 200, false},
                          {195, 200, true},
                          {11, 26, false},
                          {15, 30, false},
                          {16, 30, true}})
        EXPECT_EQ(isTileLocked(c.x, c.y), c.locked) << c.x << "," << c.y;

    // A short row leaves its missing entries open; blocks past the rows keep their flags.
    areas.assign(2, std::vector<int>{0});
    rebuildIsTileLocked();
    EXPECT_TRUE(isTileLocked(1, 1));       // block (1, 1): 0
    EXPECT_FALSE(isTileLocked(1, 6));      // block (1, 2): missing
    EXPECT_FALSE(isTileLocked(200, 200));  // block (40, 40): not in the list, as before
}

TEST_F(TilesTest, ResettingTheOpenLandRebuildsTheLocks) {
    gameStats.resetUnlockedAreas();  // the central 4 x 4 blocks: tiles 91 .. 110
    EXPECT_FALSE(isTileLocked(91, 91));
    EXPECT_FALSE(isTileLocked(110, 110));
    EXPECT_TRUE(isTileLocked(90, 100));
    EXPECT_TRUE(isTileLocked(111, 100));
    // The map model's own tests ask through the same seam.
    EXPECT_FALSE(TileModule::isTileClear(90, 100));
    EXPECT_TRUE(TileModule::isTileClear(100, 100));
}

}  // namespace
}  // namespace tilestest

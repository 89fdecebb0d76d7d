// The redraws around a tile and the queries about networks near a tile.
#include <functional>
#include <set>
#include <utility>

#include "engine/display.hpp"
#include "model/mapseams.hpp"
#include "model/tileref.hpp"
#include "model/tilestats.hpp"
#include "networks/redraw.hpp"
#include "networks_fixture.hpp"
#include "state/levelconfig.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/shaders.hpp"
#include "view/layers.hpp"

using namespace gridmere;
using nettest::NetworkTest;
using nettest::Rows;

namespace {

using Tiles = std::set<std::pair<int, int>>;

// Both ends of each range are included, so block(1, 3, 1, 3) holds nine tiles.
Tiles block(int x0, int x1, int y0, int y1) {
    Tiles t;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) t.insert({x, y});
    return t;
}

}  // namespace

TEST_F(NetworkTest, RedrawWindowsStopAtTheMapEdge) {
    struct Case {
        const char* network;
        void (*redraw)(int, int);
        int x, y;
        // The window after clipping to 1..200. Roads, paths and railways reach two tiles from the
        // centre and subways one, so a road redraw at (1, 1) covers 1..3 on both axes.
        Tiles window;
    };
    const Case cases[] = {
        {"road", redrawRoads, 1, 1, block(1, 3, 1, 3)},
        {"road", redrawRoads, 200, 200, block(198, 200, 198, 200)},
        {"path", redrawPaths, 1, 200, block(1, 3, 198, 200)},
        {"railway", redrawRailway, 200, 1, block(198, 200, 1, 3)},
        {"subway", redrawSubway, 1, 1, block(1, 2, 1, 2)},
        {"subway", redrawSubway, 100, 100, block(99, 101, 99, 101)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        flatGrid(1);
        const std::string net = c.network;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                // A cross through the centre: no two crossings side by side.
                if (std::abs(x - c.x) > 3 || std::abs(y - c.y) > 3 || (x != c.x && y != c.y)) continue;
                MapTile& t = buildings[x][y];
                t.isRoad = net == "road";
                t.isPath = net == "path";
                t.isRailway = net == "railway";
                t.isSubway = net == "subway";
            }
        drawing.backgrounds.clear();
        drawing.subways.clear();
        // Reset for each network, so that the count of 1 below belongs to this redraw alone.
        view.cullingPasses = 0;
        c.redraw(c.x, c.y);
        // The window also holds empty tiles between the arms of the cross; these must not be
        // drawn, so they are left out of the expected set.
        Tiles onCross;
        for (auto [x, y] : c.window)
            if (x == c.x || y == c.y) onCross.insert({x, y});
        const auto& drawn = net == "subway" ? drawing.subways : drawing.backgrounds;
        // Comparing sets ignores order and repeats: a tile drawn twice in one redraw still passes.
        EXPECT_EQ(Tiles(drawn.begin(), drawn.end()), onCross);
        EXPECT_EQ(view.cullingPasses, 1);
        // Every tile of the window got its piece; none outside it.
        for (auto [x, y] : block(std::max(1, c.x - 3), std::min(200, c.x + 3), std::max(1, c.y - 3),
                                 std::min(200, c.y + 3))) {
            const MapTile& t = buildings[x][y];
            // One network is laid per case, so the sum is simply that network's piece.
            const int piece = t.indexRoad + t.indexPath + t.indexRailway + t.indexSubway;
            // The arms reach three tiles out, beyond the window. After the road redraw at (1, 1),
            // the road on (4, 1) must therefore still have piece 0, while (3, 1) has one.
            EXPECT_EQ(piece > 0, onCross.count({x, y}) == 1) << x << "," << y;
        }
    }
}

TEST_F(NetworkTest, ATileThatFitsNoPieceLosesItsNetwork) {
    lay({"1'r=16 . 1'p=16"});
    // Set by hand so that the test can see the redraw clear it together with the road.
    at(0, 0).isAvenue = true;
    redrawRoads(ox, oy);
    EXPECT_FALSE(at(0, 0).isRoad);
    EXPECT_EQ(at(0, 0).indexRoad, 0);
    EXPECT_FALSE(at(0, 0).isAvenue);
    redrawPaths(ox + 2, oy);
    EXPECT_FALSE(at(2, 0).isPath);
    EXPECT_EQ(at(2, 0).indexPath, 0);

    lay({"1't=13"}, 50, 50);
    drawing.backgrounds.clear();
    redrawRailway(50, 50);
    EXPECT_FALSE(buildings[50][50].isRailway);
    EXPECT_EQ(buildings[50][50].indexRailway, 0);
    // The tile is drawn although its railway has just been removed; otherwise the old track would
    // stay in view.
    EXPECT_EQ(drawing.backgrounds, (std::vector<std::pair<int, int>>{{50, 50}}));

    lay({"1's=16"}, 60, 60);
    redrawSubway(60, 60);
    EXPECT_TRUE(buildings[60][60].isSubway) << "a subway fits on any land";
    EXPECT_EQ(buildings[60][60].indexSubway, 16);
}

TEST_F(NetworkTest, RedrawsKeepBridgesAndTunnelMouthsAndRailwaysRedrawOnlyWhatChanged) {
    // Row 0 has two bridge spans and a tunnel mouth within two tiles of (2, 0), so the road redraw
    // visits them all and must leave 25 and 28 alone. Row 2 mixes a right piece, a missing one and
    // an outdated one, to tell changed tracks from unchanged ones.
    lay({"1r 0rB1=25 0rB1=25 1r 2rT1=28", "1p 0pB4=25 1p . .", "1t=2 1t 1t=4 2tT1=28 ."});
    redrawRoads(ox + 2, oy);
    EXPECT_EQ(at(1, 0).indexRoad, 25);
    EXPECT_EQ(at(2, 0).indexRoad, 25);
    EXPECT_EQ(at(4, 0).indexRoad, 28);
    EXPECT_TRUE(at(4, 0).isRoad);
    redrawPaths(ox + 1, oy + 1);
    EXPECT_EQ(at(1, 1).indexPath, 25);

    drawing.backgrounds.clear();
    // The mouth at x + 3 opens toward its left neighbour, which thereby joins on both sides and
    // goes from 4 to the straight 14. The centre had no piece yet. These two changes are the two
    // drawings expected below.
    redrawRailway(ox + 1, oy + 2);
    EXPECT_EQ(at(3, 2).indexRailway, 28);
    // (ox, oy + 2) already showed its piece 2 and is not redrawn.
    EXPECT_EQ(drawing.backgrounds, (std::vector<std::pair<int, int>>{{ox + 1, oy + 2}, {ox + 2, oy + 2}}));
}

TEST_F(NetworkTest, ARailwayCrossingFollowsPiecesChosenAfterItInTheSameRedraw) {
    // The crossing becomes the corner 5 once its "right" neighbour is the straight 13 and its
    // "down" neighbour the straight 14; both get those pieces after it in the window's order.
    lay({". 1t 1t", "1t 1t 1t", "1t 1t 1t"});
    // By its neighbours alone, the tile to the right would be the T 11 and the one below the T 12;
    // the parallel tracks make them 13 and 14. The centre depends on those results, so one call
    // has to return to it after they are stored.
    redrawRailway(ox + 1, oy + 1);
    EXPECT_EQ(
        pieces({". . .", ". 5 13", ". 14 ."}, [](int x, int y) { return buildings[x][y].indexRailway; }),
        (Rows{". . .", ". 5 13", ". 14 ."}));
}

TEST_F(NetworkTest, AdjacentCrossingsAreCutApart) {
    struct Case {
        const char* name;
        Rows map;
        Rows expected;
        bool stable;  // a second redraw gives the same pieces
    };
    // A cut removes the arm between two neighbouring crossings. Along x the left one becomes 11,
    // with no right arm, and the right one 9, with no left arm. Along y the upper one becomes 12
    // and the lower one 10.
    const Case cases[] = {
        {"two along x", {". 1r 1r .", "1r 1r 1r 1r", ". 1r 1r ."}, {". . . .", ". 11 9 .", ". . . ."}, true},
        {"two along y",
         {". 1r .", "1r 1r 1r", "1r 1r 1r", ". 1r ."},
         {". . .", ". 12 .", ". 10 .", ". . ."},
         true},
        // Ramps above and below keep the crossings from turning into straights between lanes.
        {"three along x",
         {". 1O6 1O6 1O6 .", "1r 1r 1r 1r 1r", ". 1O4 1O4 1O4 ."},
         {". . . . .", ". 11 9 9 .", ". . . . ."},
         // The third sees a T, not a cut, beside it the next time and joins it again.
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flatGrid(1);
        lay(c.map);
        redrawRoads(ox + 2, oy + 1);
        EXPECT_EQ(pieces(c.expected, [](int x, int y) { return buildings[x][y].indexRoad; }),
                  normalised(c.expected));
        // Uses the laid map as the mask, so the comparison of the two redraws covers the arms and
        // ramps too, not just the crossings listed in expected.
        const Rows once = pieces(c.map, [](int x, int y) { return buildings[x][y].indexRoad; });
        redrawRoads(ox + 2, oy + 1);
        const Rows twice = pieces(c.map, [](int x, int y) { return buildings[x][y].indexRoad; });
        EXPECT_EQ(once == twice, c.stable);
    }
    // The cut tile and then its four neighbours are redrawn after the passes.
    flatGrid(1);
    // Takes the first case by position, so "two along x" has to stay at the head of the table.
    lay(cases[0].map);
    drawing.backgrounds.clear();
    redrawRoads(ox + 2, oy + 1);
    // Ten entries are two cut tiles with five drawings each: the tile, then left, right, up and
    // down. The two are neighbours, so both turn up twice.
    const std::vector<std::pair<int, int>> tail(drawing.backgrounds.end() - 10, drawing.backgrounds.end());
    EXPECT_EQ(tail, (std::vector<std::pair<int, int>>{{ox + 1, oy + 1},
                                                      {ox, oy + 1},
                                                      {ox + 2, oy + 1},
                                                      {ox + 1, oy},
                                                      {ox + 1, oy + 2},
                                                      {ox + 2, oy + 1},
                                                      {ox + 1, oy + 1},
                                                      {ox + 3, oy + 1},
                                                      {ox + 2, oy},
                                                      {ox + 2, oy + 2}}));
}

TEST_F(NetworkTest, RoadRedrawSetsTheAvenueFlagAndTheStationShowsACrossing) {
    lay({"1r 1r 1r", "1r 1r 1r"});
    redrawRoads(ox + 1, oy);
    EXPECT_TRUE(at(1, 0).isAvenue);
    EXPECT_FALSE(at(0, 0).isAvenue);

    lay({"1s 1s", ". 1s"}, 50, 50);
    // With its single neighbour on the right the tile would get piece 2; the station building
    // makes it 15. The tile beside it joins left and down as usual, which is 8.
    buildings[50][50].building = "m94";
    redrawSubway(50, 50);
    EXPECT_EQ(buildings[50][50].indexSubway, 15);
    EXPECT_EQ(buildings[51][50].indexSubway, 8);
}

TEST_F(NetworkTest, NextToRoadCountsCarParksSubwaysAndTheRingAroundTheFootprint) {
    // The tiles are written directly, so the derived data is rebuilt once they are all in place
    // and before the first query.
    auto rebuild = [] {
        initTileStats();
        rebuildBuildings();
        rebuildTransportation();
    };
    buildings[50][50].building = "g33";  // a car park, with no road near it
    lay({"1s"}, 80, 80);
    lay({"1t"}, 120, 120);
    lay({"1p"}, 150, 150);
    rebuild();
    struct Case {
        int x, y, size;
        bool road, railway;
    };
    // The footprint extends from (x, y) toward smaller coordinates. Size 2 at (52, 52) covers
    // 51..52, its ring starts at 50 and meets the car park at (50, 50); moved to x = 53, the ring
    // starts at 51 and misses it. Diagonal neighbours count, as (51, 51) shows. Size 3 at (1, 1)
    // reaches past the map edge and must simply find nothing.
    for (const Case c :
         {Case{51, 51, 1, true, false}, Case{52, 52, 1, false, false}, Case{52, 52, 2, true, false},
          Case{53, 52, 2, false, false}, Case{81, 79, 1, true, false}, Case{121, 121, 1, false, true},
          Case{151, 149, 1, true, false}, Case{1, 1, 3, false, false}}) {
        EXPECT_EQ(isNextToRoad(c.x, c.y, c.size), c.road) << c.x << "," << c.y << " size " << c.size;
        EXPECT_EQ(isNextToRailway(c.x, c.y, c.size), c.railway) << c.x << "," << c.y;
    }
}

TEST_F(NetworkTest, PlainRoadsAndRoadsConnectedProperly) {
    lay({"1r"}, 20, 1);
    buildings[20][0].isRoad = true;  // even a road on the ring is not looked at
    EXPECT_FALSE(isRoadConnectedProperly(20, 2)) << "at y = 2 \"up\" is never tried";
    // The same direction does count one row further down: with roads at y = 1 and y = 2, the tile
    // at y = 3 is connected.
    lay({"1r", "1r"}, 30, 1);
    EXPECT_TRUE(isRoadConnectedProperly(30, 3));
    lay({"1rB1=24 1rB1=25 . 2rT3=30 1r"}, 40, 40);
    EXPECT_FALSE(isRoadConnectedProperly(42, 40)) << "bridge tiles on one side, a tunnel mouth on the other";
    lay({"1r 1r ."}, 60, 60);
    EXPECT_TRUE(isRoadConnectedProperly(62, 60)) << "the tile itself is not looked at";

    // From x = 30 on: plain road, road under a deck, bridge, tunnel mouth, plain road, and a road
    // tile that holds a building. Just the two plain tiles count as being on a road.
    lay({"1r 1rO2=14 1rB1=22 2rT1=28 1r 1r"}, 30, 30);
    buildings[35][30].building = "t1";
    initTileStats();
    rebuildBuildings();
    const bool expected[] = {true, false, false, false, true, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(isOnRoad(30 + i, 30), expected[i]) << i;
    EXPECT_TRUE(isTunnelExit(33, 30));
    EXPECT_FALSE(isOverpassExit(31, 30)) << "a deck is no ramp";
    // 6 is an end piece of an overpass along y, unlike the deck 14 above, so this tile is an exit.
    lay({"2O6"}, 31, 31);
    EXPECT_TRUE(isOverpassExit(31, 31));
}

TEST_F(NetworkTest, NightFilterAndHighlights) {
    engine::RectShape day(10, 10), night(10, 10);
    gameStats.isNight = false;
    // By day the plain call leaves the fill as it was. With true as the second argument the effect
    // is set even though isNight is false.
    addNightFilter(&day);
    EXPECT_EQ(day.fillEffect(), "");
    EXPECT_FLOAT_EQ(day.fillColor().r, 1);
    addNightFilter(&day, true);
    EXPECT_EQ(day.fillEffect(), shaders::monotone);
    gameStats.isNight = true;
    addNightFilter(&night);
    EXPECT_FLOAT_EQ(night.fillColor().g, 0.8f);
    EXPECT_DOUBLE_EQ(night.effectParam("b"), 0.6);
    EXPECT_DOUBLE_EQ(night.effectParam("a"), 0.4);
    engine::Group group;
    // isNight is still true here, so the empty effect comes from the shape being a group. The null
    // call after it must simply return.
    addNightFilter(&group);
    EXPECT_EQ(group.fillEffect(), "") << "a group has no fill of its own";
    addNightFilter(nullptr);

    // Asked before the layer exists, so the query has to cope with a null group.
    EXPECT_FALSE(isTileHighlighted(5, 6)) << "no highlight layer";
    landHighlightDisplayGroup = std::make_shared<engine::Group>();
    auto unmarked = std::make_shared<engine::RectShape>(60, 30);
    auto marked = std::make_shared<engine::RectShape>(60, 30);
    setTileRef(*marked, 5, 6);
    landHighlightDisplayGroup->insert(unmarked);
    // (0, 0) is what a missing tile reference would match if it were read as zeros.
    EXPECT_FALSE(isTileHighlighted(0, 0)) << "a diamond without a grid position never counts";
    landHighlightDisplayGroup->insert(marked);
    EXPECT_TRUE(isTileHighlighted(5, 6));
    EXPECT_FALSE(isTileHighlighted(6, 5));
}

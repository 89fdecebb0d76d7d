// Where a building may stand: the placement rules on small drawn maps, and the free-tile search.
#include <functional>
#include <optional>

#include "tools_fixture.hpp"

using namespace gridmere;

namespace {

constexpr int O = 20;  // every map is drawn with its first character at (O, O)

// One row of the rules table: a drawn map, an object, the anchor and size it is tried at, and the
// refusal expected. With isNew false the object is being dragged, which allows things a fresh
// search does not, such as a house over a tree.
struct PlacementCase {
    const char* name;
    std::vector<std::string> rows;
    // A function and not a value, so the object is built after SetUp and the drawing of its own
    // case, not while the table is being filled.
    std::function<PlacementObject()> object;
    int x, y, size;
    bool isNew;
    PlacementRefusal expected;
    // Runs after the map is drawn, for what the characters cannot express, such as a lock on top
    // of a road.
    std::function<void()> setup = {};
};

struct ToolsPlacement : toolstest::ToolsTest {};

TEST_F(ToolsPlacement, RulesOnDrawnMaps) {
    using R = PlacementRefusal;
    // Both helpers capture by copy, because the returned function outlives the call that made it.
    auto fresh = [](const char* code, int mirror = 1) { return [=] { return spec(code, mirror); }; };
    auto dragged = [](const char* code, int sx, int sy) { return [=] { return moving(code, sx, sy); }; };
    // The rim of the lake slopes up to the land and its inside is flat: (O, O) is a sloped tile,
    // (O + 2, O + 2) a flat one. The shore and water cases choose their anchors by this.
    const std::vector<std::string> lake = {"000000", "000000", "000000", "000000", "000000", "000000"};
    // A footprint runs from its anchor toward lower x and y, so size 2 at (1, 5) reaches x = 0.
    // Uneven land is lowered to its lowest tile: heights 2, 2, 2, 3 pass because 3 is one step up,
    // whereas a flat tile at 4 is two steps up and refused. A lowering that would spread to a
    // neighbouring house is refused too.
    const PlacementCase cases[] = {
        {"a 2x2 footprint reaching x = 0", {}, fresh("r2"), 1, 5, 2, true, R::OffMap},
        {"a house dragged over a tree", {"T"}, dragged("r1", 60, 60), O, O, 1, false, R::None},
        {"a tree blocks the fresh search", {"T"}, fresh("r1"), O, O, 1, true, R::Occupied},
        {"a tree dragged onto a tree", {"T"}, dragged("t1", 60, 60), O, O, 1, false, R::Occupied},
        {"a tree on a road corner", {"c"}, fresh("t1"), O, O, 1, true, R::None},
        {"a tree on a road straight", {"|"}, fresh("t1"), O, O, 1, true, R::Road},
        {"a tree on flat water", lake, fresh("t1"), O + 2, O + 2, 1, true, R::Water},
        {"a tree on water with three corners up",
         {"111", "100", "100"},
         fresh("t1"),
         O + 1,
         O + 1,
         1,
         true,
         R::None},
        {"a house on an overpass", {"o"}, fresh("r1"), O, O, 1, true, R::Overpass},
        {"a house on a railway", {"!"}, fresh("r1"), O, O, 1, true, R::Railway},
        {"a house on a path", {":"}, fresh("r1"), O, O, 1, true, R::Path},
        {"a house on a locked tile", {"X"}, fresh("r1"), O, O, 1, true, R::Locked},
        {"uneven land that can be lowered", {"22", "23"}, fresh("r2"), O + 1, O + 1, 2, true, R::None},
        {"a flat tile two steps above the lowest",
         {"22", "24"},
         fresh("r2"),
         O + 1,
         O + 1,
         2,
         true,
         R::Height},
        {"uneven land whose lowering reaches a house",
         {"221", "23H"},
         fresh("r2"),
         O + 1,
         O + 1,
         2,
         true,
         R::Height},
        {"on-water over flat water by the shore", lake, fresh("w1"), O + 2, O + 2, 2, true, R::None},
        {"on-water on land", {"11", "11"}, fresh("w1"), O + 1, O + 1, 2, true, R::NotOnWater},
        {"on-shore size 1 on sloped water", lake, fresh("s1"), O, O, 1, true, R::None},
        {"on-shore size 1 on flat water", lake, fresh("s1"), O + 2, O + 2, 1, true, R::NotOnShore},
        {"on-shore size 2 with three sloped tiles", lake, fresh("s2"), O + 1, O + 1, 2, true, R::None},
        {"on-shore size 2 on flat water", lake, fresh("s2"), O + 3, O + 3, 2, true, R::NotOnShore},
        {"on-shore size 4", lake, fresh("s4"), O + 3, O + 3, 4, true, R::NotOnShore},
        {"bus stop on a road along y", {"|"}, fresh("p1"), O, O, 1, true, R::None},
        {"bus stop on a road along x", {"-"}, fresh("p1"), O, O, 1, true, R::RoadPiece},
        {"mirrored bus stop on a road along y", {"|"}, fresh("p1", -1), O, O, 1, true, R::RoadPiece},
        {"mirrored bus stop on a road along x", {"-"}, fresh("p1", -1), O, O, 1, true, R::None},
        {"bus stop off the road", {"1"}, fresh("p1"), O, O, 1, true, R::NotOnRoad},
        // The road test replaces only the network rules of an on-road building: a lock stands.
        {"bus stop on a locked road",
         {"|"},
         fresh("p1"),
         O,
         O,
         1,
         true,
         R::Locked,
         [] { tilestest::TilesTest::cell(O, O).isLocked = true; }},
        {"crossing station on a railway along x", {"="}, fresh("d158"), O, O, 1, true, R::None},
        {"crossing station on a railway along y", {"!"}, fresh("d158"), O, O, 1, true, R::RoadPiece},
        {"mirrored crossing station on a railway along y", {"!"}, fresh("d158", -1), O, O, 1, true, R::None},
        // Back on its start anchor only the building's own needs count.
        {"a house dropped back on its start",
         {"T"},
         dragged("r1", O, O),
         O,
         O,
         1,
         false,
         R::None,
         [] { tilestest::TilesTest::cell(O, O).isLocked = true; }},
        {"a bus stop back on a start without road", {"1"}, dragged("p1", O, O), O, O, 1, false, R::NotOnRoad},
        {"a 3x3 moved one tile sideways",
         {},
         dragged("r3", O + 2, O + 2),
         O + 3,
         O + 2,
         3,
         false,
         R::None,
         [] {
             // The house covers O to O + 2 and moves to O + 1 to O + 3, so two of its columns
             // overlap where it stood. Its own tiles must not block it.
             place(O + 2, O + 2, "r3");
             rebuildAll();
             openAllLand();
         }},
        {"a 3x3 beside its own copy",
         {},
         fresh("r3"),
         O + 3,
         O + 2,
         3,
         true,
         R::Occupied,
         [] {
             // The same overlap as in the case before, but with a new object: the standing house
             // is now somebody else and blocks.
             place(O + 2, O + 2, "r3");
             rebuildAll();
             // Opened last, so that no lock can answer in place of the rule under test.
             openAllLand();
         }},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp once per test, so the loop calls it again to give a case a clean map.
        // It must therefore stand being run repeatedly without a TearDown between.
        SetUp();
        drawMap(O, O, c.rows);
        if (c.setup) c.setup();
        // Comparing names makes a failure print the two rules in words.
        EXPECT_STREQ(toolstest::refusalName(placementRefusal(c.x, c.y, c.object(), c.size, c.isNew)),
                     toolstest::refusalName(c.expected));
    }
}

TEST_F(ToolsPlacement, TheHeightCheckLeavesEveryTileAsItWas) {
    // The single 3 forces the check to work out a lowering, the path that could leave changed
    // heights behind.
    drawMap(O, O, {"22", "23"});
    std::vector<int> before;
    // The window takes in the footprint, O to O + 1, and three tiles beyond it on each side,
    // because a lowering can spread to neighbours.
    for (int x = O - 3; x <= O + 4; ++x)
        for (int y = O - 3; y <= O + 4; ++y) before.push_back(buildings[x][y].landHeight);
    ASSERT_TRUE(canPlace(O + 1, O + 1, spec("r2"), 2, true));
    // The second walk visits the tiles in the same order as the first, so one running index pairs
    // them up.
    std::size_t i = 0;
    for (int x = O - 3; x <= O + 4; ++x)
        for (int y = O - 3; y <= O + 4; ++y) EXPECT_EQ(buildings[x][y].landHeight, before[i++]);
}

TEST_F(ToolsPlacement, FreeTileTriesTheFourNearAnchorsInOrder) {
    const PlacementObject house = spec("r2");
    // (gx + 2, gy), (gx - 2, gy), (gx, gy + 2), (gx, gy - 2): blocking them one after the other
    // hands the search to the next.
    const std::pair<int, int> near[] = {{52, 50}, {48, 50}, {50, 52}, {50, 48}};
    for (std::size_t blocked = 0; blocked < 4; ++blocked) {
        SCOPED_TRACE(blocked);
        EXPECT_EQ(getFreeTile(50, 50, house, 2, true), near[blocked]);
        // Locking the anchor is enough, since it belongs to the footprint. No near anchor lies in
        // the footprint of another one, so a lock rules out exactly one candidate.
        cell(near[blocked].first, near[blocked].second).isLocked = true;
    }
}

TEST_F(ToolsPlacement, FreeTileScansTheSmallestRingByXThenY) {
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) cell(x, y).isLocked = true;
    // (-1, -1) is the answer when no tile is free.
    EXPECT_EQ(getFreeTile(50, 50, spec("r1"), 1, true), std::make_pair(-1, -1));
    // (51, 49) and (49, 51) are one step from the centre and (48, 48) is two. The nearer ring wins
    // over the lower x of (48, 48), and inside the ring x = 49 comes before 51.
    for (auto [x, y] : {std::pair{51, 49}, {49, 51}, {48, 48}}) cell(x, y).isLocked = false;
    EXPECT_EQ(getFreeTile(50, 50, spec("r1"), 1, true), std::make_pair(49, 51));
    // A full map without locks: every cell is taken.
    SetUp();
    // The same answer has to come from occupied tiles, not just from locks, so here the land is
    // opened and filled with houses.
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) place(x, y, "r1");
    rebuildAll();
    openAllLand();
    EXPECT_EQ(getFreeTile(50, 50, spec("r1"), 1, true), std::make_pair(-1, -1));
}

}  // namespace

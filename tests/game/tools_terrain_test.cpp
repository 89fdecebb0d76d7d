// Raising and lowering land: the brush chosen, the refusals and their texts, trees on changed land,
// the dry run of the placement rules, and a lowering inside a tool action undone by its roll-back.
#include <tuple>

#include "model/mapseams.hpp"
#include "tools_fixture.hpp"
#include "view/editcache.hpp"
#include "view/terrain.hpp"

using namespace gridmere;

namespace {

// Draws small maps from rows of characters, changes them with raiseTerrain or lowerTerrain, and
// compares heights, slopes, buildings, redraws and texts. Both calls return whether the change was
// made; a refusal must leave the land as it was and show a text, while canLowerTerrain asks about
// a lowering without touching the land or showing one. landAround takes the snapshots compared
// before and after. O is the grid corner the maps are drawn from, and a second map in the same
// test starts 40 tiles further along x to stay clear of the first.
constexpr int O = 20;
// A digit is a tile's height. Character i of row j lands on (O + i, O + j), so the middle of this
// map is (O + 2, O + 2).
const std::vector<std::string> flat5 = {"11111", "11111", "11111", "11111", "11111"};

using Land = std::tuple<int, bool, bool, bool, bool, bool>;

struct ToolsTerrain : toolstest::ToolsTest {
    testsupport::FakeTileDrawing drawing;
    testsupport::FakeFeedback feedback;
    std::vector<std::string> texts;
    PortBinding drawingBinding, feedbackBinding;

    void SetUp() override {
        ToolsTest::SetUp();
        texts.clear();
        // SetUp is also called by hand inside loops, so records of the previous case must go.
        // deriveSlopes has to be set after this reset, which would wipe it.
        drawing = {};
        drawing.deriveSlopes = true;
        feedback.text = [this](const std::string& t, double, double) { texts.push_back(t); };
        drawingBinding = testsupport::bindPort(drawing);
        feedbackBinding = testsupport::bindPort(feedback);
    }
    // Heights, water and slope classes of the 15 x 15 tiles around (x, y).
    static std::vector<Land> landAround(int x, int y) {
        // x runs outside and y inside, so the tile at offsets (i, j) from the corner has index i *
        // 15 + j.
        std::vector<Land> land;
        for (int i = x - 7; i <= x + 7; ++i)
            for (int j = y - 7; j <= y + 7; ++j) {
                const MapTile& t = buildings[i][j];
                land.emplace_back(t.landHeight, t.isWater, t.isFlat, t.isOneCornerUp, t.isTwoCornersUp,
                                  t.isThreeCornersUp);
            }
        return land;
    }
};

// The target depends on the slope as well as the height: lowering a flat tile at 3 aims for 2,
// while lowering a sloped tile at 3 levels it at 3. Flat land at 1 goes to 0 and becomes water.
TEST_F(ToolsTerrain, EachTapUsesTheBrushOfItsTargetHeight) {
    // The probe is a second tile under the same brush. It shows how far the change reaches: in the
    // sloped case at 3, the neighbour at 4 comes down to 3.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool raise;
        int tapX, tapY, height;
        bool flat;
        int probeX, probeY, probeHeight;
    };
    // clang-format off
    const Case cases[] = {
        {"flat land at 1 lowered: a 3 x 3 pond", flat5, false, O + 2, O + 2, 0, true, O + 1, O + 3, 0},
        {"a flat tile at 3 uses the brush for 2", {"33333", "33333", "33333", "33333", "33333"},
         false, O + 2, O + 2, 2, true, O + 3, O + 3, 2},
        {"a sloped tile at 3 uses the brush for 3", {"333", "334", "333"},
         false, O + 1, O + 1, 3, true, O + 2, O + 1, 3},
        {"sloped water uses the brush for 0", {"000", "001", "000"},
         false, O + 1, O + 1, 0, true, O + 2, O + 1, 0},
        {"flat land at 1 raised: a peak at 2", flat5, true, O + 2, O + 2, 2, true, O + 1, O + 2, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture state for each case, since all of them draw at the same corner.
        SetUp();
        drawMap(O, O, c.rows);
        EXPECT_TRUE(c.raise ? raiseTerrain(c.tapX, c.tapY) : lowerTerrain(c.tapX, c.tapY));
        const MapTile& t = buildings[c.tapX][c.tapY];
        EXPECT_EQ(t.landHeight, c.height);
        EXPECT_EQ(t.isWater, c.height == 0);
        EXPECT_EQ(t.isFlat, c.flat);
        EXPECT_EQ(buildings[c.probeX][c.probeY].landHeight, c.probeHeight);
        EXPECT_TRUE(texts.empty());
    }
}

TEST_F(ToolsTerrain, TheEndsOfTheRangeRefuseWithTheirTexts) {
    drawMap(O, O, {"555", "555", "555"});
    const auto before = landAround(O + 1, O + 1);
    EXPECT_FALSE(raiseTerrain(O + 1, O + 1));
    EXPECT_EQ(landAround(O + 1, O + 1), before);

    drawMap(O + 40, O, {"00000", "00000", "00000", "00000", "00000"});
    EXPECT_FALSE(lowerTerrain(O + 42, O + 2));
    EXPECT_FALSE(canLowerTerrain(O + 42, O + 2));
    // Three refusals but two texts: the dry run stays silent.
    EXPECT_EQ(texts, (std::vector<std::string>{cantRaiseHigherText, cantLowerLowerText}));
    // A refused change must not redraw any land either.
    EXPECT_TRUE(drawing.backgrounds.empty());
}

TEST_F(ToolsTerrain, TransportOnChangingLandRefusesEveryChange) {
    const std::pair<const char*, void (*)(MapTile&)> kinds[] = {
        {"road", [](MapTile& t) { t.isRoad = true; }},
        {"path", [](MapTile& t) { t.isPath = true; }},
        {"railway", [](MapTile& t) { t.isRailway = true; }},
        {"tunnel", [](MapTile& t) { t.isTunnel = true; }},
        {"overpass", [](MapTile& t) { t.isOverpass = true; }},
    };
    for (const auto& [name, lay] : kinds) {
        SCOPED_TRACE(name);
        SetUp();
        drawMap(O, O, flat5);
        // Laid beside the tapped tile, not on it: land the brush would reshape is enough to
        // refuse.
        lay(buildings[O + 3][O + 2]);
        const auto before = landAround(O + 2, O + 2);
        EXPECT_FALSE(raiseTerrain(O + 2, O + 2));
        EXPECT_FALSE(lowerTerrain(O + 2, O + 2));
        // Forcing the change and naming the tile's own footprint does not help here, unlike for a
        // house.
        EXPECT_FALSE(lowerTerrain(O + 2, O + 2, true, buildingFootprint(O + 3, O + 2, 1)));
        EXPECT_FALSE(canLowerTerrain(O + 2, O + 2, buildingFootprint(O + 3, O + 2, 1)));
        EXPECT_EQ(landAround(O + 2, O + 2), before);
        EXPECT_EQ(texts, (std::vector<std::string>{cantRaiseText, cantLowerText, cantLowerText}));
    }
}

TEST_F(ToolsTerrain, AHouseRefusesAllButTheLoweringThatLevelsItsOwnLand) {
    drawMap(O, O, {"11111", "11111", "111h1", "11111", "11111"});
    // Covers just the house tile, which is the h in row 2, column 3.
    const Footprint house = buildingFootprint(O + 3, O + 2, 1);
    const auto before = landAround(O + 2, O + 2);
    EXPECT_FALSE(raiseTerrain(O + 2, O + 2));
    EXPECT_FALSE(lowerTerrain(O + 2, O + 2));
    EXPECT_FALSE(canLowerTerrain(O + 2, O + 2));
    // A forced lowering lets only the committed building's own tiles be reshaped.
    EXPECT_FALSE(lowerTerrain(O + 2, O + 2, true, buildingFootprint(O + 2, O + 2, 1)));
    // Force without a footprint exempts no tile, so the house still blocks.
    EXPECT_FALSE(lowerTerrain(O + 2, O + 2, true));
    EXPECT_EQ(landAround(O + 2, O + 2), before);
    EXPECT_TRUE(canLowerTerrain(O + 2, O + 2, house));
    // A yes from the dry run must leave the land untouched, too.
    EXPECT_EQ(landAround(O + 2, O + 2), before);
    EXPECT_TRUE(lowerTerrain(O + 2, O + 2, true, house));
    EXPECT_EQ(buildings[O + 3][O + 2].landHeight, 0);
    // The land under the house has gone down to 0, yet the building stays on its tile.
    EXPECT_EQ(buildings[O + 3][O + 2].building, BuildingCode("r1"));
}

TEST_F(ToolsTerrain, ABuildingOnWaterTakesAPlainLoweringButNotTheDryRun) {
    drawMap(O, O, {"111111", "111111", "111001", "111001", "111111"});
    place(O + 4, O + 3, "w1");
    // Needed before the next check, which asks about a tile the building covers but was not placed
    // on.
    rebuildAll();
    ASSERT_TRUE(isTileABuilding(O + 3, O + 2, true));
    EXPECT_FALSE(canLowerTerrain(O + 2, O + 2));
    // Succeeds right after the dry run said no, so a false from canLowerTerrain does not predict
    // the result of a plain lowering.
    EXPECT_TRUE(lowerTerrain(O + 2, O + 2));
    EXPECT_EQ(buildings[O + 2][O + 2].landHeight, 0);
}

TEST_F(ToolsTerrain, TreesOnChangedLandAreRedrawnOrDrownedOut) {
    drawMap(O, O, {"11111", "11111", "11T11", "11111", "11111"});
    EXPECT_TRUE(raiseTerrain(O + 2, O + 2));
    EXPECT_EQ(buildings[O + 2][O + 2].building, BuildingCode("t1"));
    // The exact list shows that the tree is redrawn once and no other tile's graphic is.
    EXPECT_EQ(drawing.graphics, (std::vector<std::pair<int, int>>{{O + 2, O + 2}}));

    drawMap(O + 40, O, {"11111", "11111", "11T11", "11111", "11111"});
    EXPECT_TRUE(lowerTerrain(O + 42, O + 2));
    // Lowering from 1 to 0 makes water, and the tree goes with the land.
    EXPECT_TRUE(buildings[O + 42][O + 2].building.empty());
    EXPECT_FALSE(isTileABuilding(O + 42, O + 2));
}

TEST_F(ToolsTerrain, TheRingAroundAChangeKeepsItsLandAndIsRedrawnUnlessBuilt) {
    // Every brush's outermost row leaves the land as it is, so the ring around the square keeps
    // its slopes: a road there neither refuses the change nor is tilted by it.
    for (int h = 0; h <= 5; ++h) {
        const Grid& down = *landHeightDown(h);
        for (double v : down.front()) EXPECT_EQ(v, 5);
        // For 0 only the lowering brush is looked at; raising brushes are checked from 1 up.
        if (h == 0) continue;
        for (double v : landHeightUp(h)->front()) EXPECT_EQ(v, 0.5);
    }
    drawMap(O, O, {"1111111", "1111111", "1111111", "111111h", "1111111", "1111111", "1111111"});
    buildings[O + 6][O + 4].isRoad = true;  // on the ring of a raise brush of radius 2 at (O+3, O+3)
    // Index 7 * 15 + 7 = 112 is the middle of the 15 x 15 snapshot, that is, the road tile itself.
    const Land road = landAround(O + 6, O + 4)[7 * 15 + 7];
    EXPECT_TRUE(raiseTerrain(O + 3, O + 3));
    EXPECT_EQ(landAround(O + 6, O + 4)[7 * 15 + 7], road);
    auto redrawn = [&](int x, int y) {
        return std::find(drawing.backgrounds.begin(), drawing.backgrounds.end(), std::pair{x, y}) !=
               drawing.backgrounds.end();
    };
    EXPECT_TRUE(redrawn(O + 6, O + 4));
    EXPECT_FALSE(redrawn(O + 6, O + 3));  // the house
    EXPECT_TRUE(redrawn(O + 3, O + 2));   // a slope of the peak
    EXPECT_FALSE(redrawn(O + 3, O + 1));  // inside the square, nothing moved
}

TEST_F(ToolsTerrain, ALoweringInsideAToolActionIsUndoneByItsRollBack) {
    drawMap(O, O, flat5);
    const auto before = landAround(O + 2, O + 2);
    setUiMode("road");
    startEditCache();
    ASSERT_TRUE(lowerTerrain(O + 2, O + 2));
    // Guards the comparison below: had the lowering changed nothing, the roll-back would pass
    // without doing anything.
    ASSERT_NE(landAround(O + 2, O + 2), before);
    redrawFromCache();
    EXPECT_EQ(landAround(O + 2, O + 2), before);
    // Rolling back also empties the record, so the same moves cannot be undone twice.
    EXPECT_TRUE(uiMoves->empty());

    // The terrain tool's own taps are final: nothing to roll back.
    setUiMode("landdown");
    ASSERT_TRUE(lowerTerrain(O + 2, O + 2));
    EXPECT_TRUE(uiMoves->empty());
}

}  // namespace

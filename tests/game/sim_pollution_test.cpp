// Pollution spread over the derived grid and each building's pollution factor.
#include "sim_fixture.hpp"

using namespace gridmere;
using simtest::SimTest;

namespace {

// A lone size-6 source of 50 at upgrade 0 (footprint 45..50 x 45..50): every footprint cell has
// weight 1, so holds 50; the factor is -(36 x 50) / (6 x 6 x 100) = -0.5; the run-time pollution
// is 50 x (1 - (-0.5)) = 75.
TEST_F(SimTest, LoneSizeSixSourceDoublesHalfAgainOnItsOwnSmoke) {
    place(50, 50, "i6");
    derive();
    runSteps(1, 7);
    for (int x = 45; x <= 50; ++x)
        for (int y = 45; y <= 50; ++y) EXPECT_DOUBLE_EQ(tileStats[x][y].pollution, 50) << x << "," << y;
    EXPECT_DOUBLE_EQ(rt(50, 50).pollutionFactor, -0.5);
    EXPECT_EQ(rt(50, 50).rt_pollution, 75);
    // The window reaches 4 tiles beyond the footprint: (41, 41) has weight 0, (41, 45) 0.4.
    EXPECT_DOUBLE_EQ(tileStats[41][45].pollution, 20);
    EXPECT_DOUBLE_EQ(tileStats[40][45].pollution, 0);
    // The anchor's own cell is not counted; the others with a share above 0 are.
    EXPECT_EQ(tileStats[50][50].pollutionCount, 0);
    EXPECT_EQ(tileStats[49][50].pollutionCount, 1);
    // Weight 0 still counts a building as ecology for the cell.
    EXPECT_EQ(tileStats[41][41].ecologyFromBuildingsCount, 1);
}

TEST_F(SimTest, SpreadStaysOnTheMapAndOnlySizesOneToSixSpread) {
    place(1, 1, "i1");      // 10 at the corner: the window runs off the map
    place(120, 120, "i7");  // size 7: nothing
    place(150, 150, "c3");  // no pollution: nothing
    derive();
    runSteps(1, 7);
    EXPECT_DOUBLE_EQ(tileStats[1][1].pollution, 10);
    EXPECT_DOUBLE_EQ(tileStats[0][0].pollution, 0);
    double far = 0;
    for (int x = 100; x <= 200; ++x)
        for (int y = 100; y <= 200; ++y) far += tileStats[x][y].pollution;
    EXPECT_EQ(far, 0);
    EXPECT_EQ(rt(120, 120).rt_pollution, 50);
    EXPECT_EQ(rt(120, 120).pollutionFactor, 0);
}

TEST_F(SimTest, GreenBuildingKeepsItsEcologyAndEmptyTilesHaveNoFactor) {
    // A grove of -17.5 on green land keeps -17.5, rounded down to -18, whatever its factor.
    place(60, 60, "d1");
    draw(55, 55, {"~"});
    MapTile& placing = place(90, 90, "i1");
    placing.activeBuilding = true;
    place(95, 95, "i1");
    buildings[100][100].building = codes::padlock;
    derive();
    runSteps(1, 7);
    EXPECT_GT(rt(60, 60).pollutionFactor, 0);
    EXPECT_EQ(rt(60, 60).rt_pollution, -18);
    EXPECT_EQ(buildings[61][61].detailsIfAny(), nullptr);  // no block made for an empty tile
    EXPECT_EQ(rt(90, 90).pollutionFactor, 0);              // the building being placed
    EXPECT_EQ(rt(100, 100).pollutionFactor, 0);            // a lock marker
    // The water tile greens an 11 x 11 window (50..60) and counts as non-building ecology.
    EXPECT_DOUBLE_EQ(tileStats[55][55].pollution, -20 + 0);
    EXPECT_EQ(tileStats[54][54].ecologyFromNonBuildingsCount, 1);
    // The building being placed still spreads (its neighbour at 91 sees it).
    EXPECT_GT(tileStats[91][91].pollution, 0);
}

TEST_F(SimTest, RerunClearsTheCellsBeforeSpreading) {
    place(50, 50, "i1");
    derive();
    runSteps(1, 7);
    const double once = tileStats[50][50].pollution;
    runSteps(1, 7);
    EXPECT_EQ(tileStats[50][50].pollution, once);
    EXPECT_EQ(tileStats[49][50].pollutionCount, 1);
}

}  // namespace

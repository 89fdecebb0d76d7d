/*
 * Checks the shared constants: the level table and its progress ring, the screen metrics, the
 * spread grids, the land brushes and the tutorial steps. Screen metrics and map size are global
 * variables that updateScreenMetrics and initConstants recompute from the current settings, so the
 * tests change an input, call one of the two and read the globals afterwards. The grids are tested
 * mostly by shape and symmetry, with a few rows and cells compared exactly.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/constants.hpp"

using namespace gridmere;

TEST(FrameConstants, LevelTableValuesAndRing) {
    EXPECT_EQ(xp_Levels[1], 100);
    EXPECT_EQ(xp_Levels[10], 8100);
    EXPECT_EQ(xp_Levels[60], 536650);
    EXPECT_EQ(xp_Levels[100], 2000000);
    EXPECT_EQ(xp_Levels[101], 2200450);
    EXPECT_EQ(xp_Levels[187], 10800450);
    EXPECT_EQ(xp_Levels.back(), 1e33);
    // Strictly rising thresholds give each level a span above zero; ASSERT stops at the first pair
    // out of order and prints its index.
    for (std::size_t i = 1; i < xp_Levels.size(); ++i) ASSERT_LT(xp_Levels[i - 1], xp_Levels[i]) << i;

    // Level 1 runs from 0 to xp_Levels[1] = 100, so 50 is half the ring. Level 2 starts at 100 and
    // 150 is again halfway; experience outside the span is held to 0 (50) or 1 (500).
    EXPECT_DOUBLE_EQ(xpRingFraction(2, 150), 0.5);
    EXPECT_DOUBLE_EQ(xpRingFraction(1, 50), 0.5);
    EXPECT_DOUBLE_EQ(xpRingFraction(2, 50), 0.0);
    EXPECT_DOUBLE_EQ(xpRingFraction(2, 500), 1.0);
}

// The content measures 960 x 540. The returned scale is window pixels per content unit, here 1920
// / 960 = 2.
TEST(FrameConstants, ScreenMetricsFollowTheWindow) {
    // Same aspect as the content: no margins.
    EXPECT_DOUBLE_EQ(updateScreenMetrics(1920, 1080), 2.0);
    EXPECT_DOUBLE_EQ(originX, 0);
    EXPECT_DOUBLE_EQ(W, 960);
    EXPECT_DOUBLE_EQ(H, 540);
    // A wider window: margins left and right, origin negative.
    updateScreenMetrics(1200, 540);
    EXPECT_DOUBLE_EQ(W, 1200);
    EXPECT_DOUBLE_EQ(H, 540);
    // The extra width of 1200 - 960 = 240 is split evenly, so the visible area starts 120 to the
    // left of the content. Edge-bound items such as the heading and close button are placed from
    // this origin, not from 0.
    EXPECT_DOUBLE_EQ(originX, -120);
    EXPECT_DOUBLE_EQ(originY, 0);
    EXPECT_DOUBLE_EQ(centreX, 600);
    EXPECT_DOUBLE_EQ(headingTextX, -100);
    EXPECT_DOUBLE_EQ(closeButtonX, -120 + 1200 - 35);
    // A taller window: margins above and below.
    updateScreenMetrics(960, 720);
    EXPECT_DOUBLE_EQ(H, 720);
    EXPECT_DOUBLE_EQ(originY, -90);
    EXPECT_DOUBLE_EQ(headingTextY, -65);
    initConstants();
    EXPECT_DOUBLE_EQ(W, 960);
}

TEST(FrameConstants, BuildingOffsetFollowsMapSize) {
    initConstants();
    EXPECT_DOUBLE_EQ(buildingOffsetX, 1.0 / 12000);
    // The offset is 1 / (60 * maxTilesX), so 100 tiles give 1/6000. Setting maxTilesX alone is not
    // enough: initConstants has to run again, here and after the map size is put back for later
    // tests.
    maxTilesX = 100;
    initConstants();
    EXPECT_DOUBLE_EQ(buildingOffsetX, 1.0 / 6000);
    maxTilesX = 200;
    initConstants();
}

TEST(FrameConstants, SpreadGridsHaveTheirShape) {
    const std::vector<double> row1 = {0, 0, 0.1, 0.3, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.3, 0.1, 0, 0};
    const std::vector<double> row4 = {0.3, 0.5, 0.7, 0.9, 1, 1, 1, 1, 1, 1, 0.9, 0.7, 0.5, 0.3};
    const std::vector<double> row5 = {0.4, 0.6, 0.8, 1, 1, 1, 1, 1, 1, 1, 1, 0.8, 0.6, 0.4};
    EXPECT_EQ(radiation6[0], row1);
    EXPECT_EQ(radiation6[3], row4);
    for (int r = 4; r <= 9; ++r) EXPECT_EQ(radiation6[static_cast<std::size_t>(r)], row5);
    EXPECT_EQ(radiation6[13], row1);
    EXPECT_EQ(radiation6[10], row4);

    EXPECT_EQ(radiationFor(0), nullptr);
    EXPECT_EQ(radiationFor(7), nullptr);
    for (int n = 1; n <= 6; ++n) {
        const Grid& g = *radiationFor(n);
        // Each grid is the footprint of n tiles plus a border of 4 on both sides, so n = 6 gives
        // the 14 entries of the rows above.
        const std::size_t side = static_cast<std::size_t>(n + 8);
        ASSERT_EQ(g.size(), side);
        for (std::size_t i = 0; i < side; ++i) {
            ASSERT_EQ(g[i].size(), side);
            for (std::size_t j = 0; j < side; ++j) {
                // Equality under transposing and under flipping top to bottom together also forces
                // left and right to match.
                EXPECT_EQ(g[i][j], g[j][i]);
                EXPECT_EQ(g[i][j], g[side - 1 - i][j]);
            }
        }
        EXPECT_EQ(g[0][0], 0);
        // Full weight over the footprint (rows and columns 4 .. 4 + n - 1, 0-based).
        for (std::size_t i = 4; i < 4 + static_cast<std::size_t>(n); ++i) EXPECT_EQ(g[i][4], 1);
    }
    EXPECT_EQ(radiation0.size(), 7u);
    EXPECT_EQ(radiation0[3][3], 1);
}

TEST(FrameConstants, LandBrushesAreCentredOddSquares) {
    for (int h = 0; h <= 5; ++h) {
        const Grid* up = landHeightUp(h);
        const Grid* down = landHeightDown(h);
        ASSERT_NE(down, nullptr);
        ASSERT_EQ(down->size() % 2, 1u);
        // With an odd side the halved size is the index of the middle cell: side 7 gives 3. The
        // brush must carry its full height h there.
        const std::size_t r = down->size() / 2;
        EXPECT_EQ((*down)[r][r], h);
        if (h == 0) {
            // Height 0 has no raising brush, only a lowering one, so callers must expect null from
            // landHeightUp.
            EXPECT_EQ(up, nullptr);
            continue;
        }
        ASSERT_NE(up, nullptr);
        ASSERT_EQ(up->size() % 2, 1u);
        const std::size_t ru = up->size() / 2;
        EXPECT_EQ((*up)[ru][ru], h);
        for (const auto& row : *up)
            for (double v : row) EXPECT_LE(v, h);
    }
    EXPECT_EQ(landHeightUp(6), nullptr);
}

TEST(FrameConstants, TutorialHasItsSteps) {
    EXPECT_FALSE(tutorialSteps.empty());
}

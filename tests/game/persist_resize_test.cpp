// Fitting saved maps of another size into 200 x 200.
#include "model/mapresize.hpp"
#include "persist_fixture.hpp"

using namespace gridmere;
using nlohmann::json;
using persisttest::PersistTest;

namespace {

struct MapResize : PersistTest {
    // An open-land grid of side n with only block (1, 1) open.
    static std::vector<std::vector<int>> cornerOpen(int n) {
        std::vector<std::vector<int>> g(static_cast<std::size_t>(n),
                                        std::vector<int>(static_cast<std::size_t>(n), 0));
        g[0][0] = 1;
        return g;
    }
};

}  // namespace

TEST_F(MapResize, SmallerMapIsCentredInABandAndItsOpenLandMovesWithIt) {
    json grid = uniformGrid(160, "2");
    grid[0][0] = "2,r1";
    gameStats.unlockedAreas = cornerOpen(32);
    ASSERT_TRUE(gameStats.applySavedMap(grid));
    EXPECT_TRUE(printed("expandUnlockedAreas"));
    EXPECT_TRUE(printed("expansion complete"));
    EXPECT_EQ(buildings[21][21].building, "r1");
    EXPECT_EQ(buildings[180][180].landHeight, 2);
    // Block (1, 1) of the old grid is block (5, 5) now; the new blocks around are locked.
    ASSERT_TRUE(gameStats.hasAreaGrid());
    EXPECT_TRUE(gameStats.isAreaUnlocked(5, 5));
    EXPECT_FALSE(gameStats.isAreaUnlocked(1, 1));
    EXPECT_FALSE(gameStats.isAreaUnlocked(4, 5));
    EXPECT_EQ(buildings[5][5].building, "padlock");
    // The band agrees with itself: land exactly above height 0, shore pieces only on water.
    int land = 0, water = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            if (x > 20 && x <= 180 && y > 20 && y <= 180) continue;
            const MapTile& t = buildings[x][y];
            EXPECT_EQ(t.isWater, t.landHeight == 0) << x << "," << y;
            if (t.building == "t119" || t.building == "t120" || t.building == "t121" ||
                t.building == "t122") {
                EXPECT_TRUE(t.isWater) << x << "," << y;
            }
            (t.isWater ? water : land) += 1;
        }
    EXPECT_EQ(land + water, 40000 - 160 * 160);
}

TEST_F(MapResize, LargerMapKeepsItsCentre) {
    json grid = uniformGrid(240, "1");
    grid[20][20] = "1,r1";  // old tile (21, 21): the new (1, 1)
    grid[219][219] = "0";   // old tile (220, 220): the new (200, 200)
    grid[0][0] = "1,c1";    // cut away
    auto areas = cornerOpen(48);
    areas[4][4] = 1;  // old block (5, 5): the new (1, 1)
    gameStats.unlockedAreas = areas;
    ASSERT_TRUE(gameStats.applySavedMap(grid));
    EXPECT_TRUE(printed("reduction complete"));
    EXPECT_EQ(buildings[1][1].building, "r1");
    EXPECT_TRUE(buildings[200][200].isWater);
    ASSERT_TRUE(gameStats.hasAreaGrid());
    EXPECT_TRUE(gameStats.isAreaUnlocked(1, 1));
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) ASSERT_NE(buildings[x][y].building, "c1");
}

TEST_F(MapResize, SidesThatGiveAFractionalBandArePlacedOnABlockBoundary) {
    struct Case {
        int n;
        int offset;
    };
    for (const Case c : {Case{160, 20}, Case{190, 5}, Case{163, 15}, Case{199, 0}, Case{201, 0},
                         Case{245, -20}, Case{1, 95}}) {
        EXPECT_EQ(mapResizeOffset(c.n), c.offset) << c.n;
        json grid = uniformGrid(c.n, "2");
        grid[0][0] = "2,r1";
        ASSERT_TRUE(gameStats.applySavedMap(grid)) << c.n;
        if (c.offset >= 0) {
            EXPECT_EQ(buildings[1 + c.offset][1 + c.offset].building, "r1") << c.n;
        }
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y)
                ASSERT_EQ(buildings[x][y].isWater, buildings[x][y].landHeight == 0)
                    << c.n << ": " << x << "," << y;
    }
}

TEST_F(MapResize, OldEdgeWaterBesideInnerLandBecomesLand) {
    json grid = uniformGrid(160, "1");
    grid[50][0] = "0";  // old (51, 1): an edge tile of water beside land
    grid[60][0] = "0";  // old (61, 1) beside a tree: stays water
    grid[60][1] = "1,t110";
    // Straight after the fitting (the loader's slope pass would fill such trenches anyway).
    gameStats.removeMap();
    buildings.makeBorderRing();
    buildings.setBuilt(true);
    ASSERT_TRUE(resizeLoadedMap(grid));
    EXPECT_EQ(buildings[71][21].landHeight, 1);
    EXPECT_FALSE(buildings[71][21].isWater);
    EXPECT_EQ(buildings[81][21].landHeight, 0);
}

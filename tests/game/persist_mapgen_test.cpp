// New landscapes: repeatable for a seed, the tree rule, rivers, pits, the starter city.
#include <cmath>

#include "model/mapgen.hpp"
#include "persist_fixture.hpp"

using namespace gridmere;
using persisttest::PersistTest;

namespace {

// Each call of generate overwrites the global buildings, so the texts are returned by value. An
// earlier result stays intact for comparison after a later call.
struct MapGen : PersistTest {
    std::vector<std::string> generate(std::uint64_t seed, NewMapOptions o = {}) {
        // The seed is set directly before generation. A random draw between the two would shift
        // the sequence, and equal seeds could then give different maps.
        engine::seedRandom(seed);
        generateNewMap(o);
        return tileTexts();
    }
};

bool isTree(const std::string& code) {
    for (const char* t : treeCodes)
        if (code == t) return true;
    return false;
}

}  // namespace

TEST_F(MapGen, SameSeedSameMapOtherSeedOtherMap) {
    gameStats.firstLoad = 0;
    // Declarators initialise from left to right, so buildings holds the seed 8 map afterwards, and
    // the loops below inspect that one.
    const auto a = generate(7), b = generate(7), c = generate(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Land, water and trees all occur, and the tiles agree with their own water flag.
    int water = 0, trees = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const MapTile& t = buildings[x][y];
            EXPECT_EQ(t.isWater, t.landHeight == 0) << x << "," << y;
            water += t.isWater;
            trees += isTree(t.building);
        }
    EXPECT_GT(water, 0);
    EXPECT_GT(trees, 0);
}

TEST_F(MapGen, TreesFollowTheDensityAndNeverStandOnTheFifthDiagonals) {
    gameStats.firstLoad = 0;
    // One density and the tree rate it should give: full density about 0.337, the low one about
    // 0.0099.
    struct Case {
        double density;
        double expected;  // the chance per eligible land tile
    };
    for (const Case c : {Case{1.0, 34.0 / 101}, Case{0.01, 1.0 / 101}}) {
        NewMapOptions o;
        o.treeDensity = c.density;
        generate(99, o);
        int eligible = 0, trees = 0;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                const MapTile& t = buildings[x][y];
                // This check comes before the water check, so a tree on such a diagonal fails on
                // any tile, water included. Tiles such as (1, 4) and (2, 3) lie on them. The
                // diagonals take 8000 of the 40000 tiles and are left out of the rate.
                if ((x + y) % 5 == 0) {
                    EXPECT_FALSE(isTree(t.building)) << x << "," << y;
                    continue;
                }
                if (t.isWater) continue;
                ++eligible;
                if (isTree(t.building)) {
                    ++trees;
                    EXPECT_EQ(t.type, "decorations");
                    EXPECT_EQ(t.radius, 0);
                }
            }
        // At most 32000 tiles can be eligible. The floor rules out a division by zero and keeps
        // the sample large enough for the tolerance below.
        ASSERT_GT(eligible, 10000);
        const double rate = static_cast<double>(trees) / eligible;
        // The margin is a quarter of the expected rate plus a small constant that matters for rare
        // trees. Density 1 accepts about 0.249 to 0.424, density 0.01 about 0.0044 to 0.0154.
        EXPECT_NEAR(rate, c.expected, 0.25 * c.expected + 0.003) << c.density;
    }
}

TEST_F(MapGen, EachRiverPaintsAtLeastEightyLines) {
    // paintRivers is called on its own here, so the tiles are set up by hand, border ring
    // included. They are not renewed between seeds: seeds 2 and 3 paint over what the earlier ones
    // left.
    for (int x = 0; x <= 201; ++x)
        for (int y = 0; y <= 201; ++y) TileModule::newTileInto(buildings[x][y], x, y, "");
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        engine::seedRandom(seed);
        // The result holds one count for each river, and both bounds are inclusive.
        for (int painted : paintRivers()) {
            EXPECT_GE(painted, 80);
            EXPECT_LE(painted, 150);
        }
    }
}

TEST_F(MapGen, EdgeFalloffUsesTheSixthPowerOnlyForExactlyThree) {
    // 0.99 is 99 / 100, the distance of tile 1 from tile 100 over 100, so corner is 0.495. Its
    // sixth power is about 0.015, while the power 2.98 gives about 0.123. A tiny step away from 3
    // therefore changes the falloff about eightfold, and the comparison with 3 must stay exact.
    const double corner = (0.99 + 0.99) / 4;
    EXPECT_DOUBLE_EQ(edgeFalloff(1, 1, 3), std::pow(corner, 6));
    EXPECT_DOUBLE_EQ(edgeFalloff(1, 1, 2.98), std::pow(corner, 2.98));
    EXPECT_DOUBLE_EQ(edgeFalloff(100, 100, 1), 0);
}

TEST_F(MapGen, PitRisesAndThreeRaisedCornersGiveAShorePiece) {
    for (int x = 0; x <= 201; ++x)
        for (int y = 0; y <= 201; ++y) {
            // The ring at 0 and 201 lies outside the playable 1 to 200. It is low and everything
            // inside is at height 1, so the water tiles set below are the only low ones on the map
            // itself.
            const bool ring = x == 0 || y == 0 || x == 201 || y == 201;
            TileModule::initInto(buildings[x][y], x, y, std::optional<std::string_view>(ring ? "0" : "1"));
        }
    auto water = [](int x, int y) {
        TileModule::initInto(buildings[x][y], x, y, std::optional<std::string_view>("0"));
    };
    // Land surrounds this tile on all sides, so no shore piece fits it and it is raised to height
    // 1 instead.
    water(100, 100);  // a pit
    // A 2 x 2 pond: its low-x, low-y tile keeps only its front corner low.
    for (auto [x, y] : {std::pair{50, 50}, {51, 50}, {50, 51}, {51, 51}}) water(x, y);
    placeShorePieces();
    EXPECT_EQ(buildings[100][100].landHeight, 1);
    EXPECT_FALSE(buildings[100][100].isWater);
    // The four pond tiles meet in one point, the only corner of each that touches no land. That
    // point is a different corner for each tile, so all four pieces occur once.
    EXPECT_EQ(buildings[50][50].building, "t119");
    EXPECT_EQ(buildings[51][51].building, "t121");  // its top corner is the low one
    EXPECT_EQ(buildings[51][50].building, "t120");
    EXPECT_EQ(buildings[50][51].building, "t122");
    EXPECT_TRUE(buildings[50][50].isWater);
}

TEST_F(MapGen, StarterCityOnlyOnTheFirstPlayWithItsDryRing) {
    auto block = documents::load("data/startcity.json", documents::Directory::Resource);
    ASSERT_TRUE(block && block->is_array());
    gameStats.firstLoad = 1;
    generate(5);
    // The file's block counts from 0 and lands on tiles 91 to 110: entry [0][0] belongs to tile
    // (91, 91). Its record goes through init and tileStringOf too, so two saved forms are compared
    // and not the raw text of the file.
    for (int i = 1; i <= 20; ++i)
        for (int j = 1; j <= 20; ++j) {
            const std::string record = (*block)[i - 1][j - 1].get<std::string>();
            EXPECT_EQ(tileStringOf(buildings[90 + i][90 + j]),
                      tileStringOf(TileModule::init(90 + i, 90 + j, record)))
                << i << "," << j;
        }
    // The dry ring is five tiles wide, 86 to 90 and 111 to 115 on each axis, 500 tiles in all.
    for (int x = 86; x <= 115; ++x)
        for (int y = 86; y <= 115; ++y)
            if (x <= 90 || x > 110 || y <= 90 || y > 110) {
                EXPECT_FALSE(buildings[x][y].isWater) << x << "," << y;
                EXPECT_EQ(buildings[x][y].landHeight, 1);
            }
    // These totals follow from the contents of data/startcity.json, so a change to that city
    // changes them too.
    EXPECT_EQ(gameStats.totalBuildingsResidential, 4);
    EXPECT_EQ(gameStats.totalBuildingsCommercial, 3);
    EXPECT_EQ(gameStats.totalBuildingsUtilities, 3);
    EXPECT_EQ(gameStats.totalBuildingsFarming, 4);
    EXPECT_EQ(gameStats.totalRoadsPlaced, 39);

    // After a reset the centre is ordinary landscape.
    gameStats.resetForTests();
    gameStats.init();
    // Set after both reset calls, so that neither can alter the value generate sees.
    gameStats.firstLoad = 0;
    generate(5);
    int roads = 0;
    for (int x = 91; x <= 110; ++x)
        for (int y = 91; y <= 110; ++y) roads += buildings[x][y].isRoad;
    EXPECT_EQ(roads, 0);
    EXPECT_EQ(gameStats.totalRoadsPlaced, 0);
}

TEST_F(MapGen, LockedBlocksGetPadlocksAndCitySizeCounts) {
    gameStats.firstLoad = 0;
    gameStats.setAreaUnlocked(1, 1, true);
    gameStats.setAreaUnlocked(40, 40, true);
    generate(3);
    // Only the two blocks opened above count, not the open blocks in the centre.
    EXPECT_EQ(gameStats.citySize, 2);
    // Blocks are 5 x 5 tiles, and the padlock stands on the tile with the highest x and y: block
    // (1, 1) has it on (5, 5), block (2, 1) on (10, 5), block (40, 40) on (200, 200).
    EXPECT_NE(buildings[5][5].building, "padlock");
    EXPECT_NE(buildings[200][200].building, "padlock");
    EXPECT_EQ(buildings[10][5].building, "padlock");
    EXPECT_NE(buildings[95][95].building, "padlock");  // the central 4 x 4 blocks are open
    int padlocks = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) padlocks += buildings[x][y].building == "padlock";
    // 200 / 5 gives 40 blocks a side, 1600 in all. Open are the 16 central ones and the 2 unlocked
    // above.
    EXPECT_EQ(padlocks, 1600 - 18);
    // The saved form never carries the padlock.
    EXPECT_EQ(tileStringOf(buildings[10][5]).find("padlock"), std::string::npos);
}

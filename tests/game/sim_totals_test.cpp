// City totals, happiness, the income multiplier, the ranking and one building's figures.
#include <cmath>

#include "sim_fixture.hpp"

using namespace gridmere;
using simtest::SimTest;

namespace {

// Step 10 from the city's figures: L level, R residents, J jobs (all commercial here), the
// happiness sum and startHappiness.
TEST_F(SimTest, IncomeMultiplierAndRatedHappiness) {
    struct Case {
        const char* what;
        int level;
        double residents, jobs, happiness, start;
        double happinessAfter, rated, multiplier;
    };
    const std::vector<Case> cases = {
        // i = floor(200 / 1000 x 100) = 20: happiness 600 x 0.8 = 480, e = 0.8;
        // h = 480 / 500 = 0.96; multiplier 0.8 x 0.96 = 0.768.
        {"level 60", 60, 1000, 800, 600, 500, 480, 0.96, 0.768},
        // softened at level 26: e = 1 - 0.2 x 25 / 50 = 0.9, h = 1 - 0.04 x 25 / 50 = 0.98; 0.882.
        {"level 26", 26, 1000, 800, 600, 500, 480, 0.98, 0.882},
        // No residents: e = 0, happiness not scaled.
        {"no residents", 60, 0, 800, 600, 500, 600, 1.2, 0},
        // Jobs equal to residents: e = 1.
        {"balanced", 60, 500, 500, 500, 500, 500, 1, 1},
        // Very happy: both capped at 1.5.
        {"capped", 60, 500, 500, 5000, 500, 5000, 1.5, 1.5},
        // R = 20, J = 5: i = 75, e = 0.25; happiness 0 rates 0.5; 0.125.
        {"road row city", 60, 20, 5, 0, 100, 0, 0.5, 0.125},
        // No reference happiness (a map without decorations): above it rates as high as it can,
        // none at all as even.
        {"start 0, happy", 60, 500, 500, 10, 0, 10, 1.5, 1.5},
        {"start 0, none", 60, 500, 500, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        gameStats.level = c.level;
        gameStats.residential = c.residents;
        gameStats.commercial = c.jobs;
        gameStats.industrial = 0;
        gameStats.happiness = c.happiness;
        gameStats.startHappiness = c.start;
        stats::incomeMultiplier();
        EXPECT_DOUBLE_EQ(gameStats.happiness, c.happinessAfter) << c.what;
        EXPECT_NEAR(gameStats.rt_Happiness, c.rated, 1e-12) << c.what;
        EXPECT_NEAR(gameStats.incomeMulitplier, c.multiplier, 1e-12) << c.what;
        EXPECT_FALSE(std::isnan(gameStats.lastThirtyDays->at("rt_happiness")[0].get<double>())) << c.what;
    }
}

TEST_F(SimTest, RankingBandsAndShares) {
    // Counts of 200, 500 and 1000 of a code fall in no band, band 1 and band 2; one more, one band up.
    buildingsPlaced = {{"a200", 200},   {"a201", 201},   {"a500", 500}, {"a501", 501},
                       {"a1000", 1000}, {"a1001", 1001}, {"t9", 5000},  {"m1", 5000}};
    // No building on open land: the transport share is 0, not a division by zero.
    draw(10, 10, {"##~~"});
    rebuildIsTileLocked();
    stats::ranking();
    EXPECT_EQ(gameStats.ranking, (std::vector<double>{0, 0, 0, 2, 2, 1}));

    // 4 transport tiles, 1 + 9 built area of which 1 is a tree; open land 400 + 2 x 25 = 450.
    draw(20, 20, {"#=#=", "t..."}, {{'t', "t1"}});
    place(25, 25, "c3");
    gameStats.citySize = 2;
    stats::ranking();
    // pct(4 + 2 roads, 10) = 60; pct(1, 450) = 0; pct(2, 450) = 0.
    EXPECT_EQ(gameStats.ranking[0], 60);
    // Transport and water on locked land do not count.
    gameStats.unlockedAreas.assign(40, std::vector<int>(40, 0));
    rebuildIsTileLocked();
    stats::ranking();
    EXPECT_EQ(gameStats.ranking[0], 0);
}

TEST_F(SimTest, ServicesAndCleanLandRaiseABuildingsFigures) {
    // Full coverage of all four services and pollution factor 1: m = 0.4 + 0.1 = 0.5; 10 residents
    // become 15 and a happiness of -10 becomes -5.
    MapTile& t = place(30, 30, "r1");
    TileDetails& d = t.details();
    d.rt_residential = 10;
    d.rt_happiness = -10;
    d.pollutionFactor = 1;
    TileStatsCell& cell = tileStats[30][30];
    cell.police = cell.fire = cell.health = 1;
    cell.education = 2;  // clamped to 1
    stats::cityTotals();
    EXPECT_DOUBLE_EQ(d.happinessFactor, 0.5);
    EXPECT_EQ(d.rt_residential, 15);
    EXPECT_EQ(d.rt_happiness, -5);
    EXPECT_EQ(gameStats.residential, 15);
    EXPECT_EQ(gameStats.happiness, -5);
}

TEST_F(SimTest, StationsCountOnlyWhenSupplied) {
    draw(10, 9, {"#"});
    place(10, 10, "m1", 4);  // beside the road
    place(30, 10, "m1", 7);  // without a road
    derive();
    runSteps();
    EXPECT_EQ(gameStats.busStations, 1);
    EXPECT_EQ(gameStats.busStationUpgrades, 4);
    EXPECT_FALSE(buildings[30][10].canYield);
    EXPECT_EQ(rt(30, 10).rt_price, 0);
    EXPECT_EQ(rt(10, 10).rt_price, 300 * 5);
}

TEST_F(SimTest, TotalsCountNetworksAndWater) {
    // Water 20 each, a road 5 pollution (+5 ecology at a road level above 0), railway 10, subway 25.
    draw(10, 10, {"~~#=", "#"});
    buildings[10][11].roadLevel = 1;
    buildings[11][11].isSubway = true;
    derive();
    runSteps();
    EXPECT_EQ(gameStats.pollution, 10);
    EXPECT_EQ(gameStats.ecology, 40 + 5 + 10 + 25);
    EXPECT_EQ(gameStats.lastThirtyDays->at("ecology")[0], 80);
}

TEST_F(SimTest, OneBuildingsFiguresAtOnce) {
    struct Case {
        int upgrade;
        double happinessFactor, pollutionFactor;
        double residents, power, water, happiness, value, pollution;
    };
    // r1: residents 10, power -3, water -3, price 1000, happiness 0 (residential: h - u).
    const std::vector<Case> cases = {
        {0, 0, 0, 10, -3, -3, 0, 1000, 0},
        // 10 x 3 = 30; -3 - 10; 0 - 10; 1000 x 11.
        {10, 0, 0, 30, -13, -13, -10, 11000, 0},
        // f = 0.5: 30 + 15 = 45, -10 + 5 = -5.
        {10, 0.5, 0, 45, -13, -13, -5, 11000, 0},
    };
    for (const Case& c : cases) {
        MapTile& t = place(40, 40, "r1", c.upgrade);
        t.details().happinessFactor = c.happinessFactor;
        reCalculateStatisticsForBuilding(40, 40);
        const TileDetails& d = t.details();
        EXPECT_EQ(d.rt_residential, c.residents) << c.upgrade;
        EXPECT_EQ(d.rt_power, c.power) << c.upgrade;
        EXPECT_EQ(d.rt_water, c.water) << c.upgrade;
        EXPECT_EQ(d.rt_happiness, c.happiness) << c.upgrade;
        EXPECT_EQ(d.rt_price, c.value) << c.upgrade;
    }
    // Pollution: 10 + 10 at upgrade 10, halved by a clean footprint, rounded down; a building
    // with neither price nor gold has no value.
    MapTile& kiln = place(50, 50, "i1", 10);
    kiln.details().pollutionFactor = 0.55;
    kiln.price = 0;
    reCalculateStatisticsForBuilding(50, 50);
    EXPECT_EQ(kiln.details().rt_pollution, 9);  // floor(20 x 0.45)
    EXPECT_EQ(kiln.details().rt_price, 0);
}

TEST_F(SimTest, CountsOfBuildings) {
    place(10, 10, "c3");  // 3 x 3, counted once
    place(20, 10, "r1", 10);
    place(22, 10, "r1");
    place(24, 10, "r1").activeBuilding = true;
    buildings[30][30].building = codes::padlock;
    countBuildings();
    EXPECT_EQ(buildingsPlaced, (std::unordered_map<std::string, int>{{"c3", 1}, {"r1", 2}}));
    EXPECT_EQ(getCountOfBuildings("r1"), (BuildingCount{3, 1}));  // the one being placed too
    EXPECT_EQ(getCountOfBuildings("u9"), (BuildingCount{0, 0}));
}

}  // namespace

// Supply, demand, shortages and the trade limits of the statistics run, on small drawn cities.
#include "sim_fixture.hpp"

using namespace gridmere;
using simtest::SimTest;

namespace {

// One road row; a power plant (+10) and a water pump (+10) beside each other; two houses
// (residents 10, power -3, water -3) and a shop (jobs 5, power -3), all beside the road:
//   supply: power 10, water 10
//   demand: power 3 + 3 + 3 = 9, water 3 + 3 = 6 -> rests 10 - 9 = 1 and 10 - 6 = 4, all met
//   R = 20, J = 5: i = floor((20 - 5) / 20 * 100) = 75, e = (100 - 75) / 100 = 0.25 at level 60
//   happiness 0 / startHappiness 100 = 0, clamped to 0.5: multiplier 0.25 x 0.5 = 0.125
TEST_F(SimTest, RoadRowCityIsSuppliedAndItsIncomeMultiplierFollowsTheJobs) {
    draw(10, 10, {"######", "PWhhs."}, {{'P', "u1"}, {'W', "u2"}, {'h', "r1"}, {'s', "c1"}});
    derive();
    gameStats.level = 60;
    runSteps();
    EXPECT_EQ(gameStats.power, 10);
    EXPECT_EQ(gameStats.water, 10);
    EXPECT_EQ(gameStats.powerRequired, 9);
    EXPECT_EQ(gameStats.waterRequired, 6);
    EXPECT_EQ(gameStats.powerRemainging, 1);
    EXPECT_EQ(gameStats.waterRemainging, 4);
    for (int x : {12, 13, 14}) {
        EXPECT_TRUE(buildings[x][11].hasPower) << x;
        EXPECT_TRUE(buildings[x][11].canYield) << x;
    }
    EXPECT_TRUE(buildings[12][11].hasWater);
    EXPECT_EQ(rt(12, 11).rt_power, -3);
    EXPECT_EQ(rt(12, 11).rt_utilities, -6);
    EXPECT_EQ(gameStats.residential, 20);
    EXPECT_EQ(gameStats.commercial, 5);
    EXPECT_EQ(gameStats.commercialJobs, 5);
    EXPECT_DOUBLE_EQ(gameStats.incomeMulitplier, 0.125);
    EXPECT_DOUBLE_EQ(gameStats.rt_Happiness, 0.5);
    // Today's history holds the run's figures.
    EXPECT_EQ(gameStats.lastThirtyDays->at("residential")[0], 20);
    EXPECT_EQ(gameStats.lastThirtyDays->at("commercial")[0], 5);
    EXPECT_EQ(gameStats.lastThirtyDays->at("income")[0], 0);
}

// Sale and purchase limits (own map), one producer of `supply` power and consumers of the needs.
struct TradeCase {
    const char* what;
    double supply, sale, purchase;
    std::vector<std::string> consumers;  // codes along x from 20
    double saleAfterStep1, restAfterStep1, saleAfter, restAfter, purchaseAfter;
    std::vector<bool> met;
};

TEST_F(SimTest, SalesAndPurchasesFitTheSupplyAndTheDemand) {
    const std::vector<TradeCase> cases = {
        // 150 for sale of a supply of 40: cut to 40, rest 40 - 40 = 0; no demand, no purchase.
        {"sale above supply", 40, 150, 5, {}, 40, 5, 40, 5, 0, {}},
        // rest 40 - 30 = 10; need 25: shortfall 15 comes from the sale (30 -> 15), met, rest 0.
        {"shortfall from the sale", 40, 30, 0, {"c7"}, 30, 10, 15, 0, 0, {true}},
        // A need equal to the rest is met: rest 40 - 20 = 20, need 20, rest 0.
        {"need equals rest", 40, 20, 0, {"c9"}, 20, 20, 20, 0, 0, {true}},
        // An unmet consumer takes nothing: rest 40; needs 25 (met, rest 15), 20 (unmet, the rest
        // stays 15), 5 (met, rest 10). The sale: 0 > 40 - 50, so -10, then raised to 0.
        {"unmet consumer takes nothing", 40, 0, 0, {"c7", "c9", "c8"}, 0, 40, 0, 10, 0, {true, false, true}},
        // A purchase above 1.5 x demand is cut to a whole amount: demand 5, purchase 100 -> 8.
        {"purchase cut", 40, 0, 100, {"c8"}, 0, 140, 0, 135, 8, {true}},
    };
    for (const TradeCase& c : cases) {
        SetUp();
        place(10, 10, "u4").details().power = c.supply;
        for (std::size_t i = 0; i < c.consumers.size(); ++i)
            place(20 + static_cast<int>(i), 10, c.consumers[i]);
        derive();
        gameStats.powerSelling = c.sale;
        gameStats.powerBuying = c.purchase;
        runSteps(1, 1);
        EXPECT_EQ(gameStats.powerSelling, c.saleAfterStep1) << c.what;
        EXPECT_EQ(gameStats.powerRemainging, c.restAfterStep1) << c.what;
        runSteps(2, 3);
        EXPECT_EQ(gameStats.powerSelling, c.saleAfter) << c.what;
        EXPECT_EQ(gameStats.powerRemainging, c.restAfter) << c.what;
        EXPECT_EQ(gameStats.powerBuying, c.purchaseAfter) << c.what;
        for (std::size_t i = 0; i < c.met.size(); ++i)
            EXPECT_EQ(buildings[20 + static_cast<int>(i)][10].hasPower, c.met[i]) << c.what << " " << i;
    }
}

TEST_F(SimTest, EachOfTheFourSalesIsCutToItsSupply) {
    // Four producers of 100 of one resource each.
    double TileDetails::*const figure[] = {&TileDetails::power, &TileDetails::water, &TileDetails::food,
                                           &TileDetails::trash};
    for (int r = 0; r < 4; ++r) {
        MapTile& t = place(10 + r, 12, "u4");
        t.details().power = 0;
        t.details().*figure[r] = 100;
    }
    gameStats.powerSelling = gameStats.waterSelling = gameStats.foodSelling = gameStats.trashSelling = 150;
    runSteps(1, 1);
    for (double* sale :
         {&gameStats.powerSelling, &gameStats.waterSelling, &gameStats.foodSelling, &gameStats.trashSelling})
        EXPECT_EQ(*sale, 100);
    for (double rest : {gameStats.powerRemainging, gameStats.waterRemainging, gameStats.foodRemainging,
                        gameStats.trashRemainging})
        EXPECT_EQ(rest, 0);
}

TEST_F(SimTest, WhoSupplies) {
    // A producer needing a road without one, the building being placed, and a producer of two
    // resources (it supplies the first only, yet its run-time figures show both).
    place(10, 10, "u1");  // no road anywhere near
    place(30, 10, "u4").activeBuilding = true;
    draw(50, 9, {"#"});
    place(50, 10, "u3", 10);  // power 10 x (1 + 0.1 x 10) = 20, water 20
    derive();
    runSteps();
    EXPECT_EQ(gameStats.power, 20);
    EXPECT_EQ(gameStats.water, 0);
    EXPECT_EQ(rt(50, 10).rt_power, 20);
    EXPECT_EQ(rt(50, 10).rt_water, 20);
    EXPECT_EQ(rt(50, 10).rt_utilities, 40);
    // The run's own sweep gives countSupply's totals.
    const stats::Supply counted = stats::countSupply();
    EXPECT_EQ(counted.power, gameStats.power);
    EXPECT_EQ(counted.water, gameStats.water);
    EXPECT_EQ(counted.food, gameStats.food);
    EXPECT_EQ(counted.trash, gameStats.trash);
    // The unsupplied producer yields nothing and counts as lacking a road.
    EXPECT_FALSE(buildings[10][10].canYield);
    EXPECT_EQ(gameStats.buildingsWithoutRoads, 1);
}

TEST_F(SimTest, UpgradedConsumerNeedsItsFigurePlusItsLevel) {
    place(10, 10, "u4");      // 40
    place(20, 10, "c8", 10);  // need |-5 - 10| = 15
    runSteps();
    EXPECT_EQ(gameStats.powerRequired, 15);
    EXPECT_EQ(rt(20, 10).rt_power, -15);
    EXPECT_EQ(gameStats.powerRemainging, 25);
}

TEST_F(SimTest, VisitedCityCountsEveryBuildingSuppliedAndLeavesTheTradeAlone) {
    place(20, 10, "c9");  // no supply at all
    gameStats.myMap = false;
    gameStats.powerSelling = 7;
    gameStats.powerBuying = 9;
    runSteps();
    EXPECT_TRUE(buildings[20][10].hasPower);
    EXPECT_EQ(gameStats.powerRequired, 0);
    EXPECT_EQ(gameStats.powerSelling, 7);
    EXPECT_EQ(gameStats.powerBuying, 9);
    EXPECT_EQ(rt(20, 10).rt_power, -20);
}

TEST_F(SimTest, OnlyTheFirstWarningIsFlaggedAndAnOldOneIsRedrawnOnce) {
    place(20, 10, "r1");  // no road, no power, no water: the road comes first
    place(30, 10, "c8");  // no power: the advisor's badge
    MapTile& fine = place(40, 10, "t1");
    fine.warningDisplayed = true;  // its warning has gone
    struct Badge final : AdvisorWarning {
        void show_cityAdvisorWarning(bool visible) override { shown = visible; }
        bool shown = false;
    } badge;
    PortBinding binding = compositionRoot().advisorWarning.bind(badge);
    std::vector<std::string> lines;
    engine::console::setEnabled(true);
    auto previous = engine::console::setSink([&](std::string_view l) { lines.emplace_back(l); });
    runSteps(1, 3);
    engine::console::setSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"20,10  house has no road/rail/track", "kiosk has no power"}));
    EXPECT_TRUE(badge.shown);
    for (int x : {20, 30, 40}) EXPECT_TRUE(buildings[x][10].needsRedraw) << x;
    // Step 5 refreshes the flagged pictures once.
    runSteps(4, 5);
    for (int x : {20, 30, 40}) EXPECT_FALSE(buildings[x][10].needsRedraw) << x;
}

// Road-side stops stand only on fitting road pieces; other pieces (slopes, bridges) always fit.
TEST_F(SimTest, RoadSideStopsNeedAFittingPiece) {
    struct Case {
        int piece, mirror;
        bool fits;
    };
    const std::vector<Case> cases = {{1, 0, true},   {2, 0, false}, {2, 1, true}, {14, 1, true},
                                     {13, 1, false}, {25, 1, true}, {0, 0, true}};
    for (const Case& c : cases) {
        SetUp();
        ASSERT_TRUE(
            loadBuildingCatalogueText(
                R"([{"name": "p1", "displayName": "Stop", "type": "transport", "width": 60, "height": 40, "onRoad": true}])")
                .ok);
        MapTile& t = place(20, 10, "p1");
        t.isRoad = true;
        t.indexRoad = c.piece;
        t.mirrorBuilding = c.mirror;
        runSteps(1, 1);
        EXPECT_EQ(buildings[20][10].isOnRoad, c.fits) << c.piece << "/" << c.mirror;
    }
}

}  // namespace

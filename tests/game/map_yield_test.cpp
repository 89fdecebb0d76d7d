// Accrued income, collection by the income sweep (money, gold, XP once per period), the vehicle
// starts on placement, and the upgrade prices.
#include <nlohmann/json.hpp>

#include "map_fixture.hpp"
#include "model/config.hpp"
#include "support/game/portdoubles.hpp"
#include "text/translate.hpp"

using namespace gridmere;
using maptest::MapTest;

namespace {
// Builds a tile that stands outside the grid and takes its yield, upgrade and period from the
// caller instead of the catalogue, so the income sum can be checked with chosen numbers.
MapTile moneyTile(double yield, int upgrade, double period, std::int64_t lastYield) {
    MapTile t;
    t.building = "c1";
    t.type = "commercial";
    t.yield = yield;
    t.upgrade = upgrade;
    t.timeToYield = period;
    t.timeLastYield = lastYield;
    t.canYield = true;
    return t;
}
}  // namespace

// Income per period is the yield times the multiplier, raised by the upgrade: 100 * 1.2 at upgrade
// 5 gives 180, which fits a tenth more per level. The accrued part is the elapsed share of that,
// rounded down, so 1800 of 3600 s give 90 and 13 s give 0.
TEST_F(MapTest, CurrentYieldAtPeriodBoundariesAndCaps) {
    const std::int64_t now = gameStats.gameTime;
    struct Case {
        double yield;
        int upgrade;
        double multiplier, period;
        std::int64_t elapsed;
        double accrued, left, perPeriod;
    } cases[] = {
        {100, 5, 1.2, 3600, 1800, 90, 1800, 180},
        {100, 5, 1.2, 3600, 20000, 720, -10800, 180},  // capped at four periods
        {100, 0, 1, 3600, 13, 0, 3587, 100},
        {100, 0, 1, 3600, 3600, 100, 0, 100},
        {100, 0, 1, 3600, -50, 0, 3650, 100},  // a last yield in the future accrues nothing
        {100, 0, 1, 0, 1800, 50, 1800, 100},   // a period never set counts as an hour
        {100, 0, 0, 3600, 3600, 0, 0, 0},      // no residents: no income
    };
    for (const auto& c : cases) {
        gameStats.incomeMulitplier = c.multiplier;
        // A negative elapsed time puts the last yield in the future.
        MapTile t = moneyTile(c.yield, c.upgrade, c.period, now - c.elapsed);
        const CurrentYield y = t.getCurrentYield();
        EXPECT_EQ(y.accrued, c.accrued) << c.elapsed;
        // The time left is the period less the elapsed time after capping. For 20000 s the cap is
        // 4 * 3600 = 14400, which leaves 3600 - 14400 = -10800.
        EXPECT_EQ(y.secondsLeft, c.left) << c.elapsed;
        EXPECT_EQ(y.perPeriod, c.perPeriod) << c.elapsed;
    }
    // A gold building is capped at one period.
    MapTile g;
    g.yieldGold = 2;
    g.timeToYield = 600;
    g.timeLastYield = now - 5000;
    EXPECT_EQ(g.getCurrentYield().accrued, 2);
    // The 5000 s are cut to one period of 600, so exactly nothing is left to wait.
    EXPECT_EQ(g.getCurrentYield().secondsLeft, 0);
}

// Money and XP run on separate clocks. Money is paid as soon as a whole unit has accrued, even in
// the middle of a period, while XP waits for its full period.
TEST_F(MapTest, MoneyCollectionWithXpOncePerPeriod) {
    std::vector<std::string> texts;
    std::vector<std::string> sounds;
    testsupport::FakeFeedback feedback;
    auto bound = testsupport::bindPort(feedback);
    feedback.text = [&](const std::string& t, double, double) { texts.push_back(t); };
    feedback.sound = [&](const std::string& s) { sounds.push_back(s); };

    MapTile& t = place(50, 50, "c1", gameStats.gameTime - 13);
    t.isVisible = true;
    t.timeLastXP = gameStats.gameTime - 13;
    // 13 s of 100 an hour: nothing collected, the time stays.
    EXPECT_FALSE(t.onFrame().has_value());
    // A call that collects nothing must leave the clock alone, or frequent calls would keep
    // throwing away the small amounts.
    EXPECT_EQ(t.timeLastYield, gameStats.gameTime - 13);

    gameStats.gameTime += 3600;  // one full period and 13 s since the XP
    auto got = t.onFrame();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->money, 100);
    EXPECT_EQ(gameStats.getMoney(), 100);
    EXPECT_EQ(gameStats.xp, 2);  // floor(25 / 10)
    // The clock moves to the present. 3613 s are worth 100.36, so the fraction above 100 is
    // dropped and not carried over.
    EXPECT_EQ(t.timeLastYield, gameStats.gameTime);
    EXPECT_EQ(t.timeLastXP, gameStats.gameTime);
    EXPECT_EQ(gameStats.totalCollectFromCommercial, 1);
    EXPECT_EQ(gameStats.totalValueCollectFromCommercial, 100);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "$100  +2xp");  // money floats until the first full sweep
    EXPECT_EQ(sounds, (std::vector<std::string>{"collect"}));

    // After the first full sweep only the XP part shows, and only once per period.
    gameStats.hasDoneFullCollection = true;
    gameStats.gameTime += 1800;
    got = t.onFrame();
    ASSERT_TRUE(got.has_value());
    // Half a period pays half the yield, but only 1800 s have passed since the last XP, so no XP
    // and no text come with it.
    EXPECT_EQ(got->money, 50);
    EXPECT_EQ(gameStats.xp, 2);
    EXPECT_EQ(texts.size(), 1u);
    // This makes 1800 + 1801 = 3601 s since the last XP, so XP is due again although money was
    // paid in between.
    gameStats.gameTime += 1801;
    t.onFrame();
    EXPECT_EQ(gameStats.xp, 4);
    EXPECT_EQ(texts.back(), "  +2xp");
    // Three payments were made but the counter stands at 2, so it does not rise with each payment.
    EXPECT_EQ(gameStats.totalCollectFromCommercial, 2);
}

// Each obstacle is set alone and removed again before the next, so every refusal has a single
// cause.
TEST_F(MapTest, NoCollectionOnAVisitWithAToolOrAWarning) {
    MapTile& t = place(50, 50, "c1", gameStats.gameTime - 3600);
    gameStats.myMap = false;
    EXPECT_FALSE(t.onFrame().has_value());
    gameStats.myMap = true;
    setUiMode("road");
    EXPECT_FALSE(t.onFrame().has_value());
    setUiMode("");
    t.warningDisplayed = true;
    EXPECT_FALSE(t.onFrame().has_value());
    t.warningDisplayed = false;
    t.canYield = false;
    EXPECT_FALSE(t.onFrame().has_value());
    t.canYield = true;
    // The full hour is still paid, which shows that the refused calls did not move the last yield
    // time.
    EXPECT_EQ(t.onFrame()->money, 100);
}

TEST_F(MapTest, XpBelowTenGivesNothingAndShowsNoZero) {
    std::vector<std::string> texts;
    testsupport::FakeFeedback feedback;
    auto bound = testsupport::bindPort(feedback);
    feedback.text = [&](const std::string& t, double, double) { texts.push_back(t); };
    // After the first full sweep the money part is no longer shown, so with 9 XP, which a tenth
    // rounds down to 0, there is nothing left to write.
    gameStats.hasDoneFullCollection = true;
    MapTile& t = place(50, 50, "c2", gameStats.gameTime - 3601);  // xp 9, special
    t.isVisible = true;
    t.onFrame();
    EXPECT_EQ(gameStats.xp, 0);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(gameStats.totalCollectFromCommercial, 1);
    // A special building is counted under its own type and under special as well, and the amount
    // goes into the special total too.
    EXPECT_EQ(gameStats.totalCollectFromSpecial, 1);
    EXPECT_EQ(gameStats.totalValueCollectFromSpecial, 100);
}

TEST_F(MapTest, GoldIsPaidOnlyAfterMoreThanAFullPeriod) {
    std::vector<std::string> texts;
    testsupport::FakeFeedback feedback;
    auto bound = testsupport::bindPort(feedback);
    feedback.text = [&](const std::string& t, double, double) { texts.push_back(t); };
    MapTile& t = place(50, 50, "i48", gameStats.gameTime - 600);  // period 600, 1 gold, xp 30
    t.isVisible = true;
    // Exactly 600 s is not enough. One second more pays.
    EXPECT_FALSE(t.onFrame().has_value());
    gameStats.gameTime += 1;
    auto got = t.onFrame();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->gold, 1);
    EXPECT_EQ(got->money, 0);
    EXPECT_EQ(gameStats.getGold(), 1);
    EXPECT_EQ(gameStats.xp, 3);
    EXPECT_EQ(gameStats.totalGoldCollected, 1);
    // In the statistics one gold is entered as 100000 of income, both in the industrial total and
    // in the thirty-day record, while the money paid out stays 0.
    EXPECT_EQ(gameStats.totalValueCollectFromIndustrial, 100000);
    EXPECT_EQ(gameStats.lastThirtyDays.get()["income"][0].get<double>(), 100000);
    // The XP is granted but not mentioned in the text, unlike with a money collection.
    EXPECT_EQ(texts, (std::vector<std::string>{"1 gold"}));
    EXPECT_EQ(t.timeLastYield, gameStats.gameTime);
    EXPECT_FALSE(t.onFrame().has_value());

    // A gold building whose period was never set waits an hour, not a second.
    t.timeToYield = 0;
    gameStats.gameTime += 2;
    EXPECT_FALSE(t.onFrame().has_value());
    // Together with the 2 s before, 3602 s have passed since the last gold, which is more than the
    // fallback hour.
    gameStats.gameTime += 3600;
    EXPECT_TRUE(t.onFrame().has_value());
}

// A runway needs an end piece and two middle pieces in a row, with the mirror flag matching the
// direction: 1 along x and 0 along y.
TEST_F(MapTest, PlacingARunwayPieceFormsARunwayOnce) {
    std::vector<std::string> planes;
    testsupport::FakeTraffic traffic;
    auto bound = testsupport::bindPort(traffic);
    traffic.aeroplane = [&](int x, int y, const std::string& o, double, const std::string& kind,
                            std::optional<double>, std::optional<double>, std::optional<double> len) {
        planes.push_back(std::to_string(x) + "," + std::to_string(y) + " " + o + " " + kind + " " +
                         std::to_string(static_cast<int>(len.value_or(0))));
    };
    place(48, 50, "m23");
    MapTile& neighbour = place(49, 50, "m24");
    neighbour.mirrorBuilding = 1;
    MapTile& piece = place(50, 50, "m24");
    piece.mirrorBuilding = 1;
    // Passing true marks the call as a placement. The neighbours must already stand, because the
    // row is looked for from this piece.
    piece.onFrame(true);
    EXPECT_EQ(planes, (std::vector<std::string>{"50,50 x civil 3"}));
    // The remembered tiles reach three steps to both sides of the placed piece, 50 - 3 = 47 to 50
    // + 3 = 53, and so beyond the three pieces of the row.
    EXPECT_EQ(gameStats.runwayTiles, "|47,50|48,50|49,50|50,50|51,50|52,50|53,50|");
    // A second piece next to the known runway starts nothing.
    MapTile& next = place(51, 50, "m24");
    next.mirrorBuilding = 1;
    place(52, 50, "m23");
    // The row is now longer, but (50, 50) is already in runwayTiles, so the count of planes stays
    // at 1.
    buildings[50][50].onFrame(true);
    EXPECT_EQ(planes.size(), 1u);
    // Along y the neighbour must have mirror 0.
    place(70, 68, "m23");
    place(70, 69, "m24");
    place(70, 70, "m24").onFrame(true);
    EXPECT_EQ(planes.back(), "70,70 y civil 3");
}

TEST_F(MapTest, PlacingSpecialBuildingsStartsTheirVehicles) {
    std::vector<std::string> calls;
    testsupport::FakeTraffic traffic;
    auto bound = testsupport::bindPort(traffic);
    traffic.helicopter = [&](int, int, int pad, const std::string& kind, int) {
        calls.push_back("heli " + std::to_string(pad) + " " + kind);
    };
    traffic.boats = [&](std::optional<int> x, std::optional<int>, bool boatsOnly) {
        // A call with a position is noted as "tile" and one without as "map", so the expected list
        // can tell the two apart.
        calls.push_back(std::string("boats ") + (x ? "tile" : "map") + (boatsOnly ? " only" : ""));
    };
    traffic.trainsOff = [&] { calls.push_back("trains off"); };
    traffic.trainsOn = [&] { calls.push_back("trains on"); };
    for (const char* code : {"c42", "m71", "c25", "m5", "m2"}) {
        // A bare tile outside the grid will do, since these starts follow from the building code.
        MapTile t;
        t.building = code;
        t.onFrame(true);
    }
    // The calls are compared as one list, so their order counts: the trains must be switched off
    // before they are switched on.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"heli 1 civil", "heli 2 civil", "heli 3 civil", "heli 1 military",
                                        "boats map only", "boats tile", "trains off", "trains on"}));
}

// A failure in the floating text still lets the payment through, whereas a failure in a vehicle
// start ends the call with an empty result.
TEST_F(MapTest, ErrorsInACollectionEndOnlyThatCall) {
    MapTile& t = place(50, 50, "c1", gameStats.gameTime - 3601);
    t.isVisible = true;
    testsupport::FakeFeedback feedback;
    testsupport::FakeTraffic traffic;
    auto boundFeedback = testsupport::bindPort(feedback);
    auto boundTraffic = testsupport::bindPort(traffic);
    feedback.text = [](const std::string&, double, double) { throw std::runtime_error("no text layer"); };
    EXPECT_EQ(t.onFrame()->money, 100);  // the floating text is optional
    traffic.drone = [](int, int) { throw std::runtime_error("no drones"); };
    MapTile d;
    d.building = "q12";
    EXPECT_FALSE(d.onFrame(true).has_value());
    // In debug mode the same error is passed on to the caller instead of being swallowed.
    _debug = true;
    EXPECT_THROW(d.onFrame(true), std::runtime_error);
}

// The next level costs price * (1 + 1.2 * (upgrade + 1)): 10000 at upgrade 0 gives 22000 and at
// upgrade 5 gives 82000. The second figure adds up the levels still missing to 10. At 10 it is 0,
// though the next-level price goes on to 142000. A building with a gold price and no money price
// costs 0 in both.
TEST(MapUpgrades, CostsOfTheNextLevelAndOfAllLevels) {
    struct Case {
        double price, gold;
        int upgrade;
        std::int64_t next, all;
    } cases[] = {
        // 1.2 is no exact double: 9 * 1.2 * 1000 would floor to 11,799.
        {1000, 0, 8, 11800, 11800 + 13000},
        {10000, 0, 0, 22000, 760000},
        {10000, 0, 5, 82000, 82000 + 94000 + 106000 + 118000 + 130000},
        {800, 0, 2, 3680, 3680 + 4640 + 5600 + 6560 + 7520 + 8480 + 9440 + 10400},
        {10000, 0, 9, 130000, 130000},
        {10000, 0, 10, 142000, 0},
        {0, 25, 3, 0, 0},
    };
    for (const auto& c : cases) {
        MapTile t;
        t.price = c.price;
        t.gold = c.gold;
        t.upgrade = c.upgrade;
        EXPECT_EQ(t.getUpgradeCost(), c.next) << c.price << " @" << c.upgrade;
        EXPECT_EQ(t.getUpgradeMaxCost(), c.all) << c.price << " @" << c.upgrade;
    }
    // Buying every level at once costs what buying them one by one costs.
    for (int from = 0; from <= 10; ++from) {
        MapTile t;
        // This price gives fractions, such as 1234 * 2.2 = 2714.8, so the total has to add up the
        // rounded steps and not round once at the end.
        t.price = 1234;
        std::int64_t stepwise = 0;
        for (t.upgrade = from; t.upgrade < 10; ++t.upgrade) stepwise += t.getUpgradeCost();
        // The loop counts with the tile's own upgrade and leaves it at 10, where the total would
        // be 0, so the starting level must be put back first.
        t.upgrade = from;
        EXPECT_EQ(t.getUpgradeMaxCost(), stepwise) << from;
    }
}

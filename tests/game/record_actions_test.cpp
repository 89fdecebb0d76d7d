// The game's actions on the city record: what a payment takes and what it counts as spent, the
// unlocked-buildings list, the upgrade counts, the daily counters with their totals and the open
// land moved with a resized map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/cityrecord.hpp"

using namespace gridmere;

namespace {

// The four figures a payment can change, held as one value so that a case can list its expected
// outcome in braces. {1000, 17, 0, 3} reads as 1000 money and 17 gold left, no money and 3 gold
// counted as spent.
struct Purse {
    std::int64_t money = 0, gold = 0;
    double moneySpent = 0, goldSpent = 0;
};

// The braces fill Purse by position, so this order has to follow its members. Swapping two entries
// of the same type would still compile and compare the wrong figures.
Purse purseOf(const CityRecord& r) {
    return {r.getMoney(), r.getGold(), r.totalMoneySpent, r.totalGoldSpent};
}

}  // namespace

TEST(RecordActions, PaymentsTakeAndCountWhatIsPaid) {
    struct Case {
        const char* name;
        std::function<bool(CityRecord&)> act;  // false: the action refused
        bool done;
        Purse after;  // from 1000 money and 20 gold, nothing spent
    };
    // The lambdas around actions without a result return true themselves, so for those rows only
    // the purse is a real check. The exchanges and the warehouse purchase pass on their own
    // answer.
    const std::vector<Case> cases = {
        {"unlock for gold",
         [](CityRecord& r) {
             r.unlockBuilding("a", 3, 0);
             return true;
         },
         true,
         {1000, 17, 0, 3}},
        {"unlock for money",
         [](CityRecord& r) {
             r.unlockBuilding("a", 0, 400);
             return true;
         },
         true,
         {600, 20, 400, 0}},
        {"gold for money",
         [](CityRecord& r) { return r.exchangeGoldForMoney(5, 500000); },
         true,
         {501000, 15, 0, 5}},
        {"gold for money, not held",
         [](CityRecord& r) { return r.exchangeGoldForMoney(21, 1); },
         false,
         {1000, 20, 0, 0}},
        {"gold for money, none given",
         [](CityRecord& r) { return r.exchangeGoldForMoney(0, 1); },
         false,
         {1000, 20, 0, 0}},
        {"money for gold",
         [](CityRecord& r) { return r.exchangeMoneyForGold(1000, 7); },
         true,
         {0, 27, 1000, 0}},
        {"money for gold, not held",
         [](CityRecord& r) { return r.exchangeMoneyForGold(1001, 1); },
         false,
         {1000, 20, 0, 0}},
        {"money for gold, negative",
         [](CityRecord& r) { return r.exchangeMoneyForGold(-5, 1); },
         false,
         {1000, 20, 0, 0}},
        // A placement dearer than the purse takes what there is and counts only that.
        {"placement beyond the purse",
         [](CityRecord& r) {
             // Both parts fall short at once, 1500 asked of 1000 and 30 of 20, and each is cut
             // down separately: nothing is left, with 1000 money and 20 gold counted.
             r.payForPlacement(1500, 30, 0);
             return true;
         },
         true,
         {0, 0, 1000, 20}},
        {"placement",
         [](CityRecord& r) {
             r.payForPlacement(250, 2, 0);
             return true;
         },
         true,
         {750, 18, 250, 2}},
        {"upgrades",
         [](CityRecord& r) {
             r.payForUpgrades(300, 0);
             return true;
         },
         true,
         {700, 20, 300, 0}},
        {"warehouse space",
         [](CityRecord& r) { return r.buyWarehouseSpace(10, 2); },
         true,
         {1000, 10, 0, 10}},
        {"warehouse space, gold short",
         [](CityRecord& r) { return r.buyWarehouseSpace(21, 2); },
         false,
         {1000, 20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CityRecord r;
        // Each row gets a fresh record with these amounts, and every expected purse is worked out
        // from them. Changing either one means reworking the whole table.
        r.setMoney(std::int64_t{1000});
        r.setGold(std::int64_t{20});
        // The action runs before the purse is read. A refused row expects the starting purse, so
        // an action that returns false after taking something still fails.
        EXPECT_EQ(c.act(r), c.done);
        const Purse p = purseOf(r);
        EXPECT_EQ(p.money, c.after.money);
        EXPECT_EQ(p.gold, c.after.gold);
        // The spent totals are doubles, but these whole numbers are represented exactly, so plain
        // equality is enough.
        EXPECT_EQ(p.moneySpent, c.after.moneySpent);
        EXPECT_EQ(p.goldSpent, c.after.goldSpent);
    }
}

TEST(RecordActions, UnlocksAndUpgradesKeepTheirCounts) {
    CityRecord r;
    r.setGold(std::int64_t{10});
    r.setMoney(std::int64_t{100});
    r.unlockBuilding("hut", 2, 0);
    r.unlockBuilding("mill", 0, 50);
    // Each name is followed by a bar, the last one included, and the names stand in the order of
    // unlocking.
    EXPECT_EQ(r.unlockedBuildings, "hut|mill|");
    EXPECT_EQ(r.unlockedBuildingsCount, 2);
    // Unlocking keeps one total per currency: the hut adds only its 2 gold, the mill only its 50
    // money.
    EXPECT_EQ(r.totalGoldSpentOnUnlocking, 2);
    EXPECT_EQ(r.totalMoneySpentOnUnlocking, 50);

    struct Upgrade {
        int from, to;
        // The first total grows by the levels gained, the second by one for arriving at level 10.
        // From 2 to 10 that gives 8 and 1, from 3 to 4 it gives 1 and 0.
        double upgraded, toTen;  // the totals after it, from none
    };
    for (const Upgrade& u :
         {Upgrade{3, 4, 1, 0}, Upgrade{9, 10, 1, 1}, Upgrade{2, 10, 8, 1}, Upgrade{0, 10, 10, 1}}) {
        SCOPED_TRACE(std::to_string(u.from) + " -> " + std::to_string(u.to));
        CityRecord up;
        up.countBuildingUpgrade(u.from, u.to);
        EXPECT_EQ(up.totalBuildingsUpgraded, u.upgraded);
        EXPECT_EQ(up.totalUpgradesToLevelTen, u.toTen);
    }
}

TEST(RecordActions, CountersKeepTodayWithTheTotalAndTheHighestNotification) {
    CityRecord r;
    // The totals start above zero so that they can't be mistaken for today's counts: five fires
    // make 45 in total but 5 today.
    r.otherCityFires = 40;  // earlier days
    r.adsShown = 7;
    // The returned value is today's count, 1 to 5, not the running total, which would be 41 to 45.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(r.countOtherCityFire(), i);
    r.countAdShown();
    EXPECT_EQ(r.otherCityFires, 45);
    EXPECT_EQ(r.adsShown, 8);
    EXPECT_EQ(r.adsShown_Today, 1);

    // 9 replaces 4, and the lower 6 is ignored. Infinity is greater than 9, so a bare greater-than
    // test would store it and no later id could pass it; NaN must not be stored either.
    for (double id : {4.0, 9.0, 6.0, std::numeric_limits<double>::infinity(), std::nan("")})
        r.noteNotification(id);
    EXPECT_EQ(r.lastNotificationID, 9);

    r.score = 120;
    // Equalling the best score is not a record. Only 121 beats 120, and it is then stored as the
    // new best.
    EXPECT_FALSE(r.recordMiniGameScore(120));
    EXPECT_TRUE(r.recordMiniGameScore(121));
    EXPECT_EQ(r.score, 121);
}

TEST(RecordActions, OpenLandMovesWithTheMap) {
    struct Case {
        int shift;
        int ax, ay;            // the open block after the shift (1-based), 0: it fell off the grid
        bool cornerStaysOpen;  // block (1, 1), open before
    };
    // Before: blocks (1, 1), (20, 21) and (40, 40) open.
    for (const Case& c : {Case{0, 20, 21, true}, Case{2, 22, 23, false}, Case{-1, 19, 20, false}}) {
        SCOPED_TRACE(c.shift);
        CityRecord r;
        r.unlockedAreas.assign(areaBlocks, std::vector<int>(areaBlocks, 0));
        r.setAreaUnlocked(1, 1, true);
        r.setAreaUnlocked(20, 21, true);
        r.setAreaUnlocked(40, 40, true);
        // A shift is added to both coordinates. With 2, (20, 21) becomes (22, 23), (1, 1) moves to
        // (3, 3) and leaves its old place closed, and (40, 40) is lost. With -1 it is (1, 1) that
        // drops off at (0, 0).
        r.shiftOpenLand(c.shift);
        ASSERT_TRUE(r.hasAreaGrid());
        EXPECT_TRUE(r.isAreaUnlocked(c.ax, c.ay));
        EXPECT_EQ(r.isAreaUnlocked(1, 1), c.cornerStaysOpen);
        // Entries are 0 or 1, so their sum is the number of open blocks. Counting the whole grid
        // also catches a block left open at its old place, which the two lookups above could miss.
        int open = 0;
        for (const auto& column : r.unlockedAreas)
            for (int v : column) open += v;
        // Shifted either way one of the corner blocks leaves the grid.
        EXPECT_EQ(open, c.shift == 0 ? 3 : 2);
    }
}

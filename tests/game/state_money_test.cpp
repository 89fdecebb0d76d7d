// Money held as digits against a plain 64-bit model: long random runs of additions and
// withdrawals (never below 0) must agree exactly, including carries across many digits.
#include <gtest/gtest.h>

#include <random>

#include "levelconfig.hpp"

using gridmere::GameStats;

TEST(MoneyDigits, RandomChangesAgreeWithA64BitModel) {
    std::mt19937_64 rng(42);
    GameStats stats;
    stats.setMoney(std::int64_t{0});
    std::int64_t model = 0;
    for (int i = 0; i < 20000; ++i) {
        const int kind = static_cast<int>(rng() % 4);
        std::int64_t change = 0;
        switch (kind) {
            case 0:
                change = static_cast<std::int64_t>(rng() % 1000);
                break;  // income
            case 1:
                change = -static_cast<std::int64_t>(rng() % 1500);
                break;  // prices
            case 2:
                change = static_cast<std::int64_t>(rng() % 1000000000000LL);
                break;  // big sums
            default:
                change = -static_cast<std::int64_t>(rng() % 2000000000000LL);
                break;
        }
        if (i % 2) {
            stats.addMoney(change);
        } else {
            stats.addMoney(static_cast<double>(change) + 0.75);  // fractions round down
        }
        model = std::max<std::int64_t>(0, model + change);
        ASSERT_EQ(stats.getMoney(), model) << "step " << i << " change " << change;
    }
    stats.setMoney(std::int64_t{999999});
    stats.addMoney(std::int64_t{1});
    EXPECT_EQ(stats.getMoneyText(), "1000000");
    stats.addMoney(std::int64_t{-1000000});
    EXPECT_EQ(stats.getMoneyText(), "0");
}

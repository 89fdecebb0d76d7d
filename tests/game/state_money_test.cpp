// Money held as digits against a plain 64-bit model: long random runs of additions and
// withdrawals (never below 0) must agree exactly, including carries across many digits.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "model/wholeamount.hpp"
#include "state/levelconfig.hpp"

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

namespace {
// Schoolbook decimal addition on digit texts: the reference the in-place add must match.
std::string addDecimal(const std::string& a, std::uint64_t b) {
    std::string r;
    unsigned carry = 0;
    for (std::size_t i = 0; i < a.size() || b > 0 || carry; ++i) {
        unsigned s = carry + static_cast<unsigned>(b % 10);
        b /= 10;
        if (i < a.size()) s += static_cast<unsigned>(a[a.size() - 1 - i] - '0');
        r.insert(r.begin(), static_cast<char>('0' + s % 10));
        carry = s / 10;
    }
    return r;
}
}  // namespace

// The income sweep's additions (whole numbers below 2^32, as doubles or integers) go into the last
// digits in place: on amounts of every length, from one digit to far beyond 64 bits, the result
// must be the schoolbook sum digit for digit.
TEST(MoneyDigits, SmallAdditionsMatchSchoolbookSumsAtEveryLength) {
    std::mt19937_64 rng(7);
    const std::uint64_t bounds[] = {10, 1000, 100000, 100000000, 4294967296ULL};
    for (int run = 0; run < 400; ++run) {
        gridmere::WholeAmount w;
        switch (run % 4) {
            case 0:
                w.set(std::int64_t{0});
                break;
            case 1:
                w.set(static_cast<std::int64_t>(rng() % 100000000));
                break;
            case 2:
                w.set(static_cast<std::int64_t>(rng() >> 1));
                break;
            default:
                w.set(std::ldexp(static_cast<double>(rng() >> 11), 40 + static_cast<int>(rng() % 60)));
                break;
        }
        std::string expected = w.text();
        for (int i = 0; i < 200; ++i) {
            const std::uint64_t m = rng() % bounds[rng() % std::size(bounds)];
            if (i % 2) {
                w.add(static_cast<std::int64_t>(m));
            } else {
                w.add(static_cast<double>(m) + 0.5);  // the half is rounded away
            }
            expected = addDecimal(expected, m);
            ASSERT_EQ(w.text(), expected) << "run " << run << " step " << i << " adding " << m;
        }
    }
}

// Carries that run through long rows of nines, past the last eight digits and into a new digit,
// and withdrawals after them that stop at 0.
TEST(MoneyDigits, CarriesRunThroughRowsOfNines) {
    struct Case {
        double start, taken, added;
        const char* expected;
    };
    const Case cases[] = {
        {99999999, 0, 1, "100000000"},                   // eight nines at once
        {999999999999, 0, 1, "1000000000000"},           // past the last eight digits
        {999999999999, 0, 4294967295, "1004294967294"},  // the largest small change
        {1e22, 1, 1, "10000000000000000000000"},         // twenty-two nines, then one more
        {1e22, 1, 100000001, "10000000000000100000000"},
        {5, 0, 0.99, "5"},  // a change below 1 adds nothing
        {12345678, 0, 87654322, "100000000"},
    };
    for (const Case& c : cases) {
        gridmere::WholeAmount w;
        w.set(c.start);
        w.add(-c.taken);
        w.add(c.added);
        EXPECT_EQ(w.text(), c.expected) << c.start << " + " << c.added;
        w.add(-1e40);
        EXPECT_EQ(w.text(), "0") << "never below 0";
    }
}

// Setting a double keeps every digit of its floor, also far beyond 64 bits where dividing the
// double by ten would round; NaN and infinities hold nothing and change nothing.
TEST(MoneyDigits, DoublesAreHeldWithTheExactDigitsOfTheirFloor) {
    struct Case {
        double amount;
        const char* expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {std::ldexp(1.0, 64) - 2048, "18446744073709549568"},  // the last double below 2^64
        {std::ldexp(1.0, 64), "18446744073709551616"},
        {std::ldexp(1.0, 64) + 4096, "18446744073709555712"},
        {1e20, "100000000000000000000"},
        {1e23, "99999999999999991611392"},
        {0x1.fffffffffffffp+70, "2361183241434822344704"},
        {std::ldexp(1.0, 100), "1267650600228229401496703205376"},
        {123456789012345678901234567890.0, "123456789012345677877719597056"},
        {std::numeric_limits<double>::max(),
         "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
         "17"
         "154045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586"
         "85"
         "084551339423045832369032229481658085593321233482747978262041447231687381771809192998812504040261841"
         "24"
         "858368"},
        {0.99, "0"},
        {-5, "0"},
        {nan, "0"},
        {inf, "0"},
        {-inf, "0"},
    };
    for (const Case& c : cases) {
        gridmere::WholeAmount w;
        w.set(c.amount);
        EXPECT_EQ(w.text(), c.expected) << c.amount;
        // The same digits come from adding the amount to nothing.
        gridmere::WholeAmount sum;
        sum.set(std::int64_t{0});
        sum.add(c.amount);
        EXPECT_EQ(sum.text(), c.expected) << "adding " << c.amount;
    }
    gridmere::WholeAmount held;
    held.set(std::int64_t{250});
    for (double change : {nan, inf, -inf}) {
        held.add(change);
        EXPECT_EQ(held.text(), "250") << change;
    }
}

// The sweep's small additions pile up between two reads (reads come seldom: the HUD, a save, a
// price): whatever the mix of small and large changes, withdrawals and resets, and however long
// the run of additions without a read, a read gives the schoolbook sum.
TEST(MoneyDigits, AdditionsBetweenReadsAddUpExactly) {
    std::mt19937_64 rng(11);
    gridmere::WholeAmount w;
    w.set(std::int64_t{0});
    std::string expected = "0";
    for (int step = 0; step < 3000; ++step) {
        const int reads = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < reads; ++i) {
            // Mostly sweep-sized amounts, some near 2^32 so that the piled-up sum outgrows 32 bits.
            const std::uint64_t m = rng() % 8 == 0 ? 4294967295ULL - rng() % 1000 : rng() % 100000;
            if (i % 2)
                w.add(static_cast<std::int64_t>(m));
            else
                w.add(static_cast<double>(m) + 0.25);
            expected = addDecimal(expected, m);
        }
        ASSERT_EQ(w.text(), expected) << "step " << step;
        switch (rng() % 8) {
            case 0:  // a price: what is held less 1,000
                w.add(std::int64_t{-1000});
                expected = std::to_string(std::max<std::int64_t>(0, std::stoll(expected) - 1000));
                ASSERT_EQ(std::to_string(w.get()), expected);
                break;
            case 1:  // a reset between additions
                w.add(std::int64_t{5});
                w.set(std::int64_t{123});
                expected = "123";
                break;
            default:
                break;
        }
        if (expected.size() > 15) {  // keep the model within 64 bits for the withdrawals
            w.set(std::int64_t{7});
            expected = "7";
        }
    }
}

// A whole amount times a decimal factor given as a fraction is floored exactly; amounts that are
// not whole keep the product in doubles.
TEST(MoneyShares, WholeAmountsTimesDecimalFactorsFloorExactly) {
    struct Case {
        double amount;
        std::int64_t numerator, denominator;
        double floor;
    } cases[] = {
        {10000, 118, 10, 118000},  // 11.8 in doubles: 117,999
        {800, 46, 10, 3680},       // 4.6 in doubles: 3,679
        {60, 4, 10, 24},           // the gain to level 10 from level 6: 60 - 6 * 0.1 * 60 gives 23
        {60, 1, 10, 6},           {-7, 1, 2, -4},  // toward minus infinity
        {0, 12, 10, 0},           {2.5, 1, 1, 2},  // not whole: the double product
        {1e17, 3, 10, 3e16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gridmere::floorOfShare(c.amount, c.numerator, c.denominator), c.floor)
            << c.amount << " * " << c.numerator << " / " << c.denominator;
}

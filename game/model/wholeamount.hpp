#pragma once
// A whole amount of money or gold: never negative, held as decimal digits (exact at any size). A
// fractional amount is rounded down; a change is rounded down before it is added (-2.3 takes 3).
// NaN and infinities are no amount: set() holds 0 and add() changes nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace gridmere {

// amount * numerator / denominator rounded down, exact for a whole amount: a decimal factor such as
// 1.2 or 0.1 given as a fraction (12 / 10, 1 / 10) brings no binary error into the floor, so a
// price of 10,000 times 11.8 is 118,000 and not 117,999. An amount that is not whole or is beyond
// 2^53, and a denominator that is not positive, take the product in doubles.
double floorOfShare(double amount, std::int64_t numerator, std::int64_t denominator);

class WholeAmount {
  public:
    using Digits = std::vector<std::uint8_t>;
    std::int64_t get() const;  // saturates at the largest 64-bit value
    void set(double amount);
    void set(std::int64_t amount);
    void add(double change);
    void add(std::int64_t change);
    std::string text() const;  // every digit, "0" when none

  private:
    // The small positive changes of the income sweep are summed here, below 2^32, and go into the
    // digits when the amount is next read or changed otherwise (whole numbers add up the same in
    // any order), so a sweep adds to a 64-bit number instead of to the digits.
    void settle() const;
    mutable Digits digits_;
    mutable std::uint32_t pending_ = 0;
};

}  // namespace gridmere

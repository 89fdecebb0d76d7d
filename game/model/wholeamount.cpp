#include "model/wholeamount.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace gridmere {

// ---------------------------------------------------------------------- exact shares

double floorOfShare(double amount, std::int64_t numerator, std::int64_t denominator) {
    constexpr double exactLimit = 9007199254740992.0;  // 2^53: every whole double below is exact
    if (denominator <= 0 || !(std::fabs(amount) < exactLimit) || amount != std::floor(amount))
        return std::floor(amount * static_cast<double>(numerator) / static_cast<double>(denominator));
    const __int128 product = static_cast<__int128>(static_cast<std::int64_t>(amount)) * numerator;
    __int128 quotient = product / denominator;
    if (product % denominator != 0 && product < 0) --quotient;  // toward minus infinity
    return static_cast<double>(quotient);
}

// ---------------------------------------------------------------------- decimal digit lists

namespace {

using Digits = WholeAmount::Digits;

Digits digitsOf(std::uint64_t value) {
    Digits d;
    do {
        d.push_back(static_cast<std::uint8_t>(value % 10));
        value /= 10;
    } while (value > 0);
    std::reverse(d.begin(), d.end());
    return d;
}

// Rounds down and writes every digit of a non-negative amount. Above 2^64 a double is its 53-bit
// mantissa times a power of two, so the digits come exactly from the mantissa doubled that many
// times (in limbs of nine decimal digits). NaN and infinities are no amount: nothing to hold.
Digits digitsOfFloor(double amount) {
    if (!(amount >= 1) || !std::isfinite(amount)) return Digits{0};
    const double whole = std::floor(amount);
    if (whole < 18446744073709551616.0) return digitsOf(static_cast<std::uint64_t>(whole));
    int exponent = 0;
    const double fraction = std::frexp(whole, &exponent);  // whole = fraction * 2^exponent
    constexpr int mantissaBits = std::numeric_limits<double>::digits;
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissaBits));
    int shift = exponent - mantissaBits;  // at least 12 here
    constexpr std::uint64_t limbBase = 1000000000;
    std::vector<std::uint64_t> limbs;  // least significant first
    for (std::uint64_t m = mantissa; m > 0; m /= limbBase) limbs.push_back(m % limbBase);
    while (shift > 0) {
        const int step = std::min(shift, 32);
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : limbs) {
            const std::uint64_t v = (limb << step) + carry;  // below 10^9 * 2^32 + 2^32
            limb = v % limbBase;
            carry = v / limbBase;
        }
        for (; carry > 0; carry /= limbBase) limbs.push_back(carry % limbBase);
        shift -= step;
    }
    Digits d;
    for (auto limb = limbs.rbegin(); limb != limbs.rend(); ++limb) {
        Digits part = digitsOf(*limb);
        if (limb != limbs.rbegin()) d.insert(d.end(), 9 - part.size(), 0);
        d.insert(d.end(), part.begin(), part.end());
    }
    return d;
}

std::int64_t valueOf(const Digits& d) {
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t v = 0;
    for (auto digit : d) {
        if (v > (limit - digit) / 10) return std::numeric_limits<std::int64_t>::max();
        v = v * 10 + digit;
    }
    return static_cast<std::int64_t>(v);
}

std::string textOf(const Digits& d) {
    if (d.empty()) return "0";
    std::string s;
    for (auto digit : d) s.push_back(static_cast<char>('0' + digit));
    return s;
}

int compare(const Digits& a, const Digits& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

void trim(Digits& d) {
    std::size_t lead = 0;
    while (lead + 1 < d.size() && d[lead] == 0) ++lead;
    d.erase(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(lead));
    if (d.empty()) d.push_back(0);
}

Digits add(const Digits& a, const Digits& b) {
    Digits r;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int s = carry;
        if (i < a.size()) s += a[a.size() - 1 - i];
        if (i < b.size()) s += b[b.size() - 1 - i];
        r.push_back(static_cast<std::uint8_t>(s % 10));
        carry = s / 10;
    }
    std::reverse(r.begin(), r.end());
    trim(r);
    return r;
}

// a - b, or 0 when b is larger.
Digits subtract(const Digits& a, const Digits& b) {
    if (compare(a, b) <= 0) return Digits{0};
    Digits r;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int s = a[a.size() - 1 - i] - borrow - (i < b.size() ? b[b.size() - 1 - i] : 0);
        borrow = s < 0 ? 1 : 0;
        r.push_back(static_cast<std::uint8_t>(s + borrow * 10));
    }
    std::reverse(r.begin(), r.end());
    trim(r);
    return r;
}

Digits magnitude(std::int64_t v) {
    std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return digitsOf(m);
}

void applyChange(Digits& held, bool negative, const Digits& amount) {
    Digits current = held.empty() ? Digits{0} : held;
    held = negative ? subtract(current, amount) : add(current, amount);
}

void applyChange(Digits& held, std::int64_t change);

void applyChange(Digits& held, double change) {
    if (!std::isfinite(change)) return;  // no change to make of NaN or an infinity
    double whole = std::floor(change);
    if (whole > -9.0e15 && whole < 9.0e15) {  // exact as a 64-bit whole number
        applyChange(held, static_cast<std::int64_t>(whole));
        return;
    }
    if (whole < 0) {
        applyChange(held, true, digitsOfFloor(-whole));
    } else {
        applyChange(held, false, digitsOfFloor(whole));
    }
}

// The income sweep adds small amounts many times a frame: whole-number changes are applied to the
// digits in place, with no list built for the change or the result.
void addInPlace(Digits& held, std::uint64_t m) {
    if (held.empty()) held.push_back(0);
    std::size_t i = held.size();
    unsigned carry = 0;
    while (m > 0 || carry) {
        const unsigned digit = static_cast<unsigned>(m % 10);
        m /= 10;
        if (i == 0) {
            held.insert(held.begin(), 0);
            i = 1;
        }
        --i;
        const unsigned sum = held[i] + digit + carry;
        held[i] = static_cast<std::uint8_t>(sum % 10);
        carry = sum / 10;
    }
}

// The eight decimal digits of m < 10^8 as bytes, the units digit in the lowest byte: the halves
// below and above 10^4 go into two 32-bit lanes, each lane splits by 100 into 16-bit lanes and
// each of those by 10 into bytes (the multiply-and-shift quotients are exact in these ranges).
std::uint64_t unpackedDigits(std::uint32_t m) {
    std::uint64_t x = (m % 10000) | (static_cast<std::uint64_t>(m / 10000) << 32);
    std::uint64_t q = ((x * 5243) >> 19) & 0x0000007F0000007FULL;
    x = (x - q * 100) | (q << 16);
    q = ((x * 103) >> 10) & 0x000F000F000F000FULL;
    return (x - q * 10) | (q << 8);
}

// Carries 1 into the digits before `end`: nines become zeros up to the first digit that takes
// it, or a new leading 1.
void carryInto(Digits& held, std::size_t end) {
    while (end > 0) {
        if (held[--end] != 9) {
            ++held[end];
            return;
        }
        held[end] = 0;
    }
    held.insert(held.begin(), 1);  // one digit more
}

// held + m digit by digit, when m has no more digits than held.
[[gnu::noinline]] bool addDigitByDigit(Digits& held, std::uint32_t m) {
    static constexpr std::uint32_t tenTo[] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};
    const std::size_t n = held.size();
    if (n == 0 || (n < std::size(tenTo) && m >= tenTo[n])) return false;
    std::size_t i = n;
    unsigned carry = 0;
    while (m != 0) {
        const std::uint32_t q = m / 10;
        const unsigned sum = held[--i] + (m - q * 10) + carry;
        carry = sum >= 10 ? 1 : 0;
        held[i] = static_cast<std::uint8_t>(sum - carry * 10);
        m = q;
    }
    if (carry != 0) carryInto(held, i);
    return true;
}

// held + m for the small positive changes of the income sweep, when m has no more digits than
// held: m's digits go into the last digits, then the carry runs only as far as a digit takes it.
// Returns false, leaving held untouched, when the change needs the general path.
inline bool addSmallInPlace(Digits& held, std::uint32_t m) {
    const std::size_t n = held.size();
    if (std::endian::native == std::endian::little && n >= 8 && m < 100000000) {
        // The last eight digits at once, one per byte: a byte of the change holds its digit plus
        // 0xF6, so that a digit sum of 10 or more overflows into the next byte as the carry. The
        // bytes that did not overflow keep 0xF6 too much (their top bit is set), taken off after.
        std::uint8_t* const p = held.data() + (n - 8);
        std::uint64_t last;
        std::memcpy(&last, p, 8);
        last = __builtin_bswap64(last);  // units digit in the lowest byte
        const std::uint64_t sum = last + (unpackedDigits(m) + 0xF6F6F6F6F6F6F6F6ULL);
        const std::uint64_t kept = (sum >> 7) & 0x0101010101010101ULL;
        const std::uint64_t digits = __builtin_bswap64(sum - kept * 0xF6);
        std::memcpy(p, &digits, 8);
        if (sum < last) carryInto(held, n - 8);  // out of the eight digits
        return true;
    }
    return addDigitByDigit(held, m);
}

// held - m, or 0 when m is larger.
void subtractInPlace(Digits& held, std::uint64_t m) {
    std::array<std::uint8_t, 20> md{};
    std::size_t n = 0;
    for (std::uint64_t v = m; v > 0; v /= 10) md[n++] = static_cast<std::uint8_t>(v % 10);  // least first
    if (held.empty()) held.push_back(0);
    trim(held);
    if (held.size() < n) {
        held.assign(1, 0);
        return;
    }
    if (held.size() == n) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint8_t h = held[k], d = md[n - 1 - k];
            if (h != d) {
                if (h < d) {
                    held.assign(1, 0);
                    return;
                }
                break;
            }
        }
    }
    int borrow = 0;
    for (std::size_t k = 0; k < held.size() && (k < n || borrow); ++k) {
        const std::size_t i = held.size() - 1 - k;
        int v = held[i] - borrow - (k < n ? md[k] : 0);
        borrow = v < 0 ? 1 : 0;
        held[i] = static_cast<std::uint8_t>(v + borrow * 10);
    }
    trim(held);
}

void applyChange(Digits& held, std::int64_t change) {
    const std::uint64_t m =
        change < 0 ? 0 - static_cast<std::uint64_t>(change) : static_cast<std::uint64_t>(change);
    if (change < 0) {
        subtractInPlace(held, m);
    } else {
        addInPlace(held, m);
    }
}

}  // namespace

void WholeAmount::settle() const {
    if (pending_ == 0) return;
    const std::uint32_t m = pending_;
    pending_ = 0;
    if (!addSmallInPlace(digits_, m)) applyChange(digits_, static_cast<std::int64_t>(m));
}

std::int64_t WholeAmount::get() const {
    settle();
    return valueOf(digits_);
}
void WholeAmount::set(double amount) {
    pending_ = 0;
    digits_ = digitsOfFloor(amount);
}
void WholeAmount::set(std::int64_t amount) {
    pending_ = 0;
    digits_ = amount > 0 ? magnitude(amount) : Digits{0};
}
void WholeAmount::add(double change) {
    // Rounding down a change of at least 1 and below 2^32 is truncating it.
    if (change >= 1 && change < 4294967296.0) {
        add(static_cast<std::int64_t>(change));
        return;
    }
    settle();
    applyChange(digits_, change);
}
void WholeAmount::add(std::int64_t change) {
    if (change >= 1 && change < 4294967296) {
        const auto m = static_cast<std::uint32_t>(change);
        if (m > std::numeric_limits<std::uint32_t>::max() - pending_) settle();
        pending_ += m;
        return;
    }
    settle();
    applyChange(digits_, change);
}
std::string WholeAmount::text() const {
    settle();
    return textOf(digits_);
}

}  // namespace gridmere

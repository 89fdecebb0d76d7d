/*
 * Turns numbers, durations and raw strings into the texts the game shows or sends. The two private
 * helpers print a double in plain digits and group them by thousands; comma_value builds on both,
 * and the rank, collection and day-count texts build on comma_value. Words and plural forms go
 * through language.translate, so those results depend on the current language. The remaining
 * functions are small byte-wise string tools and a clamp.
 */
#include "text/textformat.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/json.hpp"
#include "text/translate.hpp"

namespace gridmere {

namespace {
// "1234567" -> "1,234,567"
std::string groupThousands(const std::string& whole) {
    // A comma goes in wherever the count of digits still to come is a multiple of 3; i > 0 keeps
    // "123456" from starting with one. Expects digits only, so callers pass absolute values and
    // add the sign later.
    std::string out;
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

std::string formatFixed(double v, int decimals) {
    // The largest double has 309 digits before the point, so the buffer holds any value at the 0
    // decimals used here.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

std::string comma_value(std::optional<double> value, bool isSigned) {
    double v = value.value_or(0);
    if (std::isnan(v)) v = 0;
    const double a = std::fabs(v);
    std::string digits;
    bool negative = false;
    // The magnitude picks the form, so -250000 is shortened just like 250000 and gives "- 250k".
    if (a >= 100000) {
        double scale = 1000;
        const char* suffix = "k";
        if (a >= 1e12) {
            scale = 1e12;
            suffix = "t";
        } else if (a >= 1e9) {
            scale = 1e9;
            suffix = "b";
        } else if (a >= 1e6) {
            scale = 1e6;
            suffix = "m";
        }
        // Rounded to one decimal place (halves up), written without a trailing ".0".
        const double tenths = std::floor(a / scale * 10 + 0.5);
        // Splits the rounded tenths: 2,549,999 gives tenths 25, so whole 2 and frac 5, "2.5m". The
        // whole part is still grouped because there is no unit above "t": 1.5e15 gives "1,500t".
        const double whole = std::floor(tenths / 10);
        const int frac = static_cast<int>(tenths - whole * 10);
        digits = groupThousands(formatFixed(whole, 0));
        if (frac != 0) digits += "." + std::to_string(frac);
        digits += suffix;
        negative = v < 0;
    } else {
        // Floors towards minus infinity, so -1499.5 becomes "- 1,500". The sign is taken from the
        // floored value.
        const double f = std::floor(v);
        digits = groupThousands(formatFixed(std::fabs(f), 0));
        negative = f < 0;
    }
    // Returned before the isSigned check, so negative values read the same in both forms.
    if (negative) return "- " + digits;
    if (!isSigned) return digits;
    if (digits == "0") digits.clear();
    if (v > 0) return "+ " + digits;
    return digits;
}

std::string comma_value(std::string_view numericText, bool isSigned) {
    if (numericText.empty()) return comma_value(std::optional<double>(0), isSigned);
    // Text that yields no number counts as 0.
    auto n = engine::json::toNumber(engine::json::Value(std::string(numericText)));
    return comma_value(std::optional<double>(n.value_or(0)), isSigned);
}

bool isOpenableLink(const std::string& url) {
    std::string lower;
    for (char c : url) {
        // Unsigned, because as a signed char a UTF-8 byte from 0x80 up would be negative and fail
        // the test for control characters; tolower also needs a non-negative value.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
        lower += static_cast<char>(std::tolower(u));
    }
    for (const char* scheme : {"http://", "https://"}) {
        const std::string p = scheme;
        if (lower.rfind(p, 0) == 0 && lower.size() > p.size()) return true;
    }
    return false;
}

std::string rank_value(long long n) {
    const std::string num = comma_value(static_cast<double>(n));
    if (n == 1) return num + "st";
    if (n == 2) return num + "nd";
    if (n == 3) return num + "rd";
    // Takes 11, 12 and 13 out before the last-digit switch, which would give "11st".
    if (n >= 4 && n <= 20) return num + "th";
    if (n >= 100) return num;
    // Reached by 21 to 99 and by values below 1: 0 gives "0th". The absolute value keeps the
    // remainder from being negative.
    switch (std::llabs(n) % 10) {
        case 1:
            return num + "st";
        case 2:
            return num + "nd";
        case 3:
            return num + "rd";
        default:
            return num + "th";
    }
}

std::string collectionText(std::optional<double> money, std::optional<double> xp,
                           std::optional<double> gold) {
    std::string text;
    if (money) text = "$" + comma_value(*money);
    if (xp) text += "  +" + comma_value(*xp) + language.translate("xp");
    // Gold is floored and written out in full, without the grouping or suffix that comma_value
    // gives the other two.
    if (gold)
        text += std::to_string(static_cast<long long>(std::floor(*gold))) + " " + language.translate("gold");
    return text;
}

std::string convert_minutes(std::optional<double> secondsIn) {
    const double seconds = secondsIn.value_or(0);
    // Written as a negation so that NaN lands here along with zero and negative values.
    if (!(seconds > 0)) return language.translate("immediate");
    const double h = std::floor(seconds / 3600);
    const double m = std::floor(std::fmod(seconds, 3600) / 60);
    if (h == 0 && m == 0) return language.translate("under 1 min");
    // From one day on the hours and minutes are dropped: 90,000 s is 25 h and reads "1 day ".
    if (h >= 24) {
        if (h < 48) return language.translate("1 day") + " ";
        return language.translate("<> days", comma_value(std::floor(h / 24))) + " ";
    }
    std::string out;
    if (h == 1)
        out = language.translate("1 hr") + " ";
    else if (h >= 2)
        out = language.translate("<> hrs", h) + " ";
    if (m == 1)
        out += language.translate("1 min");
    else if (m > 1)
        out += language.translate("<> mins", m);
    return out;
}

std::string getTimePlayed(double seconds) {
    double h = std::floor(seconds / 3600);
    // Keeps its fraction, so 30 s is 0.5 and still counts as played time, shown as 0 minutes.
    // Example: 200,000 s is 55 h, split into 2 days and 7 hours, with 2,000 s left, or 33 minutes.
    // Zero seconds gives an empty text.
    const double m = std::fmod(seconds, 3600) / 60;
    double d = 0;
    std::string dayPart, hourPart, minutePart;
    if (h >= 24) {
        d = std::floor(h / 24);
        h -= 24 * d;
        dayPart =
            (d == 1 ? language.translate("1 day") : language.translate("<> days", comma_value(d))) + ",  ";
    }
    if (h >= 2)
        hourPart = language.translate("<> hrs", h) + ",  ";
    else if (h == 1)
        hourPart = language.translate("1 hr") + ",  ";
    minutePart =
        std::floor(m) == 1 ? language.translate("1 min") : language.translate("<> mins", std::floor(m));
    std::string out;
    if (d > 0) out += dayPart;
    if (h > 0 || d > 0) out += hourPart;
    if (m > 0) out += minutePart;
    return out;
}

// The lower bound is tested first. NaN fails both comparisons and comes back unchanged.
double mclamp(double v, std::optional<double> lo, std::optional<double> hi) {
    if (lo && v <= *lo) return *lo;
    if (hi && v >= *hi) return *hi;
    return v;
}

bool starts(std::string_view s, std::string_view prefix) {
    // substr stops at the end of s, so a prefix longer than s simply compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

// Empty pieces are kept: "a,,b" gives three parts, and an empty input gives one empty part, so the
// result is never empty.
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, p - start));
        start = p + 1;
    }
}

std::string left(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) {
    constexpr std::string_view ws = " \t\n\r\v\f";
    const std::size_t b = s.find_first_not_of(ws);
    // Blank or empty input ends here; past this point find_last_not_of is sure to find a
    // character.
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

std::optional<std::string> urlEncode(const std::optional<std::string>& in) {
    if (!in) return std::nullopt;
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(in->size() * 3);
    // The unsigned type keeps c >> 4 within 0 to 15 as an index into hex. Byte 0xC3 becomes "%C3",
    // and a literal plus becomes "%2B", so it stays distinct from an encoded blank.
    for (unsigned char c : *in) {
        if (c == '\n') {
            out += "%0D%0A";
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace gridmere

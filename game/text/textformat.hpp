#pragma once
// Number texts (money, counts, signed differences, ranks), duration texts, clamping and string
// operations. None of them keeps state.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridmere {

// "12,345" below 100,000 (rounded down); "100k", "2.5m", "1.2b", "3t" from 100,000 on (one decimal,
// trailing ".0" dropped). Negative values read "- 1,500". The signed form puts "+ " before positive
// values and gives "" for zero. Absent or empty text counts as 0; a numeric text is read as its number.
std::string comma_value(std::optional<double> value = std::nullopt, bool isSigned = false);
std::string comma_value(std::string_view numericText, bool isSigned = false);
inline std::string comma_value(const char* numericText, bool isSigned = false) {
    return comma_value(std::string_view(numericText ? numericText : ""), isSigned);
}

// "1st", "2nd", "3rd", "4th" ... "20th", "21st" ... "99th", then the number alone from 100 on.
std::string rank_value(long long n);

// Yield periods: "immediate", "under 1 min", "1 hr 30 mins", "2 days " ... (translated).
std::string convert_minutes(std::optional<double> seconds = std::nullopt);
// Play time: "2 days,  7 hrs,  33 mins" (translated).
std::string getTimePlayed(double seconds);

// What floats over a tile whose income is collected, each part only when given: "$12,345" for the
// money, "  +5xp" for the XP, "3 gold" for the gold (the words translated).
std::string collectionText(std::optional<double> money, std::optional<double> xp, std::optional<double> gold);

// lo when given and v <= lo; else hi when given and v >= hi; else v.
double mclamp(double v, std::optional<double> lo, std::optional<double> hi);

// Whether an address from outside data may be opened: only http and https addresses, without
// spaces or control characters.
bool isOpenableLink(const std::string& url);

// String operations (all count bytes).
bool starts(std::string_view s, std::string_view prefix);
std::vector<std::string> split(std::string_view s, char sep);
std::string left(std::string_view s, std::size_t n);
std::string trim(std::string_view s);
// Form-encoding of a data-server request value: newlines become CR LF, every byte but ASCII
// letters, digits and blanks becomes %XX, then blanks become "+". Absent stays absent.
std::optional<std::string> urlEncode(const std::optional<std::string>& s);
inline std::string urlEncode(const std::string& s) {
    return *urlEncode(std::optional<std::string>(s));
}
inline std::string urlEncode(std::string_view s) {
    return urlEncode(std::string(s));
}
inline std::string urlEncode(const char* s) {
    return urlEncode(std::string(s ? s : ""));
}

}  // namespace gridmere

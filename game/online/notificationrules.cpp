/*
 * Decides whether a server notification is shown by turning its expiry value into Unix seconds and
 * comparing that with the caller's game time. Sign-in-only rows are first checked against the
 * linked ids in the city record. An expiry that cannot be read counts as none, so the row stays
 * visible.
 */
#include "online/notificationrules.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

#include "model/cityrecord.hpp"

namespace gridmere {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; 1970-01-01 becomes year 1969,
    // era 4, yoe 369, doy 306, and the result is 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Reads `count` digits at s[pos]; false when they are not all there.
bool digits(const std::string& s, std::size_t pos, std::size_t count, int& out) {
    // Callers read at most four digits, so `out` cannot overflow.
    if (pos + count > s.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// An id of "0" means not linked; one other value is enough.
bool linkedToSignIn() {
    return cityRecord.fbId != "0" || cityRecord.gpId != "0" || cityRecord.appleId != "0";
}

}  // namespace

std::optional<double> notificationExpiry(const ServerValue& date) {
    if (date.isNumber()) {
        const double v = *date.number();
        return v > 0 ? std::optional<double>(v) : std::nullopt;
    }
    const std::string s = date.text();
    if (s.empty()) return std::nullopt;
    if (std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        const auto v = date.number();
        return v && *v > 0 ? v : std::nullopt;
    }
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    // The size test must precede s[4] and s[7], since a short text would be indexed past its end.
    if (!digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !digits(s, 5, 2, m) || s[7] != '-' ||
        !digits(s, 8, 2, d))
        return std::nullopt;
    if (y == 0 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;  // "0000-00-00": none
    if (s.size() > 10) {
        if ((s[10] != ' ' && s[10] != 'T') || !digits(s, 11, 2, hh) || s.size() < 16 || s[13] != ':' ||
            !digits(s, 14, 2, mm))
            return std::nullopt;
        if (s.size() > 16 && (s[16] != ':' || !digits(s, 17, 2, ss))) return std::nullopt;
    }
    // Second 60 admits a leap second and counts as the next minute's start.
    if (hh > 23 || mm > 59 || ss > 60) return std::nullopt;
    const long long days = daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    return static_cast<double>(days * 86400 + hh * 3600 + mm * 60 + ss);
}

bool isNotificationShown(const NotificationRow& row, double now) {
    if (row.fbOnly && !linkedToSignIn()) return false;
    const auto expiry = notificationExpiry(row.expirydate);
    // An expiry equal to `now` already hides the row.
    return !expiry || *expiry > now;
}

}  // namespace gridmere

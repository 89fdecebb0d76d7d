/*
 * Keeps raw counts per star and derives shares, total and average from them again after each
 * change.
 */
#include "scenes/visiting/ratingsummary.hpp"

#include <algorithm>
#include <cmath>

namespace gridmere {

namespace {

void recompute(RatingSummary& s) {
    double largest = 0, total = 0, weighted = 0;
    for (const RatingLine& l : s.lines) {
        largest = std::max(largest, l.number);
        total += l.number;
        weighted += l.rating * l.number;
    }
    // Counts of 8 and 4 give shares of 1 and 0.5.
    for (RatingLine& l : s.lines) l.percent = largest > 0 ? std::clamp(l.number / largest, 0.0, 1.0) : 0;
    s.total = total;
    // Four 5s and three 4s give 32 / 7 = 4.57, times ten rounds to 46, so 4.6.
    s.average = total > 0 ? std::round(weighted / total * 10) / 10 : 0;
}

}  // namespace

void RatingSummary::add(int stars) {
    for (RatingLine& l : lines)
        if (l.rating == stars) l.number += 1;
    recompute(*this);
}

RatingSummary summariseRatings(const std::vector<RatingCount>& counts) {
    RatingSummary s;
    for (std::size_t i = 0; i < s.lines.size(); ++i) s.lines[i].rating = 5 - static_cast<int>(i);
    for (const RatingCount& c : counts) {
        if (c.rating < 1 || c.rating > 5) continue;
        const double n = c.number.number().value_or(0);
        // A repeated rating replaces the earlier count; negative or non-finite counts become 0.
        s.lines[static_cast<std::size_t>(5 - c.rating)].number = std::isfinite(n) && n > 0 ? n : 0;
    }
    recompute(s);
    return s;
}

}  // namespace gridmere

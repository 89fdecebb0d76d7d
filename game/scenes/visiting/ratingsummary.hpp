#pragma once
// The summary of a city's star ratings: the five counts from 5 stars down to 1, each with its
// share of the largest count, the total and the average.
#include <array>
#include <vector>

#include "online/serverrecords.hpp"

namespace gridmere {

struct RatingLine {
    int rating = 0;
    double number = 0;
    double percent = 0;  // number / the largest number, 0 .. 1 (0 when every count is 0)
};

struct RatingSummary {
    std::array<RatingLine, 5> lines{};  // 5, 4, 3, 2, 1 stars
    double total = 0;
    double average = 0;  // rounded to one decimal; 0 without ratings

    // One more rating of `stars` (1 .. 5); the shares, total and average follow.
    void add(int stars);
};

// Counts that are not numbers count as 0.
RatingSummary summariseRatings(const std::vector<RatingCount>& counts);

}  // namespace gridmere

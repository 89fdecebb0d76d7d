#pragma once
// The daily charts' values: the last 60 days of a history series and the 59 midpoints between
// them, oldest first.
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace gridmere {

inline constexpr int statsHistoryDays = 60;

// For day slots i = 1 .. 60, v(i) = entry 61 - i of the series (entry 1 is today; a missing or
// non-number entry counts 0), clamped to 0 .. maxValue; then v(1), the midpoint of each pair of
// neighbours, ..., v(60): 119 values.
std::vector<double> dailyChartValues(const nlohmann::json& series, double maxValue);

}  // namespace gridmere

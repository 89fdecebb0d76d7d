#pragma once
// The happiness chart: 119 bar slots on a fixed axis up to 150 % (five steps of 30 %), each bar
// coloured by its value from green (1.1 and above) through yellow (1.0) to red (below 0.9).
// Geometry, grid and axes as in the bar chart.
#include <optional>
#include <vector>

#include "engine/display.hpp"

namespace gridmere::happinessgraph {

inline constexpr int slots = 119;
inline constexpr double top = 1.5;
inline constexpr int divisions = 5;

// The base colour of a happiness value (clamped to 0.01 .. 1.5 first). Its channels may leave
// 0 .. 1 just under 0.92; the bar's shade clamps them.
engine::Color happinessColour(double value);

// The chart of `values` at (x, y), not inserted anywhere; margin defaults to 50 and gap to 10.
engine::GroupPtr newBarChart(double x, double y, double width, double height,
                             const std::vector<double>& values, std::optional<double> margin = std::nullopt,
                             std::optional<double> gap = std::nullopt);

}  // namespace gridmere::happinessgraph

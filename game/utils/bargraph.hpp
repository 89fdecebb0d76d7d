#pragma once
// The bar chart of the daily figures: one bar per value on an axis that ends on a simple multiple
// of a power of ten, with grid lines, value labels and two grey axes. The chart group has its
// origin at the chart's centre (y down); with margin M the plot is W - 2M wide and H - 2M high and
// its baseline lies at y = H/2 - M. Each bar grows from the baseline over 500 ms.
//
// The grid, labels, axes and bars are shared with the happiness chart, which has a fixed axis.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace gridmere::bargraph {

struct Scale {
    double top = 0;     // the value at the top of the plot
    int divisions = 5;  // grid steps up to the top
    double step = 0;    // top / divisions
};

// The scale for a largest value (negative counts as 0): top 1,000 in 5 steps for 1,000; 1,200 in
// 6 steps for 1,001; 40 in 4 steps for 37. For 0 the top is 0.
Scale scaleFor(double largest);

// An axis label: above 10^12, 10^9, 10^6 and 10^5 the value in t, b, m or k to one decimal (a
// trailing ".0" dropped), else its floor; digits grouped by commas; "0" and "-0" give "".
std::string axisLabel(double value);

// The plot geometry of a chart of width x height with margin and gap between bars.
struct Plot {
    double width = 0, height = 0, margin = 50, gap = 10;
    double plotWidth() const { return width - 2 * margin; }
    double plotHeight() const { return height - 2 * margin; }
    double baseline() const { return height / 2 - margin; }
    // Centre x of bar i (from 1) of the given thickness.
    double barCentre(int i, double thickness) const;
};

// Adds a bar of the given thickness at slot i, `length` long from the baseline, shaded by `fill`;
// it starts near zero and grows over 500 ms unless its length is 0 or less (or not a number).
std::shared_ptr<engine::RectShape> addBar(engine::Group& chart, const Plot& plot, int i, double thickness,
                                          double length, const engine::Gradient& fill);
// Grid lines (none along the top), one label per step (text from `label` of the step's value)
// and the two axes, in that order.
void addGridAndAxes(engine::Group& chart, const Plot& plot, int divisions,
                    const std::function<std::string(int k)>& label);

// Lengths shorter than this stay as the bar's near-zero start.
inline constexpr double startLength = 0.01;

// The chart of `values` (left to right, never negative) at (x, y), not inserted anywhere. Margin
// defaults to 50 and gap to 10.
engine::GroupPtr newBarChart(double x, double y, double width, double height,
                             const std::vector<double>& values, std::optional<double> margin = std::nullopt,
                             std::optional<double> gap = std::nullopt,
                             const engine::Color& colour = {0.2f, 0.6f, 1.0f, 1});

}  // namespace gridmere::bargraph

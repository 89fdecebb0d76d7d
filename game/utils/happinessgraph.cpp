/*
 * Draws happiness values as coloured bars with the bar chart's shared geometry, grid and axes.
 * Unlike that chart it never scales to its data: slot count, top and divisions are constants, so
 * charts of equal size can be compared directly.
 */
#include "utils/happinessgraph.hpp"

#include <cmath>
#include <string>

#include "utils/bargraph.hpp"
#include "utils/helper.hpp"

namespace gridmere::happinessgraph {

engine::Color happinessColour(double value) {
    const double c = mclamp(value, 0.01, top);
    double r = 1, g = 0;
    if (c >= 1.1) {
        r = 0, g = 0.8;
    } else if (c >= 1.0) {
        // Red fades in as the value falls from 1.1 to 1.0 while green stays: 1.05 gives red 0.5,
        // green 0.8.
        r = (1.1 - c) * 10, g = 0.8;
    } else if (c >= 0.9) {
        // Green fades out below 1.0: 0.95 gives 0.8 - 0.5 = 0.3.
        r = 1, g = 0.8 - (1 - c) * 10;
    }
    return {static_cast<float>(r), static_cast<float>(g), 0, 1};
}

engine::GroupPtr newBarChart(double x, double y, double width, double height,
                             const std::vector<double>& values, std::optional<double> margin,
                             std::optional<double> gap) {
    auto chart = std::make_shared<engine::Group>();
    chart->setPosition(x, y);
    const bargraph::Plot plot{width, height, margin.value_or(50), gap.value_or(10)};
    // Divided by the fixed slot count, not by the number of values, so a short history fills only
    // the left part of the plot.
    const double thickness = plot.plotWidth() / slots - plot.gap;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double length = values[i] * plot.plotHeight() / top;
        bargraph::addBar(*chart, plot, static_cast<int>(i) + 1, thickness, length,
                         getGradientFill(happinessColour(values[i]), "right"));
    }
    bargraph::addGridAndAxes(*chart, plot, divisions, [](int k) {
        // Whole percents of each step; the small guard keeps 30 % from reading 31.
        const double percent = k * (top / divisions) * 100;
        return std::to_string(static_cast<long long>(std::ceil(percent - 1e-9))) + "%";
    });
    return chart;
}

}  // namespace gridmere::happinessgraph

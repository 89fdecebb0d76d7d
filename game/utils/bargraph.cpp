/*
 * Builds bar charts from plain display objects and turns raw values into axis steps and labels.
 * newBarChart finds the largest value, has scaleFor choose the axis, converts each value to a
 * length in plot units and hands it to addBar, then lays grid and axes over the bars. Plot holds
 * the geometry that bars, grid and axes share, so they line up only when given the same one.
 */
#include "utils/bargraph.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "utils/helper.hpp"
#include "utils/ui.hpp"

namespace gridmere::bargraph {

namespace {

// Top fractions of the power of ten, in hundredths, with their divisions.
struct Band {
    int hundredths;
    int divisions;
};
// Must stay in ascending order, since scaleFor takes the first band that is large enough.
constexpr Band bands[] = {{12, 6}, {15, 5}, {20, 4}, {25, 5}, {40, 4}, {50, 5}, {60, 6}, {80, 4}, {100, 5}};

}  // namespace

Scale scaleFor(double largest) {
    Scale s;
    // Written as a negation so that a NaN, which fails every comparison, ends here as well as zero
    // and negatives.
    if (!(largest > 0) || !std::isfinite(largest)) {
        s.top = 0;
        s.divisions = 5;
        s.step = 0;
        return s;
    }
    // The next power of ten at or above the value, so the fraction is at most about 1. For 37 the
    // power is 100 and the fraction 0.37; the first band to hold it is 40, giving top 40, 4
    // divisions and step 10.
    const double power = std::pow(10.0, std::ceil(std::log10(largest)));
    const double fraction = largest / power;
    // Starts as the last band, which also serves when rounding leaves the fraction just above 1.
    Band band = bands[std::size(bands) - 1];
    for (const Band& b : bands)
        if (fraction <= b.hundredths / 100.0) {
            band = b;
            break;
        }
    // Whole hundredths times the power keep tops such as 120 exact.
    s.top = band.hundredths * power / 100;
    s.divisions = band.divisions;
    s.step = s.top / s.divisions;
    return s;
}

std::string axisLabel(double value) {
    struct Unit {
        double above;
        const char* suffix;
    };
    // The k suffix starts above 100,000 although it divides by 1,000, so 100,000 itself is written
    // out in full and 150,000 becomes 150k.
    static constexpr Unit units[] = {{1e12, "t"}, {1e9, "b"}, {1e6, "m"}, {1e5, "k"}};
    static constexpr double divisors[] = {1e12, 1e9, 1e6, 1e3};
    for (std::size_t u = 0; u < std::size(units); ++u) {
        if (value <= units[u].above) continue;
        // Rounded to tenths before it is split, so a carry reaches the whole part: 1,960,000 gives
        // 2.0 and reads 2m, not 1.10m.
        const double scaled = std::round(value / divisors[u] * 10) / 10;
        const double whole = std::floor(scaled);
        const int tenth = static_cast<int>(std::lround((scaled - whole) * 10));
        std::string text = groupedWholeNumber(whole);
        if (tenth != 0) text += "." + std::to_string(tenth);
        return text + units[u].suffix;
    }
    std::string digits = groupedWholeNumber(std::floor(value));
    if (digits == "0" || digits == "-0") return "";
    return digits;
}

double Plot::barCentre(int i, double thickness) const {
    // With width 400, margin 50, gap 10 and three bars of thickness 90, bar 1 is centred at -85
    // and spans -130 to -40, one gap right of the vertical axis at -140. Bar 3 ends at 160, where
    // the horizontal axis ends.
    return -width / 2 + margin + gap * i + thickness * i - thickness / 2 + 10;
}

std::shared_ptr<engine::RectShape> addBar(engine::Group& chart, const Plot& plot, int i, double thickness,
                                          double length, const engine::Gradient& fill) {
    auto bar = engine::display::newRect(&chart, plot.barCentre(i, thickness), plot.baseline(), thickness,
                                        startLength);
    // Anchored at the middle of its bottom edge, so the growing height extends upwards from the
    // baseline.
    bar->setAnchor(0.5, 1);
    bar->setGradient(fill);
    bar->setName("bar");
    if (length > startLength) {
        engine::TweenParams p;
        p.values = {{"height", length}};
        p.time = 500;
        engine::runtime().transitions().to(bar, std::move(p));
    }
    return bar;
}

void addGridAndAxes(engine::Group& chart, const Plot& plot, int divisions,
                    const std::function<std::string(int k)>& label) {
    const double plotW = plot.plotWidth(), plotH = plot.plotHeight();
    const double left = -plot.width / 2 + plot.margin;
    for (int k = 1; k <= divisions; ++k) {
        const double y = plot.baseline() - k * plotH / divisions;
        if (k < divisions) {
            auto line = engine::display::newLine(&chart, {{0, 0}, {plotW, 0}});
            line->setPosition(left + 10, y);
            line->setStrokeColor(1, 1, 1, 0.5f);
            line->setStrokeWidth(1);
            line->setName("gridLine");
        }
        auto text = engine::display::newText(&chart, label(k), 0, 0, textFont, 14);
        text->setAnchor(1, 0.5);
        text->setPosition(left + plot.gap / 2 - 5, y + 10);
        text->setName("axisLabel");
    }
    auto vertical = engine::display::newLine(&chart, {{0, 0}, {0, plotH}});
    // The plot reaches plotH / 2 above and below the chart's centre, so this line ends exactly on
    // the baseline.
    vertical->setPosition(left + 10, -plotH / 2);
    vertical->setStrokeColor(0.5f, 0.5f, 0.5f, 1);
    vertical->setName("axis");
    auto horizontal = engine::display::newLine(&chart, {{0, 0}, {plotW, 0}});
    horizontal->setPosition(10 - plotW / 2, plot.baseline());
    horizontal->setStrokeColor(0.5f, 0.5f, 0.5f, 1);
    horizontal->setName("axis");
}

engine::GroupPtr newBarChart(double x, double y, double width, double height,
                             const std::vector<double>& values, std::optional<double> margin,
                             std::optional<double> gap, const engine::Color& colour) {
    auto chart = std::make_shared<engine::Group>();
    chart->setPosition(x, y);
    const Plot plot{width, height, margin.value_or(50), gap.value_or(10)};
    double largest = 0;
    for (double v : values) largest = std::max(largest, v);
    const Scale scale = scaleFor(largest);
    if (!values.empty()) {
        const double thickness = plot.plotWidth() / static_cast<double>(values.size()) - plot.gap;
        const engine::Gradient fill = getGradientFill(colour, "left");
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A top of 0 (no values, or none above 0) must not be divided by; the bars then keep
            // their starting length.
            const double length = scale.top > 0 ? values[i] * plot.plotHeight() / scale.top : 0;
            addBar(*chart, plot, static_cast<int>(i) + 1, thickness, length, fill);
        }
    }
    addGridAndAxes(*chart, plot, scale.divisions,
                   [&](int k) { return axisLabel(k * scale.top / scale.divisions); });
    return chart;
}

}  // namespace gridmere::bargraph

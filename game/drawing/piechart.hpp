#pragma once
// The pie chart of the statistics pages: one wedge image per whole degree in each slice's colour,
// thin dividers between slices, and a leader line from each slice to its label and percent. All of
// it is drawn once into a canvas texture (side diameter + 400, room for the labels) that is shown
// as a single image, so the wedges and labels never stay in the scene.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.hpp"

namespace gridmere::piechart {

struct PieSlice {
    PieSlice() = default;
    PieSlice(double value, std::string label, std::optional<engine::Color> colour = std::nullopt,
             std::optional<std::string> percent = std::nullopt)
        : value(value), label(std::move(label)), colour(colour), percent(std::move(percent)) {}

    double value = 0;
    std::string label;
    std::optional<engine::Color> colour;
    // Shown before "%": a caller's own text stays as it is; otherwise the share is filled in.
    std::optional<std::string> percent;
    // Degrees clockwise from straight up, filled in by newPieChart.
    double angleStart = 0, angleEnd = 0;
};

// A label's leader: from `start` on the slice to `end` outside it; left-aligned labels read to
// the right of the end.
struct PieLabel {
    engine::Point start, end;
    bool leftAligned = true;
};

// Completes the slices: values become their absolute values, slices without a colour get
// colourNegative (value below 0) or colourPositive, with showPercent those without a percent get
// their share of the total ("<1" under 1, else the nearest whole number), and every slice gets its
// angles (each end clamped to 0 .. 360). A total of 0 gives every slice an empty span.
void completeSlices(std::vector<PieSlice>& slices, const engine::Color& colourNegative,
                    const engine::Color& colourPositive, bool showPercent);

// The leader of a slice of a pie of radius r, from its mid-angle.
PieLabel leaderFor(const PieSlice& slice, double r);

// Moves label ends of the same alignment apart until neighbours are `spacing` apart vertically
// (at most 10 passes); the starts stay on the slices.
void spreadPieLabels(std::vector<PieLabel>& labels, double spacing = 16);

// Draws the pie of `slices` (completed in place, as completeSlices) into `parent` at (x, y) and
// returns its group, which holds the one image of the canvas.
engine::GroupPtr newPieChart(engine::Group* parent, double x, double y, double diameter,
                             std::vector<PieSlice>& slices, const engine::Color& colourNegative,
                             const engine::Color& colourPositive, bool showPercent);

}  // namespace gridmere::piechart

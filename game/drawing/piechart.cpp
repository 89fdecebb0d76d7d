/*
 * Turns a list of values into a pie drawn once on a canvas and shown as an image. newPieChart
 * first has the slices completed, because both the strokes and the leaders are worked out from the
 * angles. It then paints the slices, spreads the leaders of those that are visible and draws the
 * labels last. Inside the canvas the centre of the pie is the origin, with y growing downwards.
 */
#include "drawing/piechart.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/levelfunctions_draw.hpp"
#include "model/constants.hpp"
#include "utils/ui.hpp"

namespace gridmere::piechart {

namespace {

constexpr double degrees = std::numbers::pi / 180;
const engine::Color lineColour{0.6f, 0.6f, 0.6f, 1};

void drawLabel(engine::Group& canvas, const PieLabel& leader, const PieSlice& slice) {
    // The line ends in a 5 pixel horizontal piece pointing away from the pie, and the label hangs
    // on its tip.
    const double dx = leader.end.x > leader.start.x ? 5 : -5;
    const engine::Point tip{leader.end.x + dx, leader.end.y};
    auto line = engine::display::newLine(&canvas, {leader.start, leader.end, tip});
    line->setStrokeColor(lineColour.r, lineColour.g, lineColour.b, lineColour.a);
    line->setName("leader");

    auto group = engine::display::newGroup(&canvas);
    group->setPosition(tip.x, tip.y);
    group->setName("label");
    auto text = engine::display::newText(group.get(), slice.label, 0, 0, textFont, 13);
    text->setName("text");
    std::shared_ptr<engine::Text> percent;
    if (slice.percent) {
        percent = engine::display::newText(group.get(), *slice.percent + "%", 0, 0, systemBoldFont, 13);
        percent->setFillColor(0.5f, 0.5f, 0.5f, 1);
        percent->setName("percent");
    }
    if (leader.leftAligned) {
        text->setAnchor(0, 0.5);
        text->setX(5);
        if (percent) {
            percent->setAnchor(0, 0.5);
            percent->setX(5 + text->width() + 5);
        }
    } else {
        // On the left side the percent stands next to the tip and the name goes before it, so the
        // percent's width must be known first. With a width of 20, the name ends at -30.
        text->setAnchor(1, 0.5);
        if (percent) {
            percent->setAnchor(1, 0.5);
            percent->setX(-5);
            text->setX(-5 - percent->width() - 5);
        } else {
            text->setX(-5);
        }
    }
}

// The stroke is anchored at its bottom centre on the middle of the pie, so the rotation swings it
// like a clock hand: 0 points up and 90 to the right.
void addStroke(engine::Group& canvas, const char* frame, double width, double length, double angle,
               const std::optional<engine::Color>& colour) {
    auto stroke = uiImage(&canvas, frame, width, length);
    if (!stroke) return;
    stroke->setAnchor(0.5, 1);
    stroke->setPosition(0, 0);
    stroke->setRotation(angle);
    if (colour) stroke->setFillColor(*colour);
    stroke->setName(frame);
}

}  // namespace

void completeSlices(std::vector<PieSlice>& slices, const engine::Color& colourNegative,
                    const engine::Color& colourPositive, bool showPercent) {
    double total = 0;
    for (PieSlice& s : slices) {
        // The colour has to be chosen before the next statement drops the sign. Values 3 and -1
        // then total 4, giving spans of 0 to 270 and 270 to 360 degrees and percents of 75 and 25.
        if (!s.colour) s.colour = s.value < 0 ? colourNegative : colourPositive;
        // Every slice counts by its size, whatever its colour, so the spans add up to the circle.
        s.value = std::fabs(s.value);
        total += s.value;
    }
    // The test keeps a total of 0 from causing a division by zero.
    const auto share = [total](double v) { return total > 0 ? v / total : 0.0; };
    double angle = 0;
    for (PieSlice& s : slices) {
        if (showPercent && !s.percent) {
            const double percent = share(s.value) * 100;
            s.percent = percent < 1 ? std::string("<1") : std::to_string(std::lround(percent));
        }
        s.angleStart = angle;
        // The clamp keeps rounding in the running sum from pushing the last end past 360.
        s.angleEnd = std::clamp(angle + share(s.value) * 360, 0.0, 360.0);
        angle = s.angleEnd;
    }
}

// For a radius of 100 and a slice from 0 to 90 degrees, the mid-angle is 45: the leader runs from
// (60, -61) to (75, -91) and its label reads to the right.
PieLabel leaderFor(const PieSlice& slice, double r) {
    const double a = (slice.angleStart + slice.angleEnd) / 2 * degrees;
    const double sx = r * std::sin(a), sy = -r * std::cos(a);
    PieLabel label;
    label.start = {std::floor(0.85 * sx), std::floor(0.85 * sy)};
    label.end = {std::floor(sx + (sx > 0 ? 5 : -5)), std::floor(sy + (sy > 0 ? 20 : -20))};
    label.leftAligned = label.end.x > 0;
    return label;
}

// The labels must come in slice order, clockwise. On the right side later labels then belong
// lower, on the left side higher, and each case below pushes the outer label of a pair away from
// the middle.
void spreadPieLabels(std::vector<PieLabel>& labels, double spacing) {
    for (int pass = 0; pass < 10; ++pass) {
        bool moved = false;
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                PieLabel& a = labels[i];
                PieLabel& b = labels[j];
                if (a.leftAligned != b.leftAligned) continue;
                const bool upper = b.end.y<0, right = b.end.x> 0;
                // With a spacing of 16, ends at -60 and -50 are too close, so the earlier one
                // moves up to -76.
                if (right && upper && a.end.y > b.end.y - spacing) {
                    a.end.y -= spacing;
                    moved = true;
                } else if (right && !upper && a.end.y > b.end.y - spacing) {
                    b.end.y += spacing;
                    moved = true;
                } else if (!right && !upper && a.end.y - spacing < b.end.y) {
                    a.end.y += spacing;
                    moved = true;
                } else if (!right && upper && a.end.y - spacing < b.end.y) {
                    b.end.y -= spacing;
                    moved = true;
                }
            }
        if (!moved) break;
    }
}

engine::GroupPtr newPieChart(engine::Group* parent, double x, double y, double diameter,
                             std::vector<PieSlice>& slices, const engine::Color& colourNegative,
                             const engine::Color& colourPositive, bool showPercent) {
    const double r = diameter / 2;
    const int side = static_cast<int>(std::ceil(std::max(0.0, diameter) + 400));
    completeSlices(slices, colourNegative, colourPositive, showPercent);

    auto canvas = engine::newCanvasTexture(side, side);
    engine::Group& g = *canvas->canvas();
    const bool divided = slices.size() > 1;
    std::vector<PieLabel> leaders;
    std::vector<const PieSlice*> labelled;
    for (const PieSlice& s : slices) {
        // Slices without a span get no stroke and no label. Written as a negation, the test also
        // skips a span that is not a number.
        if (!(s.angleEnd - s.angleStart > 0)) continue;
        // Both ends are included, so a slice from 0 to 90 takes 91 strokes, and the next slice
        // paints over the shared edge.
        for (double a = s.angleStart; a <= s.angleEnd; a += 1) addStroke(g, "pieslice", 3, r, a, s.colour);
        if (divided) addStroke(g, "pieslicedivider", 3, r, s.angleStart, std::nullopt);
        leaders.push_back(leaderFor(s, r));
        // These pointers lead into the caller's vector, which must not grow or shrink before the
        // labels are drawn.
        labelled.push_back(&s);
    }
    // The last slice's strokes run up to 360 degrees and cover the divider at 0, so it is drawn
    // once more.
    if (divided && !leaders.empty()) addStroke(g, "pieslicedivider", 3, r, 0, std::nullopt);
    if (leaders.size() > 1) spreadPieLabels(leaders);
    for (std::size_t i = 0; i < leaders.size(); ++i) drawLabel(g, leaders[i], *labelled[i]);
    canvas->invalidate();

    auto group = engine::display::newGroup(parent);
    group->setPosition(x, y);
    group->setName("pieChart");
    // The image keeps the canvas texture; both go when the chart is removed.
    auto image = std::make_shared<CanvasImage>(canvas);
    image->setSize(side, side);
    image->setName("pie");
    group->insert(image);
    return group;
}

}  // namespace gridmere::piechart

// The statistics charts: the bar axis and its labels, bars scaled to it and growing, the happiness
// colours, the pie's completed slices, wedges, dividers, leaders and label spreading.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "drawing/levelfunctions_draw.hpp"
#include "drawing/piechart.hpp"
#include "engine/runtime.hpp"
#include "support/game/resetgame.hpp"
#include "utils/bargraph.hpp"
#include "utils/happinessgraph.hpp"

using namespace gridmere;
using piechart::PieLabel;
using piechart::PieSlice;

namespace {

// Resets the game before and after each test, because charts are inserted into the one shared
// runtime's stage and their growth runs on its transitions. Tests build a chart, advance the
// runtime's clock where bars must grow, then find the parts by child name and compare positions
// and sizes. Transition counts are therefore taken as differences from a count made before the
// chart exists. Pies are drawn into a canvas, so their parts are reached through canvasOf rather
// than as children of the returned group.
struct Charts : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    void SetUp() override { testsupport::resetGame(); }
    void TearDown() override { testsupport::resetGame(); }

    // Looks at direct children only and keeps their order. Tests index into the result, so the
    // order in which a chart adds its parts is part of what they check.
    static std::vector<engine::DisplayPtr> named(const engine::Group& g, const std::string& name) {
        std::vector<engine::DisplayPtr> out;
        for (const auto& c : g.children())
            if (c->name() == name) out.push_back(c);
        return out;
    }
    // The cast is unchecked, so a chart must give the name axisLabel to text objects alone.
    static std::vector<std::string> labels(const engine::Group& g) {
        std::vector<std::string> out;
        for (const auto& c : named(g, "axisLabel")) out.push_back(static_cast<engine::Text&>(*c).text());
        return out;
    }
    // The drawing recorded in a pie chart's canvas.
    static engine::Group& canvasOf(const engine::GroupPtr& pie) {
        // The first child must be the canvas image, since the cast is unchecked. Callers hold the
        // pie in a local while they use the returned reference, because it points into the pie's
        // own drawing.
        auto& image = static_cast<CanvasImage&>(*pie->child(0));
        return *image.canvas()->canvas();
    }
};

// Each colour has one full channel, so a single component is enough to tell which of them a slice
// received.
const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};

// An exact top is kept and anything above it moves to the next one: 2500 gives 2500 in 5 steps of
// 500, while 2501 gives 4000 in 4 steps of 1000. Zero and negative values give a top of 0, still
// with 5 divisions.
TEST_F(Charts, AxisEndsOnASimpleMultipleOfAPowerOfTen) {
    struct Case {
        double largest, top;
        int divisions;
    };
    const Case cases[] = {{0, 0, 5},       {7, 8, 4},       {10, 10, 5},         {37, 40, 4},
                          {99, 100, 5},    {101, 120, 6},   {140, 150, 5},       {199, 200, 4},
                          {1000, 1000, 5}, {1001, 1200, 6}, {2500, 2500, 5},     {2501, 4000, 4},
                          {5500, 6000, 6}, {0.5, 0.5, 5},   {1'000'000, 1e6, 5}, {-3, 0, 5}};
    for (const Case& c : cases) {
        const bargraph::Scale s = bargraph::scaleFor(c.largest);
        EXPECT_DOUBLE_EQ(s.top, c.top) << c.largest;
        EXPECT_EQ(s.divisions, c.divisions) << c.largest;
        // Labels and grid lines are spaced by step, so the steps must add up to the top. For a top
        // of 0 this forces a step of 0.
        EXPECT_DOUBLE_EQ(s.step * s.divisions, s.top) << c.largest;
    }
}

// A shorter unit begins above its threshold, not at it: 1,000,000 still reads 1,000k and 1e12
// reads 1,000b. Plain numbers drop their fraction, so 7.9 reads 7, and anything that comes to
// zero, including -0.0, gives an empty label. Millions are rounded to one decimal, 1,250,000 to
// 1.3m, and a whole number such as 3t shows no decimal.
TEST_F(Charts, AxisLabelsScaleAboveEachThreshold) {
    const std::pair<double, const char*> cases[] = {{0, ""},
                                                    {0.4, ""},
                                                    {-0.0, ""},
                                                    {7.9, "7"},
                                                    {1200, "1,200"},
                                                    {100'000, "100,000"},
                                                    {150'000, "150k"},
                                                    {1'000'000, "1,000k"},
                                                    {1'250'000, "1.3m"},
                                                    {2.5e9, "2.5b"},
                                                    {1e12, "1,000b"},
                                                    {3e12, "3t"},
                                                    {-5, "-5"},
                                                    {12'345'678, "12.3m"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(bargraph::axisLabel(value), text) << value;
}

TEST_F(Charts, BarsAreScaledToTheAxisAndGrowFromTheBaseline) {
    const std::size_t tweensBefore = rt.transitions().size();
    auto chart =
        bargraph::newBarChart(100, 200, 400, 300, {0, 500, 1000, 250}, std::nullopt, std::nullopt, blue);
    rt.stage().insert(chart);
    EXPECT_DOUBLE_EQ(chart->x(), 100);
    EXPECT_EQ(rt.transitions().size() - tweensBefore, 3u);  // the empty bar starts none

    // Bars first, then the grid, then the axes.
    const auto& kids = chart->children();
    // 4 bars, 4 grid lines, 5 labels and 2 axes. The assertion stops the test before the indexed
    // reads below could run past the end.
    ASSERT_EQ(kids.size(), 4u + 4 + 5 + 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kids[i]->name(), "bar");
    EXPECT_EQ(kids[4]->name(), "gridLine");
    EXPECT_EQ(kids.back()->name(), "axis");

    // Long enough for the growth to finish, so the heights read next are final ones.
    rt.advance(600);
    const auto bars = named(*chart, "bar");
    // Each height is value / top x 200, so 500 gives 100 and 250 gives 50. The zero bar stays at
    // its starting length instead of shrinking to nothing.
    const double heights[] = {bargraph::startLength, 100, 200, 50};  // plot 200 high, top 1,000
    // Four slots of 75 across a plot 300 wide, less a gap of 10, leave bars 65 wide.
    const double thickness = 300.0 / 4 - 10;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bars[i]->height(), heights[i], 1e-6) << i;
        EXPECT_DOUBLE_EQ(bars[i]->width(), thickness);
        // With a thickness of 65 the first bar is at -97.5 and the others follow 75 apart.
        // Positions count from the chart's centre, hence the -200 for half the width.
        EXPECT_DOUBLE_EQ(bars[i]->x(), -200 + 50 + 10 * (i + 1) + thickness * (i + 1) - thickness / 2 + 10);
        EXPECT_DOUBLE_EQ(bars[i]->y(), 100);  // the baseline
        // Anchored at the bottom edge, a bar keeps its foot on the baseline while its height
        // changes, so only the top moves.
        EXPECT_DOUBLE_EQ(bars[i]->anchorY(), 1);
    }
    ASSERT_TRUE(bars[1]->gradient());
    EXPECT_EQ(bars[1]->gradient()->direction, engine::Gradient::Direction::Left);

    EXPECT_EQ(labels(*chart), (std::vector<std::string>{"200", "400", "600", "800", "1,000"}));
    const auto texts = named(*chart, "axisLabel");
    // This comes to -150, the left edge of the plot.
    EXPECT_DOUBLE_EQ(texts[0]->x(), -200 + 50 + 5 - 5);
    // Five divisions of a plot 200 high are 40 apart, and y grows downwards. The first line is at
    // 60 and its label at 70, 10 below it.
    EXPECT_DOUBLE_EQ(texts[0]->y(), 100 - 40 + 10);
    EXPECT_DOUBLE_EQ(texts[4]->y(), -100 + 10);  // the top label has no line
    const auto lines = named(*chart, "gridLine");
    EXPECT_DOUBLE_EQ(lines.back()->y(), 100 - 4 * 40);
}

// With a top of 0 a bar's share of the axis would be 0 / 0, so this case must leave each bar at
// its starting length and start no transition. The grid and axes are still drawn, and the five
// labels exist but are empty.
TEST_F(Charts, AllZeroBarChartDrawsEmptyLabelsAndGrowsNothing) {
    const std::size_t tweensBefore = rt.transitions().size();
    auto chart = bargraph::newBarChart(0, 0, 400, 300, std::vector<double>(119, 0.0), 50, 1, blue);
    EXPECT_EQ(rt.transitions().size(), tweensBefore);
    EXPECT_EQ(named(*chart, "gridLine").size(), 4u);
    EXPECT_EQ(named(*chart, "axis").size(), 2u);
    EXPECT_EQ(labels(*chart), std::vector<std::string>(5, ""));
    for (const auto& bar : named(*chart, "bar")) EXPECT_DOUBLE_EQ(bar->height(), bargraph::startLength);

    auto million = bargraph::newBarChart(0, 0, 400, 300, {1, 1'000'000}, std::nullopt, std::nullopt, blue);
    // The top label sits exactly on the threshold for millions and so stays in thousands, matching
    // the labels under it.
    EXPECT_EQ(labels(*million), (std::vector<std::string>{"200k", "400k", "600k", "800k", "1,000k"}));
}

TEST_F(Charts, HappinessColoursFollowTheValue) {
    struct Case {
        double value;
        float r, g;
    };
    // From 1.1 down to 1.0 red rises from 0 to 1 with green at 0.8, so 1.05 gives half red. Below
    // 1.0 red stays full and green drops by 0.1 for each 0.01: 0.95 gives 0.3 and 0.91 gives -0.1.
    // The colour itself is not clamped there, and by 0.85 green is plain 0.
    const Case cases[] = {{2.0, 0, 0.8f},  {1.1, 0, 0.8f},   {1.05, 0.5f, 0.8f}, {1.0, 1, 0.8f},
                          {0.95, 1, 0.3f}, {0.91, 1, -0.1f}, {0.85, 1, 0},       {0, 1, 0}};
    for (const Case& c : cases) {
        const engine::Color col = happinessgraph::happinessColour(c.value);
        EXPECT_NEAR(col.r, c.r, 1e-5) << c.value;
        EXPECT_NEAR(col.g, c.g, 1e-5) << c.value;
        EXPECT_EQ(col.b, 0) << c.value;
    }
}

TEST_F(Charts, HappinessChartHasAFixedAxisAnd119Slots) {
    const std::size_t tweensBefore = rt.transitions().size();
    // 0.91 is chosen for its negative green, which the shading has to cope with, and 0 for the bar
    // that does not grow.
    auto chart = happinessgraph::newBarChart(0, 0, 1290, 300, {1.5, 0.91, 0}, 50, 2);
    rt.stage().insert(chart);
    EXPECT_EQ(rt.transitions().size() - tweensBefore, 2u);
    // The axis does not follow the data: it ends at 150% in steps of 30%.
    EXPECT_EQ(labels(*chart), (std::vector<std::string>{"30%", "60%", "90%", "120%", "150%"}));
    EXPECT_EQ(named(*chart, "gridLine").size(), 4u);

    rt.advance(600);
    const auto bars = named(*chart, "bar");
    ASSERT_EQ(bars.size(), 3u);
    // The plot is 1290 - 2 x 50 = 1190 wide, so a slot is 10 and a bar 8 after the gap of 2.
    EXPECT_DOUBLE_EQ(bars[0]->width(), 1190.0 / 119 - 2);  // three values, still 119 slots
    EXPECT_NEAR(bars[0]->height(), 200, 1e-6);             // 1.5 fills the plot
    EXPECT_DOUBLE_EQ(bars[2]->height(), bargraph::startLength);
    // The shade of a colour whose green went below 0 is clamped.
    const auto& shade = *bars[1]->gradient();
    EXPECT_EQ(shade.direction, engine::Gradient::Direction::Right);
    EXPECT_EQ(shade.from.g, 0);
    EXPECT_GE(shade.to.g, 0);
}

TEST_F(Charts, PieCompletesItsSlices) {
    std::vector<PieSlice> slices{PieSlice(50, "Jobs"), PieSlice(-30, "Idle"),
                                 PieSlice(-20, "Own", blue, "7")};
    // The positive slice gets the second colour passed and the negative one the first, although
    // the sign itself is gone afterwards. The sizes 50, 30 and 20 add up to 100, which makes the
    // angles 180, 108 and 72 degrees wide, laid end to end.
    piechart::completeSlices(slices, red, green, true);
    EXPECT_EQ(slices[0].colour->g, 1);
    EXPECT_EQ(slices[1].colour->r, 1);
    EXPECT_EQ(slices[2].colour->b, 1);  // its own colour stays
    EXPECT_DOUBLE_EQ(slices[1].value, 30);
    EXPECT_DOUBLE_EQ(slices[2].value, 20);  // an own colour does not keep a negative share
    EXPECT_EQ(*slices[0].percent, "50");
    EXPECT_EQ(*slices[1].percent, "30");
    EXPECT_EQ(*slices[2].percent, "7");  // a caller's own percent is shown unchanged
    const double angles[][2] = {{0, 180}, {180, 288}, {288, 360}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(slices[i].angleStart, angles[i][0], 1e-9) << i;
        EXPECT_NEAR(slices[i].angleEnd, angles[i][1], 1e-9) << i;
    }

    // 19.9 has to show as 20 for the first three to add up to 100. The last share is left out of
    // the sum because its text is not a number and std::stoi would throw on it.
    std::vector<PieSlice> shares{PieSlice(45, ""), PieSlice(35, ""), PieSlice(19.9, ""), PieSlice(0.1, "")};
    piechart::completeSlices(shares, red, green, true);
    int sum = 0;
    for (int i = 0; i < 3; ++i) sum += std::stoi(*shares[i].percent);
    EXPECT_EQ(sum, 100);
    EXPECT_EQ(*shares[3].percent, "<1");
    EXPECT_NEAR(shares.back().angleEnd, 360, 1e-9);

    std::vector<PieSlice> quiet{PieSlice(5, "")};
    piechart::completeSlices(quiet, red, green, false);
    // With the last argument false the percent stays unset, so it must not be dereferenced.
    EXPECT_FALSE(quiet[0].percent);
}

// The two equal slices take the right and the left half, with a zero slice between them whose
// start and end angles coincide. The diameter is 200, so the radius used below is 100.
TEST_F(Charts, PieDrawsWedgesDividersAndLabelsOnBothSides) {
    std::vector<PieSlice> slices{PieSlice(1, "Right"), PieSlice(0, "Nothing"), PieSlice(1, "Left")};
    auto pie = piechart::newPieChart(&rt.stage(), 300, 200, 200, slices, red, green, true);
    EXPECT_EQ(pie->parent(), &rt.stage());
    EXPECT_DOUBLE_EQ(pie->x(), 300);
    ASSERT_EQ(pie->numChildren(), 1u);
    // Three times the diameter, which leaves room beside the circle for leaders and labels.
    EXPECT_DOUBLE_EQ(pie->child(0)->width(), 600);
    const engine::Group& g = canvasOf(pie);

    // Both end angles are included, so each half has 181 wedges and the one at 180 is drawn for
    // both slices.
    EXPECT_EQ(named(g, "pieslice").size(), 181u + 181u);  // 0..180 and 180..360, one a degree
    const auto dividers = named(g, "pieslicedivider");
    ASSERT_EQ(dividers.size(), 3u);  // one per drawn slice, and 0 again over the last
    EXPECT_DOUBLE_EQ(dividers[1]->rotation(), 180);
    EXPECT_DOUBLE_EQ(dividers[2]->rotation(), 0);
    EXPECT_DOUBLE_EQ(dividers[0]->height(), 100);

    // The empty slice has no wedge and no label.
    const auto leaders = named(g, "leader");
    const auto groups = named(g, "label");
    ASSERT_EQ(leaders.size(), 2u);
    ASSERT_EQ(groups.size(), 2u);
    // A label group holds its text at index 0 and the percent at index 1, on both sides of the
    // pie. The casts are unchecked.
    const auto text = [](const engine::DisplayPtr& label, std::size_t i) -> engine::Text& {
        return static_cast<engine::Text&>(*static_cast<engine::Group&>(*label).child(i));
    };
    // Right of the pie: the label begins 5 right of the leader's tip, the percent 5 after it.
    engine::Text& rightText = text(groups[0], 0);
    engine::Text& rightPercent = text(groups[0], 1);
    EXPECT_EQ(rightText.text(), "Right");
    EXPECT_EQ(rightPercent.text(), "50%");
    EXPECT_GT(groups[0]->x(), 100);
    EXPECT_DOUBLE_EQ(rightText.anchorX(), 0);
    EXPECT_DOUBLE_EQ(rightText.x(), 5);
    // The percent's place depends on the measured width of the text before it, so the text has to
    // be laid out first.
    EXPECT_DOUBLE_EQ(rightPercent.x(), 5 + rightText.width() + 5);
    // Left: the percent ends 5 left of the tip and the label 5 before the percent.
    engine::Text& leftText = text(groups[1], 0);
    engine::Text& leftPercent = text(groups[1], 1);
    EXPECT_LT(groups[1]->x(), -100);
    EXPECT_DOUBLE_EQ(leftPercent.anchorX(), 1);
    EXPECT_DOUBLE_EQ(leftPercent.x(), -5);
    // On the left the order of layout turns round: the percent is placed first and its width
    // decides where the text ends.
    EXPECT_DOUBLE_EQ(leftText.x(), -5 - leftPercent.width() - 5);
    // Each leader runs from inside the slice out to its end, then 5 on outwards to the label.
    const auto& line = static_cast<engine::Line&>(*leaders[0]);
    ASSERT_EQ(line.points().size(), 3u);
    EXPECT_DOUBLE_EQ(line.x(), 85);  // 0.85 r at 90 degrees
    EXPECT_DOUBLE_EQ(line.points()[2].x - line.points()[1].x, 5);
    // The leader's points are relative to its own position, so x must be added to get the tip in
    // the pie's coordinates.
    EXPECT_DOUBLE_EQ(groups[0]->x(), line.x() + line.points()[2].x);
}

// The only slice runs from 0 to 360, which gives 361 wedges, and its middle at 180 degrees points
// straight down. A divider would cut a full circle, so none is drawn. The label lies on neither
// side there and is laid out like one on the right, starting from its left edge.
TEST_F(Charts, SingleSliceFillsTheCircleWithItsLabelBelow) {
    std::vector<PieSlice> slices{PieSlice(12, "All")};
    auto pie = piechart::newPieChart(&rt.stage(), 0, 0, 100, slices, red, green, false);
    const engine::Group& g = canvasOf(pie);
    EXPECT_EQ(named(g, "pieslice").size(), 361u);
    EXPECT_TRUE(named(g, "pieslicedivider").empty());
    const auto groups = named(g, "label");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_GT(groups[0]->y(), 50);  // below the centre
    auto& label = static_cast<engine::Group&>(*groups[0]);
    ASSERT_EQ(label.numChildren(), 1u);  // no percent
    EXPECT_DOUBLE_EQ(label.child(0)->anchorX(), 0);
}

// A total of 0 would make each share 0 / 0. The comparisons with 0 would catch that, since NaN
// equals nothing.
TEST_F(Charts, AllZeroPieDrawsNothingAndHasNoBrokenAngles) {
    std::vector<PieSlice> slices{PieSlice(0, "A"), PieSlice(0, "B")};
    auto pie = piechart::newPieChart(&rt.stage(), 0, 0, 100, slices, red, green, true);
    EXPECT_EQ(canvasOf(pie).numChildren(), 0u);
    // newPieChart completes the caller's vector in place, so the angles and percents can be read
    // from it here.
    for (const PieSlice& s : slices) {
        EXPECT_EQ(s.angleStart, 0);
        EXPECT_EQ(s.angleEnd, 0);
        EXPECT_EQ(*s.percent, "<1");
    }
}

TEST_F(Charts, LabelEndsSpreadApartByQuarter) {
    // Two close ends in each quarter: which one moves depends on the quarter of the later one.
    struct Case {
        double x, y1, y2;  // ends of labels i (first) and j; both on the side of x
        double want1, want2;
    };
    // Labels come in clockwise order, so the later one is lower on the right and higher on the
    // left. The one further from the horizontal middle is moved by a full 16 from where it was,
    // not just to a distance of 16: -60 becomes -76, which is 21 away from -55.
    const Case cases[] = {{120, -60, -55, -76, -55},    // upper right: the first moves up
                          {120, 40, 45, 40, 61},        // lower right: the later moves down
                          {-120, 45, 40, 61, 40},       // lower left: the first moves down
                          {-120, -55, -60, -55, -76}};  // upper left: the later moves up
    for (const Case& c : cases) {
        std::vector<PieLabel> labels{{{0, 0}, {c.x, c.y1}, c.x > 0}, {{0, 0}, {c.x, c.y2}, c.x > 0}};
        piechart::spreadPieLabels(labels);
        EXPECT_DOUBLE_EQ(labels[0].end.y, c.want1) << c.x << " " << c.y1;
        EXPECT_DOUBLE_EQ(labels[1].end.y, c.want2) << c.x << " " << c.y1;
        EXPECT_EQ(labels[0].start.y, 0);  // starts stay on the slice
    }

    // Labels on opposite sides never push each other.
    std::vector<PieLabel> apart{{{0, 0}, {120, 40}, true}, {{0, 0}, {-120, 41}, false}};
    piechart::spreadPieLabels(apart);
    EXPECT_EQ(apart[0].end.y, 40);
    EXPECT_EQ(apart[1].end.y, 41);

    // Two small neighbouring slices on the right end up at least 16 apart.
    std::vector<PieSlice> slices{PieSlice(1, ""), PieSlice(1, ""), PieSlice(1, ""), PieSlice(60, "")};
    piechart::completeSlices(slices, red, green, false);
    std::vector<PieLabel> leaders;
    for (const PieSlice& s : slices) leaders.push_back(piechart::leaderFor(s, 100));
    // Without this the checks below could pass with no spreading done at all.
    ASSERT_LT(std::fabs(leaders[1].end.y - leaders[0].end.y), 16);
    piechart::spreadPieLabels(leaders);
    EXPECT_GE(std::fabs(leaders[1].end.y - leaders[0].end.y), 16);
    // Moving one label must not bring it too close to the next, so the second pair is checked as
    // well.
    EXPECT_GE(std::fabs(leaders[2].end.y - leaders[1].end.y), 16);
}

}  // namespace

// Number label, loading bar and the three bars: texts, colours and lengths at their edges, growth.
#include "ui_fixture.hpp"

using namespace gridmere;
using namespace uitest;

namespace {
// Builds labels and bars directly on the stage and reads back their text, colours and drawn
// lengths, without rendering anything. Bar lengths are compared as width times scale, since a bar
// grows by scaling. Most bars get a time of 0 so that they can be measured straight away; the
// growth test sets a real time and advances the clock instead. Option structs are often reused
// within a test, so later bars and labels inherit whatever was set before.
struct LabelTest : UiTest {};

// The bar's drawn length in units, after its growth.
double barLength(const UiBar& b) {
    return b.bar->width() * b.bar->xScale();
}
}  // namespace

TEST_F(LabelTest, NumberLabelTexts) {
    struct Case {
        bool comma;
        LabelValue value;
        const char* shown;
    };
    // commaValue shortens 250,000 to 250k, and without it the thousands are separated. The results
    // agree with rounding down: -1234.5 shows as -1,235, and 99.9 given as text shows as 99. The
    // suffix follows without a space.
    for (const Case& c : {Case{true, 250000.0, "250kcars"}, Case{false, 250000.0, "250,000cars"},
                          Case{false, -1234.5, "-1,235cars"}, Case{false, std::string("99.9"), "99cars"}}) {
        NumberLabelOptions o;
        o.parent = &rt.stage();
        o.width = 100;
        o.commaValue = c.comma;
        o.suffix = "cars";
        auto l = newText(o);
        l->setText(c.value);
        EXPECT_EQ(l->label->text(), c.shown);
    }
}

TEST_F(LabelTest, NumberLabelIgnoresRepeatsAndEmptyText) {
    NumberLabelOptions o;
    o.parent = &rt.stage();
    o.width = 100;
    o.shadow = true;
    o.text = 0.0;
    auto zero = newText(o);
    EXPECT_EQ(zero->label->text(), "");  // the number 0 equals the remembered 0
    zero->setText(std::string("0"));     // a text never equals a number
    EXPECT_EQ(zero->label->text(), "0");
    EXPECT_EQ(zero->shadow->text(), "0");

    zero->setText(1500.0);
    // Writes to the inner label behind the wrapper's back. The mark survives only if the two calls
    // below leave the label alone: one repeats the number, the other passes an empty text.
    zero->label->setText("touched");
    zero->setText(1500.0);
    zero->setText(std::string(""));
    EXPECT_EQ(zero->label->text(), "touched");
    // The ignored empty text has not replaced the remembered number.
    EXPECT_DOUBLE_EQ(zero->getNumber(), 1500);

    o.align = "left";
    // Removes the starting text; width and shadow carry over from the first label.
    o.text.reset();
    auto left = newText(o);
    // 45 is half of the width 100 times the scale 0.9 checked below.
    EXPECT_DOUBLE_EQ(left->label->x(), 45);
    EXPECT_DOUBLE_EQ(left->shadow->x() - left->label->x(), 2);
    EXPECT_DOUBLE_EQ(left->label->xScale(), 0.9);
}

TEST_F(LabelTest, LoadingBarEnds) {
    // The last two arguments are the starting value and the maximum. At 0 the bar is hidden, 50 of
    // 50 matches the background's width, and 75 of 50 gives a scale of 1.5.
    auto bar = newLoadingBar({0, 0, 0, 1}, {0, 1, 0, 1}, 300, 20, 0, 50);
    EXPECT_FALSE(bar->bar->isVisible());
    bar->setValue(50);
    EXPECT_TRUE(bar->bar->isVisible());
    EXPECT_DOUBLE_EQ(bar->bar->contentBounds().width(), bar->background->contentBounds().width());
    bar->setValue(75);  // not clamped
    EXPECT_DOUBLE_EQ(bar->bar->xScale(), 1.5);
}

TEST_F(LabelTest, HappinessColoursAndLengths) {
    struct Case {
        double scale;
        engine::Color colour;  // before the gradient's +-0.3
        double lengthOfFrame;  // drawn length / width
    };
    // The length is two thirds of the scale: 0.9 gives 0.6 of the width. It is held at both ends:
    // 0 is drawn as if it were 0.1, which is 20 of 300 units, and 2 would give 4/3 but stops at
    // the full width. The colour goes from red at 0.79 through orange at 0.85 and yellow at 0.9 to
    // green at 1.0.
    for (const Case& c : {Case{0.85, {0.8f, 0.4f, 0, 1}, 0.85 * 2 / 3}, Case{0.9, {0.9f, 0.9f, 0, 1}, 0.6},
                          Case{1.0, {0, 0.4f, 0, 1}, 2.0 / 3}, Case{0.79, {0.8f, 0, 0, 1}, 0.79 * 2 / 3},
                          Case{0, {0.8f, 0, 0, 1}, 0.1 * 2 / 3}, Case{2, {0, 0.4f, 0, 1}, 1.0}}) {
        BarOptions o;
        o.group = &rt.stage();
        o.x = 10, o.y = 50, o.width = 300, o.scale = c.scale, o.time = 0;
        auto b = newHappinessBar(o);
        const auto g = *b->bar->gradient();
        // The gradient ends are limited to 0 and 1. For 0.85 red starts at 0.8 - 0.3 = 0.5; for
        // 1.0 it would be -0.3 and becomes 0. At the other end, green for 0.9 would be 1.2 and
        // becomes 1.
        EXPECT_NEAR(g.from.r, std::max(0.0f, c.colour.r - 0.3f), 1e-6) << c.scale;
        EXPECT_NEAR(g.to.g, std::min(1.0f, c.colour.g + 0.3f), 1e-6) << c.scale;
        EXPECT_NEAR(barLength(*b) / 300, c.lengthOfFrame, 1e-9) << c.scale;
        EXPECT_DOUBLE_EQ(b->bar->contentBounds().xMin, 10) << c.scale;  // starts at the bar area's left end
        EXPECT_DOUBLE_EQ(b->bar->alpha(), 1);
    }
}

TEST_F(LabelTest, CoverageAndStatsAtTheirEdges) {
    BarOptions o;
    o.group = &rt.stage();
    o.x = 0, o.y = 0, o.width = 200, o.time = 0, o.color = engine::Color{0, 0, 1, 1};
    o.scale = 1;
    EXPECT_DOUBLE_EQ(barLength(*newCoverageBar(o)), 200);
    // 0.005 of 200 is a single unit. The coverage bar hides itself at that size, while the stats
    // bar below stays visible as a sliver 1 unit long.
    o.scale = 0.005;
    auto none = newCoverageBar(o);
    EXPECT_DOUBLE_EQ(none->bar->alpha(), 0);
    o.size = 14;
    // A negative zero must not reach the player; both kinds of bar drop the minus sign.
    o.text = "-0%";
    auto sliver = newStatsBar(o);
    EXPECT_DOUBLE_EQ(sliver->bar->alpha(), 1);
    EXPECT_DOUBLE_EQ(barLength(*sliver), 1);
    EXPECT_EQ(sliver->caption->text(), "0%");
    EXPECT_TRUE(sliver->background);
    EXPECT_EQ(newCoverageBar(o)->caption->text(), "0%");
    // a caption above 20 points has its shadow 2 units off
    o.size = 24;
    auto big = newStatsBar(o);
    EXPECT_DOUBLE_EQ(big->captionShadow->x() - big->caption->x(), 2);
}

TEST_F(LabelTest, GrowthTimes) {
    BarOptions o;
    o.group = &rt.stage();
    o.width = 200, o.scale = 0.5, o.time = 250, o.color = engine::Color{1, 0, 0, 1};
    auto stats = newStatsBar(o);
    auto cover = newCoverageBar(o);
    // Past the 250 ms asked for, so the coverage bar is finished, but well short of the stats
    // bar's own time.
    advance(300);
    EXPECT_NEAR(cover->bar->xScale(), 0.5, 1e-9);
    EXPECT_LT(stats->bar->xScale(), 0.3);  // a stats bar always grows over 1000 ms
    // Brings the total to 1100 ms, beyond the 1000 ms of the stats bar.
    advance(800);
    EXPECT_NEAR(stats->bar->xScale(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(stats->bar->alpha(), 1);
}

TEST_F(LabelTest, DisabledCoverageIsGreyWithADimCaption) {
    BarOptions o;
    o.group = &rt.stage();
    o.scale = 0.7, o.time = 0, o.color = engine::Color{1, 0, 0, 1}, o.disabled = true, o.text = "n/a",
    o.size = 12;
    auto b = newCoverageBar(o);
    // The red from the options is ignored: the gradient runs from 0.2 to 0.4 grey.
    EXPECT_FLOAT_EQ(b->bar->gradient()->from.r, 0.2f);
    EXPECT_FLOAT_EQ(b->bar->gradient()->to.g, 0.4f);
    EXPECT_FLOAT_EQ(b->caption->fillColor().r, 0.5f);
    // Still disabled, since the options are reused. The caption is lighter than before, 0.667
    // against 0.5, and the frame is drawn at 0.65.
    o.transparent = true;
    auto t = newCoverageBar(o);
    EXPECT_NEAR(t->caption->fillColor().r, 1 / 1.5, 1e-6);
    EXPECT_DOUBLE_EQ(t->frame->alpha(), 0.65);
}

// Buttons and tab buttons: the shared touch handler (press, release, cancel, the 150 ms double-tap
// rule, inactive buttons), the label and background rules.
#include "ui_fixture.hpp"
#include "utils/shaders.hpp"

using namespace gridmere;
using namespace uitest;

namespace {
// Presses buttons through the runtime's simulated touch input and compares the phases that come
// back with an expected list. Each button built by make writes its event phases into the shared
// vector, so a test clears it between steps to judge one tap at a time. Time matters as well: a
// release soon after the previous one is reported as cancelled, so tests advance the clock before
// a tap that should count. The remaining checks read colours, effects and label properties
// straight off the finished button or tab button.
struct ButtonTest : UiTest {
    std::vector<std::string> phases;
    // Group, position and onEvent are overwritten whatever the caller passes, so every button
    // answers at 200,100 and reports into phases. A width of 0 stands for the default and replaces
    // the height too, so a test that wants its own height must also give a width.
    UiButtonPtr make(ButtonOptions o = {}) {
        o.group = &rt.stage();
        o.x = 200, o.y = 100;
        if (o.width == 0) o.width = 170, o.height = 45;
        o.onEvent = [this](const ButtonEvent& e) { phases.push_back(e.phase); };
        return newButton(o);
    }
};
}  // namespace

TEST_F(ButtonTest, PressReleaseInsideAndReleaseOutside) {
    auto b = make();
    touch(Phase::Began, 200, 100);
    EXPECT_TRUE(b->isFocus);
    touch(Phase::Moved, 400, 400);  // followed wherever the finger goes
    // Where the finger lifts decides the result, not where it went in between: the move to 400,400
    // is off the button, yet lifting at 210,105 is a release.
    touch(Phase::Ended, 210, 105);
    EXPECT_EQ(phases, (std::vector<std::string>{"press", "release"}));
    EXPECT_FALSE(b->isFocus);

    // Lets the double-tap window of the first release run out. Otherwise the expected cancelled
    // below could come from that rule instead of from lifting at 500,400.
    advance(300);
    phases.clear();
    touch(Phase::Began, 200, 100);
    touch(Phase::Ended, 500, 400);
    EXPECT_EQ(phases, (std::vector<std::string>{"press", "cancelled"}));
}

TEST_F(ButtonTest, SecondTapWithinTheScaleBackIsCancelled) {
    make();
    tapAt(200, 100);
    // 100 ms is inside the 150 ms window. The second tap still reports its press; it is the
    // release that turns into cancelled.
    advance(100);
    tapAt(200, 100);
    EXPECT_EQ(phases, (std::vector<std::string>{"press", "release", "press", "cancelled"}));
    advance(300);  // the scale-back is over: a release counts again
    phases.clear();
    tapAt(200, 100);
    EXPECT_EQ(phases, (std::vector<std::string>{"press", "release"}));
}

// A touch the system takes away while over the button runs the same action as a lifted finger, so
// handlers must expect a release without a deliberate tap.
TEST_F(ButtonTest, SystemCancelInsideCountsAsRelease) {
    make();
    touch(Phase::Began, 200, 100);
    touch(Phase::Cancelled, 200, 100);
    EXPECT_EQ(phases, (std::vector<std::string>{"press", "release"}));
}

TEST_F(ButtonTest, InactiveButtonTakesTouchesAndCallsNothing) {
    // Inserted before the button and covering the same point, so a touch the button let through
    // would be counted here.
    auto below = engine::display::newRect(&rt.stage(), 200, 100, 400, 400);
    int belowTouches = 0;
    // The comma expression counts the touch and then returns true, which marks it as handled.
    below->addTouchListener([&](engine::TouchEvent&) { return ++belowTouches, true; });
    ButtonOptions o;
    o.disabled = true;
    auto b = make(o);
    EXPECT_EQ(b->background()->fillEffect(), shaders::grayscale);
    tapAt(200, 100);
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(belowTouches, 0);

    // The same button becomes usable again without being rebuilt: the grey effect goes back to the
    // empty name and events reach onEvent.
    b->setActive();
    EXPECT_EQ(b->background()->fillEffect(), "");
    tapAt(200, 100);
    EXPECT_EQ(phases, (std::vector<std::string>{"press", "release"}));
}

// The textColor option holds until the first state change. Red 1,0,0 is shown after construction,
// but after setInactive and setActive the label is white, while its text stays the same.
TEST_F(ButtonTest, StateChangesResetTheLabelToWhite) {
    ButtonOptions o;
    o.text = "GO";
    o.textColor = engine::Color{1, 0, 0, 1};
    auto b = make(o);
    EXPECT_EQ(b->text->fillColor(), (engine::Color{1, 0, 0, 1}));
    b->setInactive();
    EXPECT_FALSE(b->isActive);
    b->setActive();
    EXPECT_TRUE(b->isActive);
    EXPECT_EQ(b->text->fillColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(b->text->text(), "GO");
    // Grey here is looks alone: isActive stays true, unlike after setInactive.
    b->setGrayscale();
    EXPECT_TRUE(b->isActive);
    EXPECT_EQ(b->background()->fillEffect(), shaders::grayscale);
    EXPECT_DOUBLE_EQ(b->background()->effectParam("intensity"), 0.6);
    // the shadow sits 1 right and 1 below, black at 0.9
    EXPECT_DOUBLE_EQ(b->shadow->x() - b->text->x(), 1);
    EXPECT_DOUBLE_EQ(b->shadow->y() - b->text->y(), 1);
    EXPECT_FLOAT_EQ(b->shadow->fillColor().a, 0.9f);
}

TEST_F(ButtonTest, BackgroundPictureAndLabelSize) {
    std::vector<std::string> asked;
    // Replaces the hook that supplies pictures, so the names asked for can be checked without
    // image files. A missing width or height becomes 1. The lambda refers to the local list, so it
    // must not be called once this body has ended.
    uiImage = [&](engine::Group* parent, const std::string& name, std::optional<double> w,
                  std::optional<double> h) {
        asked.push_back(name);
        auto r = std::make_shared<engine::RectShape>(w.value_or(1), h.value_or(1));
        if (parent) parent->insert(r);
        return engine::DisplayPtr(r);
    };
    struct Case {
        double width;
        std::optional<double> size;
        const char* picture;
        double labelSize;
    };
    // The two widths sit on either side of the switch: 180 still takes the small picture, 181 the
    // large one. A requested label size of 14 comes out as 15, and no size at all gives 20.
    for (const Case c : {Case{180, 14, "buttonsmall", 15}, Case{181, std::nullopt, "button", 20}}) {
        // Keeps front() below tied to the button of this round, whose first requested picture is
        // its background.
        asked.clear();
        ButtonOptions o;
        o.width = c.width, o.height = 40, o.size = c.size, o.text = "x";
        auto b = make(o);
        EXPECT_EQ(asked.front(), c.picture) << c.width;
        EXPECT_DOUBLE_EQ(b->text->fontSize(), c.labelSize) << c.width;
    }
    TabButtonOptions t;
    t.size = 15, t.text = "tab", t.width = 100, t.height = 40;
    EXPECT_DOUBLE_EQ(newTabButton(t)->text->fontSize(), 15);
}

TEST_F(ButtonTest, TabButtonStates) {
    TabButtonOptions t;
    t.group = &rt.stage();
    t.x = 100, t.y = 50, t.width = 120, t.height = 40, t.text = "roads";
    t.onEvent = [this](const ButtonEvent& e) { phases.push_back(e.phase); };
    auto tab = newTabButton(t);
    EXPECT_FLOAT_EQ(tab->text->fillColor().a, 0.75f);
    EXPECT_FALSE(tab->highlight()->isVisible());
    tab->setActive();
    EXPECT_TRUE(tab->highlight()->isVisible());
    EXPECT_FLOAT_EQ(tab->backgroundRect()->fillColor().r, 0.35f);
    EXPECT_FLOAT_EQ(tab->backgroundRect()->fillColor().a, 1.0f);
    EXPECT_FLOAT_EQ(tab->text->fillColor().a, 1.0f);
    // For a tab, inactive means not chosen, not disabled: the background darkens from 0.35 to 0.15
    // and the highlight goes, yet the tap below still delivers press and release.
    tab->setInactive();
    EXPECT_FLOAT_EQ(tab->backgroundRect()->fillColor().r, 0.15f);
    EXPECT_FALSE(tab->highlight()->isVisible());
    tapAt(100, 50);
    EXPECT_EQ(phases, (std::vector<std::string>{"press", "release"}));
}

// The HUD's bars: the level number's size, the help button, the demand bars, the icons that fly
// to the counters and the area-of-effect fading.
#include <cmath>

#include "hud_fixture.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "support/game/visibleareas.hpp"
#include "tools/areaviews.hpp"
#include "utils/multipackmanager.hpp"
#include "view/screenoffset.hpp"

using namespace gridmere;
using hudtest::HudTest;

namespace {

// Looks at direct children only; objects nested in subgroups are not counted.
int countNamed(const engine::Group& g, const std::string& name) {
    int n = 0;
    for (const auto& c : g.children()) n += c->name() == name;
    return n;
}

}  // namespace

TEST_F(HudTest, LevelNumberSizeStarAndHelpButtonFollowTheLevelAtBuild) {
    struct Case {
        int level;
        double size;
        bool star, help;
    };
    // The levels sit around the limits: help is there at 9 and gone at 10, the size drops from 30
    // to 24 between 100 and 101, and at 1000 the star takes the number's place.
    for (const Case& c : {Case{9, 30, false, true}, Case{10, 30, false, false}, Case{100, 30, false, false},
                          Case{101, 24, false, false}, Case{1000, 24, true, false}}) {
        SCOPED_TRACE(c.level);
        // Each case needs a fresh HUD, because creating it again over an existing one keeps the
        // old bars. The level is set before build, which is when size, star and help button are
        // chosen.
        SetUp();
        gameStats.level = c.level;
        build();
        EXPECT_EQ(hud.levelText->label->fontSize(), c.size);
        EXPECT_EQ(hud.levelStar != nullptr, c.star);
        EXPECT_EQ(hud.levelText->isVisible(), !c.star);
        EXPECT_EQ(hud.helpButton != nullptr, c.help);
    }
    // A level passing 100 in play keeps the size chosen at build.
    SetUp();
    gameStats.level = 99;
    build();
    hudFigures().showLevel(150);
    // Built at 150 the number would have size 24. Only the figure changes in play, not its font.
    EXPECT_EQ(hud.levelText->label->fontSize(), 30);
    EXPECT_EQ(hud.levelText->getNumber(), 150);
}

TEST_F(HudTest, BuiltOnceIntoTheHudLayerBottomBarFirst) {
    build();
    auto top = uiTopButtons, bottom = uiBottomButtons;
    // The second call must leave the existing bars alone, so the pointers taken before it still
    // match.
    cityHud().createHud();
    EXPECT_EQ(uiTopButtons, top);
    ASSERT_EQ(uiDisplayGroup->indexOf(bottom.get()) + 1, uiDisplayGroup->indexOf(top.get()));
}

TEST_F(HudTest, DemandBarsAreInvisibleUntilTheTickDrawsThem) {
    build();
    for (const auto& bar : {hud.residentialBar, hud.commercialBar, hud.industrialBar}) {
        EXPECT_EQ(bar->alpha(), 0);
        // The bars start as a sliver of 0.01, which is also the figure the industrial bar is given
        // below.
        EXPECT_DOUBLE_EQ(bar->xScale(), 0.01);
        EXPECT_TRUE(bar->gradient().has_value());
    }
    hudFigures().showDemandBars(0.5, 1, 0.01);
    // The bars are given time to reach their new scale before it is read.
    rt.advance(600);
    EXPECT_EQ(hud.residentialBar->alpha(), 1);
    EXPECT_NEAR(hud.residentialBar->xScale(), 0.5, 1e-9);
    EXPECT_NEAR(hud.commercialBar->xScale(), 1, 1e-9);
    EXPECT_NEAR(hud.industrialBar->xScale(), 0.01, 1e-9);
}

TEST_F(HudTest, ResourceIconsFlyTheWholePartOfTheCountUpTo25) {
    build();
    // Fractions are cut off, not rounded, so 2.7 sends two icons and 0.5 none. Negative counts
    // send none, and anything above 25 is held there.
    for (auto [count, flights] : std::initializer_list<std::pair<double, int>>{
             {0, 0}, {0.5, 0}, {1, 1}, {2.7, 2}, {30, 25}, {50000, 25}, {-3, 0}}) {
        SCOPED_TRACE(count);
        animateResourcesIcon("money", count);
        EXPECT_EQ(countNamed(*uiDisplayGroup, "money"), flights);
        // With 25 icons the last leaves at 24 * 50 = 1200 ms and flies for 1100, so 2400 ms is
        // enough for every case to clear.
        rt.advance(2400);
        EXPECT_EQ(countNamed(*uiDisplayGroup, "money"), 0);
    }
    // One icon starts from the exact screen centre and lands on the money counter.
    animateResourcesIcon("money", 1);
    // The newest child is last in the group. Holding the pointer keeps the icon readable after it
    // has left the display.
    auto icon = uiDisplayGroup->children().back();
    EXPECT_EQ(icon->x(), originX + centreX);
    EXPECT_EQ(icon->y(), originY + centreY);
    rt.advance(1080);  // the flight ends at 1100 ms
    // About 20 ms of flight remain, so the icon is only near its target, hence the tolerance of
    // 40.
    EXPECT_NEAR(icon->x(), hud.yieldIconX, 40);
    EXPECT_NEAR(icon->y(), uiTopButtons->y() + hud.yieldIconY, 40);
    EXPECT_FALSE(icon->isRemoved());
    rt.advance(60);
    EXPECT_TRUE(icon->isRemoved());
}

TEST_F(HudTest, TwentyFiveGoldIconsLeave50msApartAndTheLastLandsAt2300ms) {
    build();
    animateResourcesIcon("gold", 25);
    std::vector<engine::DisplayPtr> icons;
    for (const auto& c : uiDisplayGroup->children())
        if (c->name() == "gold") icons.push_back(c);
    ASSERT_EQ(icons.size(), 25u);
    // Each advance stops on the last frame before its end (frames are 1/60 s apart), so the
    // times below allow for a frame or two.
    rt.advance(290);
    EXPECT_GT(icons[0]->alpha(), 0);
    // This icon runs 50 ms behind the first. At 290 ms it is about 240 ms into its own flight and
    // still invisible, while the first has begun to show.
    EXPECT_EQ(icons[1]->alpha(), 0);
    // advance takes a duration, so the time already spent is subtracted to stop near 2270 ms. The
    // last icon lands at 24 * 50 + 1100 = 2300.
    rt.advance(2270 - 290);
    EXPECT_FALSE(icons[24]->isRemoved());
    EXPECT_TRUE(icons[20]->isRemoved());  // landed at 2100 ms
    rt.advance(100);
    EXPECT_EQ(countNamed(*uiDisplayGroup, "gold"), 0);
}

TEST_F(HudTest, AreaOfEffectFadesWithTheZoomAndHalvesWhilePlacing) {
    build();
    auto circle = engine::display::newCircle(overlayDisplayGroup.get(), 0, 0, 10);
    markAs(*circle, AreaMark::Kind::Circle);
    // This circle has no area mark, so its alpha must stay at 1 whatever the zoom.
    auto plain = engine::display::newCircle(overlayDisplayGroup.get(), 0, 0, 10);
    // The tool's overlay has no parent here, so its circle can only be faded if the overlay is
    // handled as well as the map's layer.
    uiOverlay = engine::display::newGroup(nullptr);
    auto toolCircle = engine::display::newCircle(uiOverlay.get(), 0, 0, 10);
    markAs(*toolCircle, AreaMark::Kind::Circle);
    struct Case {
        double zoom;
        std::string mode;
        int showAoE;
        double alpha;
    };
    for (const Case& c :
         {Case{0.65, "", 0, 1 - 0.65 / 1.5}, Case{1.1, "", 0, 1 - 1.1 / 1.5}, Case{1.35, "", 0, 0.1},
          Case{2.5, "", 0, 0.1}, Case{0.65, "building", 0, (1 - 0.65 / 1.5) / 2},
          Case{2.5, "building", 0, 0.05}, Case{2.5, "building", 1, 0.1}}) {
        SCOPED_TRACE(c.zoom);
        masterDisplayGroup->setScale(c.zoom, c.zoom * yScaleOffset);
        setUiMode(c.mode);
        gameStats.showAoE = c.showAoE;
        setAreaOfEffectAlpha();
        EXPECT_NEAR(circle->alpha(), c.alpha, 1e-9);
        EXPECT_NEAR(toolCircle->alpha(), c.alpha, 1e-9);
        EXPECT_EQ(plain->alpha(), 1);
    }
}

TEST_F(HudTest, ToolPopupKeepsItsScreenSizeAtEveryZoom) {
    build();
    uiOverlay = engine::display::newGroup(nullptr);
    auto button = engine::display::newRect(uiOverlay.get(), 0, 0, 40, 40);
    // The offset is in screen units and marks the button as one that keeps its size. At zoom 2 the
    // offset 30, -60 becomes 15, -30 on the map, and the scale 0.5 cancels the zoom.
    setScreenOffset(*button, 30.0, -60.0);
    auto mapSized = engine::display::newRect(uiOverlay.get(), 5, 5, 40, 40);
    masterDisplayGroup->setScale(2, 2 * yScaleOffset);
    onZoomChanged();
    EXPECT_DOUBLE_EQ(button->x(), 15);
    EXPECT_DOUBLE_EQ(button->y(), -30);
    EXPECT_DOUBLE_EQ(button->xScale(), 0.5);
    // The map's y scale also carries yScaleOffset, so the button divides by it to avoid being
    // flattened.
    EXPECT_DOUBLE_EQ(button->yScale(), 0.5 / yScaleOffset);
    // Without an offset the object belongs to the map and grows with it, so its own position and
    // scale stay untouched.
    EXPECT_EQ(mapSized->x(), 5);
    EXPECT_EQ(mapSized->xScale(), 1);
}

TEST_F(HudTest, CountersCountOverElevenFramesAndSmallChangesAtOnce) {
    build();
    hudFigures().countMoneyTo(5);
    // No frame has run yet, so a small change must be written straight away.
    EXPECT_EQ(hud.moneyText->getNumber(), 5);
    hudFigures().countMoneyTo(1005);
    // After one frame the counter has to be strictly between the old and new figures. The 12
    // frames that follow make 13 in all, past the eleven the count takes.
    rt.runFrames(1);
    const double first = hud.moneyText->getNumber();
    EXPECT_GT(first, 5);
    EXPECT_LT(first, 1005);
    rt.runFrames(12);
    EXPECT_EQ(hud.moneyText->getNumber(), 1005);
}

TEST_F(HudTest, EachFigureBeginsAfterItsIconAndTheFramesStayOnScreen) {
    for (const testsupport::VisibleArea& a : testsupport::windowShapes()) {
        SCOPED_TRACE(a.name());
        SetUp();
        ASSERT_GT(assetsManager.init(), 0);  // the frames' own pictures
        // The window shape is set before the HUD is built, so that the bars are laid out for it.
        a.use();
        build();
        // A seven-digit amount makes a wide label, which is the harder case for keeping clear of
        // the icon.
        hud.moneyText->setText(2027500.0);
        hud.happinessText->setText(100.0);
        const std::pair<engine::DisplayPtr, UiNumberLabelPtr> pairs[] = {
            {hud.moneyFrame, hud.moneyText},
            {hud.goldFrame, hud.goldText},
            {hud.populationFrame, hud.populationText},
            {hud.happinessFrame, hud.happinessText}};
        for (const auto& [frame, figure] : pairs) {
            ASSERT_TRUE(frame && figure);
            const engine::Bounds f = frame->contentBounds();
            // The icon is the frame's round left end, as wide as the frame is high.
            EXPECT_GE(figure->label->contentBounds().xMin, f.xMin + f.height() - 1) << frame->name();
            EXPECT_GE(f.xMin, originX) << frame->name();
            EXPECT_LE(f.xMax, originX + W) << frame->name();
        }
    }
    // Puts the plain content area back, since the last shape would otherwise stay in use after
    // this test.
    testsupport::useContentArea();
}

// The first-run tutorial over the HUD: when a step takes taps, how it ends (finished, skipped,
// renamed) and what the end leaves behind: the record, the one forced save and the HUD.
#include "hud/hud.hpp"
#include "online_fixture.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/tutorial.hpp"
#include "ui_fixture.hpp"
#include "utils/sheeticon.hpp"
#include "utils/textentry.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

namespace {

// Runs the tutorial on the player's own city with a HUD, starting at step 1 of a first load. Tests
// jump to a step by writing gameStats.tutorialStep and calling show(), so the steps between are
// not played.
struct Tutorial : uitest::UiTest {
    engine::GroupPtr view;
    std::shared_ptr<NativeTextField> field;  // the city-name entry's field, once it opens

    void SetUp() override {
        UiTest::SetUp();
        loadLevelState();
        view = engine::display::newGroup(&rt.stage());
        createLayerStack(*view);
        gameStats.myMap = true;
        gameStats.canOnFrame = true;
        gameStats.level = 2;
        gameStats.firstLoad = 1;
        gameStats.tutorialStep = 1;
        gameStats.cityName = "Old Town";
        createHud();
        // The factory in use is kept and called from the wrapper, so the entry still gets its
        // usual field and the test sees it too. The wrapper holds `this`, so TearDown puts the
        // factory back before the fixture goes.
        auto drawn = newNativeTextField;
        newNativeTextField = [this, drawn](engine::Group* p, double x, double y, double w, double h) {
            return field = drawn(p, x, y, w, h);
        };
    }
    void TearDown() override {
        resetNativeTextField();
        UiTest::TearDown();
    }
    void show() { cityTutorial().showTutorialStep(); }
    // A tap on the screen lock above the panel.
    void tapLock() { tapAt(originX + centreX, originY + 40); }
    // ASSERT_TRUE returns from this helper only: without a skip line nothing is tapped, but the
    // calling test runs on.
    void tapSkipLine() {
        ASSERT_TRUE(tutorialView().skipLine);
        tapOn(*tutorialView().skipLine);
    }
    std::vector<engine::DisplayPtr> nineButtons() const {
        return {hud.buildButton,     hud.buildMenuButton,   hud.heatmapButton,
                hud.eyeToolButton,   hud.leaderboardButton, hud.moreButton,
                hud.warehouseButton, hud.advisorButton,     hud.helpButton};
    }
    bool allButtonsVisible() const {
        // A button that was not made is null here and is passed over, so it cannot make the answer
        // false.
        for (const auto& b : nineButtons())
            if (b && !b->isVisible()) return false;
        return true;
    }
};

}  // namespace

TEST_F(Tutorial, AStepTakesTapsOnlyOnceArmedAndACancelledFadeNeverArms) {
    struct Case {
        int step;
        bool fades;  // steps 1, 4, 7 and 10 arm at the end of their fade, the others after 500 ms
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{4, true}, Case{5, false}, Case{11, false}}) {
        SCOPED_TRACE(c.step);
        gameStats.tutorialStep = c.step;
        show();
        // The first tap comes at 450 ms, before the 500 ms timer; the second comes at 850 ms, when
        // both kinds of step are armed.
        advance(450);
        tapLock();
        advance(400);
        EXPECT_EQ(gameStats.tutorialStep, c.step) << "a tap before arming does nothing";
        EXPECT_EQ(tutorialView().drawnStep, c.step);
        tapLock();
        advance(400);
        EXPECT_EQ(gameStats.tutorialStep, c.step + 1);

        // A HUD pop-up cancels the tutorial's tweens: a fading step then stays unarmed.
        gameStats.tutorialStep = c.step;
        gameStats.firstLoad = 1;
        show();
        advance(100);
        // The cut comes at 100 ms, within the fade and before the timer. The timer is not one of
        // the cancelled tweens, so by 1000 ms steps 2, 5 and 11 are armed while 1 and 4 are not.
        rt.transitions().cancelTag("tutorial");
        advance(900);
        EXPECT_EQ(tutorialView().armed, !c.fades);
        gameStats.firstLoad = 1;
    }
}

TEST_F(Tutorial, PointerStepsShowOnlyTheirButtonAndStepNineGreysTheRestOfTheBuildMenu) {
    gameStats.tutorialStep = 3;
    show();
    EXPECT_TRUE(hud.buildButton->isVisible());
    for (const auto& b : {hud.buildMenuButton, hud.heatmapButton, hud.moreButton, hud.advisorButton})
        EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(tutorialView().lock) << "no lock: the HUD takes the touch";
    // Twice the 500 ms timer, so a step that moved on by itself would show here.
    advance(1000);
    EXPECT_EQ(gameStats.tutorialStep, 3) << "only building the house moves on";

    gameStats.tutorialStep = 9;
    show();
    EXPECT_TRUE(hud.buildMenuButton->isVisible());
    int greyed = 0;
    for (const auto& item : hud.buildMenu.group->children())
        if (hasSheetIconFrame(*item) && item->fillEffect() == "filter.custom.grayscale") ++greyed;
    EXPECT_EQ(greyed, 3);
    gameStats.tutorialStep = 10;
    show();
    // The grey is an effect on the items themselves, so moving on from step 9 has to clear it from
    // each of them.
    for (const auto& item : hud.buildMenu.group->children()) EXPECT_EQ(item->fillEffect(), "");
}

TEST_F(Tutorial, FinishingOnTheLastStepSavesOnceShowsTheHudLaterAndAsksForAName) {
    gameStats.tutorialStep = tutorialStepCount();
    show();
    EXPECT_TRUE(tutorialView().rename);
    EXPECT_FALSE(tutorialView().skipLine) << "the last step has RENAME instead of the skip line";
    advance(600);
    // Read once the step is drawn and armed, so only saves caused by the tap are counted.
    const auto savesBefore = gameStats.saveSerial;
    tapLock();
    advance(350);  // the next step is beyond the end: finish with renaming
    EXPECT_EQ(gameStats.firstLoad, 0);
    // The stored step stays at the last one; it does not run on to the count plus one.
    EXPECT_EQ(gameStats.tutorialStep, tutorialStepCount());
    EXPECT_EQ(gameStats.saveSerial, savesBefore + 1);
    ASSERT_TRUE(field) << "the city-name entry opened";
    EXPECT_EQ(field->text(), "Old Town");
    EXPECT_FALSE(allButtonsVisible());
    // The HUD returns in stages after the tap: hidden at 350 ms, buttons visible by 900 ms, the
    // bottom row opaque and the panel emptied by 1200 ms.
    advance(550);
    EXPECT_TRUE(allButtonsVisible());
    advance(300);
    EXPECT_DOUBLE_EQ(uiBottomButtons->alpha(), 1);
    EXPECT_DOUBLE_EQ(tutorialDisplayGroup->alpha(), 0);
    EXPECT_EQ(tutorialDisplayGroup->numChildren(), 0);
    // Checked again 850 ms after the first time, so a second save made by the delayed stages would
    // be caught.
    EXPECT_EQ(gameStats.saveSerial, savesBefore + 1) << "one forced save";
}

TEST_F(Tutorial, SkippingAtStepOneFinishesAtOnceWithoutARename) {
    show();
    advance(2100);  // armed, and the skip line has faded in
    const auto savesBefore = gameStats.saveSerial;
    tapSkipLine();
    // No time passes after the tap: a skip ends the tutorial within the tap itself.
    EXPECT_EQ(gameStats.firstLoad, 0);
    EXPECT_EQ(gameStats.tutorialStep, tutorialStepCount());
    EXPECT_EQ(gameStats.saveSerial, savesBefore + 1);
    EXPECT_FALSE(field) << "no name entry";
    advance(550);
    EXPECT_TRUE(allButtonsVisible());
    EXPECT_TRUE(hud.helpHighlight->isVisible());

    // Once over it never comes back.
    show();
    EXPECT_EQ(tutorialDisplayGroup->numChildren(), 0);
}

TEST_F(Tutorial, TheSkipLineDoesNothingBeforeTheStepIsArmed) {
    show();
    advance(100);
    // The line is made opaque by hand, so the tap cannot miss merely because the line is still
    // fading in. Only the missing arming is left to stop it.
    tutorialView().skipLine->setAlpha(1);
    tapSkipLine();
    EXPECT_EQ(gameStats.firstLoad, 1);
}

TEST_F(Tutorial, RenameStoresTheCleanedNameAndSavesTheRecordACancelKeepsTheOldOne) {
    struct Case {
        std::string typed, expected;
    };
    // The entry keeps 30 characters, counted in UTF-8 code points, not bytes.
    const std::string long40 = "Ünter Große Straße am Fluß Nordwestende";
    // The long name has 39 characters. Its first 30 end in "nor" and take 34 bytes, because Ü and
    // the three ß take two each; a cut at 30 bytes would already stop after "fluß".
    for (const Case& c : {Case{"", "Old Town"}, Case{"Harbour View", "harbour view"},
                          Case{long40, "ünter große straße am fluß nor"}}) {
        SCOPED_TRACE(c.typed);
        gameStats.cityName = "Old Town";
        gameStats.firstLoad = 1;
        // Emptied so that the assertion below proves a new entry opened in this pass, not in the
        // one before.
        field.reset();
        finishTutorial(true);
        ASSERT_TRUE(field);
        field->setText(c.typed);
        field->onSubmit();
        advance(50);
        EXPECT_EQ(gameStats.cityName, c.expected);
    }
}

namespace {
struct TutorialOnline : onlinetest::OnlineTest {};
}  // namespace

TEST_F(TutorialOnline, RenameLogsTheOldNameAndTheNewOne) {
    startServer();
    std::shared_ptr<NativeTextField> field;
    auto drawn = newNativeTextField;
    // The wrapper refers to this test's local field, so the factory is put back at the end, while
    // that variable still exists.
    newNativeTextField = [&](engine::Group* p, double x, double y, double w, double h) {
        return field = drawn(p, x, y, w, h);
    };
    gameStats.myMap = true;
    gameStats.firstLoad = 1;
    gameStats.cityName = "Old Town";
    finishTutorial(true);
    ASSERT_TRUE(field);
    field->setText("Harbour View");
    field->onSubmit();
    auto logged = [&] {
        // Requests without an event parameter are skipped by the count() test first, since at()
        // throws on a missing key. The text has the old name as stored and the new one in lower
        // case.
        for (const auto& r : requestsTo("logevent.php"))
            if (r.params.count("event") && r.params.at("event") == "City name was Old Town now harbour view")
                return true;
        return false;
    };
    // The log request is not expected to have arrived when onSubmit returns, so the check is
    // repeated while the test pumps.
    EXPECT_TRUE(pumpUntil(logged));
    resetNativeTextField();
}

// What the HUD's buttons do and when they hold back: after an overlay, while a tool runs and
// during the first-run tutorial; the menus, the eye tool, the notification badges and the
// leaderboard's save.
#include "hud_fixture.hpp"
#include "model/constants.hpp"
#include "model/movingbuilding.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/handback.hpp"
#include "support/game/portdoubles.hpp"
#include "tools/toolstate.hpp"
#include "tools/toolswitch.hpp"
#include "utils/sheeticon.hpp"

using namespace gridmere;
using hudtest::HudTest;

namespace {

// Records the map tools asked for.
struct RecordingTools final : MapTools {
    // Entries stand in call order. The eye tool's carry a prefix, so showing everything again with
    // an empty category reads "show:". The overrides with empty bodies leave no trace here.
    std::vector<std::string> calls;
    void startPlacingBuilding(bool, const std::string&, std::optional<double>, std::optional<double>,
                              int) override {}
    void deleteSelectedBuildings() override {}
    void addRoadTrainRailwayOverlay() override { calls.push_back("texture"); }
    void showTunnelToolbar() override {}
    void showRoadUpgradeToolbar(const std::string&) override {}
    void showOverpassToolbar() override {}
    void addDeformLandOverlay(const std::string& mode) override { calls.push_back(mode); }
    void showSubwayToolbar() override {}
    void showBulldozeToolbar() override { calls.push_back("bulldoze"); }
    void applyEyeTool(bool hidden, const std::string& category) override {
        calls.push_back(std::string(hidden ? "hide:" : "show:") + category);
    }
};

// A tool's roll-back, and whether a save had begun when it ran.
struct RollBack final : CameraServices {
    int cancelled = 0;
    // Overwritten by each cancelAction(), so it describes the latest roll-back and means something
    // only once cancelled is above 0.
    bool savingWhenCancelled = false;
    void resizeDisplay() override {}
    void setAreaOfEffectAlpha() override {}
    void onZoomChanged() override {}
    void enablePeople() override {}
    void disablePeople() override {}
    void takeScreenshot(bool) override {}
    void removeScreenCapture() override {}
    void cancelMove() override {}
    // Reads the flag at the moment of the call. After the tap has returned the save is already
    // running, and the order of the two could no longer be told.
    void cancelAction() override {
        ++cancelled;
        savingWhenCancelled = gameStats.saving;
    }
    void saveAndClose() override {}
};

}  // namespace

// Three reasons to refuse a tap, tried one at a time on the advisor button: too soon after an
// overlay, a tool mode set, and canOnFrame off. The overlay's counter shows which taps got
// through.
TEST_F(HudTest, ButtonsHoldBackAfterAnOverlayWhileAToolRunsOrTheMapIsStopped) {
    build();
    int& advisor = countOverlay("cityadvisor");
    // The two calls together make up one closing. The waits below are counted from it.
    auto closeOverlay = [] {
        sceneManager.hideOverlay();
        overlayEnded();
    };
    tapOn(hud.advisorButton);
    ASSERT_EQ(advisor, 1);
    closeOverlay();
    rt.advance(200);
    tapOn(hud.advisorButton);
    EXPECT_EQ(advisor, 1);  // 200 ms after the overlay
    // 200 + 100 = 300 ms since the closing: the hold is over and the same tap now opens the
    // overlay.
    rt.advance(100);
    tapOn(hud.advisorButton);
    EXPECT_EQ(advisor, 2);
    closeOverlay();
    // Sits out the hold after the second closing, so the refusals that follow can only come from
    // the tool mode and the stopped map.
    rt.advance(300);

    setUiMode("road");
    tapOn(hud.advisorButton);
    // The mode is cleared before the map is stopped, so that the second tap is refused for
    // canOnFrame alone.
    setUiMode("");
    gameStats.canOnFrame = false;
    tapOn(hud.advisorButton);
    // One check for both taps: had either got through, the count would be 3.
    EXPECT_EQ(advisor, 2);
}

TEST_F(HudTest, LeaderboardCityMapAndCentreOnStillActWhileAToolRuns) {
    build();
    testsupport::FakeDialogs dialogs;
    std::vector<std::string> messages;
    dialogs.message = [&](const std::string& title, const std::string&) { messages.push_back(title); };
    auto bound = testsupport::bindPort(dialogs);
    int& cityMap = countOverlay("citymap");

    setUiMode("road");
    tapOn(hud.leaderboardButton);  // offline here: the message box says so
    EXPECT_EQ(messages, std::vector<std::string>{"no connection"});

    // Set again because a leaderboard tap can end the running tool and empty the mode, as the
    // roll-back test below checks. Without a mode the next tap would open the menu.
    setUiMode("road");
    tapOn(hud.moreButton);  // the more menu does not open while a tool runs
    // A closed menu stays in the display tree with alpha 0, so alpha tells open from closed
    // throughout these tests.
    EXPECT_EQ(hud.moreMenu.group->alpha(), 0);
    // The menu has to be opened without a tool. The mode is set again afterwards, so that it is
    // the item, not the menu button, that is tapped while a tool runs.
    setUiMode("");
    tapOn(hud.moreButton);
    ASSERT_EQ(hud.moreMenu.group->alpha(), 1);
    setUiMode("road");
    tapOn(hud.moreMenu.group->child(3));  // the city-map item
    EXPECT_EQ(cityMap, 1);
    sceneManager.hideOverlay();

    // The building being moved, parked on a grid position for the camera to go to.
    uiMoveObject = engine::display::newGroup(nullptr);
    movingBuilding(*uiMoveObject).grid = {120, 80};
    // A plain rectangle wired to the real handler, so the test needs no placing toolbar on screen.
    auto centreOnButton = engine::display::newRect(uiDisplayGroup.get(), 300, 300, 40, 40);
    attachHudTouch(centreOnButton, onCentreOnButton);
    const double x0 = masterDisplayGroup->x(), y0 = masterDisplayGroup->y();
    tapOn(centreOnButton);
    // Either axis will do: the check is that the camera moved, not where it ended.
    EXPECT_TRUE(masterDisplayGroup->x() != x0 || masterDisplayGroup->y() != y0);
}

TEST_F(HudTest, LeaderboardRollsBackARunningToolBeforeTheForcedSave) {
    build();
    RollBack rollBack;
    auto bound = compositionRoot().cameraServices.bind(rollBack);
    gameStats.loaded = true;
    setUiMode("building");
    tapOn(hud.leaderboardButton);
    EXPECT_EQ(rollBack.cancelled, 1);
    // False proves the order: the tool was cancelled while no save had begun.
    EXPECT_FALSE(rollBack.savingWhenCancelled);
    EXPECT_TRUE(uiMode.empty());
    EXPECT_TRUE(gameStats.saving);  // the save began after the roll-back

    // Without a tool nothing is rolled back.
    rt.advance(1000);
    // The first tap left uiMode empty, so this one finds no tool and the count stays at 1.
    tapOn(hud.leaderboardButton);
    EXPECT_EQ(rollBack.cancelled, 1);
}

// Walks through chosen tutorial steps and taps both building buttons at each. Step 1 lets neither
// through, steps 3, 6 and 12 the build button, step 9 the build menu.
TEST_F(HudTest, TutorialLetsOnlyItsOwnStepsThrough) {
    build();
    int& catalogue = countOverlay("addbuilding");
    // Swallows the drawing of a step, since the loop sets tutorialStep by hand and needs nothing
    // on screen.
    struct QuietTutorial final : CityTutorial {
        void showTutorialStep() override {}
    } tutorial;
    auto bound = compositionRoot().cityTutorial.bind(tutorial);
    // The fixture sets 0 for a finished tutorial; 1 puts the HUD back into it.
    gameStats.firstLoad = 1;
    struct Case {
        int step;
        bool build, buildMenu;
    };
    for (const Case& c : {Case{1, false, false}, Case{3, true, false}, Case{6, true, false},
                          Case{9, false, true}, Case{12, true, false}}) {
        SCOPED_TRACE(c.step);
        gameStats.tutorialStep = c.step;
        // The counter runs on over the whole loop, so each case looks at the difference its own
        // tap makes.
        const int before = catalogue;
        tapOn(hud.buildButton);
        EXPECT_EQ(catalogue - before, c.build ? 1 : 0);
        // An opened catalogue must be closed and its 300 ms hold waited out. Otherwise the build
        // menu tap would be refused because of the overlay and say nothing about the tutorial.
        if (c.build) {
            sceneManager.hideOverlay();
            overlayEnded();
            rt.advance(300);
            uiBottomButtons->setAlpha(1);  // the bar back, as the hand-back brings it
        }
        tapOn(hud.buildMenuButton);
        EXPECT_EQ(hud.buildMenu.group->alpha(), c.buildMenu ? 1 : 0);
        // Step 9 leaves the menu open; the next case must start with it closed.
        hud.buildMenu.group->setAlpha(0);
    }
    // The other buttons wait for the end of the tutorial.
    int& advisor = countOverlay("cityadvisor");
    hud.buildMenu.group->setAlpha(0);
    tapOn(hud.advisorButton);
    tapOn(hud.moreButton);
    // The step is still 12 from the last case, so these buttons are refused even at a step that
    // lets the build button through.
    EXPECT_EQ(advisor, 0);
    EXPECT_EQ(hud.moreMenu.group->alpha(), 0);
}

TEST_F(HudTest, MenuItemsStartToolsAndTheBackdropClosesBothMenusWithoutReachingTheMap) {
    build();
    RecordingTools tools;
    auto bound = compositionRoot().mapTools.bind(tools);
    int mapTouches = 0;
    // Stands for the map: a listener on the runtime's touches that counts what the HUD lets pass.
    rt.touch().add([&](engine::TouchEvent&) { return ++mapTouches, true; });

    tapOn(hud.buildMenuButton);
    ASSERT_EQ(hud.buildMenu.group->alpha(), 1);
    // Items are found by their child index, so reordering the menu's children changes what is
    // tapped here.
    tapOn(hud.buildMenu.group->child(5));  // bulldoze
    EXPECT_EQ(uiMode, "bulldoze");
    EXPECT_EQ(tools.calls.back(), "bulldoze");
    EXPECT_EQ(hud.buildMenu.group->alpha(), 0);  // acting closed the menu
    // Ends the bulldoze mode; the more button does nothing while a tool runs.
    leaveTool();
    rt.advance(500);

    tapOn(hud.moreButton);
    ASSERT_EQ(hud.moreMenu.group->alpha(), 1);
    rt.input().tap(originX + 200, originY + 200);  // on the backdrop, far from the icons
    EXPECT_EQ(hud.moreMenu.group->alpha(), 0);
    EXPECT_EQ(hud.buildMenu.group->alpha(), 0);
    EXPECT_EQ(mapTouches, 0);
    rt.input().tap(originX + 200, originY + 200);  // closed: the map has it
    // Greater than 0, not exactly 1, because one tap may arrive as several touch events.
    EXPECT_GT(mapTouches, 0);
}

// Twelve taps go through categories 1 to 12 with the buildings hidden. The thirteenth shows them
// again, empties the category and puts the step back to 1.
TEST_F(HudTest, EnhancedEyeToolStepsThroughItsCategoriesAndOffAgain) {
    gameStats.enhancedEyeTool = 1;
    build();
    EXPECT_EQ(sheetIconFrameOf(*hud.eyeToolButton), 34);
    RecordingTools tools;
    auto bound = compositionRoot().mapTools.bind(tools);
    for (int tap = 1; tap <= 12; ++tap) {
        tapOn(hud.eyeToolButton);
        EXPECT_TRUE(gameStats.buildingsHidden);
        EXPECT_EQ(gameStats.buildingsHidden_Show, eyeToolCategories[tap]);
    }
    EXPECT_EQ(hud.eyeToolLabel->alpha(), 1);
    tapOn(hud.eyeToolButton);
    EXPECT_FALSE(gameStats.buildingsHidden);
    EXPECT_EQ(gameStats.buildingsHidden_Show, "");
    EXPECT_EQ(tools.calls.back(), "show:");
    EXPECT_EQ(hud.eyeToolStep, 1);

    // The simple tool toggles.
    gameStats.enhancedEyeTool = 0;
    // The HUD is not rebuilt after the setting changes, so the tap itself must look at it. Now one
    // tap hides with an empty category and the next one shows again.
    tapOn(hud.eyeToolButton);
    EXPECT_TRUE(gameStats.buildingsHidden);
    EXPECT_EQ(gameStats.buildingsHidden_Show, "");
    tapOn(hud.eyeToolButton);
    EXPECT_FALSE(gameStats.buildingsHidden);
}

TEST_F(HudTest, NotificationBadgesCountTheIdsAboveTheLastSeen) {
    build();
    gameStats.lastNotificationID = 5;
    auto rows = [](std::initializer_list<double> ids) {
        std::vector<NotificationRow> list;
        for (double id : ids) {
            NotificationRow r;
            r.id = id;
            list.push_back(r);
        }
        return list;
    };
    // With 5 as the last seen id, 3 and 5 count nothing: an id equal to the last seen is not new.
    countNewNotifications(rows({3, 5}));
    EXPECT_FALSE(hud.notificationBadge);
    // No list at all is accepted too and adds no badge.
    countNewNotifications(std::nullopt);
    EXPECT_FALSE(hud.notificationBadge);
    // 4 is old; 6, 7 and 8 are new, hence the "3" on both badges.
    countNewNotifications(rows({4, 6, 7, 8}));
    ASSERT_TRUE(hud.notificationBadge && hud.notificationMenuBadge);
    EXPECT_EQ(hud.notificationBadge->text->text(), "3");
    EXPECT_EQ(hud.notificationMenuBadge->text->text(), "3");
    EXPECT_EQ(hud.notificationMenuBadge->group->parent(), hud.moreMenu.group.get());
    rt.advance(600);
    EXPECT_EQ(hud.notificationBadge->group->alpha(), 1);

    // Opening the notifications screen removes both badges.
    int& screen = countOverlay("systemnotifications");
    tapOn(hud.moreButton);
    // Index 2 must still be the notifications item although the badge now sits in the same group.
    tapOn(hud.moreMenu.group->child(2));
    EXPECT_EQ(screen, 1);
    EXPECT_FALSE(hud.notificationBadge);
    EXPECT_FALSE(hud.notificationMenuBadge);
}

TEST_F(HudTest, ButtonsOfScreensNotInTheBuildShowNothingAndLeaveTheHudUsable) {
    build();
    tapOn(hud.buildButton);  // no catalogue in this build
    EXPECT_EQ(sceneManager.shownOverlay(), nullptr);
    // A failed showing must leave this flag set, or later overlays would stay blocked.
    EXPECT_TRUE(sceneManager.canOverlay);
    rt.advance(400);
    EXPECT_EQ(uiBottomButtons->alpha(), 1);

    tapOn(hud.moreButton);
    tapOn(hud.moreMenu.group->child(3));  // city map: the view comes straight back
    rt.advance(200);
    EXPECT_EQ(uiTopButtons->alpha(), 1);
    EXPECT_EQ(uiBottomButtons->alpha(), 1);
}

TEST_F(HudTest, HideHudSlidesBothBarsAwayUntilTheCloseImage) {
    build();
    // Taken before hiding, because the bars must come back to exactly these positions.
    const double bottomY = uiBottomButtons->y(), topY = uiTopButtons->y();
    tapOn(hud.moreButton);
    tapOn(hud.moreMenu.group->child(5));  // hide HUD
    rt.advance(400);
    ASSERT_TRUE(hud.hideHudClose);
    EXPECT_FALSE(uiBottomButtons->isVisible());
    // y grows downwards: the bottom bar leaves by 60 below the screen's edge, the top bar by 100
    // above it.
    EXPECT_DOUBLE_EQ(uiBottomButtons->y(), bottomY + 60);
    EXPECT_DOUBLE_EQ(uiTopButtons->y(), topY - 100);
    rt.advance(400);
    tapOn(hud.hideHudClose);
    rt.advance(400);
    EXPECT_TRUE(uiBottomButtons->isVisible());
    EXPECT_DOUBLE_EQ(uiBottomButtons->y(), bottomY);
    EXPECT_DOUBLE_EQ(uiTopButtons->y(), topY);
    EXPECT_FALSE(hud.bottomOldY);
}

namespace {
// An overlay that keeps the parameter it was shown with.
struct ParamScene final : Scene {
    // Points at a string of the test, which has to outlive the scene.
    std::string* showWhat;
    explicit ParamScene(std::string* s) : showWhat(s) {}
    // "-" marks a screen opened without the parameter.
    void createScene(const SceneEvent& e) override { *showWhat = e.params.text("showWhat", "-"); }
};
}  // namespace

TEST_F(HudTest, TopBarFiguresOpenTheirScreens) {
    build();
    std::string shown, showWhat;
    // The name is captured by value, as the factory runs long after this loop; the two strings by
    // reference, so the test reads what the last tap wrote.
    for (const char* name : {"cityinfo", "citystats"})
        sceneManager.registerModule(name, [&shown, &showWhat, name] {
            shown = name;
            return std::make_shared<ParamScene>(&showWhat);
        });
    cityHud().show_NewVisits(4);
    rt.advance(600);
    cityHud().show_NewVisits(2);
    // New visits add up: 4 + 2 = 6.
    EXPECT_EQ(hud.newVisitsBadge.text->text(), "6");
    struct Case {
        engine::DisplayPtr element;
        std::string screen, showWhat;
    };
    for (const Case& c :
         {Case{hud.levelRing, "cityinfo", "-"}, Case{hud.demandFrame, "citystats", "-"},
          Case{hud.populationFrame, "citystats", "-"}, Case{hud.happinessFrame, "citystats", "happiness"}}) {
        SCOPED_TRACE(c.screen + "/" + c.showWhat);
        // Three cases in a row open citystats. Without clearing, a tap that opened nothing would
        // pass on the name left by the one before.
        shown.clear();
        tapOn(c.element);
        EXPECT_EQ(shown, c.screen);
        EXPECT_EQ(showWhat, c.showWhat);
        sceneManager.hideOverlay();
        overlayEnded();
        // Waits out the hold after an overlay, or the next element would not react.
        rt.advance(300);
    }
    // The level ring cleared the badge of new visits.
    EXPECT_EQ(hud.newVisitsBadge.group->alpha(), 0);
}

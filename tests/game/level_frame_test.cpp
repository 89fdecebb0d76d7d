// The city scene's frame: the layer stack, removing a city, the start of play on the own and on a
// visited city with its zoom-in, and the wait for the game data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/startup.hpp"
#include "hud/hud.hpp"
#include "model/keptlayer.hpp"
#include "persist_fixture.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/level.hpp"
#include "simulation/tick.hpp"
#include "support/game/portdoubles.hpp"
#include "tools/areaviews.hpp"
#include "utils/scenemanager.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/sceneutils.hpp"

using namespace gridmere;
namespace fs = std::filesystem;

namespace {

// Counts what start of play asks of the pieces a later issue builds.
struct CountingShowing final : CityShowing {
    // The counts rise with each call and nothing here sets them back, so a test reads the total
    // since the fixture was made. The emitter calls are accepted and not counted.
    int fires = 0, shown = 0, eyeToolOff = 0;
    void refreshEmitters() override {}
    void startStopEmitters(bool) override {}
    void showCity() override { ++shown; }
    void startFiresInCityBeingVisited() override { ++fires; }
    void turnEyeToolOff() override { ++eyeToolOff; }
};
struct CountingGoals final : GoalRecalculations {
    int achievements = 0;
    void recalculateAchievements() override { ++achievements; }
    void recalculateChallenges() override {}
    void recalculateTutorials() override {}
};
// Tells whether a further start of play sets the weather going a second time.
struct CountingWeather final : CityWeather {
    int ticks = 0;
    void weatherTick() override { ++ticks; }
};
// `lateUpdates` shows whether the scene passes its frames on to the input, which it must not do
// during the zoom-in. The touch and key handlers answer false and keep nothing.
struct CountingInput final : CityInput {
    int lateUpdates = 0;
    void onLateUpdate(const engine::FrameEvent&) override { ++lateUpdates; }
    bool onMapTouch(engine::TouchEvent&) override { return false; }
    void onSystemEvent(const engine::SystemEvent&) override {}
    bool onKey(const engine::KeyEvent&) override { return false; }
    void resetTouch() override {}
};

// Puts counting doubles behind the scene's ports, so that a test can see what the scene asks for
// without the real drawing, goals, weather, input, traffic or dialogs.
struct LevelFrame : persisttest::PersistTest {
    CountingShowing showing;
    CountingGoals goals;
    CountingWeather weather;
    CountingInput input;
    testsupport::FakeTraffic traffic;
    testsupport::FakeDialogs dialogBoxes;
    // Declared after the doubles on purpose. C++ destroys members in reverse order, so the
    // bindings go before the objects they refer to.
    PortBinding b1, b2, b3, b4, b5, b6;
    std::vector<std::string> messages;

    void SetUp() override {
        PersistTest::SetUp();
        b1 = compositionRoot().cityShowing.bind(showing);
        b2 = compositionRoot().goals.bind(goals);
        b3 = compositionRoot().cityWeather.bind(weather);
        b4 = compositionRoot().cityInput.bind(input);
        b5 = compositionRoot().traffic.bind(traffic);
        b6 = compositionRoot().dialogs.bind(dialogBoxes);
        // Dialog texts are collected here and not shown. A test may put its own handler in place
        // of this one, but then has to fill `messages` itself.
        dialogBoxes.message = [this](const std::string&, const std::string& text) {
            messages.push_back(text);
        };
        registerGameScenes();
    }
    // The scene made and entered, as start-up does.
    void enterLevel() { ASSERT_TRUE(sceneManager.gotoScene("level")); }
    // A city in `buildings` and the scene's layers, without the data wait.
    void cityOnScreen() {
        gameStats.gotData = false;  // the scene waits, so the test starts play itself
        enterLevel();
        // The ring comes first, then a uniform map of "0" tiles is laid inside it. The tests rely
        // on the tiles around the edge being there.
        buildings.makeBorderRing();
        gameStats.applySavedMap(uniformGrid(200, "0"));
    }
    // Reads the x scale only. The y scale is 0.9 of it, so tests check that one separately.
    static double zoomNow() { return masterDisplayGroup->xScale(); }
};

// Opened in binary so that no line ending is translated and two results can be compared byte for
// byte.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The order of the children is the order of drawing, so the test compares positions and not just
// membership.
TEST_F(LevelFrame, LayerStackInOrderWithPoolsBelowTheirVisibleTwins) {
    enterLevel();
    const auto& kids = masterDisplayGroup->children();
    ASSERT_EQ(kids.size(), static_cast<std::size_t>(worldLayerCount));
    int doNotRemove = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const WorldLayer& layer = worldLayers()[i];
        SCOPED_TRACE(std::string(layer.name));
        EXPECT_EQ(kids[i], *layer.group);
        EXPECT_EQ(kids[i]->name(), layer.name);
        EXPECT_EQ(kids[i]->isVisible(), layer.kind != LayerKind::pool);
        // A transparent layer is visible in the display tree but starts with alpha 0. A pool is
        // the other way round: hidden, with alpha 1.
        EXPECT_EQ(kids[i]->alpha(), layer.kind == LayerKind::transparent ? 0 : 1);
        doNotRemove += isKeptLayer(*kids[i]);
    }
    EXPECT_EQ(doNotRemove, 3);
    for (const PoolPair& p : poolPairs()) {
        SCOPED_TRACE((*p.pool)->name());
        EXPECT_EQ((*p.twin)->name(), "display_" + (*p.pool)->name());
        // Each pool lies directly below the group that shows its objects, with no other layer
        // between the two.
        EXPECT_EQ(masterDisplayGroup->indexOf(p.twin->get()), masterDisplayGroup->indexOf(p.pool->get()) + 1);
    }
    // The world group, then the five screen layers, on top of the background.
    std::vector<engine::DisplayPtr> order;
    // The background is left out wherever it stands, so the comparison below is about the order of
    // the remaining layers.
    for (const auto& c : sceneManager.getScene("level")->view->children())
        if (c != levelState.screenBackground) order.push_back(c);
    const std::vector<engine::DisplayPtr> expected = {
        masterDisplayGroup,   weatherDisplayGroup,       uiDisplayGroup,
        tutorialDisplayGroup, screenCaptureDisplayGroup, popupDisplayGroup};
    // The scene's view may hold more children after these six. The size is checked first because
    // std::equal reads as many elements from `order` as `expected` has.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), order.begin()));
    EXPECT_EQ(uiDisplayGroup->alpha(), 0);
    EXPECT_EQ(tutorialDisplayGroup->alpha(), 0);
    EXPECT_DOUBLE_EQ(zoomNow(), 1.1);
    // The world is squashed to 0.9 of its width scale, so a zoom of 1.1 gives a y scale of 0.99.
    // Code that sets the zoom has to set both.
    EXPECT_DOUBLE_EQ(masterDisplayGroup->yScale(), 1.1 * 0.9);
}

TEST_F(LevelFrame, RemovingACityKeepsOnlyTheDoNotRemoveLayersContent) {
    enterLevel();
    std::vector<std::size_t> before;
    for (const WorldLayer& layer : worldLayers()) {
        // Counted before the group below is added, hence the + 1: `before` holds what a kept layer
        // must still contain afterwards, while all the others, pools included, must end at 0.
        before.push_back((*layer.group)->numChildren() + 1);
        engine::display::newGroup(layer.group->get());
    }
    gameStats.removeMap();
    for (std::size_t i = 0; i < worldLayers().size(); ++i) {
        const WorldLayer& layer = worldLayers()[i];
        SCOPED_TRACE(std::string(layer.name));
        EXPECT_EQ((*layer.group)->numChildren(), layer.kind == LayerKind::doNotRemove ? before[i] : 0u);
    }
}

TEST_F(LevelFrame, OwnCityFirstLoadZoomsFrom08To11In750msThenListensAndCollects) {
    cityOnScreen();
    // Start of play has to take the loading picture away, so there must be one to begin with.
    loadingImage = engine::display::newGroup(&rt.stage());
    gameStats.myMap = true;
    gameStats.firstLoad = 0;
    // `saving` and `avgFPS` get values that start of play has to replace, otherwise the checks
    // below would pass without anything being done.
    gameStats.saving = true;
    gameStats.avgFPS = 12;
    playGameNow(false);

    // No time has passed since the call, so these hold at once on the own city. On a visited city
    // `loaded` comes later.
    EXPECT_TRUE(gameStats.loaded);
    EXPECT_TRUE(gameStats.canRecalculate);
    EXPECT_TRUE(gameStats.canOnFrame);
    EXPECT_FALSE(gameStats.saving);
    EXPECT_EQ(gameStats.avgFPS, 30);
    EXPECT_EQ(loadingImage, nullptr);
    EXPECT_EQ(goals.achievements, 1);
    EXPECT_DOUBLE_EQ(zoomNow(), 0.8);
    EXPECT_DOUBLE_EQ(masterDisplayGroup->yScale(), 0.8 * 0.9);
    // The map begins fully transparent and fades in along with the zoom.
    EXPECT_EQ(masterDisplayGroup->alpha(), 0);

    // In-sine: slow at first, so half-way in time is well short of half-way in zoom.
    rt.advance(375);
    // An in-sine curve has covered 1 - cos(45°), about 0.29, at half time: 0.8 + 0.3 × 0.29 is
    // about 0.89. A linear zoom would be near 0.95 and fail the upper bound.
    EXPECT_GT(zoomNow(), 0.8);
    EXPECT_LT(zoomNow(), 0.92);
    EXPECT_EQ(input.lateUpdates, 0);  // no camera step during the zoom-in
    rt.advance(425);                  // 750 ms from the first frame after the call
    // 375 + 425 makes 800 ms, which leaves 50 ms for the wait until the first frame.
    EXPECT_NEAR(zoomNow(), 1.1, 1e-9);
    EXPECT_NEAR(masterDisplayGroup->yScale(), 1.1 * 0.9, 1e-9);
    EXPECT_EQ(masterDisplayGroup->alpha(), 1);
    rt.advance(100);
    EXPECT_GT(input.lateUpdates, 0);
    EXPECT_TRUE(levelState.mapTouchListening);
    // 900 ms after the call the player can already touch the map, but income is still held back.
    // It is allowed by 3400 ms.
    EXPECT_FALSE(gameStats.canCollectIncome);
    rt.advance(2500);
    EXPECT_TRUE(gameStats.canCollectIncome);
    rt.advance(750);
    EXPECT_EQ(uiDisplayGroup->alpha(), 1);  // the HUD has faded in
}

TEST_F(LevelFrame, VisitedCityIsNotRecalculatedAndBurnsAndIsLoaded100msLater) {
    cityOnScreen();
    gameStats.myMap = false;
    gameStats.loaded = false;
    // Set to true so that switching it off for a city that isn't the player's own can be seen.
    gameStats.canRecalculate = true;
    playGameNow(false);
    EXPECT_FALSE(gameStats.canRecalculate);
    EXPECT_EQ(showing.fires, 1);
    EXPECT_FALSE(gameStats.loaded);
    EXPECT_TRUE(gameStats.canOnFrame);
    // The 100 ms run from the first frame after the call, and the extra 40 ms cover that frame.
    rt.advance(140);
    EXPECT_TRUE(gameStats.loaded);
    EXPECT_EQ(showing.shown, 1);
    // Goals belong to the own city, so visiting must not recalculate the achievements.
    EXPECT_EQ(goals.achievements, 0);
    EXPECT_LT(zoomNow(), 1.1);
    rt.advance(700);
    EXPECT_NEAR(zoomNow(), 1.1, 1e-9);  // 750 ms from the first frame after the call
}

TEST_F(LevelFrame, WeatherAndCloudsStartOnceAcrossTakeOversAndResets) {
    cityOnScreen();
    // The first pass is an ordinary start and the next two pass true. Each gets a new loading
    // picture, because the start before has removed the last one.
    for (int pass = 0; pass < 3; ++pass) {
        loadingImage = engine::display::newGroup(&rt.stage());
        playGameNow(pass > 0);
        rt.advance(1000);
    }
    // A single tick after three starts: a second start must not add another weather or cloud run
    // beside the first.
    EXPECT_EQ(weather.ticks, 1);
    EXPECT_EQ(traffic.clouds, 1);
}

TEST_F(LevelFrame, DataThatNeverComesIsGivenUpAfterTheLimitAndTheCityPlaysOfflineFromTheDevice) {
    // A city saved on the device by an earlier run.
    gameStats.getData();
    bool ready = false;
    // The map arrives through a callback, so time has to pass before `ready` can be checked.
    // Without a city in memory there would be nothing to save.
    gameStats.getMyMap([&] { ready = true; });
    rt.advance(5000);
    ASSERT_TRUE(ready);
    gameStats.firstLoad = 0;
    gameStats.saveMap(true, [] {});
    rt.advance(2000);
    // A picture of the save folder, file name to content. It is compared as a whole at the end, so
    // a changed, added or deleted file would all be noticed.
    std::map<std::string, std::string> before;
    for (const auto& f : fs::directory_iterator(dir))
        before[f.path().filename().string()] = fileBytes(f.path());
    // Makes sure the save has really been written. Two empty folders would be equal as well and
    // prove nothing.
    ASSERT_TRUE(before.count("data") && before.count("config"));

    // The server is asked and never answers.
    _gameOnline = true;
    // Undoes what the first half left behind, so the scene has to wait for data again and the
    // later `loaded` can only come from the second start.
    gameStats.gotData = false;
    gameStats.loaded = false;
    loadingImage = engine::display::newGroup(&rt.stage());
    enterLevel();
    // Half a second short of the limit nothing may have happened yet: no message, and the loading
    // picture still up.
    rt.advance(dataWaitLimitMs - 500);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(loadingImage, nullptr);
    EXPECT_FALSE(gameStats.loaded);

    // This goes from 500 ms before the limit to 500 ms after it, so giving up falls within this
    // step.
    rt.advance(1000);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "could not reach the server, playing offline");
    // Being offline is now the game's state and not just a message; the city is then loaded from
    // the device in the following seconds.
    EXPECT_FALSE(_gameOnline);
    rt.advance(8000);
    EXPECT_TRUE(gameStats.loaded);
    EXPECT_EQ(loadingImage, nullptr);
    EXPECT_TRUE(gameStats.canOnFrame);
    std::map<std::string, std::string> after;
    for (const auto& f : fs::directory_iterator(dir))
        after[f.path().filename().string()] = fileBytes(f.path());
    // Playing offline after a failed wait must leave the player's saved city exactly as it was.
    EXPECT_EQ(after, before);
}

TEST_F(LevelFrame, NextAndPreviousBuildingScanInReadingOrderAndWrapRound) {
    buildings.makeBorderRing();
    gameStats.applySavedMap(uniformGrid(200, "0"));
    // The second index is the line and changes slowest. (10, 1) therefore comes before (5, 7),
    // although its first index is larger.
    buildings[10][1].building = "r1";
    buildings[5][7].building = "r1";
    buildings[3][3].building = "c9";
    using P = std::pair<int, int>;
    EXPECT_EQ(getPreviousBuilding(4, 7, "r1"), P(10, 1));
    EXPECT_EQ(getNextBuilding(11, 1, "r1"), P(5, 7));
    EXPECT_EQ(getNextBuilding(6, 7, "r1"), P(10, 1));     // wraps to the top
    EXPECT_EQ(getPreviousBuilding(9, 1, "r1"), P(5, 7));  // wraps to the bottom
    // The start is one tile past the only match, so the scan has to go round the whole map before
    // it finds it.
    EXPECT_EQ(getNextBuilding(4, 3, "c9"), P(3, 3));      // the only one: itself
    EXPECT_EQ(getPreviousBuilding(2, 3, "c9"), P(3, 3));
    EXPECT_EQ(getNextBuilding(201, 3, "c9"), P(3, 3));  // a start on the border ring
    // (0, 0) is the answer when no tile has the code. A caller has to check for it before using
    // the pair as a place to go to.
    EXPECT_EQ(getNextBuilding(1, 1, "zz"), P(0, 0));
    EXPECT_EQ(getPreviousBuilding(1, 1, "zz"), P(0, 0));
}

TEST_F(LevelFrame, ScreenCaptureWithoutPixelsLeavesTheLiveMapShowing) {
    enterLevel();
    masterDisplayGroup->setAlpha(1);
    // A message on the map when the capture is asked for. It is cleared even though no picture
    // comes of it.
    engine::display::newGroup(messageDisplayGroup.get());
    // Null tells the caller that there is no picture. The map must then stay at alpha 1, or the
    // player would look at an empty screen.
    EXPECT_EQ(setScreenCapture(), nullptr);
    EXPECT_EQ(masterDisplayGroup->alpha(), 1);
    EXPECT_EQ(messageDisplayGroup->numChildren(), 0u);
    // Puts the map in the state that a successful capture would leave, to see that removing the
    // capture shows it again.
    masterDisplayGroup->setAlpha(0);
    removeScreenCapture();
    EXPECT_EQ(masterDisplayGroup->alpha(), 1);
    EXPECT_EQ(screenCaptureDisplayGroup->alpha(), 0);
}

TEST_F(LevelFrame, VehicleArtWaitsForTheRecordsNightLook) {
    gameStats.firstLoad = 0;
    gameStats.dayNight = 3;  // always night
    gameStats.myMap = true;
    // Writes the setting to the record and then forgets it in memory, so "night" can only come
    // from reading the record back.
    gameStats.saveData();
    gameStats.resetForTests();
    gameStats.init();
    resetDayOrNightForTests();
    std::vector<std::string> looks;
    traffic.vehicleModules = [&](const std::string& l) { looks.push_back(l); };

    setDayOrNight();  // start-up calls it before the record is read
    // Vehicle pictures asked for now would be for a look that the record may contradict, so
    // nothing may be requested yet.
    rt.advance(200);
    EXPECT_TRUE(looks.empty());
    gameStats.getData();
    rt.advance(100);
    // Comparing the whole list also rules out a request for another look before this one, or a
    // second one for the same look.
    EXPECT_EQ(looks, std::vector<std::string>{"night"});
    // The day or night state outlives the fixture's own members, so it is put back for the tests
    // that follow.
    resetDayOrNightForTests();
}

TEST_F(LevelFrame, TakeOverLocksTheScreenAndAFailedOneGivesTheCityBack) {
    cityOnScreen();
    masterDisplayGroup->setAlpha(1);
    gameStats.canOnFrame = gameStats.canCollectIncome = true;
    gameStats.buildingsHidden = true;
    // The lock puts a loading picture up. Comparing this number at the end shows that nothing of
    // it is left on the stage.
    const std::size_t onStage = rt.stage().numChildren();
    // An identifier the game cannot use: the take-over fails at once, after the screen is locked.
    bool lockedWhenAsked = false;
    // Takes the place of the fixture's handler. The lock has to be looked at while the message is
    // being shown, because it is undone shortly after.
    dialogBoxes.message = [&](const std::string&, const std::string& text) {
        messages.push_back(text);
        lockedWhenAsked = loadingImage != nullptr && !gameStats.canOnFrame && !gameStats.canCollectIncome;
    };
    beginSocialSync("google", "../not a city");
    // Checked without letting time pass: the refusal comes within the call itself.
    EXPECT_TRUE(lockedWhenAsked);
    EXPECT_EQ(showing.eyeToolOff, 1);  // the eye tool went off first
    ASSERT_EQ(messages.size(), 1u);
    rt.advance(300);
    EXPECT_EQ(loadingImage, nullptr);
    EXPECT_EQ(rt.stage().numChildren(), onStage);
    EXPECT_EQ(masterDisplayGroup->alpha(), 1);
    EXPECT_TRUE(gameStats.canOnFrame);
    // Frames come back first and income follows later, within 2900 ms of the call, as after an
    // ordinary start of play.
    rt.advance(2600);
    EXPECT_TRUE(gameStats.canCollectIncome);
}

namespace {
// Says that no present is lying in the city and that each one asked for was made, so only the time
// conditions decide the counts.
struct CountingPopups final : CityPopups {
    int wheels = 0, presents = 0;
    void showDailyBonus() override { ++wheels; }
    bool hasPresent() const override { return false; }
    bool makePresent() override { return ++presents, true; }
    void showGameUpdated() override {}
    void showOldVersion() override {}
    void showScreenshotDialog() override {}
};
// Local midnight of a calendar day.
std::int64_t localMidnight(int year, int month, int day) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 25 December 2025 becomes 125, 11, 25.
    // The -1 leaves it to mktime to work out whether summer time applies, so the result is right
    // in any time zone.
    t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}
}  // namespace

TEST_F(LevelFrame, PopupCheckOpensTheDailyBonusAfterADayAndPresentsInTheSeasonOnly) {
    CountingPopups popups;
    auto bound = compositionRoot().cityPopups.bind(popups);
    const std::int64_t christmas = localMidnight(2025, 12, 25);
    struct Case {
        const char* what;
        std::int64_t gameTime;
        double lastBonus;
        int wheels, presents;
    };
    // The bonus needs more than 86400 seconds since the last one; exactly a day is too early. The
    // season runs from midnight on 25 December for 1036800 seconds, which is 12 days, with the
    // last second included. In the cases about the season the last bonus equals the game time, so
    // no wheel is due and only presents vary.
    const Case cases[] = {
        {"a day exactly", christmas, double(christmas - 86400), 0, 1},
        {"a day and a second", christmas, double(christmas - 86401), 1, 1},
        {"season's last second", christmas + 1036800, double(christmas + 1036800), 0, 1},
        {"after the season", christmas + 1036801, double(christmas + 1036801), 0, 0},
        {"a second before", christmas - 1, double(christmas - 1), 0, 0},
        {"January, last December's season", localMidnight(2026, 1, 3), double(localMidnight(2026, 1, 3)), 0,
         1},
        {"March", localMidnight(2026, 3, 1), double(localMidnight(2026, 3, 1)), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh game. The ports it needs are then bound again before the
        // scene is entered.
        testsupport::resetGame();
        b1 = compositionRoot().cityShowing.bind(showing);
        auto again = compositionRoot().cityPopups.bind(popups);
        registerGameScenes();
        popups.wheels = popups.presents = 0;
        gameStats.gotData = false;
        enterLevel();
        stopGameTick();  // the game time stays where each case puts it
        gameStats.loaded = true;
        gameStats.myMap = true;
        gameStats.firstLoad = 0;
        gameStats.gameTime = c.gameTime;
        gameStats.timeLastDailyBonus = c.lastBonus;
        // Always a day and a second ago, so a present is due in each case and only the season
        // decides.
        gameStats.timeLastPresentBonus = static_cast<double>(c.gameTime - 86401);
        // The check comes about ten seconds after the scene is entered: nothing at 9.9 seconds,
        // done at 10.1.
        rt.advance(9900);
        EXPECT_EQ(popups.wheels + popups.presents, 0);
        rt.advance(200);
        EXPECT_EQ(popups.wheels, c.wheels);
        EXPECT_EQ(popups.presents, c.presents);
        // An opened wheel holds back other overlays, while a present appears in the city and
        // leaves them allowed.
        EXPECT_EQ(sceneManager.canOverlay, c.wheels == 0);
    }
}

// The scene answers the city view, the camera's services and the start of play while it exists;
// once it is gone they answer as no scene: the stage for floating texts, the camera's zoom, and no
// start of play on a city that is no longer shown (a loader's late callback must not act).
TEST_F(LevelFrame, TheScenesPortsGoBackToNoSceneWhenItIsGone) {
    enterLevel();
    CompositionRoot& root = compositionRoot();
    EXPECT_TRUE(root.cityView.hasOwner() && root.cameraServices.hasOwner() && root.cityScene.hasOwner());
    EXPECT_EQ(cityView().messageLayer(), messageDisplayGroup.get());
    // Destroys the scene, which has to give up its three ports on the way out.
    sceneManager.reset(true);
    EXPECT_FALSE(root.cityView.hasOwner() || root.cameraServices.hasOwner() || root.cityScene.hasOwner());
    EXPECT_EQ(cityView().messageLayer(), nullptr);
    // The world group can still be used without the scene, and the zoom is now read straight from
    // its scale.
    masterDisplayGroup->setScale(0.75, 0.75 * 0.9);
    EXPECT_DOUBLE_EQ(cityView().zoom(), 0.75);
    gameStats.loaded = false;
    // Both calls must be harmless without a scene. `loaded` staying false shows that no play was
    // started.
    cityScene().playGameNow(false);
    cameraServices().resizeDisplay();
    EXPECT_FALSE(gameStats.loaded);
}

TEST_F(LevelFrame, EnteringBuildsTheHudWhichFollowsTheCamerasZoomSteps) {
    enterLevel();
    // The HUD is not there right after entering, so a few frames have to run before its groups are
    // looked at.
    engine::runtime().runFrames(2);
    ASSERT_TRUE(uiTopButtons && uiBottomButtons);
    EXPECT_EQ(uiTopButtons->parent(), uiDisplayGroup.get());
    EXPECT_EQ(uiBottomButtons->alpha(), 0);
    auto circle = engine::display::newCircle(overlayDisplayGroup.get(), 0, 0, 10);
    // The mark is what makes setAreaOfEffectAlpha() treat this as an area circle. At a zoom of
    // 0.75 its alpha becomes 0.5.
    markAs(*circle, AreaMark::Kind::Circle);
    masterDisplayGroup->setScale(0.75, 0.75 * yScaleOffset);
    cameraServices().setAreaOfEffectAlpha();
    EXPECT_NEAR(circle->alpha(), 0.5, 1e-9);
}

// What the city started on the city's timers (its tools, drawing, traffic and HUD) stops when the
// scene goes, with the scene's own pop-up check and notifications.
TEST_F(LevelFrame, TheCitysTimersStopWhenTheSceneGoes) {
    enterLevel();
    rt.advance(100);
    // A weak pointer, so that the test itself does not keep the scene alive and expired() can show
    // that it was destroyed.
    std::weak_ptr<Scene> level = sceneManager.getScene("level");
    ASSERT_FALSE(level.expired());
    EXPECT_GT(level.lock()->timers.live(), 0u);
    int fired = 0;
    // Due long before the 20 seconds below are over, so `fired` would be 1 if the city's timers
    // outlived the scene.
    cityTimers().performWithDelay(500, [&](const engine::TimerEvent&) { ++fired; });
    const std::size_t before = rt.timers().size();
    sceneManager.reset(true);
    EXPECT_TRUE(level.expired());
    EXPECT_EQ(cityTimers().live(), 0u);
    // The runtime's total must fall too: the timers are really removed, not just forgotten by the
    // city.
    EXPECT_LT(rt.timers().size(), before);
    rt.advance(20000);
    EXPECT_EQ(fired, 0);
}

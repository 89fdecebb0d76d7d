/*
 * Takes the game from launch to the city scene in timed steps, where each step sets the timer for
 * the next. launchGame stores the settings, shows the splash, registers the scenes and hooks up
 * two runtime listeners; step2 loads the services, tables and city data, step3 swaps the splash
 * for the loading screen, and step4 enters "level". The Startup record holds the stage reached,
 * and a failed table load ends the chain by setting no further timer. Both listeners leave
 * gameStats alone until step2 has marked it as loaded. resetStartup takes down the listeners and
 * the two pictures.
 */
#include "app/startup.hpp"

#include <algorithm>
#include <cstdio>

#include "app/statsloadingbar.hpp"
#include "buildsettings.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "engine/crashreporter.hpp"
#include "engine/device.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/texture.hpp"
#include "model/catalogue.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/goaltables.hpp"
#include "model/levelfunctions.hpp"
#include "model/warehouse.hpp"
#include "online/serverreach.hpp"
#include "scenes/tutorial.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/admanager.hpp"
#include "utils/connection.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/propsbuffer.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"
#include "utils/shaders.hpp"

namespace gridmere {

StartupHooks defaultStartupHooks() {
    StartupHooks h;
    h.startTimer = [] { gridmere::startTimer(); };
    // The steps call their hooks without testing them, so this default is a lambda that does
    // nothing rather than a hook left unset.
    h.loadAdManager = [] {};
    // The renderer's part of start-up: the game's fill filters (greyed buttons, tints, water).
    h.loadRenderer = [] { shaders::load(); };
    h.initTextureCaches = [] { gridmere::initTextureCaches(); };
    return h;
}

namespace {
// How far start-up has come in this game, and its two listeners on the runtime.
struct Startup {
    // Runs through Launched, ServicesLoaded, LoadingScreen and SceneEntered, or is set to Failed
    // by fail().
    StartupStage stage = StartupStage::NotStarted;
    // The text of the latest error seen outside debug builds, kept so that an error repeating in a
    // row is logged once.
    std::string lastErrorText;
    bool haveLastError = false;
    bool gameStatsLoaded = false;  // the game state module is loaded (step 2.5)
    // The ids are needed to remove the listeners again and have a meaning only while `listening`
    // is true.
    engine::ListenerId errorListener = 0, memoryListener = 0;
    bool listening = false;
};

// The record belongs to the game's parts, so newGame() makes it anew and the listener ids go with
// it. The listeners have to be removed through resetStartup() before that.
Startup& startup() {
    return gamePart<Startup>();
}

engine::Runtime& rt() {
    return engine::runtime();
}

// Records the failure and asks the runtime to quit with code 2, but returns to its caller. The
// caller must then return as well, as step2 does, or the next step would still be scheduled.
void fail(const std::string& why) {
    startup().stage = StartupStage::Failed;
    // The player must see this even where the console is silenced.
    engine::console::setEnabled(true);
    engine::console::print("Gridmere 2 cannot start: " + why);
    std::fprintf(stderr, "Gridmere 2 cannot start: %s\n", why.c_str());
    rt().requestQuit(2);
}

// Moves alpha to 1 from its present value, so callers set alpha to 0 first; without that there is
// nothing to see.
void fadeIn(const engine::DisplayPtr& o, double time, double delay = 0) {
    engine::TweenParams p;
    p.values = {{"alpha", 1}};
    p.time = time;
    p.delay = delay;
    rt().transitions().to(o, std::move(p));
}

void showSplash() {
    splashImage = engine::display::newGroup(&rt().stage());
    splashImage->setPosition(originX + centreX, originY + centreY);
    auto logo = engine::display::newImage(splashImage.get(), "images/logo.png");
    // Without the logo file the splash goes on with the text alone.
    if (logo) {
        logo->setScale(0.5, 0.5);
        logo->setAlpha(0);
        fadeIn(logo, 500);
    }
    auto maker = engine::display::newText(splashImage.get(), "TOLVANE", 0, 125, monserratLight, 32, 500,
                                          engine::TextAlign::Center);
    maker->setScale(0.6, 0.75);
    maker->setAlpha(0);
    fadeIn(maker, 500);
}

// The group sits at the centre of the screen, so the children's coordinates are offsets from
// there: x = 0 is the middle and y = H / 2 the lower edge. The numbers in the comments below
// follow the order in which the children are added.
engine::GroupPtr buildLoadingScreen() {
    auto g = engine::display::newGroup(&rt().stage());
    g->setName("loadingImage");
    g->setPosition(originX + centreX, originY + centreY);
    auto swallow = [](engine::TouchEvent&) { return true; };

    // 1: the picture, which takes every touch and tap.
    engine::DisplayPtr picture = engine::display::newImage(g.get(), loadingPicture);
    // The picture covers the visible area whatever the window's shape, cut at two edges rather
    // than leaving bars.
    if (picture && picture->width() > 0 && picture->height() > 0) {
        // The larger ratio wins. With W = 960, H = 640 and a picture of 1024 x 1024 the ratios are
        // 0.9375 and 0.625; 0.9375 gives 960 x 960, which loses 160 at the top and at the bottom.
        // The size test above keeps a zero out of the divisions.
        const double cover = std::max(W / picture->width(), H / picture->height());
        picture->setScale(cover, cover);
    }
    // A black rectangle stands in for a missing picture, so the listeners below have an object to
    // go on.
    if (!picture) {
        auto r = engine::display::newRect(g.get(), 0, 0, W, H);
        r->setFillColor(0, 0, 0, 1);
        picture = r;
    }
    picture->setHitTestable(true);
    picture->addTouchListener(swallow);
    picture->addTapListener(swallow);

    // 2 and 3: the status band and the version band.
    auto band = [&](double y) {
        // Twice the screen's width, so the outlined ends lie outside the visible area.
        auto r = engine::display::newRect(g.get(), 0, y, W * 2, 40);
        r->setFillColor(0, 0, 0, 0.5f);
        r->setStrokeColor(0, 0, 0, 1);
        r->setStrokeWidth(1);
        return r;
    };
    const double bottom = H / 2;
    auto statusBand = band(bottom - 100);
    auto versionBand = band(bottom - 30);

    // 4 and 5: the version line; 6 and 7: the status line.
    const std::string version =
        "v" + _buildNumber + "   -   " + language.translate("version") + " " + _buildCode;
    ShadowedText versionLine = addText(g.get(), 0, bottom - 30, version, 18, {1, 1, 1, 1}, 800);
    // Offline nothing is downloaded: the city is read from the device.
    addText(g.get(), 0, bottom - 100,
            language.translate(_gameOnline ? "downloading data, please wait..." : "loading, please wait..."),
            18, {1, 1, 1, 1}, 800);

    // 8 and 9: the two title lines, sliding in from the sides.
    auto title1 = engine::display::newText(g.get(), "GRIDMERE", -1000, -60, monserratLight, 80, 800,
                                           engine::TextAlign::Center);
    title1->setScale(1.4, 0.7);
    const bool padded = isAndroid || isSim;
    auto title2 = engine::display::newText(g.get(), padded ? " II " : "II", 1000, 20, monserratBlack, 110, 0,
                                           engine::TextAlign::Center);
    title2->setScale(1.6, 1);
    // The second line stands 20 below the centre, or lower where the first line's box would reach
    // into its own: the two lines never meet.
    const double underTitle1 =
        title1->y() + title1->height() * title1->yScale() / 2 + title2->height() * title2->yScale() / 2 + 4;
    // Uses the scaled heights, so both scales must be set before this. With boxes 100 and 130 high
    // the limit is -60 + 35 + 65 + 4 = 44 and the line moves down to 44; with 80 and 90 it is 17
    // and the line stays at 20.
    title2->setY(std::max(title2->y(), underTitle1));

    g->setAlpha(0);
    fadeIn(g, 500);
    // The version band and its text fade out from 2000 on, while step4 asks for the city scene
    // 1500 after this screen is built.
    for (engine::DisplayPtr o : {engine::DisplayPtr(versionBand), engine::DisplayPtr(versionLine.shadow),
                                 engine::DisplayPtr(versionLine.text)}) {
        if (!o) continue;
        engine::TweenParams p;
        p.values = {{"alpha", 0}};
        p.time = 500;
        p.delay = 2000;
        rt().transitions().to(o, std::move(p));
    }
    // The titles arrive 1100 after the start (400 of delay, 700 of movement), ahead of step4 at
    // 1500.
    for (engine::DisplayPtr t : {engine::DisplayPtr(title1), engine::DisplayPtr(title2)}) {
        engine::TweenParams p;
        p.values = {{"x", 0}};
        p.time = 700;
        p.delay = 400;
        p.easing = engine::easing::outElastic;
        rt().transitions().to(t, std::move(p));
    }
    (void)statusBand;
    return g;
}

void step4() {
    if (startup().stage == StartupStage::Failed) return;
    serverreach::reportPlaying(_gameOnline && !_customerDebug);
    crumb("End of main - load game");
    // Set before the scene change, so code that runs during it already reads SceneEntered.
    startup().stage = StartupStage::SceneEntered;
    sceneManager.gotoScene("level");
}

void step3() {
    if (startup().stage == StartupStage::Failed) return;
    startupHooks.initTextureCaches();
    engine::console::print("deviceID = " + _deviceID);
    engine::console::print(std::string(_debug ? "debug build = " : "production build = ") + _buildNumber +
                           "  " + _buildCode + " running on " + engine::device::platformName());
    // Comes after the two prints above, so these still appear in a production build. fail() and
    // resetStartup() turn the console on again.
    if (!_debug && !isDeveloperDevice(_deviceID)) engine::console::setEnabled(false);

    loadingImage = buildLoadingScreen();
    if (splashImage) {
        engine::TweenParams p;
        p.values = {{"alpha", 0}};
        p.time = 500;
        // The callback holds its own pointer, because the global may have been cleared or may
        // point to another splash by the time the fade ends. It removes the splash it faded and
        // clears the global only if that is still the same one.
        engine::GroupPtr splash = splashImage;
        p.onComplete = [splash] {
            splash->removeSelf();
            if (splashImage == splash) splashImage.reset();
        };
        rt().transitions().to(splashImage, std::move(p));
    }
    startup().stage = StartupStage::LoadingScreen;
    rt().timers().performWithDelay(1500, [](const engine::TimerEvent&) { step4(); });
}

void step2() {
    // Tweens of removed objects are dropped silently by the engine itself.
    engine::device::setIdleTimer(false);
    if (isGoogle) {
        engine::crashreporter::init();
        crumb("Loading Game");
    }
    // The helpers and the map functions are plain functions; the game state object exists: from
    // here on the listeners act.
    startup().gameStatsLoaded = true;
    setDayOrNight();
    startupHooks.startTimer();
    // The answer is kept for later steps: it picks the loading screen's status text and goes into
    // the report in step4.
    _gameOnline = connection.test();
    gameStats.init();
    warehouse = Warehouse();
    sfx.init();
    // The table and the language must be ready before step3, whose loading screen translates its
    // lines.
    language.loadTable();
    language.setLanguage();

    // Both data files are read before the city is asked for. If one fails, getData() is not
    // reached and no timer for step3 is set, so start-up stops here.
    CatalogueLoadResult catalogue = loadBuildingCatalogue("data/buildings.json");
    if (!catalogue.ok) {
        fail(catalogue.error);
        return;
    }
    runCatalogueIntegrityTest();
    if (GoalTablesLoadResult goals = loadGoalTables("data/goals.json"); !goals.ok) {
        fail(goals.error);
        return;
    }
    // Sign-in wrappers exist only on the Amazon, Google and iOS store builds, never in the simulator.
    startupHooks.loadAdManager();
    assetsManager.init();
    startupHooks.loadRenderer();
    gameStats.getData();
    startup().stage = StartupStage::ServicesLoaded;
    // From launch to the city scene the waits add up to 500 + 4000 + 1500 = 6000, or 500 + 500 +
    // 1500 = 2500 in a debug build. The steps go by the clock, not by the arrival of the city
    // data.
    rt().timers().performWithDelay(_debug ? 500 : 4000, [](const engine::TimerEvent&) { step3(); });
}
}  // namespace

StartupStage startupStage() {
    return startup().stage;
}

// The result tells the runtime whether the error was dealt with: debug builds print it and return
// false so that it is not swallowed, other builds return true and the game goes on.
bool unhandledErrorListener(const engine::ErrorEvent& event) {
    const std::string text = event.message + "\n" + event.stackTrace;
    if (_debug) {
        engine::console::print(text);
        return false;
    }
    Startup& s = startup();
    // Compares with the previous error alone: the sequence A, A, B, A is logged as A, B, A.
    if ((!s.haveLastError || text != s.lastErrorText) && s.gameStatsLoaded) {
        crumb("Unhandled Error. " + event.message);
        gameStats.logError(text);
    }
    s.lastErrorText = text;
    s.haveLastError = true;
    return true;
}

bool lowMemoryListener() {
    if (!startup().gameStatsLoaded) return true;
    gameStats.countLowMemory();
    lowMemoryCountInSession += 1;
    // Stays empty until the first counted warning, is false after the first and second, and true
    // from the third on.
    doNotShowAds = lowMemoryCountInSession >= 3;
    gameStats.logMessage(language.translate("Warning: low memory"));
    crumb("Memory Warning. Count is " + engine::json::numberText(gameStats.lowMemoryCount));
    return true;
}

// A failed check is reported and the run goes on, so a caller that cannot continue must test the
// returned value.
bool gameCheck(bool condition, const std::string& what) {
    if (!condition) rt().reportError("check failed: " + what);
    return condition;
}

void launchGame(const StartupSettings& s) {
    // Step 1: build globals, constants, splash, scene manager, listeners.
    _debug = s.debug;
    _profile = s.profile;
    // The offline setting wins over a given server: the address is then empty, which means offline
    // play.
    dataServerAddress = s.offline ? std::string() : s.server;
    websiteAddress = s.website;
    skipTutorialOnStart = s.skipTutorial;
    _deviceID = s.deviceId ? *s.deviceId : engine::device::identifier();
    maxTilesX = maxTilesY = 200;
    engine::console::print("_deviceID = " + _deviceID);
    initConstants();
    // Must come before showSplash(), which places its group by originX, centreX and their vertical
    // counterparts.
    followCurrentViewport();
    showSplash();
    registerGameScenes();
    sceneManager.isOverlay = false;
    sceneManager.canOverlay = true;
    sceneManager.listenForMemoryWarnings();
    Startup& state = startup();
    // A second launch in the same game keeps the listeners it has; adding them again would count
    // every memory warning twice.
    if (!state.listening) {
        state.listening = true;
        state.errorListener =
            rt().unhandledError.add([](const engine::ErrorEvent& e) { return unhandledErrorListener(e); });
        state.memoryListener = rt().memoryWarning.add([] { return lowMemoryListener(); });
    }
    state.stage = StartupStage::Launched;
    rt().timers().performWithDelay(500, [](const engine::TimerEvent&) { step2(); });
}

// Leaves the stage as it is, because main() reads it after this call to choose the exit code.
void resetStartup() {
    Startup& state = startup();
    if (state.listening) {
        rt().unhandledError.remove(state.errorListener);
        rt().memoryWarning.remove(state.memoryListener);
    }
    state.listening = false;
    serverreach::reset();
    // removeSelf() takes the group off the stage, and the reset() below drops the game's own
    // pointer to it.
    if (loadingImage) loadingImage->removeSelf();
    if (splashImage) splashImage->removeSelf();
    loadingImage.reset();
    splashImage.reset();
    engine::console::setEnabled(true);
}

}  // namespace gridmere

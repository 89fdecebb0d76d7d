// The start-up sequence on the virtual clock: timings, the loading screen, the console decision,
// the unhandled-error and low-memory listeners, and a catalogue that cannot be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/startup.hpp"
#include "engine/effects.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/game/visibleareas.hpp"
#include "support/gamedirs.hpp"
#include "support/httpfixture.hpp"
#include "text/translate.hpp"
#include "utils/admanager.hpp"
#include "utils/connection.hpp"
#include "utils/scenemanager.hpp"
#include "utils/shaders.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {
class StartupSequence : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("startup");
        resetAll();
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        errorServer.stop();
        dataServerAddress.clear();
        onlineSettings = OnlineSettings();
        engine::console::setSink(previous);
        resetAll();
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    void resetAll() { testsupport::resetGame(); }
    void launch(bool debug = false, std::string device = "test-device") {
        StartupSettings s;
        s.debug = debug;
        s.deviceId = device;
        // Launch on a frame, as the program does with its first frame.
        runtime().runFrames(1);
        t0 = runtime().now();
        launchGame(s);
    }
    // Advances to a time after launch.
    void at(double ms) { runtime().advance(t0 + ms - runtime().now()); }
    double t0 = 0;
    bool printed(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    fs::path docs;
    std::vector<std::string> lines;
    // The data server's error log: a loopback server, reached once start-up has tested the
    // connection (the game stays offline; the error log is sent all the same).
    testsupport::HttpFixture errorServer;
    void logErrorsOnTheServer() {
        errorServer.reply("POST", "/gridmere2/php/logerror.php", 200, "ok", "text/plain");
        ASSERT_TRUE(errorServer.start());
        dataServerAddress = errorServer.url();
        onlineSettings.allowPlainHttpOnLoopback = true;
    }
    // The error texts the server has received, after frames (the HTTP client is polled once a
    // frame) until `n` have arrived or a few frames more than that.
    std::vector<std::string> errorLog(std::size_t n) const {
        auto texts = [this] {
            std::vector<std::string> out;
            for (const auto& r : errorServer.requests())
                if (r.path == "/gridmere2/php/logerror.php") out.push_back(r.params.at("errortext"));
            return out;
        };
        // On a loaded machine the loopback server may take a while to answer: wait up to about 30
        // seconds of real time. Virtual time moves in frames for the first three seconds, then by a
        // millisecond a step, so that the wait stays within the requests' own time-out of virtual time.
        for (int i = 0; i < 3000 && (n == 0 ? i < 10 : texts().size() < n); ++i) {
            runtime().advance(i < 300 ? 20 : 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return texts();
    }
    engine::console::Sink previous;
};
}  // namespace

TEST_F(StartupSequence, ReleaseBuildReachesTheCitySceneAt6000ms) {
    launch();
    EXPECT_EQ(startupStage(), StartupStage::Launched);
    EXPECT_NE(splashImage, nullptr);
    at(499);
    EXPECT_EQ(startupStage(), StartupStage::Launched);
    at(500);
    EXPECT_EQ(startupStage(), StartupStage::ServicesLoaded);
    EXPECT_FALSE(building_Specs.empty());
    EXPECT_TRUE(gameStats.gotData);
    at(4490);
    EXPECT_EQ(loadingImage, nullptr);
    at(4500);
    EXPECT_EQ(startupStage(), StartupStage::LoadingScreen);
    EXPECT_NE(loadingImage, nullptr);
    at(5990);
    EXPECT_EQ(sceneManager.getCurrentSceneName(), "");
    at(6000);
    EXPECT_EQ(startupStage(), StartupStage::SceneEntered);
    EXPECT_EQ(sceneManager.getCurrentSceneName(), "level");
    EXPECT_EQ(splashImage, nullptr);
    EXPECT_TRUE(printed("playing offline"));
    // The city scene takes the loading screen away once the city is in: the first start
    // makes a new map (150 ms after the scene's first poll, then 1000 ms to the landscape), and the
    // full statistics run steps its 50 frames (about 1700 ms) before play begins.
    at(7600);
    EXPECT_NE(loadingImage, nullptr);
    at(9400);
    EXPECT_EQ(loadingImage, nullptr);
}

TEST_F(StartupSequence, DebugBuildReachesTheCitySceneAt2500ms) {
    launch(true);
    at(990);
    EXPECT_EQ(startupStage(), StartupStage::ServicesLoaded);
    at(1000);
    EXPECT_EQ(startupStage(), StartupStage::LoadingScreen);
    at(2490);
    EXPECT_EQ(sceneManager.getCurrentSceneName(), "");
    at(2500);
    EXPECT_EQ(sceneManager.getCurrentSceneName(), "level");
    EXPECT_TRUE(printed("debug build = 1.38  1380 running on "));
}

TEST_F(StartupSequence, LoadingScreenMembersInOrderAndSwallowingTouches) {
    launch();
    at(4500);
    ASSERT_NE(loadingImage, nullptr);
    ASSERT_EQ(loadingImage->numChildren(), 9u);
    auto text = [&](std::size_t i) {
        return std::dynamic_pointer_cast<engine::Text>(loadingImage->child(i));
    };
    EXPECT_EQ(loadingImage->child(0)->kind(), engine::DisplayObject::Kind::Image);
    EXPECT_TRUE(loadingImage->child(0)->hasTouchListeners());
    EXPECT_TRUE(loadingImage->child(0)->hasTapListeners());
    for (std::size_t band : {1u, 2u}) {
        ASSERT_EQ(loadingImage->child(band)->kind(), engine::DisplayObject::Kind::Rect);
        EXPECT_EQ(loadingImage->child(band)->width(), 2 * W);
        EXPECT_EQ(loadingImage->child(band)->height(), 40);
    }
    EXPECT_EQ(loadingImage->child(1)->y(), H / 2 - 100);
    EXPECT_EQ(loadingImage->child(2)->y(), H / 2 - 30);
    ASSERT_TRUE(text(3) && text(4) && text(5) && text(6) && text(7) && text(8));
    EXPECT_EQ(text(4)->text(), "v1.38   -   version 1380");
    EXPECT_EQ(text(3)->text(), text(4)->text());            // shadow, then text
    EXPECT_EQ(text(6)->text(), "loading, please wait...");  // offline: nothing is downloaded
    EXPECT_EQ(text(7)->text(), "GRIDMERE");
    EXPECT_EQ(text(7)->font(), monserratLight);
    EXPECT_EQ(text(8)->text(), "II");
    EXPECT_EQ(text(8)->font(), monserratBlack);
    EXPECT_EQ(text(7)->x(), -1000);
    EXPECT_EQ(text(8)->x(), 1000);
    at(5700);  // the titles have slid in; the version line waits 2000 ms before it fades
    EXPECT_NEAR(text(7)->x(), 0, 1e-6);
    EXPECT_NEAR(text(8)->x(), 0, 1e-6);
    EXPECT_EQ(text(4)->alpha(), 1);
    EXPECT_EQ(loadingImage->alpha(), 1);

    // A tap on the loading screen reaches nothing below it.
    int below = 0;
    runtime().touch().add([&](engine::TouchEvent&) {
        ++below;
        return true;
    });
    runtime().input().tap(originX + 10, originY + 10);
    runtime().input().tap(originX + centreX, originY + centreY);
    EXPECT_EQ(below, 0);
}

TEST_F(StartupSequence, TheLoadingPictureCoversTheWindowAndTheTitlesLandInsideIt) {
    for (const testsupport::VisibleArea& a : testsupport::windowShapes()) {
        SCOPED_TRACE(a.name());
        resetAll();
        a.use();
        launch();
        at(5700);
        ASSERT_NE(loadingImage, nullptr);
        const engine::Bounds picture = loadingImage->child(0)->contentBounds();
        EXPECT_LE(picture.xMin, originX + 0.5);
        EXPECT_GE(picture.xMax, originX + W - 0.5);
        EXPECT_LE(picture.yMin, originY + 0.5);
        EXPECT_GE(picture.yMax, originY + H - 0.5);
        // The titles' letters (not their text boxes) lie inside the window.
        for (std::size_t title : {7u, 8u}) {
            const auto t = std::dynamic_pointer_cast<engine::Text>(loadingImage->child(title));
            ASSERT_TRUE(t);
            const engine::Bounds b = t->contentBounds();
            const double ink =
                engine::measureText(t->text(), t->font(), t->fontSize(), 0, engine::TextAlign::Center).width *
                t->xScale();
            const double middle = (b.xMin + b.xMax) / 2;
            EXPECT_GE(middle - ink / 2, originX) << t->text();
            EXPECT_LE(middle + ink / 2, originX + W) << t->text();
            EXPECT_GE(b.yMin, originY) << t->text();
        }
    }
    testsupport::useContentArea();
}

TEST_F(StartupSequence, ConsoleStaysOnOnlyForDebugBuildsAndDeveloperDevices) {
    struct Case {
        bool debug;
        const char* device;
        bool listed;
        bool consoleOn;
    };
    for (const Case c :
         {Case{false, "abcdef0123456789", false, false}, Case{false, "abcdef0123456789", true, true},
          Case{true, "abcdef0123456789", false, true}}) {
        resetAll();
        setDeveloperDevices(c.listed ? std::vector<std::string>{"0000", c.device}
                                     : std::vector<std::string>{});
        launch(c.debug, c.device);
        at(4600);
        EXPECT_EQ(engine::console::enabled(), c.consoleOn) << c.debug << c.listed;
    }
}

TEST_F(StartupSequence, SameErrorIsLoggedOnceUntilAnotherComesBetween) {
    launch();
    // Before the game state is loaded an error is remembered but not sent.
    runtime().reportError("early", "trace0");
    at(500);
    logErrorsOnTheServer();
    runtime().reportError("early", "trace0");

    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(runtime().reportError("attempt to index nil", "at level.cpp:12"));
    auto log = errorLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "attempt to index nil\r\nat level.cpp:12");  // form-encoded line break
    for (int i = 0; i < 6; ++i) runtime().reportError(i % 2 ? "error A" : "error B");
    EXPECT_EQ(errorLog(7).size(), 7u);

    // An exception escaping a frame listener takes the same road, and the game goes on.
    runtime().enterFrame.add([](const engine::FrameEvent&) -> bool { throw std::runtime_error("boom"); });
    at(1000);
    log = errorLog(8);
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log.back().rfind("boom", 0), 0u);
    // A failed check in a release build too.
    EXPECT_FALSE(gameCheck(false, "tile inside the map"));
    log = errorLog(9);
    ASSERT_EQ(log.size(), 9u);
    EXPECT_NE(log.back().find("tile inside the map"), std::string::npos);
}

TEST_F(StartupSequence, DebugBuildsPrintErrorsAndLeaveThemUnhandled) {
    launch(true);
    at(600);
    logErrorsOnTheServer();
    EXPECT_FALSE(runtime().reportError("debug failure", "trace"));
    EXPECT_TRUE(printed("debug failure\ntrace"));
    EXPECT_TRUE(errorLog(0).empty());
}

TEST_F(StartupSequence, LowMemoryWarnings) {
    launch();
    runtime().memoryWarning.emit();  // within the first 500 ms: nothing changes
    EXPECT_EQ(gameStats.lowMemoryCount, 0);
    EXPECT_FALSE(doNotShowAds.has_value());
    at(500);
    gameStats.lowMemoryCount = 4;  // warnings of earlier runs, from the record
    gameStats.messageLog.clear();
    runtime().memoryWarning.emit();
    EXPECT_EQ(doNotShowAds, false);
    runtime().memoryWarning.emit();
    EXPECT_EQ(doNotShowAds, false);
    runtime().memoryWarning.emit();
    EXPECT_EQ(doNotShowAds, true);
    runtime().memoryWarning.emit();
    EXPECT_EQ(doNotShowAds, true);
    EXPECT_EQ(gameStats.lowMemoryCount, 8);
    EXPECT_EQ(lowMemoryCountInSession, 4);
    ASSERT_EQ(gameStats.messageLog.size(), 4u);
    EXPECT_EQ(gameStats.messageLog[0].message, "warning: low memory");
}

// A fresh game starts over from before launch: a second launch listens again, once, and counts its
// own warnings; the filters the engine keeps across games are not registered a second time.
TEST_F(StartupSequence, AFreshGameStartsOverWhileTheEngineKeepsItsFilters) {
    launch();
    at(500);
    ASSERT_TRUE(shaders::loaded());
    runtime().memoryWarning.emit();
    EXPECT_EQ(lowMemoryCountInSession, 1);
    const unsigned filters = engine::fillEffectsGeneration();

    resetAll();
    EXPECT_EQ(startupStage(), StartupStage::NotStarted);
    EXPECT_EQ(splashImage, nullptr);
    EXPECT_EQ(lowMemoryCountInSession, 0);
    EXPECT_FALSE(doNotShowAds.has_value());
    EXPECT_TRUE(shaders::loaded());

    launch();
    at(500);
    EXPECT_EQ(startupStage(), StartupStage::ServicesLoaded);
    runtime().memoryWarning.emit();
    EXPECT_EQ(lowMemoryCountInSession, 1);
    EXPECT_TRUE(shaders::load());
    EXPECT_EQ(engine::fillEffectsGeneration(), filters);
}

TEST_F(StartupSequence, UnreadableCatalogueStopsWithAMessage) {
    const fs::path res = docs / "res";
    fs::create_directories(res / "data");
    std::ofstream(res / "data" / "buildings.json") << "[{\"name\": ";
    engine::files::setResourceDirectory(res);
    launch();
    at(600);
    EXPECT_EQ(startupStage(), StartupStage::Failed);
    EXPECT_TRUE(runtime().quitRequested());
    EXPECT_NE(runtime().exitCode(), 0);
    EXPECT_TRUE(printed("Gridmere 2 cannot start: the building catalogue is not valid JSON"));
    at(7000);
    EXPECT_EQ(sceneManager.getCurrentSceneName(), "");
}

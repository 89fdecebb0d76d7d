// The headless game against the real data server on loopback: the cloud copy a forced save
// uploads, a new install on the same device that gets it back, a city found through a sign-in
// and taken over on another device, and the operator's notifications on the notifications screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/startup.hpp"
#include "commands.hpp"
#include "engine/http.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/signin.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "online/signin.hpp"
#include "persistence/documentstore.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/notifications/notifications.hpp"
#include "scenes/settings/settings.hpp"
#include "server/loopback_server.hpp"
#include "state/levelconfig.hpp"
#include "support/game/cityprint.hpp"
#include "support/game/placebuilding.hpp"
#include "support/game/playthrough.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "utils/connection.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"

using namespace gridmere;
using engine::runtime;
using nlohmann::json;
using testsupport::cityPrint;
namespace fs = std::filesystem;

namespace {

class CloudScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("cloud-realserver");
        testsupport::resetGame();
        serverDir = fs::temp_directory_path() / ("gm2-cloud-server-" + std::to_string(::getpid()));
        fs::remove_all(serverDir);
        fs::create_directories(serverDir);
        std::string error;
        ASSERT_TRUE(server.start(serverDir, error)) << error;
        engine::signin::resetStandIns();
    }
    void TearDown() override {
        endGame();
        server.stop();
        engine::signin::resetStandIns();
        _gameOnline = false;
        dataServerAddress.clear();
        onlineSettings = OnlineSettings();
        engine::files::resetDirectories();
        fs::remove_all(docs);
        fs::remove_all(serverDir);
    }

    // Starts the game as the program does, online against the server, as device `device`, and
    // plays until the city is live.
    void play(const std::string& device, std::uint64_t seed) {
        composeGame();
        quiet_ = compositionRoot().goalRewards.bind(noRewards_);
        StartupSettings s;
        s.debug = true;
        s.skipTutorial = true;
        s.deviceId = device;
        s.server = server.base();
        engine::seedRandom(seed);
        runtime().runFrames(1);
        launchGame(s);
        ASSERT_TRUE(testsupport::playUntil([] { return gameStats.loaded && gameStats.canOnFrame; }));
        ASSERT_TRUE(_gameOnline);
        runtime().advance(500);
    }
    // The player leaves: what is in flight is answered first, then the game is put back as
    // before launch. The documents stay unless the device is a new install.
    void endGame(bool newInstall = false) {
        testsupport::playUntil([] { return engine::http::client().pendingCount() == 0; });
        engine::http::client().cancelAll();
        quiet_ = PortBinding();
        resetSignInWrappers();
        testsupport::resetGame();
        if (newInstall)
            for (const auto& e : fs::directory_iterator(docs)) fs::remove_all(e.path());
    }

    // A forced save, as the game makes one after an action, to its end (the upload answered).
    void forcedSave() {
        bool done = false;
        gameStats.saveMap(true, [&done] { done = true; });
        ASSERT_TRUE(testsupport::playUntil([&] { return done; }));
    }
    // The city of level `level` with its XP, as the level table has it.
    static void reachLevel(int level) {
        gameStats.level = level;
        gameStats.xp = xp_Levels[level - 1] + 5;
    }
    // The server's copy of a city, read through the game's client.
    static std::optional<json> serverCopy(bool map, const std::string& id) {
        std::optional<ServerAnswer> got;
        auto keep = [&got](const ServerAnswer& a) { got = a; };
        EXPECT_TRUE(map ? gameStats.requestMap(id, keep) : gameStats.requestRecord(id, keep));
        EXPECT_TRUE(testsupport::playUntil([&] { return got.has_value(); }));
        if (!got || got->networkError || !got->hasData()) return std::nullopt;
        return *got->data;
    }

    // A free tile of the start area, where a building marks this city.
    static std::pair<int, int> freeTile() {
        for (int x = 95; x <= 106; ++x)
            for (int y = 95; y <= 106; ++y)
                if (buildings[x][y].building.empty() && !isTileLocked(x, y)) return {x, y};
        ADD_FAILURE() << "no free tile";
        return {100, 100};
    }
    // The sign-in's answer for Google: the account `id`.
    static void googleAnswers(const std::string& id) {
        engine::signin::StandInAnswer a;
        a.kind = engine::signin::StandInAnswer::Kind::Account;
        a.accountId = id;
        engine::signin::setStandInAnswer("google", a);
        createSignInWrapper("google").init();
    }
    // The settings screen's Google switch, turned on; the screen stays open.
    static SettingsScreen* linkGoogleInSettings() {
        EXPECT_TRUE(sceneManager.showOverlay("settings"));
        auto* settings = dynamic_cast<SettingsScreen*>(sceneManager.shownOverlay().get());
        if (!settings) return nullptr;
        runtime().advance(300);
        settings->toggleGoogleLink();
        EXPECT_TRUE(testsupport::playUntil([settings] { return !settings->linkPending(); }));
        return settings;
    }
    // The button `id` shown on the stage, if any.
    static std::shared_ptr<UiPressable> shownButton(const std::string& id) {
        std::function<std::shared_ptr<UiPressable>(const engine::DisplayPtr&)> find =
            [&](const engine::DisplayPtr& o) -> std::shared_ptr<UiPressable> {
            if (auto b = std::dynamic_pointer_cast<UiPressable>(o); b && b->id == id) return b;
            if (o && o->isGroup())
                for (const auto& c : static_cast<engine::Group&>(*o).children())
                    if (auto r = find(c)) return r;
            return nullptr;
        };
        for (const auto& c : runtime().stage().children())
            if (auto b = find(c)) return b;
        return nullptr;
    }
    // A finger on the centre of that button, lifted a moment later.
    static void press(const std::shared_ptr<UiPressable>& b) {
        const auto r = b->contentBounds();
        const double x = (r.xMin + r.xMax) / 2, y = (r.yMin + r.yMax) / 2;
        runtime().input().touch(engine::TouchEvent::Phase::Began, x, y);
        runtime().advance(50);
        runtime().input().touch(engine::TouchEvent::Phase::Ended, x, y);
    }

    // The operator's `notify` command on the server's database; its output.
    std::string notify(std::vector<std::string> args) const {
        args.insert(args.begin(), {"notify", "--db", servertest::testStorageSetting(serverDir)});
        std::ostringstream out, err;
        EXPECT_EQ(gmserver::runCommand(args, out, err), 0) << err.str();
        return out.str();
    }

    servertest::LoopbackServer server;
    fs::path docs, serverDir;

  private:
    testsupport::QuietGoalRewards noRewards_;
    PortBinding quiet_;
};

}  // namespace

TEST_F(CloudScenario, TheCloudCopyComesBackToANewInstallAndAFurtherLocalCityStays) {
    play("cloud-1", 41);
    ASSERT_GT(gameStats.residential, 0);
    const auto [x1, y1] = freeTile();
    testsupport::placeBuilding(x1, y1, "t110");
    reachLevel(10);
    gameStats.cityName = "Brookfield";
    forcedSave();
    const std::string city = cityPrint();
    const double xp = gameStats.xp;

    // The record and the map, as the save wrote them, are on the server.
    EXPECT_EQ(serverCopy(false, "cloud-1"), *gameStats.lastSavedRecord);
    EXPECT_EQ(serverCopy(true, "cloud-1"), documents::load("data"));

    // A new install on the same device: the server's copy is further on; it and its map are taken.
    endGame(true);
    play("cloud-1", 41);
    EXPECT_EQ(gameStats.xp, xp);
    EXPECT_EQ(gameStats.level, 10);
    EXPECT_EQ(gameStats.cityName, "Brookfield");
    EXPECT_EQ(cityPrint(), city);

    // Played on without an upload (an unforced save): the local city, further on, stays.
    const auto [x2, y2] = freeTile();
    testsupport::placeBuilding(x2, y2, "t110");
    gameStats.xp += 400;
    gameStats.cityName = "Brookfield Further";
    bool saved = false;
    gameStats.saveMap(false, [&saved] { saved = true; });
    ASSERT_TRUE(testsupport::playUntil([&] { return saved; }));
    endGame();
    play("cloud-1", 41);
    EXPECT_EQ(gameStats.xp, xp + 400);
    EXPECT_EQ(gameStats.cityName, "Brookfield Further");
    EXPECT_EQ(buildings[x2][y2].building, "t110");
    EXPECT_EQ(serverCopy(false, "cloud-1").value_or(json()).value("xp", 0.0), xp);
}

TEST_F(CloudScenario, ACityLinkedToAnAccountIsTakenOverOnAnotherDeviceAndPlayedThere) {
    // Device A links its city to the account and uploads it from level 12.
    play("device-a", 41);
    googleAnswers("g-100");
    SettingsScreen* settings = linkGoogleInSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(gameStats.gpId, "g-100");
    ASSERT_TRUE(testsupport::playUntil([] { return engine::http::client().pendingCount() == 0; }));
    runtime().advance(300);
    EXPECT_FALSE(shownButton("YES"));  // the account has no other city: nothing is offered
    settings->close();
    runtime().advance(300);
    reachLevel(12);
    gameStats.cityName = "Harbour";
    forcedSave();
    const std::string cityA = cityPrint();
    const double xpA = gameStats.xp;

    // Device B, a new install with a city of its own, signs in with the same account.
    endGame(true);
    play("device-b", 42);
    ASSERT_NE(cityPrint(), cityA);
    googleAnswers("g-100");
    ASSERT_TRUE(linkGoogleInSettings());
    // "existing city found": YES.
    ASSERT_TRUE(
        testsupport::playUntil([] { return shownButton("YES") != nullptr; }, std::chrono::seconds(10)));
    runtime().advance(300);
    press(shownButton("YES"));
    ASSERT_TRUE(testsupport::playUntil([] {
        return _deviceID == "device-a" && gameStats.loaded && gameStats.canOnFrame &&
               !gameStats.takeOverRunning();
    }));
    runtime().advance(1000);

    // B plays A's city under A's identifier, on the device and in memory.
    EXPECT_EQ(gameStats.deviceID, "device-a");
    EXPECT_EQ(gameStats.xp, xpA);
    EXPECT_EQ(gameStats.cityName, "Harbour");
    EXPECT_EQ(gameStats.gpId, "g-100");
    EXPECT_TRUE(gameStats.myMap);
    EXPECT_EQ(cityPrint(), cityA);
    EXPECT_EQ(documents::load("config").value_or(json()).value("deviceID", ""), "device-a");
    ASSERT_TRUE(testsupport::playUntil([] { return !gameStats.saving; }));
    EXPECT_EQ(documents::load("data"), serverCopy(true, "device-a"));

    // Its next upload goes to A's city.
    gameStats.cityName = "Harbour Two";
    forcedSave();
    EXPECT_EQ(serverCopy(false, "device-a").value_or(json()).value("cityName", ""), "Harbour Two");
}

TEST_F(CloudScenario, OperatorsNotificationsShowOnTheScreenAndAGiftPaysOnce) {
    // The server's clock two days on: a notification that lasts one day has run out there.
    auto options = server.options();
    options.clock = [] { return static_cast<std::int64_t>(std::time(nullptr)) + 2 * 86400; };
    std::string error;
    ASSERT_TRUE(server.serve(options, error)) << error;

    notify({"--header", "A gift", "--text", "five thousand for your city", "--money", "5000", "--language",
            "en"});
    notify({"--header", "For linked cities", "--text", "thank you", "--gold", "7", "--signed-in-only"});
    notify({"--header", "Old news", "--text", "gone", "--expires-in", "1"});
    play("city-n", 43);
    gameStats.language = "en";
    forcedSave();

    auto open = [] {
        EXPECT_TRUE(sceneManager.showOverlay("systemnotifications"));
        auto* s = dynamic_cast<SystemNotifications*>(sceneManager.shownOverlay().get());
        EXPECT_TRUE(s && testsupport::playUntil([s] { return s->notificationList().size() > 1; }));
        runtime().advance(700);
        return s;
    };
    auto headers = [](const SystemNotifications* s) {
        std::vector<std::string> out;
        for (std::size_t i = 1; i < s->notificationList().size(); ++i)
            out.push_back(s->notificationList()[i].header.text());
        return out;
    };
    using Kind = SystemNotifications::RowKind;
    SystemNotifications* s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(headers(s), std::vector<std::string>{"A gift"});
    ASSERT_EQ(s->kindOf(2), Kind::Gift);
    const std::int64_t before = gameStats.getMoney();
    s->onCollect(2);
    s->onCollect(2);
    EXPECT_EQ(gameStats.getMoney(), before + 5000);
    runtime().advance(2000);
    s->close();
    runtime().advance(300);

    // Linked to an account: the sign-in-only notification comes too, and the gift is not paid again.
    googleAnswers("g-200");
    SettingsScreen* settings = linkGoogleInSettings();
    ASSERT_TRUE(settings);
    settings->close();
    runtime().advance(300);
    forcedSave();
    s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(headers(s), (std::vector<std::string>{"A gift", "For linked cities"}));
    EXPECT_NE(s->kindOf(2), Kind::Gift);
    EXPECT_EQ(s->kindOf(3), Kind::Gift);
    const std::int64_t money = gameStats.getMoney();
    s->onCollect(2);
    EXPECT_EQ(gameStats.getMoney(), money);
}

// Two players on one data server, each game with its own documents folder and device: the first
// plays a city up to level 10 and its level-up save uploads it; the second finds it on the
// leaderboard and by a name search, visits it, likes and rates it and goes home; the first, started
// again, sees the view, the like and the rating on its HUD badge and its city information screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "engine/files.hpp"
#include "engine/http.hpp"
#include "engine/runtime.hpp"
#include "game/ui_fixture.hpp"
#include "hud/hud.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/cityinfo/cityinfo.hpp"
#include "scenes/leaderboard/leaderboard.hpp"
#include "scenes/visiting/visitbar.hpp"
#include "server/loopback_server.hpp"
#include "state/levelconfig.hpp"
#include "support/game/cityprint.hpp"
#include "support/game/playthrough.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "utils/scenemanager.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;
using testsupport::playUntil;
using testsupport::tapOn;
namespace fs = std::filesystem;

namespace {

constexpr const char* cityA = "twogames-a";
constexpr const char* cityB = "twogames-b";

class TwoGames : public ::testing::Test {
  protected:
    void SetUp() override {
        serverDir = fs::temp_directory_path() / ("gm2-twogames-server-" + std::to_string(::getpid()));
        fs::remove_all(serverDir);
        fs::create_directories(serverDir);
        docsA = testsupport::useFreshDocuments("twogames-a");
        docsB = testsupport::useFreshDocuments("twogames-b");
        testsupport::resetGame();
        std::string error;
        ASSERT_TRUE(loopback.start(serverDir, error)) << error;
    }
    void TearDown() override {
        engine::http::client().cancelAll();
        testsupport::resetGame();
        loopback.stop();
        _gameOnline = false;
        dataServerAddress.clear();
        engine::files::resetDirectories();
        for (const fs::path& d : {docsA, docsB, serverDir}) fs::remove_all(d);
    }

    // The game started as the program starts it, on the documents folder `docs`, as device `id`,
    // against the server; played until the HUD takes taps.
    void startGame(const fs::path& docs, const std::string& id, std::uint64_t seed) {
        engine::http::client().cancelAll();
        testsupport::resetGame();
        engine::files::setDocumentsDirectory(docs);
        // The device's date is the server's, so that no day seems to have passed since the city
        // was made (no daily bonus comes up).
        runtime().deviceClock().anchor(runtime().clock(), static_cast<double>(servertest::kServerNow));
        composeGame();
        quiet_ = compositionRoot().goalRewards.bind(noRewards_);
        testsupport::launchOnlineDebugGame(id, seed, loopback.base());
        ASSERT_TRUE(
            playUntil([] { return gameStats.loaded && gameStats.canOnFrame && levelState.hudReady; }));
        ASSERT_TRUE(_gameOnline);
        runtime().advance(3000);  // the first play's save and the HUD's fade-in are over
    }
    // The print of the shown city without the padlocks of land not yet bought: they are the
    // owner's view only, a visitor sees none.
    static std::string cityPrint() {
        static const std::regex padlock("[0-9]+,[0-9]+:padlock/[0-9]+;");
        return std::regex_replace(testsupport::cityPrint(), padlock, "");
    }
    // The level-up pop-ups as they come, each closed by its CLOSE button, until `level`.
    static void levelUpTo(int level) {
        auto popup = [] {
            return popupDisplayGroup ? uitest::findNamed(popupDisplayGroup, "levelUpPopup") : nullptr;
        };
        for (int shown = 0; gameStats.level < level || popup();) {
            ASSERT_TRUE(playUntil([&] { return popup() && popup()->alpha() == 1; }))
                << "level " << gameStats.level;
            const auto p = std::dynamic_pointer_cast<engine::Group>(popup());
            ASSERT_TRUE(p);
            tapOn(uitest::findNamed(p, "CLOSE"));
            ASSERT_TRUE(playUntil([&] { return !popup(); }));
            ASSERT_LT(++shown, 20);
        }
    }
    template <class Screen>
    static std::shared_ptr<Screen> overlay() {
        return std::dynamic_pointer_cast<Screen>(sceneManager.shownOverlay());
    }

    servertest::LoopbackServer loopback;
    fs::path serverDir, docsA, docsB;

  private:
    testsupport::QuietGoalRewards noRewards_;
    PortBinding quiet_;
};

TEST_F(TwoGames, OneCitySavedAtLevelTenIsFoundVisitedLikedAndRatedAndItsOwnerSeesIt) {
    // Game A: a new city with its residents, earned up to level 10; the pop-up of each level saves
    // it, and from level 10 the upload carries its record and map.
    startGame(docsA, cityA, 21);
    ASSERT_GT(gameStats.residential, 0);
    gameStats.cityName = "Harbour Lights";
    gameStats.xp = xp_Levels[9];
    levelUpTo(10);
    ASSERT_TRUE(playUntil([&] { return !gameStats.saving && loopback.storage->cityMap(cityA); }))
        << "the level 10 save carried the map";
    const std::string printA = cityPrint();

    // Game B, another player: the leaderboard from the HUD lists A's city first.
    startGame(docsB, cityB, 22);
    const std::string homeB = cityPrint();
    ASSERT_NE(homeB, printA);
    const double xpB = gameStats.xp;
    tapOn(hud.leaderboardButton);
    auto board = overlay<CityLeaderboard>();
    ASSERT_TRUE(board);
    ASSERT_TRUE(playUntil([&] { return board->ready() && !board->listData().empty(); }));
    EXPECT_EQ(board->currentKey(), "kz");
    EXPECT_EQ(board->listData()[0].deviceID, cityA);
    EXPECT_EQ(board->listData()[0].name, "Harbour Lights");
    EXPECT_EQ(board->listData()[0].level.number(), 10);

    // The search by name, typed as the player types it, finds it too.
    tapOn(board->tabs().at("SEARCH"));
    ASSERT_NE(board->currentKey(), "search") << "the tab was pressed";
    ASSERT_TRUE(board->searchDialog().field);
    board->searchDialog().field->setText("Harbour");
    board->searchDialog().field->onSubmit();
    ASSERT_TRUE(playUntil([&] { return board->ready() && board->currentKey() == "search"; }));
    ASSERT_EQ(board->listData().size(), 1u);
    EXPECT_EQ(board->listData()[0].deviceID, cityA);
    runtime().advance(700);  // the list has scrolled to its top

    // VISIT loads A's city as A saved it.
    const engine::DisplayPtr visit = uitest::findNamed(board->table()->row(1)->group, "visit");
    tapOn(visit);
    board.reset();
    ASSERT_TRUE(playUntil([] { return !sceneManager.shownOverlay() && gameStats.loaded; }));
    EXPECT_FALSE(gameStats.myMap);
    EXPECT_EQ(cityPrint(), printA);
    ASSERT_TRUE(playUntil([] { return visitBar() && gameStats.canOnFrame; }));
    EXPECT_EQ(visitBar()->nameText->text(), "Harbour Lights");
    runtime().advance(1500);  // the bar has faded in

    // Like it, and give it four stars on the panel the like opens.
    testsupport::likeAndRateVisitedCity(4);
    EXPECT_EQ(visitBar()->likesText->text(), "1");

    // Home again: B's own city as it was.
    tapOn(visitBar()->homeButton);
    ASSERT_TRUE(playUntil([] { return gameStats.myMap && gameStats.loaded && gameStats.canOnFrame; }));
    EXPECT_EQ(cityPrint(), homeB);
    EXPECT_FALSE(visitBar());
    EXPECT_EQ(gameStats.xp, xpB);
    EXPECT_EQ(gameStats.citiesVisited, 1);
    EXPECT_EQ(gameStats.citiesLiked, 1);
    ASSERT_TRUE(playUntil([&] { return loopback.storage->ratings(cityA).size() == 1; }));

    // Game A again: the badge counts the view and the like ...
    startGame(docsA, cityA, 21);
    EXPECT_EQ(gameStats.level, 10);
    EXPECT_EQ(cityPrint(), printA);
    ASSERT_TRUE(playUntil([] { return hud.newVisitsBadge.text->text() == "2"; }));
    EXPECT_EQ(gameStats.myViews, 1);
    EXPECT_EQ(gameStats.myLikes, 1);
    runtime().advance(600);
    EXPECT_EQ(hud.newVisitsBadge.group->alpha(), 1);

    // ... and the city information screen, opened on the XP ring, lists B on VIEWS and LIKES and
    // shows the four stars on RATINGS.
    tapOn(hud.levelRing);
    auto info = overlay<CityInfo>();
    ASSERT_TRUE(info);
    runtime().advance(600);
    EXPECT_EQ(hud.newVisitsBadge.group->alpha(), 0);
    for (const auto& [tab, page] :
         {std::pair("VIEWS", CityInfo::Views), std::pair("LIKES", CityInfo::Likes)}) {
        SCOPED_TRACE(tab);
        tapOn(info->tabs().at(tab));
        ASSERT_TRUE(playUntil([&] { return info->page() == page && info->ready(); }));
        ASSERT_EQ(info->listData().size(), 1u);
        EXPECT_EQ(info->listData()[0].deviceID, cityB);
    }
    tapOn(info->tabs().at("RATINGS"));
    ASSERT_TRUE(
        playUntil([&] { return info->page() == CityInfo::Ratings && info->ready() && info->ratings(); }));
    EXPECT_EQ(info->ratings()->total, 1);
    EXPECT_EQ(info->ratings()->average, 4);
    EXPECT_EQ(info->ratings()->lines[1].rating, 4);
    EXPECT_EQ(info->ratings()->lines[1].number, 1);
}

}  // namespace

// The headless game against the real data server on loopback, holding a few other players' cities:
// the leaderboard opens from the HUD over the player's city, a tap on a row's VISIT loads that city
// in place of the player's own under the visit bar, the like, the stars and the friend given from
// the bar reach the server and come back on its lists, the friends tab drops a removed friend, the
// name search finds cities by the start of their name, and the bar's home button brings the
// player's city back as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/http.hpp"
#include "engine/runtime.hpp"
#include "game/ui_fixture.hpp"
#include "hud/hud.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/tilestring.hpp"
#include "scenes/leaderboard/leaderboard.hpp"
#include "scenes/visiting/visitbar.hpp"
#include "server/loopback_server.hpp"
#include "state/levelconfig.hpp"
#include "support/game/cityprint.hpp"
#include "support/game/playthrough.hpp"
#include "support/game/scenariogame.hpp"
#include "utils/connection.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using engine::runtime;
using nlohmann::json;
using testsupport::playUntil;
using testsupport::tapOn;
namespace fs = std::filesystem;

namespace {

class VisitScenario : public testsupport::ScenarioGame {
  protected:
    VisitScenario() : ScenarioGame("visit-scenario", "home-city", 37) { quietGoalRewards = true; }
    void SetUp() override {
        ScenarioGame::SetUp();
        serverDir = fs::temp_directory_path() / ("gm2-visit-server-" + std::to_string(::getpid()));
        fs::remove_all(serverDir);
        fs::create_directories(serverDir);
        std::string error;
        ASSERT_TRUE(loopback.start(serverDir, error)) << error;
    }
    void TearDown() override {
        engine::http::client().cancelAll();
        loopback.stop();
        _gameOnline = false;
        dataServerAddress.clear();
        ScenarioGame::TearDown();
        fs::remove_all(serverDir);
    }
    // Another player's city as its level 10 save left it: its figures, its record, and a map of
    // grass with one house at (101, 101).
    void otherCity(const std::string& id, const std::string& name, double residential, double xp) {
        gmserver::CityUpload u;
        u.deviceId = id;
        u.name = name;
        u.residential = residential;
        u.xp = xp;
        u.level = 25;
        u.version = "1.2";
        u.record = json{{"cityName", name}, {"xp", xp}}.dump();
        u.map = encodeMapGrid(200, [](int x, int y) {
                    return x == 101 && y == 101 ? std::string("1,r1") : std::string("1");
                }).dump();
        u.at = servertest::kServerNow;
        loopback.storage->saveCity(u);
    }
    // The player's city started offline, then the connection found.
    void startOnline() {
        startAndPlay(2000);
        dataServerAddress = loopback.base();
        ASSERT_TRUE(connection.test());
    }
    // The leaderboard from the HUD's button, once its first list is on show.
    std::shared_ptr<CityLeaderboard> openLeaderboard() {
        tapOn(hud.leaderboardButton);
        auto board = std::dynamic_pointer_cast<CityLeaderboard>(sceneManager.shownOverlay());
        EXPECT_TRUE(board);
        if (board) {
            EXPECT_TRUE(playUntil([&] { return board->ready(); }));
        }
        return board;
    }
    // A tap on a tab, the strip first scrolled by its arrow when the tab lies beyond it; then the
    // list it loads.
    void showTab(CityLeaderboard& board, const std::string& id) {
        const engine::Bounds t = board.tabs().at(id)->contentBounds();
        const double centre = (t.xMin + t.xMax) / 2;
        const engine::DisplayPtr next = uitest::findNamed(board.view, "next"),
                                 previous = uitest::findNamed(board.view, "previous");
        if (next && centre >= next->contentBounds().xMin) tapOn(next);
        if (previous && centre <= previous->contentBounds().xMax) tapOn(previous);
        runtime().advance(300);  // the strip has scrolled
        tapOn(board.tabs().at(id));
        EXPECT_TRUE(playUntil([&] { return board.ready(); })) << id;
        runtime().advance(700);  // the list has scrolled to its top
    }
    static int rowOf(const CityLeaderboard& board, const std::string& id) {
        const auto& rows = board.listData();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].deviceID == id) return static_cast<int>(i) + 1;
        return 0;
    }
    // VISIT on the city's row; the visited city is live under its bar.
    void visitFrom(std::shared_ptr<CityLeaderboard> board, const std::string& id) {
        const int row = rowOf(*board, id);
        ASSERT_GT(row, 0) << id;
        tapOn(uitest::findNamed(board->table()->row(row)->group, "visit"));
        board.reset();
        ASSERT_TRUE(playUntil([] { return !sceneManager.shownOverlay() && gameStats.loaded; }));
        ASSERT_TRUE(playUntil([] { return visitBar() && gameStats.canOnFrame; }));
        runtime().advance(1500);  // the bar has faded in
    }
    void goHome() {
        tapOn(visitBar()->homeButton);
        ASSERT_TRUE(playUntil([] { return gameStats.myMap && gameStats.loaded && gameStats.canOnFrame; }));
        runtime().advance(1000);
    }

    servertest::LoopbackServer loopback;
    fs::path serverDir;
};

TEST_F(VisitScenario, VisitLikeAndStarsReachTheServerAndHomeIsAsItWas) {
    otherCity("other-7", "River Bend", 900, 50000);
    startOnline();
    const std::string home = testsupport::cityPrint();
    ASSERT_FALSE(home.empty());
    const double xp = gameStats.xp;
    const std::string name = gameStats.cityName;

    auto board = openLeaderboard();
    ASSERT_TRUE(board);
    EXPECT_EQ(rowOf(*board, "other-7"), 1) << "the most XP ranks first";
    visitFrom(std::move(board), "other-7");
    EXPECT_FALSE(gameStats.myMap);
    EXPECT_EQ(gameStats.citiesVisited, 1);
    EXPECT_EQ(buildings[101][101].building.str(), "r1");
    EXPECT_EQ(visitBar()->nameText->text(), "River Bend");

    // Like the city, then give it four stars on the panel the like opens.
    testsupport::likeAndRateVisitedCity(4);
    EXPECT_TRUE(visitBar()->liked);
    EXPECT_EQ(visitBar()->likesText->text(), "1");
    ASSERT_TRUE(playUntil([&] { return loopback.storage->ratings("other-7").size() == 1; }));

    // The bar's ratings, fetched now, hold the four stars.
    tapOn(visitBar()->ratingsButton);
    ASSERT_TRUE(playUntil([] { return visitBar()->ratings.has_value(); }));
    EXPECT_EQ(visitBar()->ratings->total, 1);
    EXPECT_EQ(visitBar()->ratings->average, 4);
    EXPECT_EQ(visitBar()->ratings->lines[1].number, 1);
    runtime().advance(100);
    runtime().input().tap(480, 270);  // any touch closes the summary
    runtime().advance(500);

    goHome();
    EXPECT_EQ(testsupport::cityPrint(), home);
    EXPECT_FALSE(visitBar());
    EXPECT_EQ(gameStats.xp, xp);
    EXPECT_EQ(gameStats.cityName, name);

    // The server counted the view and the like: the city tops both lists with one each.
    board = openLeaderboard();
    ASSERT_TRUE(board);
    for (const char* tab : {"VIEWS", "LIKES"}) {
        SCOPED_TRACE(tab);
        showTab(*board, tab);
        ASSERT_EQ(rowOf(*board, "other-7"), 1);
        EXPECT_EQ(board->listData()[0].value.number(), 1);
    }
}

TEST_F(VisitScenario, FriendAddedOnAVisitIsOnTheFriendsTabUntilRemoved) {
    otherCity("other-7", "River Bend", 900, 50000);
    otherCity("other-8", "Stone Ford", 400, 40000);
    startOnline();
    visitFrom(openLeaderboard(), "other-7");
    tapOn(visitBar()->friendButton);
    EXPECT_EQ(gameStats.friends, "'other-7'");
    EXPECT_EQ(visitBarFrame(visitBar()->friendButton), 24);
    goHome();

    auto board = openLeaderboard();
    ASSERT_TRUE(board);
    showTab(*board, "FRIENDS");
    ASSERT_EQ(board->listData().size(), 1u);
    EXPECT_EQ(board->listData()[0].deviceID, "other-7");
    EXPECT_EQ(board->listData()[0].value.number(), 900) << "a friend's value is its population";
    EXPECT_FALSE(board->footerShown());

    tapOn(uitest::findNamed(board->table()->row(1)->group, "removeFriend"));
    EXPECT_EQ(gameStats.friends, "");
    runtime().advance(1000);  // the row has slid away
    EXPECT_TRUE(board->listData().empty());
    showTab(*board, "KZ");
    showTab(*board, "FRIENDS");
    EXPECT_TRUE(board->listData().empty());
    EXPECT_EQ(board->statusText(), "nothing found");
}

TEST_F(VisitScenario, SearchFindsCitiesByTheStartOfTheirName) {
    otherCity("other-1", "River Bend", 900, 50000);
    otherCity("other-2", "Riverside", 500, 30000);
    otherCity("other-3", "A+B=C Town", 100, 20000);
    startOnline();
    auto board = openLeaderboard();
    ASSERT_TRUE(board);

    const struct {
        const char* typed;
        std::vector<std::string> found;
    } cases[] = {
        {"River", {"other-1", "other-2"}},
        {"RIVERS", {"other-2"}},
        {"a+b=c", {"other-3"}},
        {"nowhere", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        runtime().advance(500);  // the last dialog has gone
        tapOn(board->tabs().at("SEARCH"));
        ASSERT_NE(board->currentKey(), "search") << "the tab was pressed";
        ASSERT_TRUE(board->searchDialog().field);
        board->searchDialog().field->setText(c.typed);
        board->searchDialog().field->onSubmit();
        ASSERT_TRUE(playUntil([&] { return board->ready() && board->currentKey() == "search"; }));
        std::vector<std::string> found;
        for (const ListedCity& r : board->listData()) found.push_back(r.deviceID);
        EXPECT_EQ(found, c.found);
        EXPECT_FALSE(board->footerShown());
        if (c.found.empty()) {
            EXPECT_EQ(board->statusText(), "nothing found");
        }
    }
}

}  // namespace

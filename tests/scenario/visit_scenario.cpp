// The headless game against the loopback data server: the leaderboard opens over the player's
// city, a tap on a row's VISIT loads that city in place of the player's own under the visit bar,
// and the bar's home button brings the player's city back as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "building.hpp"
#include "constants.hpp"
#include "engine/http.hpp"
#include "engine/runtime.hpp"
#include "levelconfig.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/leaderboard/leaderboard.hpp"
#include "scenes/visiting/visitbar.hpp"
#include "support/game/scenariogame.hpp"
#include "support/httpfixture.hpp"
#include "utils/connection.hpp"
#include "utils/scenemanager.hpp"
#include "utils/tilestring.hpp"

using namespace gridmere;
using engine::runtime;
using nlohmann::json;

namespace {

class VisitScenario : public testsupport::ScenarioGame {
  protected:
    VisitScenario() : ScenarioGame("visit-scenario", "home-city", 37) { quietGoalRewards = true; }
    void TearDown() override {
        engine::http::client().cancelAll();
        server.stop();
        _gameOnline = false;
        dataServerAddress.clear();
        onlineSettings = OnlineSettings();
        ScenarioGame::TearDown();
    }
    bool playUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            runtime().advance(33);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // What makes the player's city this city: every tile's building code and upgrade.
    static std::string cityPrint() {
        std::string s;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y)
                if (const MapTile* t = buildings.at(x, y); t && !t->building.empty())
                    s += std::to_string(x) + "," + std::to_string(y) + ":" + t->building.str() + "/" +
                         std::to_string(t->upgrade) + ";";
        return s;
    }
    testsupport::HttpFixture server;
};

TEST_F(VisitScenario, LeaderboardVisitAndHomeAgain) {
    startAndPlay(2000);
    const std::string home = cityPrint();
    ASSERT_FALSE(home.empty());
    const double xp = gameStats.xp;
    const std::string name = gameStats.cityName;

    const json board = json::array({{{"deviceid", "other-7"},
                                     {"name", "River Bend"},
                                     {"level", 25},
                                     {"value", 12345},
                                     {"version", 1.2},
                                     {"residential", 900},
                                     {"likes", 4}}});
    const json visited = encodeMapGrid(200, [](int, int) { return std::string("1"); });
    server.reply("GET", "/gridmere2/php/getleaderboard.php", 200, board.dump());
    server.on("GET", "/gridmere2/php/getmap.php", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("device") == "other-7")
            res.set_content(visited.dump(), "application/json");
        else
            res.status = 404;
    });
    for (const char* script : {"logvisitlike.php", "getmyrank.php", "gettime.php"})
        server.reply("GET", std::string("/gridmere2/php/") + script, 200, "[]");
    for (const char* script : {"set.php", "logevent.php", "lograting.php"})
        server.reply("POST", std::string("/gridmere2/php/") + script, 200, "ok");
    ASSERT_TRUE(server.start());
    onlineSettings.allowPlainHttpOnLoopback = true;
    dataServerAddress = server.url();
    ASSERT_TRUE(connection.test());

    ASSERT_TRUE(sceneManager.showOverlay("cityleaderboard"));
    auto board_ = std::dynamic_pointer_cast<CityLeaderboard>(sceneManager.shownOverlay());
    ASSERT_TRUE(board_);
    ASSERT_TRUE(playUntil([&] { return board_->ready() && board_->table()->numRows() == 1; }));
    runtime().advance(700);  // the list has scrolled to its top

    // A tap on the row's VISIT, where the player sees it.
    engine::Group& row = *board_->table()->row(1)->group;
    engine::DisplayPtr visit;
    for (std::size_t i = 0; i < row.numChildren(); ++i)
        if (row.child(i)->name() == "visit") visit = row.child(i);
    ASSERT_TRUE(visit);
    const engine::Bounds b = visit->contentBounds();
    runtime().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    runtime().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    board_.reset();

    ASSERT_TRUE(playUntil([] { return !sceneManager.shownOverlay() && gameStats.loaded; }));
    EXPECT_FALSE(gameStats.myMap);
    EXPECT_EQ(gameStats.citiesVisited, 1);
    EXPECT_NE(cityPrint(), home);  // the visited city fills the map
    std::size_t maps = 0;
    for (const auto& r : server.requests()) maps += r.path == "/gridmere2/php/getmap.php";
    EXPECT_EQ(maps, 1u);

    // The visit bar names the city; its home button takes the player home.
    ASSERT_TRUE(playUntil([] { return visitBar() && gameStats.canOnFrame; }));
    EXPECT_EQ(visitBar()->nameText->text(), "River Bend");
    runtime().advance(1500);  // the bar has faded in

    // Like the city, then give it four stars on the panel the like opens.
    auto tapOn = [](const engine::DisplayPtr& o) {
        const engine::Bounds r = o->contentBounds();
        runtime().input().tap((r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2);
    };
    tapOn(visitBar()->likeButton);
    runtime().advance(100);
    EXPECT_TRUE(visitBar()->liked);
    EXPECT_EQ(visitBar()->likesText->text(), "5");
    ASSERT_TRUE(visitBar()->ratingPanel);
    engine::DisplayPtr fourth;
    for (std::size_t i = 0; i < visitBar()->ratingPanel->numChildren(); ++i)
        if (visitBar()->ratingPanel->child(i)->data().number("star") == 4)
            fourth = visitBar()->ratingPanel->child(i);
    ASSERT_TRUE(fourth);
    tapOn(fourth);
    auto sent = [&](const std::string& script, const std::string& key, const std::string& value) {
        for (const auto& r : server.requests())
            if (r.path == "/gridmere2/php/" + script && r.params.count(key) && r.params.at(key) == value)
                return true;
        return false;
    };
    EXPECT_TRUE(playUntil([&] { return sent("lograting.php", "rating", "4"); }));
    EXPECT_TRUE(playUntil([&] { return sent("logvisitlike.php", "action", "like"); }));
    runtime().advance(1000);  // the panel has gone

    const engine::Bounds h = visitBar()->homeButton->contentBounds();
    runtime().input().tap((h.xMin + h.xMax) / 2, (h.yMin + h.yMax) / 2);
    ASSERT_TRUE(playUntil([] { return gameStats.myMap && gameStats.loaded && gameStats.canOnFrame; }));
    EXPECT_EQ(cityPrint(), home);
    EXPECT_FALSE(visitBar());
    EXPECT_EQ(gameStats.xp, xp);
    EXPECT_EQ(gameStats.cityName, name);
}

}  // namespace

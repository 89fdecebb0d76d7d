// The leaderboard screen against the loopback data server: the first list, the rows and the
// footer, the tabs by start version, the friends list with its removals, the name search, and an
// answer that arrives after the screen has closed.
#include "scenes/leaderboard/leaderboard.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/startup.hpp"
#include "cityscreens_fixture.hpp"
#include "model/config.hpp"
#include "support/game/texts.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using nlohmann::json;

namespace {

// Builds one row of the server's answer. The fields that are not parameters are the same in all
// rows, so a test can tell rows apart by id, name, level and value alone.
json row(const std::string& id, const std::string& name, json level, json value) {
    return {{"deviceid", id}, {"name", name},       {"level", level}, {"value", value},
            {"version", 1.2}, {"residential", 100}, {"likes", 3},     {"cityrating", 4}};
}

using cityscreenstest::named;

// Runs the screen against a local HTTP server. The handlers capture `this` and dump `board` when a
// request comes in, so a test changes the next answer by assigning `board` before it presses a
// tab.
struct LeaderboardTest : onlinetest::OnlineTest {
    // The own city stands second, which makes the rank 2. The last row has a level of 9 and a name
    // of 45 characters, for the greyed button and the cut name.
    json board = json::array({row("other-1", "Alpha", 30, 900), row("city-1", "Mine", 12, 800),
                              row("other-2", std::string(45, 'n'), 9, 700)});
    void SetUp() override {
        OnlineTest::SetUp();
        gameStats.init();
        // Set after init() so that it is not overwritten. 1.9 lies above the 1.85 limit, so tests
        // that don't set their own version see the shorter row of tabs.
        gameStats.startVersion = 1.9;
        gameStats.firstLoad = 0;
        // Both scripts answer with the whole board whatever the query says, so a search also
        // brings back three rows. What was asked has to be checked on the recorded request.
        for (const char* script : {"getleaderboard.php", "searchleaderboard.php"})
            server.on("GET", std::string("/gridmere2/php/") + script,
                      [this](const httplib::Request&, httplib::Response& res) {
                          res.set_content(board.dump(), "application/json");
                      });
        server.on("POST", "/gridmere2/php/getfriends.php",
                  [this](const httplib::Request&, httplib::Response& res) {
                      res.set_content(board.dump(), "application/json");
                  });
        startServer();
        sceneManager.newScene("level");
        sceneManager.gotoScene("level");
        registerGameScenes();
    }
    // Opens the overlay and waits for its first list, so each test that uses it starts with one
    // getleaderboard request already counted. It uses EXPECT because gtest's ASSERT macros can't
    // be used in a function that returns a value.
    std::shared_ptr<CityLeaderboard> open() {
        EXPECT_TRUE(sceneManager.showOverlay("cityleaderboard"));
        auto s = std::dynamic_pointer_cast<CityLeaderboard>(sceneManager.shownOverlay());
        EXPECT_TRUE(s);
        EXPECT_TRUE(answered(*s));
        return s;
    }
    // Runs the loop until the screen reports ready. Call it after each press that sends a request,
    // since the answer comes back over the loopback connection and not within the press.
    bool answered(CityLeaderboard& s) {
        return pumpUntil([&] { return s.ready(); });
    }
    // Table rows count from 1, while listData() counts from 0: row 1 here is listData()[0].
    engine::Group& rowGroup(CityLeaderboard& s, int index) { return *s.table()->row(index)->group; }
};

}  // namespace

// 500 is the last rank inside the list and reads without an ending, unlike 1 and 23. Rank 0 gets
// the same words as 501.
TEST(LeaderboardFooter, RankWordsAndOutsideTheTop500) {
    EXPECT_EQ(leaderboardFooter(1), "your rank: 1st");
    EXPECT_EQ(leaderboardFooter(23), "your rank: 23rd");
    EXPECT_EQ(leaderboardFooter(500), "your rank: 500");
    EXPECT_EQ(leaderboardFooter(501), "you are outside the top 500");
    EXPECT_EQ(leaderboardFooter(0), "you are outside the top 500");
}

TEST_F(LeaderboardTest, OpensOnTheRankListWithRowsAndFooter) {
    auto s = open();
    ASSERT_EQ(requestsTo("getleaderboard.php").size(), 1u);
    EXPECT_EQ(requestsTo("getleaderboard.php")[0].query, "sort=kz");
    EXPECT_EQ(s->currentKey(), "kz");
    EXPECT_EQ(s->heading()->text(), language.translate("Gridmere rank"));
    ASSERT_EQ(s->listData().size(), 3u);
    // The answer has no rank field. The 2 is the place of the own row in the list received.
    EXPECT_EQ(gameStats.myRank, 2);
    EXPECT_TRUE(s->footerShown());
    EXPECT_EQ(s->footerText(), "your rank: 2nd");

    // Row 1 can be visited; the own row says "you" without VISIT; row 3 (level 9) is greyed and
    // its long name cut to 40 characters.
    EXPECT_TRUE(named(rowGroup(*s, 1), "visit"));
    auto ownName = std::dynamic_pointer_cast<engine::Text>(named(rowGroup(*s, 2), "name"));
    ASSERT_TRUE(ownName);
    EXPECT_EQ(ownName->text(), "you");
    EXPECT_FALSE(named(rowGroup(*s, 2), "visit"));
    EXPECT_FALSE(named(rowGroup(*s, 2), "visitGreyed"));
    EXPECT_TRUE(named(rowGroup(*s, 3), "visitGreyed"));
    auto longName = std::dynamic_pointer_cast<engine::Text>(named(rowGroup(*s, 3), "name"));
    EXPECT_EQ(longName->text(), std::string(40, 'n'));

    // Not in the next list: outside the top 500. The list on show is not loaded again.
    board = json::array({row("other-1", "Alpha", 30, 5)});
    // The new board lacks the own city, so a reload here would change the footer. The request
    // count staying at 1 shows that pressing the tab on show is ignored.
    s->pressTab("KZ");
    EXPECT_EQ(requestsTo("getleaderboard.php").size(), 1u);
    s->pressTab("NETWORTH");  // hidden from 1.85 on
    EXPECT_EQ(requestsTo("getleaderboard.php").size(), 1u);
    s->pressTab("VIEWS");
    ASSERT_TRUE(answered(*s));
    EXPECT_EQ(requestsTo("getleaderboard.php").back().query, "sort=views");
    EXPECT_EQ(s->heading()->text(), "most viewed cities");
    // The heading's shadow follows it: nothing of the first heading is left.
    EXPECT_EQ(testsupport::textsReading(*s->view, "most viewed cities"), 2);
    EXPECT_EQ(testsupport::textsReading(*s->view, language.translate("Gridmere rank")), 0);
    EXPECT_EQ(s->footerText(), "you are outside the top 500");
    // 501 stands for "not in the list", and it is the first value that leaderboardFooter() words
    // as outside the top 500.
    EXPECT_EQ(gameStats.myRank, 501);
}

TEST_F(LeaderboardTest, FooterHiddenOnFriendsRandomAndSearch) {
    auto s = open();
    s->pressTab("RANDOM");
    ASSERT_TRUE(answered(*s));
    EXPECT_FALSE(s->footerShown());
    s->pressTab("RANDOM");  // another set each press
    ASSERT_TRUE(answered(*s));
    EXPECT_EQ(requestsTo("getleaderboard.php").back().query, "sort=random");
    // One request from opening and one from each RANDOM press. This tab asks again while its own
    // list is on show, which KZ does not.
    EXPECT_EQ(requestsTo("getleaderboard.php").size(), 3u);
    // A ranked list after a random one brings the footer back, so hiding it belongs to the list
    // and doesn't last.
    s->pressTab("LIKES");
    ASSERT_TRUE(answered(*s));
    EXPECT_TRUE(s->footerShown());
    s->pressTab("FRIENDS");
    ASSERT_TRUE(answered(*s));
    EXPECT_EQ(s->heading()->text(), "my friends");
    EXPECT_FALSE(s->footerShown());
}

TEST_F(LeaderboardTest, TabsByStartVersion) {
    // 1.85 itself is on the side where tabs are hidden, so the pair tests the limit exactly and
    // not just some newer version.
    for (double version : {1.5, 1.85}) {
        SCOPED_TRACE(version);
        gameStats.startVersion = version;
        auto s = open();
        int shown = 0;
        // isVisible() adds 0 or 1. The five hidden tabs stay in tabs(), which is why its size is
        // 15 for both versions.
        for (const auto& [id, tab] : s->tabs()) shown += tab->isVisible();
        EXPECT_EQ(s->tabs().size(), 15u);
        EXPECT_EQ(shown, version < 1.85 ? 15 : 10);
        // The first overlay has to be gone before the next turn of the loop opens another one.
        sceneManager.hideOverlay();
        rt.advance(300);
    }
}

TEST_F(LeaderboardTest, FriendsRequestAndRemovingFriendsKeepsTheListWellFormed) {
    board =
        json::array({row("a", "A", 20, 1), row("b", "B", 20, 1), row("c", "C", 20, 1), row("d", "D", 20, 1)});
    // The friends are kept as one string of quoted ids with commas between them. Removing the
    // first, a middle or the last id has to take a different comma along, hence the three removals
    // below.
    gameStats.friends = "'a','b','c','d'";
    auto s = open();
    s->pressTab("FRIENDS");
    ASSERT_TRUE(answered(*s));
    const auto posts = requestsTo("getfriends.php");
    ASSERT_EQ(posts.size(), 1u);
    // The same string percent-encoded: each quote becomes %27 and each comma %2C.
    EXPECT_EQ(posts[0].body,
              "&t=" + std::to_string(onlinetest::kNow) + "&ids=%27a%27%2C%27b%27%2C%27c%27%2C%27d%27");
    EXPECT_TRUE(named(rowGroup(*s, 1), "removeFriend"));

    // The argument is a row number counted from 1. The friends string changes at once, but the row
    // stays in the list until its slide is over, so each removal is followed by 450 ms.
    s->removeFriend(1);  // first
    EXPECT_EQ(gameStats.friends, "'b','c','d'");
    EXPECT_EQ(s->listData().size(), 4u);  // the row slides out first
    rt.advance(450);
    // With "a" gone the rows are b, c, d, so row 2 is "c". Once that has left, row 2 is "d".
    s->removeFriend(2);  // middle ("c")
    EXPECT_EQ(gameStats.friends, "'b','d'");
    rt.advance(450);
    s->removeFriend(2);  // last ("d")
    EXPECT_EQ(gameStats.friends, "'b'");
    rt.advance(450);
    EXPECT_EQ(s->listData().size(), 1u);
    EXPECT_EQ(s->table()->numRows(), 1);
    EXPECT_EQ(s->listData()[0].deviceID, "b");
}

TEST_F(LeaderboardTest, SearchIsFormEncodedAndDismissingKeepsTheRows) {
    auto s = open();
    s->pressTab("SEARCH");
    ASSERT_TRUE(s->searchDialog().field);
    s->searchDialog().field->setText("New Town+1");
    s->searchDialog().field->onSubmit();
    ASSERT_TRUE(answered(*s));
    const auto searches = requestsTo("searchleaderboard.php");
    ASSERT_EQ(searches.size(), 1u);
    // "New Town+1" is put in lower case, its space becomes "+", and its own "+" becomes %2B so
    // that the two stay distinct.
    EXPECT_EQ(searches[0].query, "name=new+town%2B1");
    EXPECT_EQ(s->currentKey(), "search");
    EXPECT_FALSE(s->footerShown());

    // Dismissed: the rows stay and the earlier tab loads its list again.
    s->pressTab("SEARCH");
    // Submitting an empty text counts as dismissing the dialog: no second search is sent and the
    // screen stays ready.
    s->searchDialog().field->setText("");
    s->searchDialog().field->onSubmit();
    EXPECT_EQ(requestsTo("searchleaderboard.php").size(), 1u);
    EXPECT_EQ(s->listData().size(), 3u);
    EXPECT_TRUE(s->ready());
    s->pressTab("KZ");
    ASSERT_TRUE(answered(*s));
    // KZ was the first list loaded, but the search has replaced it, so this press asks again and
    // makes the second request.
    EXPECT_EQ(requestsTo("getleaderboard.php").size(), 2u);
}

TEST_F(LeaderboardTest, AnswerAfterClosingDrawsNothing) {
    // Not through open(), which would wait for the answer. Here the screen has to close while the
    // request is still under way.
    ASSERT_TRUE(sceneManager.showOverlay("cityleaderboard"));
    // A marker that is neither the own place in the board (2) nor the value for "not in the list"
    // (501), so the check at the end can tell the outcomes apart.
    gameStats.myRank = 7;
    auto close = named(*sceneManager.shownOverlay()->view, "close");
    ASSERT_TRUE(close);
    engine::TouchEvent ended;
    ended.phase = engine::TouchEvent::Phase::Ended;
    close->dispatchTouch(ended);
    EXPECT_EQ(gameStats.overlayEndedResult, "leaderboardClosed");
    ASSERT_TRUE(drain());
    // The board does hold the own city in second place. 501 and not 2 means that the late answer
    // reset the rank but its rows were not gone through.
    EXPECT_EQ(gameStats.myRank, 501);  // forgotten by every answer
    EXPECT_FALSE(sceneManager.shownOverlay());
}

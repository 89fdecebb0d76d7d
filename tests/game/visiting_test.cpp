// Visiting another city from a list screen: which rows can be visited, the friends text, and the
// VISIT tap against the loopback data server (one visit per screen, the hand-back on success and
// on each way a load fails).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/catalogue.hpp"
#include "model/config.hpp"
#include "model/tilestats.hpp"
#include "model/tilestring.hpp"
#include "online_fixture.hpp"
#include "scenes/visiting/ratingsummary.hpp"
#include "scenes/visiting/visitflow.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using nlohmann::json;

namespace {

// Builds a row with just the fields these tests look at. Level and version are ServerValue, so a
// case can pass a number or a text, as the server may send either.
ListedCity city(const std::string& id, ServerValue level, ServerValue version) {
    ListedCity c;
    c.deviceID = id;
    c.name = "Other Town";
    c.level = std::move(level);
    c.version = std::move(version);
    return c;
}

// A list screen with one VISIT: the flow of its opening and the content it fades.
struct ListScreen final : Scene {
    // One flow for each opening of the screen. It remembers that a visit has started, which is how
    // a second tap is refused.
    VisitFlow flow;
    engine::GroupPtr content;
    void createScene(const SceneEvent&) override {
        // Made here and not in a constructor, because weak_from_this() gives an empty pointer
        // until a shared_ptr owns the scene. The flow holds the screen weakly, so it does not keep
        // its own owner alive.
        flow = VisitFlow(weak_from_this());
        content = engine::display::newGroup(view.get());
    }
};

// Puts a real overlay over a plain level scene, so that a visit can hide the screen and leave its
// result in gameStats, where the tests read it.
struct VisitTest : onlinetest::OnlineTest {
    void SetUp() override {
        OnlineTest::SetUp();
        gameStats.init();
        initTileStats();
        ASSERT_TRUE(loadBuildingCatalogue("data/buildings.json").ok);
        sceneManager.newScene("level");
        sceneManager.gotoScene("level");
        sceneManager.registerModule("list", [] { return std::make_shared<ListScreen>(); });
        ASSERT_TRUE(sceneManager.showOverlay("list"));
        rt.advance(200);
        screen = std::dynamic_pointer_cast<ListScreen>(sceneManager.shownOverlay());
        ASSERT_TRUE(screen);
    }
    void TearDown() override {
        // Drops the fixture's share of the screen before the base class tears down, so the scene
        // and its display group do not outlive that.
        screen.reset();
        clearBuildingCatalogue();
        OnlineTest::TearDown();
    }
    void serveMap() {
        // A valid city with the same text on every tile; these tests need a map that loads, not
        // one with buildings.
        const json grid = encodeMapGrid(200, [](int, int) { return std::string("1"); });
        server.reply("GET", "/gridmere2/php/getmap.php", 200, grid.dump());
        server.reply("GET", "/gridmere2/php/logvisitlike.php", 200, "ok");
    }
    bool screenHidden() {
        // False when the overlay is still up after ten seconds, so a visit that hangs fails the
        // test instead of blocking it.
        return pumpUntil([] { return !sceneManager.shownOverlay(); }, std::chrono::seconds(10));
    }
    std::shared_ptr<ListScreen> screen;
};

}  // namespace

TEST(VisitRule, WhichRowsCanBeVisited) {
    const std::string own = _deviceID;
    struct Case {
        const char* what;
        ListedCity c;
        VisitButton expected;
    };
    // The build number must be known before the rows are judged, as each row's version is compared
    // with it. It is a global, so it is put back at the end for other tests.
    _buildNumber = "1.38";
    const Case cases[] = {
        {"own city", city(own, 50.0, 1.0), VisitButton::None},
        {"level 10, same build", city("b", 10.0, "1.38"), VisitButton::Enabled},
        {"level as text", city("b", "12", 1.2), VisitButton::Enabled},
        {"no version sent (0)", city("b", 10.0, 0.0), VisitButton::Enabled},
        {"level 9", city("b", 9.0, 1.0), VisitButton::Greyed},
        {"newer build", city("b", 20.0, "1.39"), VisitButton::Greyed},
        {"unparsable version", city("b", 20.0, "1.3.8"), VisitButton::Greyed},
        {"unparsable level", city("b", "ten", 1.0), VisitButton::Greyed},
        {"version not a number", city("b", 20.0, "beta"), VisitButton::Greyed},
    };
    // Level 10 is the lowest that can be visited, and a version equal to the build still passes. A
    // text must be a number as a whole: "1.3.8" is greyed although it begins like one. The own
    // city would pass on level and version, so its None comes from the id alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(visitButtonFor(c.c), c.expected);
    }
    resetBuildGlobals();
}

TEST(FriendsText, AddingAndRemovingKeepsTheListWellFormed) {
    EXPECT_EQ(withFriendAdded("", "a"), "'a'");
    EXPECT_EQ(withFriendAdded("'a'", "b"), "'a','b'");
    // Adding an id already in the list returns the text unchanged.
    EXPECT_EQ(withFriendAdded("'a','b'", "a"), "'a','b'");
    EXPECT_TRUE(isFriend("'ab','b'", "b"));
    // Ids are compared whole: "a" is not found although 'ab' contains it.
    EXPECT_FALSE(isFriend("'ab','b'", "a"));
    struct Case {
        const char *friends, *removed, *expected;
    };
    // Taking out the first, middle or last id leaves no stray comma, and taking out the only one
    // leaves an empty text. Extra commas already in the text are dropped on the way, while an
    // unknown id changes nothing.
    for (const Case& c : {Case{"'a','b','c'", "a", "'b','c'"}, Case{"'a','b','c'", "b", "'a','c'"},
                          Case{"'a','b','c'", "c", "'a','b'"}, Case{"'a'", "a", ""},
                          Case{",'a',,'b',", "a", "'b'"}, Case{"'a','b'", "x", "'a','b'"}}) {
        SCOPED_TRACE(std::string(c.friends) + " - " + c.removed);
        EXPECT_EQ(withFriendRemoved(c.friends, c.removed), c.expected);
    }
}

TEST(RatingSummaryTest, SharesTotalAndAverage) {
    std::vector<RatingCount> counts = {{5, 4.0}, {4, "2"}, {3, 0.0}, {2, 0.0}, {1, 2.0}};
    RatingSummary s = summariseRatings(counts);
    // The text "2" counts as a number: 4 + 2 + 0 + 0 + 2 = 8. Each share is taken of the largest
    // count, so the fours have 2 of 4, or 0.5.
    EXPECT_EQ(s.total, 8);
    EXPECT_DOUBLE_EQ(s.average, 3.8);  // 30 / 8 = 3.75, to one decimal
    EXPECT_DOUBLE_EQ(s.lines[0].percent, 1);
    EXPECT_DOUBLE_EQ(s.lines[1].percent, 0.5);
    // Adding one three updates its line and share as well as the total: 1 of the largest count 4
    // is 0.25.
    s.add(3);
    EXPECT_EQ(s.total, 9);
    EXPECT_EQ(s.lines[2].number, 1);
    EXPECT_DOUBLE_EQ(s.lines[2].percent, 0.25);
    // With no ratings both the total and the largest count are zero; average and shares must come
    // out as 0 and not as a division by zero.
    const RatingSummary none = summariseRatings({});
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.average, 0);
    for (const RatingLine& l : none.lines) EXPECT_EQ(l.percent, 0);
}

TEST_F(VisitTest, OfflineTapSaysSoAndStartsNothing) {
    _gameOnline = false;
    EXPECT_FALSE(screen->flow.visit(city("other-7", 20.0, 1.0), screen->content));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "you must be connected to the internet to view other cities");
    // A refused tap does not use up the screen's one visit, so started() stays false.
    EXPECT_FALSE(screen->flow.started());
    EXPECT_TRUE(gameStats.myMap);
    EXPECT_TRUE(sceneManager.shownOverlay());
}

TEST_F(VisitTest, TwoQuickTapsStartOneVisitThatHandsBackTheRow) {
    serveMap();
    startServer();
    gameStats.citiesVisited = 3;
    const ListedCity other = city("other-7", 20.0, 1.0);
    EXPECT_TRUE(screen->flow.visit(other, screen->content));
    EXPECT_FALSE(screen->flow.visit(other, screen->content));
    // Both are turned off at the tap, before the map has arrived.
    EXPECT_FALSE(gameStats.myMap);
    EXPECT_FALSE(gameStats.canOnFrame);
    ASSERT_TRUE(screenHidden());
    EXPECT_EQ(requestsTo("getmap.php").size(), 1u);
    EXPECT_EQ(gameStats.overlayEndedResult, "map");
    const json data = gameStats.overlayEndedResultData.get();
    ASSERT_TRUE(data.is_object());
    EXPECT_EQ(data.at("deviceID"), "other-7");
    EXPECT_EQ(data.at("level"), 20.0);
    const auto back = listedCityFromJson(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Other Town");
    // From 3 to 4: two taps but one visit, and it is counted because the load succeeded. A failed
    // load leaves the count alone.
    EXPECT_EQ(gameStats.citiesVisited, 4);
    EXPECT_TRUE(gameStats.loaded);  // the statistics run on the visited city ended first
    EXPECT_FALSE(gameStats.myMap);
}

TEST_F(VisitTest, EveryFailedLoadHandsBackLoadFailed) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        bool dropConnection;
    };
    const Case cases[] = {{"server error", 500, "", false},
                          {"not a map", 200, "{\"a\":1}", false},
                          {"offline after the tap", 200, "[]", true}};
    // Atomic because the handler picks its case on a server thread while the loop moves on.
    std::atomic<int> current{0};
    server.on("GET", "/gridmere2/php/getmap.php", [&](const httplib::Request&, httplib::Response& res) {
        const Case& c = cases[current.load()];
        res.status = c.status;
        res.set_content(c.body, "application/json");
    });
    startServer();
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        current = i;
        server.clearRequests();
        // The first case uses the screen from SetUp. Later ones need a new one, since the visit
        // before hid the old screen and its flow takes no second visit. The wait lets the old
        // overlay go first.
        if (!sceneManager.shownOverlay()) {
            rt.advance(1200);
            ASSERT_TRUE(sceneManager.showOverlay("list"));
            rt.advance(200);
            screen = std::dynamic_pointer_cast<ListScreen>(sceneManager.shownOverlay());
            ASSERT_TRUE(screen);
        }
        gameStats.myMap = true;
        gameStats.citiesVisited = 0;
        ASSERT_TRUE(screen->flow.visit(city("other-7", 20.0, 1.0), screen->content));
        // Goes offline after the tap was accepted but before the request is sent. That is why this
        // case expects no request at the server, and its body is not served.
        if (c.dropConnection) _gameOnline = false;
        ASSERT_TRUE(screenHidden());
        EXPECT_EQ(gameStats.overlayEndedResult, "map");
        EXPECT_EQ(gameStats.overlayEndedResultData.get(), json("loadFailed"));
        EXPECT_EQ(gameStats.citiesVisited, 0);
        EXPECT_EQ(requestsTo("getmap.php").size(), c.dropConnection ? 0u : 1u);
        _gameOnline = true;
    }
}

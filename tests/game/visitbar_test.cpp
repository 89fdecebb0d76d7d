// The bar of a visited city: what a successful visit shows, like and rate on the wire, the ratings
// summary, friends, going home, both failed loads, and the own city written before it leaves the
// map so that going home pays no income twice.
#include "scenes/visiting/visitbar.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "hud/hud.hpp"
#include "map_fixture.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "online_fixture.hpp"
#include "persistence/documentstore.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/handback.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using json = nlohmann::json;

namespace {

// Fixture for the bar with no list screen and no real level behind it. A test plays the list
// screen through endOverlay, taps land at the drawn position of a button, and the bound fakes take
// the place of the scene and the simulation. The clock moves only when a test advances or pumps
// the runtime.
struct VisitBarTest : onlinetest::OnlineTest {
    engine::GroupPtr view;
    testsupport::FakeCityScene scene;
    testsupport::FakeSimulation simulation;
    // Declared after the fakes they bind, so they are destroyed first and no port is left pointing
    // at a dead fake.
    PortBinding sceneBound, simulationBound;
    int plays = 0;
    // The row as a list screen hands it back.
    const json row = [] {
        // Level and likes are text while residential and version are numbers, because a row may
        // carry either kind and the bar must cope with both.
        ListedCity c;
        c.rank = 3;
        c.deviceID = "other-5";
        c.name = "A city with a name much longer than thirty letters";
        c.level = std::string("12");
        c.residential = 12345.0;
        c.likes = std::string("41");
        c.version = 1.0;
        return listedCityJson(c);
    }();

    void SetUp() override {
        OnlineTest::SetUp();
        ASSERT_TRUE(loadBuildingCatalogueText(maptest::catalogueJson).ok);
        maptest::MapTest::flatGrid(1);
        buildings.setBuilt(true);
        loadLevelState();
        view = engine::display::newGroup(&rt.stage());
        createLayerStack(*view);
        createHud();
        // Besides counting, the fake turns canOnFrame on. The bar's buttons ignore taps while it
        // is false, so without this no tap after a visit would do anything.
        scene.play = [this](bool) {
            ++plays;
            gameStats.loaded = gameStats.canOnFrame = true;
        };
        sceneBound = testsupport::bindPort(scene);
        simulationBound = testsupport::bindPort(simulation);
        gameStats.firstLoad = 0;
        gameStats.loaded = true;
        // The own city on the device, for the way home.
        gameStats.saveMap(false, [] {});
    }
    void TearDown() override {
        clearBuildingCatalogue();
        OnlineTest::TearDown();
    }
    // overlayEnded() takes no arguments: it finds the word and the data in gameStats, so both must
    // be stored before the call.
    void endOverlay(const std::string& word, const json& data) {
        gameStats.overlayEndedResult = word;
        gameStats.overlayEndedResultData = data;
        overlayEnded();
    }
    // The visit has loaded the city: the list screen hands the row back.
    const VisitBarState& visit() {
        // A visit has already turned myMap off by the time the row is handed back, so the helper
        // does the same. The reference returned belongs to the present bar; a later visit builds
        // another, which is why tests call visitBar() afresh.
        gameStats.myMap = false;
        endOverlay("map", row);
        EXPECT_TRUE(visitBar());
        return *visitBar();
    }
    // Taps the middle of the object through the real input, so a button that is not hit-testable
    // stays untouched. An ASSERT in here ends only this helper, not the test that called it.
    void tapOn(const engine::DisplayPtr& o) {
        ASSERT_TRUE(o);
        const auto b = o->contentBounds();
        rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    // Finds a star by the number in its component, not by its place among the children. Null while
    // no rating panel is up, which tapOn reports as a failure.
    engine::DisplayPtr star(int n) {
        const VisitBarState* s = visitBar();
        if (!s || !s->ratingPanel) return nullptr;
        for (const auto& c : s->ratingPanel->children())
            if (const auto* s = c->findComponent<RatingStar>(); s && s->star == n) return c;
        return nullptr;
    }
};

TEST_F(VisitBarTest, ASuccessfulVisitShowsTheCityOnTheBarAndPlaysIt) {
    const VisitBarState& s = visit();
    // The name is cut to its first 30 characters, which here end exactly after "longer".
    EXPECT_EQ(s.nameText->text(), "A city with a name much longer");
    EXPECT_EQ(s.populationText->text(), "12,345");
    EXPECT_EQ(s.likesText->text(), "41");
    // Frame 23 offers to add a friend and 24 marks an existing one; the leaderboard button has 21
    // online and 25 offline.
    EXPECT_EQ(visitBarFrame(s.friendButton), 23);
    EXPECT_EQ(visitBarFrame(s.leaderboardButton), 21);
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(gameStats.canRecalculate);
    // The bar is still partly transparent right after the hand-back and is opaque once the clock
    // has moved on by 1300.
    EXPECT_NEAR(levelState.visitingBar->alpha(), 0.6, 1e-9);
    rt.advance(1300);
    EXPECT_NEAR(levelState.visitingBar->alpha(), 1, 1e-9);

    // A second visit from the bar's leaderboard replaces the bar.
    const engine::GroupPtr first = levelState.visitingBar;
    // Set before the hand-back, because the leaderboard button's frame is chosen while the bar is
    // being built.
    _gameOnline = false;
    endOverlay("map", row);
    EXPECT_NE(levelState.visitingBar, first);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(visitBarFrame(visitBar()->leaderboardButton), 25) << "offline while the bar is built";
}

TEST_F(VisitBarTest, LikeAndRateGoToTheirAddressesUnderTheVisitedCity) {
    startServer();
    visit();
    // The count goes from 41 to 42 at the tap itself, before any answer is waited for. The same
    // tap opens the rating panel, without which star(3) would find nothing.
    tapOn(visitBar()->likeButton);
    EXPECT_EQ(visitBar()->likesText->text(), "42");
    EXPECT_EQ(gameStats.citiesLiked, 1);
    tapOn(star(3));
    ASSERT_TRUE(waitForRequests(2));
    ASSERT_TRUE(drain());
    const auto likes = requestsTo("logvisitlike.php");
    ASSERT_EQ(likes.size(), 1u);
    EXPECT_EQ(likes[0].params.at("action"), "like");
    // The like names the visited city only in its device header and sends city-1 as did; the
    // rating sends other-5 in both places.
    EXPECT_EQ(likes[0].params.at("did"), "city-1");
    EXPECT_EQ(likes[0].header("device"), "other-5");
    const auto ratings = requestsTo("lograting.php");
    ASSERT_EQ(ratings.size(), 1u);
    EXPECT_EQ(ratings[0].params.at("rating"), "3");
    EXPECT_EQ(ratings[0].params.at("did"), "other-5");
    EXPECT_EQ(ratings[0].header("device"), "other-5");
    rt.advance(900);
    EXPECT_FALSE(visitBar()->ratingPanel) << "the panel goes after the stars";
}

TEST_F(VisitBarTest, LikeThenCloseSendsNoRatingAndTheLikeButtonStaysGreyed) {
    startServer();
    visit();
    tapOn(visitBar()->likeButton);
    ASSERT_TRUE(visitBar()->ratingPanel);
    engine::DisplayPtr close;
    for (const auto& c : visitBar()->ratingPanel->children())
        if (c->name() == "close") close = c;
    tapOn(close);
    rt.advance(200);
    EXPECT_FALSE(visitBar()->ratingPanel);
    tapOn(visitBar()->likeButton);  // greyed: nothing
    // The missing rating is looked for only after the like has arrived and drain() has run;
    // checked sooner, an empty list would prove nothing.
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(drain());
    EXPECT_TRUE(requestsTo("lograting.php").empty());
    EXPECT_EQ(requestsTo("logvisitlike.php").size(), 1u);
    EXPECT_EQ(gameStats.citiesLiked, 1);
    EXPECT_EQ(visitBar()->likesText->text(), "42");
    EXPECT_FALSE(visitBar()->ratingPanel);

    visit();  // a later visit of the same city offers the like again
    // The liked mark belongs to one bar and not to the city, so the new bar starts without it and
    // a second like counts again.
    EXPECT_FALSE(visitBar()->liked);
    tapOn(visitBar()->likeButton);
    EXPECT_EQ(gameStats.citiesLiked, 2);
}

TEST_F(VisitBarTest, RatingThreeAfterTheSummaryWasOpenedCountsInIt) {
    const std::string counts =
        R"([{"rating":"5","number":"6"},{"rating":"3","number":"2"},{"rating":"1","number":2}])";
    // Both methods get the same answer, so the test does not depend on which one the request uses.
    for (const char* method : {"GET", "POST"})
        server.reply(method, "/gridmere2/php/getrating.php", 200, counts);
    startServer();
    visit();
    tapOn(visitBar()->ratingsButton);
    ASSERT_TRUE(pumpUntil([&] { return visitBar()->ratings.has_value(); }));
    // Six fives, two threes and two ones: 10 ratings with a sum of 30 + 6 + 2 = 38, so the average
    // is 3.8. The last number is sent unquoted and must count like the quoted ones.
    EXPECT_EQ(visitBar()->ratings->total, 10);
    EXPECT_DOUBLE_EQ(visitBar()->ratings->average, 3.8);
    ASSERT_TRUE(visitBar()->ratingsPanel);
    rt.input().tap(originX + 300, originY + 200);  // any touch closes it
    rt.advance(300);
    EXPECT_FALSE(visitBar()->ratingsPanel);

    tapOn(visitBar()->likeButton);
    tapOn(star(3));
    // The player's own three is added to the held summary: 38 + 3 = 41 over 11 ratings is 3.73,
    // shown as 3.7. The lines run from five down to one, so index 2 is the threes. Their share is
    // measured against the longest line, 3 of 6, not against the total.
    const RatingSummary& r = *visitBar()->ratings;
    EXPECT_EQ(r.total, 11);
    EXPECT_EQ(r.lines[2].rating, 3);
    EXPECT_EQ(r.lines[2].number, 3);
    EXPECT_DOUBLE_EQ(r.lines[2].percent, 0.5);
    EXPECT_DOUBLE_EQ(r.average, 3.7);
    const std::size_t asked = requestsTo("getrating.php").size();
    // Gives the rating panel time to go before the summary is opened again.
    rt.advance(1000);
    tapOn(visitBar()->ratingsButton);  // shown from the held summary
    EXPECT_TRUE(visitBar()->ratingsPanel);
    EXPECT_EQ(requestsTo("getrating.php").size(), asked);
}

TEST_F(VisitBarTest, AFailedRatingsRequestLetsTheNextTapAskAgain) {
    // Atomic because the handler reads it on a server thread while the test changes it. The body
    // is a valid list in both cases, so the status alone decides whether the answer is accepted.
    std::atomic<int> status{500};
    for (const char* method : {"GET", "POST"})
        server.on(method, "/gridmere2/php/getrating.php",
                  [&](const httplib::Request&, httplib::Response& res) {
                      res.status = status;
                      res.set_content(R"([{"rating":"4","number":"1"}])", "application/json");
                  });
    startServer();
    visit();
    tapOn(visitBar()->ratingsButton);
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(drain());
    rt.advance(100);
    EXPECT_FALSE(visitBar()->ratings);
    EXPECT_FALSE(visitBar()->ratingsPanel);

    status = 200;
    tapOn(visitBar()->ratingsButton);
    ASSERT_TRUE(pumpUntil([&] { return visitBar()->ratings.has_value(); }));
    EXPECT_EQ(visitBar()->ratings->total, 1);
    EXPECT_TRUE(visitBar()->ratingsPanel);
    // One request for the failed tap and one for the retry. A mark left behind by the failure
    // would have swallowed the second tap.
    EXPECT_EQ(requestsTo("getrating.php").size(), 2u);
}

TEST_F(VisitBarTest, AFriendIsAddedOnceAndAnOldFriendShowsFrame24) {
    gameStats.friends = "'a1'";
    visit();
    tapOn(visitBar()->friendButton);
    // The friends text holds quoted ids parted by commas. Adding other-5 a second time must leave
    // it unchanged.
    EXPECT_EQ(gameStats.friends, "'a1','other-5'");
    EXPECT_EQ(visitBarFrame(visitBar()->friendButton), 24);
    tapOn(visitBar()->friendButton);
    EXPECT_EQ(gameStats.friends, "'a1','other-5'");

    visit();  // already a friend
    EXPECT_EQ(visitBarFrame(visitBar()->friendButton), 24);
    tapOn(visitBar()->friendButton);
    EXPECT_EQ(gameStats.friends, "'a1','other-5'");
}

TEST_F(VisitBarTest, HomeAndFriendDoNothingWhileACityLoadsThenHomeBringsTheOwnCityBack) {
    visit();
    gameStats.canOnFrame = false;  // the loading card is up
    tapOn(visitBar()->friendButton);
    tapOn(visitBar()->homeButton);
    // Longer than the 1300 a trip home takes below, so a trip wrongly started would have finished
    // and removed the bar by now.
    rt.advance(1500);
    EXPECT_EQ(gameStats.friends, "");
    ASSERT_TRUE(visitBar());
    EXPECT_FALSE(visitBar()->goingHome);

    gameStats.canOnFrame = true;
    const int before = plays;
    tapOn(visitBar()->homeButton);
    // Both are switched off at the tap, not at the end of the trip, so a second tap cannot start
    // another trip home.
    EXPECT_FALSE(levelState.mapTouchListening);
    EXPECT_FALSE(visitBar()->homeButton->isHitTestable());
    rt.advance(1300);
    EXPECT_FALSE(visitBar());
    EXPECT_FALSE(levelState.visitingBar);
    EXPECT_TRUE(gameStats.myMap);
    EXPECT_EQ(plays, before + 1);
}

TEST_F(VisitBarTest, AFailedLoadFromTheOwnCityBringsItBackAndFromTheBarKeepsTheVisit) {
    gameStats.myMap = false;
    // The text loadFailed in place of a row marks the failure. With no bar up there is no visited
    // city to stay in, so the player is taken home.
    endOverlay("map", "loadFailed");
    rt.advance(300);
    EXPECT_TRUE(gameStats.myMap);
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(levelState.visitingBar);

    visit();
    gameStats.canOnFrame = false;  // a VISIT from the bar's leaderboard that fails
    endOverlay("map", "loadFailed");
    EXPECT_FALSE(gameStats.myMap);
    // The failed hand-back must turn canOnFrame on again, or the home button would ignore the tap
    // that follows.
    EXPECT_TRUE(gameStats.canOnFrame);
    ASSERT_TRUE(visitBar());
    tapOn(visitBar()->homeButton);
    rt.advance(1300);
    EXPECT_TRUE(gameStats.myMap) << "the home button still works";
    EXPECT_FALSE(visitBar());
}

TEST_F(VisitBarTest, IncomeCollectedBeforeAVisitIsNotPaidAgainAtHome) {
    server.reply("GET", "/gridmere2/php/getmap.php", 404, "");
    server.reply("POST", "/gridmere2/php/getmap.php", 404, "");
    startServer();
    maptest::MapTest::place(102, 103, "c1", 1000);
    gameStats.myMap = true;
    gameStats.saveMap(false, [] {});
    // Play goes on: the sweep collects the shop's income after that save.
    buildings[102][103].timeLastYield = 5000;
    // The money and timeLastYield now run ahead of the map saved above. Reloading that older map
    // would make the same income due a second time.
    gameStats.addMoney(777);
    const double money = gameStats.getMoney();

    // A visit that fails to load; the player is taken home, which reloads the saved map.
    gameStats.myMap = false;
    gameStats.canOnFrame = false;
    std::optional<bool> loaded;
    // The own city has to be written out before the load is tried, since even a failed load ends
    // with the saved map being read back.
    gameStats.getMap("other-5", [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(pumpUntil([&] { return loaded.has_value(); }));
    EXPECT_FALSE(*loaded);
    bool home = false;
    gameStats.getMyMap([&] { home = true; });
    ASSERT_TRUE(pumpUntil([&] { return home; }));
    EXPECT_EQ(buildings[102][103].timeLastYield, 5000) << "the income already in the money is not due again";
    EXPECT_EQ(gameStats.getMoney(), money);
    const auto record = documents::load("config");
    ASSERT_TRUE(record);
    // Money is in the config document and the map in data. Both must be written at the same
    // moment, or the money and the yield times would disagree after a reload.
    EXPECT_EQ(record->value("money", 0.0), static_cast<double>(money)) << "the record goes with the map";
    EXPECT_TRUE(gameStats.myMap);

    // Going home from a visited city writes nothing over the own city.
    const auto saved = documents::load("data");
    // Says that the grid holds somebody else's city. Saving it now would replace the player's own,
    // so the data document must stay as it was.
    gameStats.visitedCityInGrid = true;
    gameStats.myMap = false;
    gameStats.getMap("other-5", nullptr);
    EXPECT_EQ(documents::load("data"), saved);
}

}  // namespace

// The city information screen: the rating word, the GDP, the tabs online, offline and by level, the
// rename, the views list, the ratings page and the maker's games list against the loopback server.
#include "scenes/cityinfo/cityinfo.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "app/startup.hpp"
#include "cityscreens_fixture.hpp"
#include "engine/device.hpp"
#include "model/building.hpp"
#include "model/config.hpp"
#include "model/tilestats.hpp"
#include "support/game/texts.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using nlohmann::json;

namespace {

using cityscreenstest::named;

// Opens the city information overlay against a loopback server whose answers each test sets up.
// The handlers read the answer members when a request arrives, so a test fills the strings before
// startServer and may change the status later. Tests then open the overlay, pump until its
// requests have been answered, and inspect the screen and the requests the server recorded.
struct CityInfoTest : onlinetest::OnlineTest {
    std::string gamesAnswer = "[]";
    std::string ratingsAnswer = "[]";
    // Atomic because the server's handler reads it on another thread while a test may change it
    // between two requests.
    std::atomic<int> ratingsStatus{200};
    void SetUp() override {
        OnlineTest::SetUp();
        gameStats.init();
        gameStats.level = 12;
        gameStats.firstLoad = 0;
        server.on("GET", "/games/games.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(gamesAnswer, "application/json");
        });
        server.on("GET", "/gridmere2/php/getrating.php",
                  [this](const httplib::Request&, httplib::Response& res) {
                      res.status = ratingsStatus;
                      res.set_content(ratingsAnswer, "application/json");
                  });
        // One foreign city with a name of 35 characters, and the player's own, which has no name
        // at all. The views list has to shorten the first and fill in the second.
        server.reply("GET", "/gridmere2/php/getvisitlike.php", 200,
                     json::array({{{"deviceid", "other-1"},
                                   {"name", std::string(35, 'x')},
                                   {"level", 1200},
                                   {"views", 1234},
                                   {"action", 1}},
                                  {{"deviceid", "city-1"}, {"level", 12}, {"views", 5}, {"action", 1}}})
                         .dump());
        server.reply("POST", "/gridmere2/php/logevent.php", 200, "ok");
        server.reply("GET", "/games/.*\\.jpg", 404, "");
        sceneManager.newScene("level");
        sceneManager.gotoScene("level");
        registerGameScenes();
    }
    void TearDown() override {
        // A test may have installed an opener that captures its local variables by reference, so
        // it must not outlive that test.
        engine::device::setUrlOpener(nullptr);
        OnlineTest::TearDown();
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one. The result is null if another kind of overlay is shown.
    std::shared_ptr<CityInfo> open() {
        EXPECT_TRUE(sceneManager.showOverlay("cityinfo"));
        return std::dynamic_pointer_cast<CityInfo>(sceneManager.shownOverlay());
    }
    int shownTabs(const CityInfo& s) {
        int n = 0;
        // Hidden tabs are in the map too, so the visible flags are added up instead of taking its
        // size.
        for (const auto& [id, tab] : s.tabs()) n += tab->isVisible();
        return n;
    }
};

}  // namespace

TEST(CityInfoRating, WordsAndColoursByRatedHappiness) {
    struct Case {
        double h;
        const char* key;
        RatingColour colour;
    };
    // Word and colour change at different points: 1 and 0.9 are both average, but the first is
    // green and the second white. Exactly 1 is not yet above average, while 1.0001 is.
    for (const Case& c :
         {Case{1.35, "masterful", RatingColour::Green}, Case{1.25, "brilliant", RatingColour::Green},
          Case{1.15, "very good", RatingColour::Green}, Case{1.05, "good", RatingColour::Green},
          Case{1.0001, "above average", RatingColour::Green}, Case{1, "average", RatingColour::Green},
          Case{0.9, "average", RatingColour::White}, Case{0.75, "below average", RatingColour::Accent},
          Case{0.7, "needs improvement", RatingColour::Accent}}) {
        SCOPED_TRACE(c.h);
        const RatingWord w = ratingWordFor(c.h);
        // The key is a C string, so the text is compared and not the pointer.
        EXPECT_STREQ(w.key, c.key);
        EXPECT_EQ(w.colour, c.colour);
    }
}

// Runs without the fixture, so it resets the game itself at both ends to keep its tiles and
// multiplier out of other tests.
TEST(CityInfoGdp, YieldsUpgradesGoldAndSales) {
    testsupport::resetGame();
    buildings.setBuilt(true);
    gameStats.incomeMulitplier = 2;
    auto tile = [](int x, int y, double yield, double gold, int upgrade, double period,
                   bool canYield = true) {
        MapTile& t = *buildings.at(x, y);
        t.type = InternedText("commercial");
        t.yield = yield;
        t.yieldGold = gold;
        t.upgrade = upgrade;
        t.timeToYield = period;
        t.canYield = canYield;
    };
    tile(10, 10, 100, 0, 0, 3600);   // 100 / h x 2
    tile(11, 10, 100, 0, 5, 1800);   // (100 + 100) / 0.5 h x 2 = 800 / h
    // The ordinary yield of 100 is ignored here, and the income multiplier of 2 does not touch the
    // gold: otherwise this tile would bring more than 10,000.
    tile(12, 10, 100, 1, 0, 36000);  // gold wins: 0.1 gold / h = 10,000 / h
    // A tile that cannot yield adds nothing. With its short period it would otherwise add 60,000
    // an hour and swamp the sum.
    tile(13, 10, 500, 0, 0, 60, false);
    CityGdp g = computeCityGdp();
    const double year = 24.0 * 365;
    // 200 + 800 + 10,000 an hour over the 8,760 hours of a year.
    EXPECT_NEAR(g.gdp, 11000 * year, 1e-6 * year);
    // With nobody to divide by, the figure must be 0 and not the result of a division by zero.
    EXPECT_EQ(g.perCapita, 0);  // no residents, no jobs

    gameStats.powerSelling = 10;  // 10 x 3 x 12 = 360 / h
    gameStats.trashSelling = -4;  // a negative amount adds nothing
    gameStats.residential = 7;
    g = computeCityGdp();
    EXPECT_NEAR(g.gdp, 11360 * year, 1e-6 * year);
    // 11,360 x 8,760 / 7 is 14,216,228.57, shown without its fraction.
    EXPECT_EQ(g.perCapita, std::floor(g.gdp / 7));
    testsupport::resetGame();
}

TEST_F(CityInfoTest, TabsOnlineOfflineAndByLevel) {
    startServer();
    struct Case {
        bool online;
        int level;
        int tabs;
    };
    // Offline no tab is visible whatever the level, and the fifth one appears between levels 9 and
    // 10.
    for (const Case& c : {Case{false, 12, 0}, Case{true, 9, 4}, Case{true, 10, 5}}) {
        SCOPED_TRACE(c.level);
        // Set before the overlay opens, which is when the checks below expect it to take effect.
        _gameOnline = c.online;
        gameStats.level = c.level;
        // Drops the requests of the previous round, so the last request below belongs to this
        // opening.
        server.clearRequests();
        auto s = open();
        ASSERT_TRUE(s);
        EXPECT_EQ(shownTabs(*s), c.tabs);
        EXPECT_EQ(s->infoValue("network status"), c.online ? "online" : "offline");
        if (c.online) {
            EXPECT_TRUE(waitForRequests(1));
            EXPECT_EQ(server.lastRequest().path, "/games/games.json");  // also at level 9
        }
        sceneManager.hideOverlay();
        // Gives the closing overlay time to finish before the next round opens another.
        rt.advance(300);
    }
    _gameOnline = true;
    // At level 1000 the row for the next level goes, while the others remain.
    gameStats.level = 1000;
    auto s = open();
    EXPECT_FALSE(s->hasInfoRow("XP to next level"));
    EXPECT_TRUE(s->hasInfoRow("days played"));
}

TEST_F(CityInfoTest, RenameLogsAndSavesAndDismissingChangesNothing) {
    startServer();
    gameStats.cityName = "old town";
    auto s = open();
    s->renameCity();
    s->renameDialog().field->setText("");
    s->renameDialog().field->onSubmit();  // an empty answer
    EXPECT_EQ(gameStats.cityName, "old town");
    // Lets the first dialog finish before a second one is opened.
    rt.advance(300);
    s->renameCity();
    s->renameDialog().field->setText("Bright Harbour");
    s->renameDialog().field->onSubmit();
    // The name is kept in lower case, whatever the player typed.
    EXPECT_EQ(gameStats.cityName, "bright harbour");
    EXPECT_EQ(s->infoValue("city name"), "bright harbour");
    // The rename saves at once, without waiting for a later save.
    EXPECT_EQ(gameStats.lastSavedRecord->value("cityName", ""), "bright harbour");
    ASSERT_TRUE(waitForRequests(2));
    const auto logs = requestsTo("logevent.php");
    // Two dialogs were answered but only one entry arrives, so an empty answer is not logged.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].params.at("event"), "city name was old town now bright harbour");
}

TEST_F(CityInfoTest, ViewsListRowsAndRatingsPage) {
    // The average is (5 x 3 + 2 x 1) / 4 = 4.25, shown as 4.3. The second count is sent as a
    // string and must still be added.
    ratingsAnswer = json::array({{{"rating", 5}, {"number", 3}}, {{"rating", 2}, {"number", "1"}}}).dump();
    startServer();
    auto s = open();
    s->selectInfoTab("VIEWS");
    ASSERT_TRUE(pumpUntil([&] { return s->ready(); }));
    // The heading's shadow follows it: nothing of the first heading is left.
    EXPECT_EQ(testsupport::textsReading(*s->view, language.translate("city views")), 2);
    EXPECT_EQ(testsupport::textsReading(*s->view, language.translate("your progress")), 0);
    ASSERT_EQ(s->listData().size(), 2u);
    // Table rows count from 1 and listData from 0, so row 2 belongs to listData()[1].
    engine::Group& other = *s->table()->row(1)->group;
    engine::Group& own = *s->table()->row(2)->group;
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(named(other, "name"))->text(), std::string(30, 'x'));
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(named(other, "figure"))->text(), "1,234");
    EXPECT_TRUE(named(other, "levelStar"));
    EXPECT_TRUE(named(other, "visit"));
    EXPECT_TRUE(named(other, "tick"));
    // Both records carry action 1, so it is the city being the player's own that removes the visit
    // button and the tick.
    EXPECT_FALSE(named(own, "visit"));
    EXPECT_FALSE(named(own, "tick"));
    EXPECT_EQ(s->listData()[1].name, language.translate("New City"));

    s->selectInfoTab("RATINGS");
    ASSERT_TRUE(pumpUntil([&] { return s->ready(); }));
    ASSERT_TRUE(s->ratings());
    EXPECT_EQ(s->ratings()->total, 4);
    engine::Group& page = *s->pageGroup(CityInfo::Ratings);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(named(page, "average"))->text(), "4.3");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(named(page, "count"))->text(), "4 ratings");
    // Fetched once per opening.
    s->selectInfoTab("INFO");
    s->selectInfoTab("RATINGS");
    // Ready without any pumping, because the ratings fetched earlier are used again.
    EXPECT_TRUE(s->ready());
    EXPECT_EQ(requestsTo("getrating.php").size(), 1u);
}

// The default answer is an empty list, which counts as a successful reply.
TEST_F(CityInfoTest, UnratedCityShowsTheNotRatedTexts) {
    startServer();
    auto s = open();
    s->selectInfoTab("RATINGS");
    ASSERT_TRUE(pumpUntil([&] { return s->ready(); }));
    EXPECT_TRUE(named(*s->pageGroup(CityInfo::Ratings), "notRated"));
}

TEST_F(CityInfoTest, AFailedRatingsRequestFreesTheTabsAndTheNextVisitAsksAgain) {
    ratingsStatus = 500;
    startServer();
    auto s = open();
    s->selectInfoTab("RATINGS");
    ASSERT_TRUE(pumpUntil([&] { return s->ready(); }));
    // A failure leaves no value at all, unlike an empty reply. That difference is what makes the
    // next visit ask again.
    EXPECT_FALSE(s->ratings());
    EXPECT_EQ(s->statusText(), language.translate("could not connect to the internet"));

    ratingsStatus = 200;
    // The request is made on entering the tab, so the test has to leave it and come back.
    s->selectInfoTab("INFO");
    s->selectInfoTab("RATINGS");
    // Waits for the value itself, since ready() also becomes true after a failure.
    ASSERT_TRUE(pumpUntil([&] { return s->ratings().has_value(); }));
    EXPECT_TRUE(named(*s->pageGroup(CityInfo::Ratings), "notRated"));
    EXPECT_EQ(requestsTo("getrating.php").size(), 2u);
}

TEST_F(CityInfoTest, GamesListCaptionsLinksAndSafePictureNames) {
    gamesAnswer =
        json::array({{{"name", "Gridmere 2"}, {"graphic", "self"}, {"google", "https://store/self"}},
                     {{"name", "Harbour 2"}, {"graphic", "harbour2"}, {"google", "https://store/h"}},
                     {{"name", "Odd"}, {"graphic", "../../etc/x"}, {"google", "javascript:alert(1)"}}})
            .dump();
    std::vector<std::string> opened;
    engine::device::setUrlOpener([&](const std::string& u) { opened.push_back(u); });
    startServer();
    auto s = open();
    // Three entries give two panels, as the one for Gridmere 2 itself is left out.
    ASSERT_TRUE(pumpUntil([&] { return s->gamePanels().size() == 2; }));
    // Lets the outstanding requests finish, so a picture request cannot arrive after the list
    // below is built.
    ASSERT_TRUE(drain());
    auto caption = std::dynamic_pointer_cast<engine::Text>(named(*s->gamePanels()[0], "caption"));
    EXPECT_EQ(caption->text(), "Harbour II");
    // Only the plain picture name was asked for.
    std::vector<std::string> pictures;
    for (const auto& r : server.requests())
        if (r.path.ends_with(".jpg")) pictures.push_back(r.path);
    EXPECT_EQ(pictures, (std::vector<std::string>{"/games/harbour2.jpg"}));
    // A web link opens; a link of another scheme makes the panel inert.
    for (const auto& panel : s->gamePanels()) {
        engine::TouchEvent ended;
        ended.phase = engine::TouchEvent::Phase::Ended;
        panel->dispatchTouch(ended);
    }
    // Both panels were touched but one link was recorded, so the touch on the second had no
    // effect.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store/h"}));
    // A link that is not a web address gives an empty string.
    EXPECT_EQ(gameStoreLink({"x", "y", "mailto:a@b", "", ""}), "");
}

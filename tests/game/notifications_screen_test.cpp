// The notifications screen against the loopback data server: the help row, the rows' heights, the
// highest id kept, a money gift paid once, quoted ids, a building gift handed to the city scene
// and still collectable when its placement is cancelled, rows hidden by their expiry or meant for
// signed-in players, gifts whose amounts or codes do not check, and which links open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "model/catalogue.hpp"
#include "online_fixture.hpp"
#include "scenes/notifications/notifications.hpp"
#include "utils/helper.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using Kind = SystemNotifications::RowKind;

namespace {

// Drives the notifications screen through a loopback server and checks what it lists, what it pays
// and which links it opens. A test normally queues its rows with serve, starts the server, opens
// the screen as an overlay above the level scene and then calls the row handlers directly. The
// results are read from gameStats, from the scene manager and from opened, which gathers the links
// instead of launching them. Table rows count from 1 while the notification list counts from 0,
// and the help row comes first in both, so the first server row is table row 2.
struct NotificationsTest : onlinetest::OnlineTest {
    std::vector<std::string> opened;

    void SetUp() override {
        OnlineTest::SetUp();
        engine::console::setEnabled(false);
        // The callback holds this, so TearDown has to remove it before the fixture goes away.
        engine::device::setUrlOpener([this](const std::string& u) { opened.push_back(u); });
        gameStats.language = "en";
        gameStats.myMap = true;
        gameStats.firstLoad = 0;
        gameStats.gameTime = onlinetest::kNow;
        // r1 is the only building the catalogue knows, which is what makes a gift of any other
        // code unknown in these tests.
        ASSERT_TRUE(loadBuildingCatalogueText(R"([
          {"name": "r1", "displayName": "house", "type": "residential", "width": 60, "height": 40, "unlock": 1}
        ])")
                        .ok);
    }
    void TearDown() override {
        engine::device::setUrlOpener(nullptr);
        clearBuildingCatalogue();
        OnlineTest::TearDown();
    }

    void serve(const nlohmann::json& rows) {
        server.reply("GET", "/gridmere2/php/getsystemnotifications.php", 200, rows.dump());
    }

    // Opens the screen and waits for the server's answer (when one is expected).
    SystemNotifications* open(bool answered = true) {
        // The level scene is made only when it is not already current, so a test can close the
        // screen and open it again on the same scene.
        if (sceneManager.getCurrentSceneName() != "level") {
            sceneManager.newScene("level");
            sceneManager.gotoScene("level");
        }
        registerGameScenes();
        EXPECT_TRUE(sceneManager.showOverlay("systemnotifications"));
        // A borrowed pointer, null when the overlay shown is of another type; that is why callers
        // assert on it before use.
        auto* s = dynamic_cast<SystemNotifications*>(sceneManager.shownOverlay().get());
        if (answered) drain();
        rt.advance(700);
        return s;
    }
    void closeScreen(SystemNotifications* s) {
        s->close();
        rt.advance(200);
    }
    // A row without an id shows as -1. The help row carries id 1, so each expected list begins
    // with 1.
    static std::vector<double> ids(const SystemNotifications* s) {
        std::vector<double> out;
        for (const auto& r : s->notificationList()) out.push_back(r.id.value_or(-1));
        return out;
    }
};

TEST_F(NotificationsTest, OfflineOnlyTheHelpRowShowsAndItOpensTheSupportMail) {
    _gameOnline = false;
    SystemNotifications* s = open(false);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->notificationList().size(), 1u);
    ASSERT_EQ(s->table()->numRows(), 1);
    EXPECT_DOUBLE_EQ(s->table()->row(1)->height, notificationlimits::helpRowHeight);
    EXPECT_EQ(s->kindOf(1), Kind::Link);
    s->onRowTap(1);
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(opened[0].rfind("mailto:", 0), 0u);
    // The help row has an id of its own, but it must not count as a notification that was seen.
    EXPECT_EQ(gameStats.lastNotificationID, 0);
}

TEST_F(NotificationsTest, RowsAreAtLeast140HighAndTheHighestIdIsKeptWhateverTheOrder) {
    std::string words;
    // 120 repeats of 11 characters give 1320, enough to push the row past the minimum height.
    for (int i = 0; i < 120; ++i) words += "many words ";
    // Ids arrive both as text and as numbers, and the highest stands in the middle, so keeping the
    // first or the last id would not give 40.
    serve(nlohmann::json::array({{{"id", "12"}, {"header", "a"}, {"text", "short"}},
                                 {{"id", 40}, {"header", "b"}, {"text", words}},
                                 {{"id", "7"}, {"header", "c"}, {"text", ""}}}));
    startServer();
    SystemNotifications* s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(ids(s), (std::vector<double>{1, 12, 40, 7}));
    EXPECT_EQ(gameStats.lastNotificationID, 40);
    ASSERT_EQ(s->table()->numRows(), 4);
    EXPECT_DOUBLE_EQ(s->table()->row(2)->height, 140);
    EXPECT_DOUBLE_EQ(s->table()->row(4)->height, 140);
    const double tall = s->table()->row(3)->height;
    EXPECT_GT(tall, 140);
    // The table must use the same height the helper computes; list index 2 is table row 3.
    EXPECT_DOUBLE_EQ(tall, notificationRowHeight(s->notificationList()[2]));
    EXPECT_EQ(s->kindOf(2), Kind::Plain);
    EXPECT_DOUBLE_EQ(s->table()->contentPosition().y, 0);
}

TEST_F(NotificationsTest, AnAnswerAfterTheScreenClosedOnlyRaisesTheLastId) {
    server.on("GET", "/gridmere2/php/getsystemnotifications.php",
              [](const httplib::Request&, httplib::Response& res) {
                  // Holds the answer back long enough for the screen to open and close first.
                  std::this_thread::sleep_for(std::chrono::milliseconds(300));
                  res.set_content(R"([{"id": 55, "header": "late", "text": "x"}])", "application/json");
              });
    startServer();
    // Waiting for the answer here would defeat the test, since it has to arrive after the close.
    SystemNotifications* s = open(false);
    ASSERT_TRUE(s);
    closeScreen(s);
    // The answer still comes in with no screen to show it, so the id is polled for; the closed
    // overlay must not come back.
    ASSERT_TRUE(pumpUntil([] { return gameStats.lastNotificationID == 55; }));
    EXPECT_FALSE(sceneManager.shownOverlay());
}

TEST_F(NotificationsTest, MoneyIsPaidOnceAndTheQuotedIdOneStaysCollectableBesideTwelve) {
    // The first row offers money and gold together. Money takes precedence, so 500 is paid and the
    // gold balance stays as it was. Both rows give an amount as text, which must be read as a
    // number.
    serve(nlohmann::json::array({{{"id", 12},
                                  {"header", "gift"},
                                  {"text", "t"},
                                  {"money", "500"},
                                  {"gold", 10},
                                  {"imageurl", "facebook"},
                                  {"url", "https://example.org/news"}},
                                 {{"id", 1}, {"header", "gold"}, {"text", "t"}, {"gold", "3"}}}));
    startServer();
    const std::int64_t money = gameStats.getMoney(), gold = gameStats.getGold();
    SystemNotifications* s = open();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->kindOf(2), Kind::Gift);
    ASSERT_EQ(s->kindOf(3), Kind::Gift);

    s->onCollect(2);
    // The second call finds the gift already collected and must pay nothing.
    s->onCollect(2);
    EXPECT_EQ(gameStats.getMoney(), money + 500);
    EXPECT_EQ(gameStats.getGold(), gold);
    // Collected ids are kept in quotes and joined by commas. The quotes keep ids apart: a bare 1
    // would be found inside 12, while '1' is not found inside '12'.
    EXPECT_EQ(gameStats.notificationsCollected, "'12'");
    // The saved record is checked as well, since a payment saved without its id could be collected
    // again after a restart.
    EXPECT_EQ(gameStats.lastSavedRecord->value("notificationsCollected", ""), "'12'");
    // '1' does not match '12'.
    EXPECT_EQ(s->kindOf(3), Kind::Gift);
    s->onCollect(3);
    EXPECT_EQ(gameStats.getGold(), gold + 3);
    EXPECT_EQ(gameStats.notificationsCollected, "'12','1'");
    rt.advance(2000);  // the collection's animation runs out
    closeScreen(s);

    s = open();
    ASSERT_TRUE(s);
    // Once collected, a row falls back to what else it holds: the one with a url becomes a link,
    // the one without becomes plain.
    EXPECT_EQ(s->kindOf(2), Kind::Link);
    EXPECT_EQ(s->kindOf(3), Kind::Plain);
    // Collecting on a newly opened screen shows that the stored ids, not just the state of the old
    // screen, prevent a second payment.
    s->onCollect(2);
    EXPECT_EQ(gameStats.getMoney(), money + 500);
    s->onRowTap(2);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/news"}));
}

TEST_F(NotificationsTest, ABuildingGiftGoesToTheCitySceneAndStaysCollectableUntilPlaced) {
    serve(nlohmann::json::array({{{"id", 30}, {"header", "a house"}, {"text", "t"}, {"building", "r1"}}}));
    startServer();
    SystemNotifications* s = open();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->kindOf(2), Kind::Gift);
    // Collecting a building pays nothing here. It leaves the code and the notification id for the
    // city scene and closes the overlay; the id is not yet marked as collected.
    s->onCollect(2);
    EXPECT_EQ(gameStats.overlayEndedResult, "buildingFromNotification");
    EXPECT_EQ(*gameStats.overlayEndedResultData,
              (nlohmann::json{{"building", "r1"}, {"notificationID", 30}}));
    EXPECT_FALSE(sceneManager.shownOverlay());
    // The placement was cancelled: nothing was recorded, so the gift is offered again.
    EXPECT_EQ(gameStats.notificationsCollected, "");
    rt.advance(200);
    s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kindOf(2), Kind::Gift);
}

TEST_F(NotificationsTest, ExpiredRowsAndSignInOnlyRowsForAnUnlinkedCityAreNotShown) {
    // Id 2 is long past and id 4 ended one second before the test's clock, so both are hidden. The
    // all-zero date of id 5 means no expiry. Only the text "1" in fbonly restricts a row: id 6 is
    // hidden, while id 7 with the number 1 is shown.
    serve(nlohmann::json::array({{{"id", 2}, {"expirydate", "2020-01-01 10:00:00"}},
                                 {{"id", 3}, {"expirydate", "2099-12-31"}},
                                 {{"id", 4}, {"expirydate", onlinetest::kNow - 1}},
                                 {{"id", 5}, {"expirydate", "0000-00-00 00:00:00"}},
                                 {{"id", 6}, {"fbonly", "1"}},
                                 {{"id", 7}, {"fbonly", 1}}}));
    startServer();
    SystemNotifications* s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(ids(s), (std::vector<double>{1, 3, 5, 7}));
    EXPECT_EQ(gameStats.lastNotificationID, 7);
    closeScreen(s);

    // With this id set the city counts as linked, so row 6 appears, in its served place between 5
    // and 7.
    gameStats.gpId = "g-1";
    s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(ids(s), (std::vector<double>{1, 3, 5, 6, 7}));
}

TEST_F(NotificationsTest, OnlyCheckedAmountsAndCatalogueBuildingsAreGifts) {
    using G = NotificationGift::Kind;
    struct Case {
        const char* name;
        nlohmann::json row;
        G kind;
        double amount;
    };
    // Money is tried first and gold next: an amount of 0 or -500 is passed over and the gold
    // beside it is used. Amounts must be whole and within a limit, so 2.5 and 1e12 give no gift. A
    // building gift has amount 0, and a missing or fractional id rules out a gift altogether.
    const Case cases[] = {
        {"money first", {{"id", 1}, {"money", 500}, {"gold", 10}}, G::Money, 500},
        {"gold", {{"id", 1}, {"money", 0}, {"gold", "10"}}, G::Gold, 10},
        {"negative money", {{"id", 1}, {"money", -500}, {"gold", 2}}, G::Gold, 2},
        {"part of a dollar", {{"id", 1}, {"money", 2.5}}, G::None, 0},
        {"too much money", {{"id", 1}, {"money", 1e12}}, G::None, 0},
        {"too much gold", {{"id", 1}, {"gold", 20000}}, G::None, 0},
        {"text money", {{"id", 1}, {"money", "lots"}}, G::None, 0},
        {"building", {{"id", 1}, {"building", "r1"}}, G::Building, 0},
        {"unknown building", {{"id", 1}, {"building", "zz9"}}, G::None, 0},
        {"no id", {{"money", 500}}, G::None, 0},
        {"id not whole", {{"id", 1.5}, {"money", 500}}, G::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = readNotifications(nlohmann::json::array({c.row}));
        // A row with a bad id or amount must still be read as a row; only its gift is refused. No
        // help row is added at this level, so index 0 is the case's own row.
        ASSERT_TRUE(rows && rows->size() == 1);
        const NotificationGift g = giftOf((*rows)[0]);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_DOUBLE_EQ(g.amount, c.amount);
    }
}

TEST_F(NotificationsTest, OnlyHttpAndHttpsLinksFromTheServerOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case, something must follow it, and a space anywhere
    // is refused. Mail links are refused here too, although the help row opens one, so this rule
    // applies to links from the server.
    const Case cases[] = {{"https://example.org/a?b=c", true},
                          {"HTTP://example.org", true},
                          {"javascript:alert(1)", false},
                          {"mailto:someone@example.org", false},
                          {"file:///etc/passwd", false},
                          {"https://exa mple.org", false},
                          {"https://", false},
                          {"example.org", false}};
    for (const Case& c : cases) EXPECT_EQ(isOpenableLink(c.url), c.opens) << c.url;

    serve(nlohmann::json::array({{{"id", 9}, {"imageurl", "discord"}, {"url", "javascript:alert(1)"}}}));
    startServer();
    SystemNotifications* s = open();
    ASSERT_TRUE(s);
    // The row still counts as a link despite its unusable url; the refusal comes at the tap, which
    // must open nothing.
    ASSERT_EQ(s->kindOf(2), Kind::Link);
    s->onRowTap(2);
    EXPECT_TRUE(opened.empty());
}

TEST_F(NotificationsTest, ExpiryDatesReadAsSecondsOrUtcDates) {
    struct Case {
        ServerValue date;
        std::optional<double> seconds;
    };
    // All the 2023 dates fall on one UTC day: midnight is 1699920000, and 22:13:20 adds 80000
    // seconds to make 1700000000. Leaving out the seconds counts them as 0, hence 1699999980.
    // Zero, empty, unreadable and impossible dates such as month 13 all give no expiry.
    const Case cases[] = {{ServerValue(1700000000.0), 1700000000},
                          {ServerValue("1700000000"), 1700000000},
                          {ServerValue("2023-11-14"), 1699920000},
                          {ServerValue("2023-11-14 22:13:20"), 1700000000},
                          {ServerValue("2023-11-14T22:13"), 1699999980},
                          {ServerValue(""), std::nullopt},
                          {ServerValue(0.0), std::nullopt},
                          {ServerValue("0000-00-00 00:00:00"), std::nullopt},
                          {ServerValue("tomorrow"), std::nullopt},
                          {ServerValue("2023-13-01"), std::nullopt},
                          {ServerValue(), std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(notificationExpiry(c.date), c.seconds) << c.date.text();
}

}  // namespace

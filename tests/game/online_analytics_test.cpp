// The analytics client: one start and one end event per session, posted as JSON.
#include "engine/json.hpp"
#include "model/config.hpp"
#include "online_fixture.hpp"
#include "utils/analytics.hpp"

using namespace onlinetest;
using json = nlohmann::json;

TEST_F(OnlineTest, AnalyticsPostsOneEventPerBeginAndEndWithOneSessionIdentifier) {
    const std::string path =
        "/api/analytics/collect/v1/projects/0123abcd-0000-4000-8000-00000000abcd/environments/production";
    server.reply("POST", path, 200, "{}");
    startServer();
    gridmere::onlineSettings.analyticsAddress = server.url();
    gridmere::onlineSettings.analyticsProject = "0123abcd-0000-4000-8000-00000000abcd";
    gridmere::_gameOnline = false;  // posted whatever the flag says
    // ua is a global, so it is reset before use: a session left open by another test would turn
    // the first beginSession below into a repeat that posts nothing.
    gridmere::ua.reset();

    gridmere::ua.endSession();  // before any begin: nothing
    gridmere::ua.beginSession();
    gridmere::ua.beginSession();  // again without an end: nothing
    rt.advance(40);
    gridmere::ua.endSession();
    gridmere::ua.beginSession();
    // The wait ends at three requests or more, so drain follows to let an unexpected fourth arrive
    // before the exact count is checked.
    ASSERT_TRUE(waitForRequests(3));
    ASSERT_TRUE(drain());
    ASSERT_EQ(server.requestCount(), 3u);

    std::vector<json> events;
    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.path, path);
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        events.push_back(engine::json::decode(r.body).value_or(json()));
    }
    std::sort(events.begin(), events.end(), [](const json& a, const json& b) {
        return a.value("eventUUID", "") < b.value("eventUUID", "");
    });
    int started = 0, ended = 0;
    for (const json& e : events) {
        // Both sessions carry the same identifier, city-1-1700000000, because the device clock
        // stays frozen at kNow while virtual time advances.
        EXPECT_EQ(e["sessionID"], "city-1-" + std::to_string(kNow));
        EXPECT_EQ(e["userID"], "city-1");
        EXPECT_EQ(e["eventVersion"], 1);
        EXPECT_EQ(e["eventParams"]["clientVersion"], gridmere::_buildNumber);
        if (e["eventName"] == "gameStarted") {
            ++started;
            EXPECT_EQ(e["eventParams"]["sdkMethod"], "beginSession");
            EXPECT_TRUE(e["eventParams"].contains("userLocale"));
        } else {
            ++ended;
            EXPECT_EQ(e["eventName"], "gameEnded");
            EXPECT_EQ(e["eventParams"]["sessionEndState"], "stopped");
        }
    }
    // Of the three begins the second is a repeat, so two starts are posted. Of the two ends the
    // first has no session to close, and the last session is still open, so one end is posted.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 1);
}

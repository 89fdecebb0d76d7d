// Sign-in linking, the offer of a city found under the account, and the take-over of that city:
// the player's own city stays, in memory and on the device, until the found one is safely in.
#include "engine/json.hpp"
#include "model/tilestring.hpp"
#include "model/warehouse.hpp"
#include "online_fixture.hpp"

using namespace onlinetest;
using gridmere::gameStats;
using json = nlohmann::json;
using engine::signin::StandInAnswer;

namespace {

struct SignInTest : OnlineTest {
    struct Offer {
        std::string title, text;
    };
    std::vector<Offer> offers;
    // Read when the question is asked, so a test can change it between two offers.
    std::string answer = "YES";

    void SetUp() override {
        OnlineTest::SetUp();
        engine::signin::resetStandIns();
        // The answer is given inside the call that asks, so whatever follows from YES or NO has
        // already happened by the time an offer shows up in the list.
        dialogs.question = [this](const std::string& title, const std::string& text,
                                  std::function<void(const std::string&)> done) {
            offers.push_back({title, text});
            done(answer);
        };
    }
    void TearDown() override {
        engine::signin::resetStandIns();
        OnlineTest::TearDown();
    }
    // The 300 ms run on the virtual clock, so a sign-in ends only once a test advances it. The
    // start-up delay is separate and stands for a provider that is not ready yet.
    static void answerWith(const std::string& provider, StandInAnswer::Kind kind, const std::string& id = "",
                           double initDelay = 0) {
        StandInAnswer a;
        a.kind = kind;
        a.accountId = id;
        a.delayMs = 300;
        a.initDelayMs = initDelay;
        engine::signin::setStandInAnswer(provider, a);
    }
};

}  // namespace

TEST_F(SignInTest, LinkedAccountLinksAndLooksUpAndOffersOnlyAnotherCityOfLevelTen) {
    // Atomic because the test sets it while the server's own thread reads it in the handler.
    std::atomic<int> mode{0};
    server.on("GET", "/gridmere2/php/getgp.php", [&mode](const httplib::Request&, httplib::Response& res) {
        static const char* answers[] = {
            R"([{"deviceid":"found-9","gpid":"g-1","name":"Harbour","level":"10"}])",  // text level: offered
            R"([{"deviceid":"found-9","gpid":"g-1","name":"Harbour","level":9}])",     // too low
            R"([{"deviceid":"city-1","gpid":"g-1","name":"Home","level":20}])",        // this city
            R"([{"deviceid":"found-9","name":"Harbour","level":"ten"}])",              // no number
            R"([{"deviceid":"bad id\r\nx: y","name":"Harbour","level":12}])",          // unusable identifier
            R"([])",                                                                   // no city
        };
        res.set_content(answers[mode.load()], "application/json");
    });
    startServer();
    gridmere::createSignInWrapper("google");
    gameStats.gpId = "g-1";  // already linked: no sign-in is shown

    // One entry per answer above, in the same order. The limit lies between case 0, level 10 given
    // as text, and case 1, level 9; case 2 shows that level 20 does not help when the city is the
    // player's own.
    const bool expectOffer[] = {true, false, false, false, false, false};
    for (int m = 0; m < 6; ++m) {
        mode = m;
        offers.clear();
        // Clearing here makes the wait for three requests and the look-ups by index count this
        // round only, not the rounds before.
        server.clearRequests();
        std::vector<bool> connected;
        std::vector<std::pair<std::string, std::string>> found;
        gameStats.checkAndLoadASavedCity(
            "google", [&](bool ok) { connected.push_back(ok); },
            [&](const std::string& p, const std::string& id) { found.emplace_back(p, id); });
        EXPECT_EQ(connected, std::vector<bool>{true}) << "reported at once, case " << m;
        ASSERT_TRUE(waitForRequests(3));  // link, its event log and the look-up
        ASSERT_TRUE(drain());
        // Four of the rounds must end without an offer although a city came back, so everything
        // still pending gets its turn before the absence is checked.
        rt.advance(100);
        const auto link = requestsTo("setgp.php");
        ASSERT_EQ(link.size(), 1u);
        EXPECT_EQ(link[0].params.at("gpid"), "g-1");
        EXPECT_EQ(link[0].params.at("id"), "city-1");
        EXPECT_EQ(requestsTo("getgp.php").at(0).params.at("gpid"), "g-1");
        // A hard assertion, since the next block reads the first offer and would run past an empty
        // list.
        ASSERT_EQ(offers.size(), expectOffer[m] ? 1u : 0u) << "case " << m;
        if (expectOffer[m]) {
            EXPECT_EQ(offers[0].title, "existing city found");
            // The name arrives as "Harbour" and is shown in lower case, like the rest of the text.
            EXPECT_EQ(offers[0].text,
                      "you already have a level 10 city called \"harbour\". would you like to play with this "
                      "city?");
            // With a callback given, YES hands over the provider as the caller named it together
            // with the found identifier.
            EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"google", "found-9"}}));
        } else {
            EXPECT_TRUE(found.empty());
        }
    }

    // Without onFound, YES hands the found city to the city scene; NO leaves everything.
    mode = 0;
    offers.clear();
    std::vector<std::pair<std::string, std::string>> handedBack;
    dialogs.handedBack = [&](const std::string& word, const std::string& data) {
        handedBack.emplace_back(word, data);
    };
    answer = "NO";
    gameStats.checkAndLoadASavedCity("google");
    ASSERT_TRUE(pumpUntil([&] { return offers.size() == 1; }));
    EXPECT_TRUE(handedBack.empty());
    answer = "YES";
    gameStats.checkAndLoadASavedCity("google");
    // The declined offer is still in the list, so the accepted one is the second. Its hand-back is
    // complete by then, because the dialog answers within the question.
    ASSERT_TRUE(pumpUntil([&] { return offers.size() == 2; }));
    EXPECT_EQ(handedBack,
              (std::vector<std::pair<std::string, std::string>>{{"connectGooglePlay", "found-9"}}));
    EXPECT_EQ(gridmere::_deviceID, "city-1");  // nothing is taken over until the scene says so
}

TEST_F(SignInTest, SignInAnswersReachTheAccountFieldAndTheCaller) {
    startServer();
    gridmere::createSignInWrapper("apple");
    // Never cleared, so the reports add up over the steps: none without an account, one false
    // after the error, true as the second, and false as the third for the provider without a
    // wrapper.
    std::vector<bool> reported;
    auto record = [&](bool ok) { reported.push_back(ok); };

    // No account in the answer: the field stays "0" and nothing is reported.
    answerWith("apple", StandInAnswer::Kind::NoAccount);
    gameStats.checkAndLoadASavedCity("apple", record);
    rt.advance(1000);
    EXPECT_EQ(gameStats.appleId, "0");
    EXPECT_TRUE(reported.empty());

    // An error reports false and sends nothing.
    answerWith("apple", StandInAnswer::Kind::Failure);
    gameStats.checkAndLoadASavedCity("apple", record);
    rt.advance(1000);
    EXPECT_EQ(reported, std::vector<bool>{false});
    // Nothing was cleared since the server started, so zero covers the answer without an account
    // as well as the error.
    EXPECT_EQ(server.requestCount(), 0u);

    // An account: kept, reported, linked.
    answerWith("apple", StandInAnswer::Kind::Account, "ap-5");
    gameStats.checkAndLoadASavedCity("apple", record);
    ASSERT_TRUE(pumpUntil([&] { return reported.size() == 2; }));
    EXPECT_EQ(reported.back(), true);
    EXPECT_EQ(gameStats.appleId, "ap-5");
    // The link, its event log and the look-up go out together and may arrive in any order.
    ASSERT_TRUE(pumpUntil([&] { return !requestsTo("setapple.php").empty(); }));
    EXPECT_EQ(requestsTo("setapple.php").at(0).params.at("appleid"), "ap-5");

    // A provider this build has no wrapper for reports false.
    gameStats.checkAndLoadASavedCity("facebook", record);
    // The clock is not advanced first, so this report has to come from within the call. The entry
    // before it is true, so a missing report would fail here.
    EXPECT_EQ(reported.back(), false);
}

TEST_F(SignInTest, SocialConnectRetriesWhileItsPluginStartsAndReportsOnce) {
    // The plugin needs 1200 ms to start, so a connect at time 0 comes too early. At 1000 ms
    // nothing may be reported yet; by 3000 ms the start, a retry and the 300 ms answer have all
    // had room.
    answerWith("facebook", StandInAnswer::Kind::Account, "fb-7", 1200);
    auto& wrapper = gridmere::createSignInWrapper("facebook");
    wrapper.init();
    int reports = 0;
    wrapper.connect([&](bool ok) {
        EXPECT_TRUE(ok);
        ++reports;
    });
    rt.advance(1000);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(gameStats.fbId, "0");
    rt.advance(2000);
    // Exactly one: the attempts made before the plugin was ready must not reach the caller.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(gameStats.fbId, "fb-7");
    EXPECT_TRUE(wrapper.isLoggedIn());
    wrapper.disconnect();
    // "0" is the value for no linked account, the same one the field holds before a sign-in.
    EXPECT_EQ(gameStats.fbId, "0");
}

// ---------------------------------------------------------------------- the take-over

namespace {

// The two cities differ in identifier, xp, name and every grid cell, so a single mixed-up value
// shows which city it came from.
const json kOwnRecord = {{"deviceID", "city-1"}, {"xp", 100}, {"cityName", "Home"}, {"firstLoad", 0}};
const json kOwnGrid = json::array({json::array({"own-a", "own-b"}), json::array({"own-c", "own-d"})});
const json kFoundRecord = {
    {"deviceID", "found-9"}, {"xp", 5000}, {"level", 12}, {"cityName", "Harbour"}, {"firstLoad", 0}};
const json kFoundGrid = json::array({json::array({"f-a", "f-b"}), json::array({"f-c", "f-d"})});

// Starts each test with a finished own city and a server holding a good found one; the two modes
// then spoil the record and the map independently. The binding is declared after the scene, so it
// is destroyed first and does not outlive what it refers to.
struct TakeOverTest : SignInTest {
    std::atomic<int> recordMode{0}, mapMode{0};  // 0 good, 1 HTTP error, 2 not JSON, 3 wrong shape, 4 slow
    int played = 0, failed = 0;
    testsupport::FakeCityScene scene;
    gridmere::PortBinding sceneBound;

    void SetUp() override {
        SignInTest::SetUp();
        server.reply("GET", "/gridmere2/php/linkgames.php", 200, "ok", "text/plain");
        server.on("GET", "/gridmere2/php/get.php", [this](const httplib::Request&, httplib::Response& res) {
            answer(res, recordMode, kFoundRecord);
        });
        server.on(
            "GET", "/gridmere2/php/getmap.php",
            [this](const httplib::Request&, httplib::Response& res) { answer(res, mapMode, kFoundGrid); });
        startServer();
        ASSERT_TRUE(gridmere::documents::save("config", kOwnRecord));
        ASSERT_TRUE(gridmere::documents::save("data", kOwnGrid));
        // Memory is brought in line with the two documents just saved, and the flags are set as
        // after a completed load. Without this, the later comparison with the own city would have
        // no starting point.
        gameStats.applySavedStats(kOwnRecord);
        gameStats.lastSavedRecord = kOwnRecord;
        gameStats.loaded = true;
        gameStats.gotData = true;
        scene.play = [this](bool) { ++played; };
        scene.failed = [this] { ++failed; };
        sceneBound = testsupport::bindPort(scene);
    }
    // Shared by the record and map routes. Mode 3 is valid JSON of the wrong shape for both: an
    // object without record keys, and no array for a map. The slow mode sleeps in real time on the
    // server's thread, which the virtual clock cannot shorten. Inside this struct the name hides
    // the dialog answer of the base.
    static void answer(httplib::Response& res, int mode, const json& good) {
        switch (mode) {
            case 0:
                res.set_content(good.dump(), "application/json");
                break;
            case 1:
                res.status = 503;
                break;
            case 2:
                res.set_content("<b>busy</b>", "text/html");
                break;
            case 3:
                res.set_content(R"({"a":[1,2]})", "application/json");
                break;
            default:
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                res.set_content(good.dump(), "application/json");
        }
    }
    // The own city as it was: documents, identifier, record in memory, run flags.
    void expectOwnCityKept(const std::string& label) {
        // A missing document becomes a null value and fails the comparison instead of throwing.
        EXPECT_EQ(gridmere::documents::load("config").value_or(json()), kOwnRecord) << label;
        EXPECT_EQ(gridmere::documents::load("data").value_or(json()), kOwnGrid) << label;
        EXPECT_EQ(gridmere::_deviceID, "city-1") << label;
        EXPECT_EQ(gameStats.xp, 100) << label;
        EXPECT_EQ(*gameStats.lastSavedRecord, kOwnRecord) << label;
        EXPECT_TRUE(gameStats.loaded) << label;
        EXPECT_TRUE(gameStats.gotData) << label;
        EXPECT_FALSE(gameStats.takeOverRunning()) << label;
        EXPECT_EQ(played, 0) << label;
        // One failure and one message belong to a single attempt, so a test making several must
        // reset both before each. The count of plays is not reset and has to stay at zero
        // throughout.
        EXPECT_EQ(failed, 1) << label;
        ASSERT_EQ(messages.size(), 1u) << label;
        EXPECT_EQ(messages[0].first, "error") << label;
    }
};

}  // namespace

TEST_F(TakeOverTest, FoundCityReplacesTheOwnOneOnceItHasArrived) {
    gameStats.syncToExistingMap("found-9", "google");
    ASSERT_TRUE(pumpUntil([&] { return played == 1; }));
    ASSERT_TRUE(drain());

    EXPECT_EQ(gridmere::_deviceID, "found-9");
    // The identifier is held in two places, and both have to move to the found city.
    EXPECT_EQ(gameStats.deviceID, "found-9");
    EXPECT_EQ(gameStats.xp, 5000);
    EXPECT_EQ(gameStats.firstLoad, 0);
    EXPECT_TRUE(gameStats.myMap);
    EXPECT_EQ(gridmere::documents::load("config").value_or(json()).value("deviceID", ""), "found-9");
    // The found grid, then the found city as the map save writes it once play starts.
    EXPECT_EQ(gridmere::mapGridSide(gridmere::documents::load("data").value_or(json())), 200);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(messages.empty());

    // The link goes with the identifier used so far; record and map with the found one.
    const auto link = requestsTo("linkgames.php").at(0);
    EXPECT_EQ(link.header("device"), "city-1");
    EXPECT_EQ(link.params.at("linkdid"), "found-9");
    EXPECT_EQ(requestsTo("get.php").at(0).header("device"), "found-9");
    EXPECT_EQ(requestsTo("getmap.php").at(0).header("device"), "found-9");
    std::vector<std::string> events;
    for (const auto& e : requestsTo("logevent.php")) events.push_back(e.params.at("event"));
    // One event is logged at each end of the take-over. They are searched for rather than indexed,
    // since arrival order is not fixed.
    EXPECT_NE(std::find(events.begin(), events.end(), "syncing with google to found-9"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "synced with google to found-9"), events.end());
}

TEST_F(TakeOverTest, FailedOrEmptyAnswersLeaveTheOwnCityAndTellThePlayer) {
    struct Case {
        const char* label;
        int record, map;
    };
    // Each case spoils just one of the two answers. In the last three a good record has already
    // been served, and it still must not touch the own city.
    const Case cases[] = {
        {"record request fails", 1, 0}, {"record not JSON", 2, 0}, {"record not a record", 3, 0},
        {"map request fails", 0, 1},    {"map not JSON", 0, 2},    {"map not a grid", 0, 3},
    };
    for (const Case& c : cases) {
        recordMode = c.record;
        mapMode = c.map;
        failed = 0;
        messages.clear();
        // Offline does not stop a take-over: its requests are not gated.
        gridmere::_gameOnline = false;
        gameStats.syncToExistingMap("found-9", "google");
        ASSERT_TRUE(pumpUntil([&] { return failed == 1; })) << c.label;
        // The own city is not set up again between cases, so this also proves that the next case
        // starts from an intact one.
        expectOwnCityKept(c.label);
    }
}

TEST_F(TakeOverTest, CancelledMapRequestEndsAtTheTimeLimit) {
    mapMode = 4;  // answered slowly; the game is suspended meanwhile
    const double start = rt.now();
    gameStats.syncToExistingMap("found-9", "google");
    // Once the server has seen the request, its 800 ms sleep leaves time to cancel before any
    // answer exists.
    ASSERT_TRUE(pumpUntil([&] { return !requestsTo("getmap.php").empty(); }));
    ASSERT_TRUE(gameStats.networkID.has_value());
    engine::http::cancel(*gameStats.networkID);  // as the city scene does on suspend
    gameStats.networkID.reset();
    // Measured from the start, whatever the wait above used: if that took 40 ms, this advances
    // 98960. Cancelling alone reports no failure, so the count is still zero at 99 s; the next
    // step reaches 101 s, and the limit must fall in between.
    rt.advance(start + 99000 - rt.now());
    EXPECT_EQ(failed, 0);
    rt.advance(2000);
    expectOwnCityKept("cancelled map request");
}

TEST_F(TakeOverTest, UnusableIdentifierIsRefusedBeforeAnythingIsSent) {
    gameStats.syncToExistingMap("found 9&x=1", "apple");
    rt.advance(100);
    // Zero includes the event log, so not even the attempt is reported to the server.
    EXPECT_EQ(server.requestCount(), 0u);
    expectOwnCityKept("identifier with a blank and a pair");
}

TEST_F(TakeOverTest, FoundCityWhoseMapCannotBeBuiltPutsTheWholeStateBack) {
    // Both values are the opposite of what a successful take-over leaves, so a state only partly
    // put back would be noticed.
    gameStats.firstLoad = 1;
    gameStats.myMap = false;
    json found = kFoundRecord;
    found["warehouseCapacity"] = 4;
    // Called directly, without any download. The map is an array, but its rows are numbers, so no
    // grid can be built from it.
    EXPECT_FALSE(gameStats.takeOverCity("found-9", found, json::array({1, 2})));
    EXPECT_EQ(gridmere::_deviceID, "city-1");
    EXPECT_EQ(gameStats.deviceID, "city-1");
    EXPECT_EQ(gameStats.xp, 100);
    EXPECT_EQ(gameStats.cityName, "Home");
    EXPECT_EQ(gameStats.firstLoad, 1);
    EXPECT_FALSE(gameStats.myMap);
    EXPECT_EQ(gameStats.warehouseCapacity, 1);
    // The capacity is held in the stats and in the warehouse; the found city's 4 must remain in
    // neither.
    EXPECT_EQ(gridmere::warehouse.capacity, 1);
}

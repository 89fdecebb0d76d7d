// The loaders and the forced save against a data server on loopback: which record and which map
// win, a map request that fails, is cancelled or never answers, what a forced save posts, and the
// views and likes the badge shows. A recording server stands in where a test checks what is sent
// or needs an answer the real server never gives; the real server answers the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/files.hpp"
#include "engine/http.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "persistence/documentstore.hpp"
#include "server/loopback_server.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "support/httpfixture.hpp"
#include "text/translate.hpp"
#include "utils/connection.hpp"

using namespace gridmere;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Tiles are comma-separated texts with the land height first and the building second, so "2,t110"
// is a t110 on height 2. Just the tile at 101,101 carries `fill`; the tests read that one tile to
// tell which of two maps was loaded.
json grid(const std::string& fill) {
    return encodeMapGrid(200, [&](int x, int y) { return x == 101 && y == 101 ? fill : std::string("1"); });
}

// The server does not run after SetUp. A test first registers its answers, then calls startServer,
// which also switches the game online, then writes the local documents with localCity and loads
// with loadCity. A test that skips startServer plays offline.
class PersistOnline : public ::testing::Test {
  protected:
    engine::Runtime& rt = engine::runtime();
    testsupport::HttpFixture server;
    fs::path dir;
    std::vector<std::string> lines;
    engine::console::Sink previous;

    void SetUp() override {
        dir = testsupport::useFreshDocuments("persist-online");
        testsupport::resetGame();
        testsupport::freezeDeviceClock(std::int64_t{1700000000});
        gameStats.init();
        initTileStats();
        _deviceID = "city-1";
        _customerDebug = false;
        onlineSettings = OnlineSettings();
        // Has to follow the fresh OnlineSettings above, which would wipe it: the test servers are
        // reached over plain HTTP on loopback.
        onlineSettings.allowPlainHttpOnLoopback = true;
        ASSERT_TRUE(loadBuildingCatalogue("data/buildings.json").ok);
        engine::seedRandom(5);
        // The sink holds a pointer to this fixture, so TearDown must put the previous one back
        // before the fixture and its `lines` are gone.
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        engine::console::setSink(previous);
        // Pending requests are dropped first, while the server and the game state their callbacks
        // work on still stand.
        engine::http::client().cancelAll();
        server.stop();
        _gameOnline = false;
        dataServerAddress.clear();
        onlineSettings = OnlineSettings();
        testsupport::resetGame();
        engine::files::resetDirectories();
        fs::remove_all(dir);
    }
    // The default rank answer is an empty list, so a test that does not care about views and likes
    // need not register one. The address is read after the start, when the server is listening.
    void startServer(const std::string& rankAnswer = "[]") {
        server.reply("GET", "/gridmere2/php/getmyrank.php", 200, rankAnswer);
        server.reply("POST", "/gridmere2/php/logevent.php", 200, "ok");
        ASSERT_TRUE(server.start());
        dataServerAddress = server.url();
        _gameOnline = true;
    }
    // A device that has played: its record and its map.
    void localCity(double xp, double timePlayed, const std::string& tile) {
        // firstLoad 0 marks a city that has been played, and the deviceID equals the _deviceID set
        // in SetUp, so the record belongs to this device.
        json record = {{"xp", xp}, {"timePlayed", timePlayed}, {"firstLoad", 0}, {"deviceID", "city-1"}};
        ASSERT_TRUE(documents::save("config", record));
        ASSERT_TRUE(documents::save("data", grid(tile)));
    }
    // Two clocks run here. Each turn moves the game's virtual clock by 33 ms and sleeps about 1 ms
    // of real time, so that the network threads get on; `limit` is real time. Game time therefore
    // runs well ahead: a one-minute poll falls due after 1819 turns, a few seconds of waiting.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            rt.advance(33);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met in the very last turn still counts as success.
        return done();
    }
    // getData, then getMyMap, until the city is ready; the callback's count.
    int loadCity() {
        // The record comes first because it decides whether the map must be fetched from the
        // server; getMyMap is called once gotData is set.
        gameStats.getData();
        EXPECT_TRUE(pumpUntil([] { return gameStats.gotData; }));
        int ready = 0;
        gameStats.getMyMap([&ready] { ++ready; });
        EXPECT_TRUE(pumpUntil([&] { return ready > 0; }));
        // A little more game time after the first callback, so that a wrong second call would show
        // in the returned count. Callers expect exactly 1.
        rt.advance(100);
        return ready;
    }
    std::size_t requestsTo(const std::string& script) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == "/gridmere2/php/" + script;
        return n;
    }
    bool printed(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// The same, against the real data server.
class PersistOnlineRealServer : public PersistOnline {
  protected:
    // The recording server of the base class is never started here; the address points to this one
    // instead.
    servertest::LoopbackServer real;
    fs::path serverDir;

    void SetUp() override {
        PersistOnline::SetUp();
        // Inside the documents folder of the test, so the base TearDown removes the server's files
        // too. That is why the base SetUp, which makes the folder, runs first.
        serverDir = dir / "server";
        fs::create_directories(serverDir);
        std::string error;
        ASSERT_TRUE(real.start(serverDir, error)) << error;
        dataServerAddress = real.base();
        _gameOnline = true;
    }
    void TearDown() override {
        // The server must be stopped before the base TearDown deletes the folder it works in.
        engine::http::client().cancelAll();
        real.stop();
        PersistOnline::TearDown();
    }
    // The city `id` on the server as a forced save of level 10 with residents leaves it.
    void uploaded(const std::string& id, const json& record, const json& mapGrid) {
        // Level 10 with residents is what a full upload needs, as the forced save test below
        // shows. `failed` stays empty until the answer comes, which keeps "no answer yet" apart
        // from "answered without a network error".
        _deviceID = id;
        gameStats.level = 10;
        gameStats.residential = 100;
        gameStats.lastSavedRecord = record;
        std::optional<bool> failed;
        ASSERT_TRUE(gameStats.uploadCity(mapGrid, [&](const ServerAnswer& a) { failed = a.networkError; }));
        ASSERT_TRUE(pumpUntil([&] { return failed.has_value(); }));
        ASSERT_FALSE(*failed);
        // The device starts afresh as city-1.
        gameStats.resetForTests();
        // Without the reset the level, residents and record set for the upload would leak into the
        // load under test. The id also goes back to city-1, so a caller acting as another city
        // must set _deviceID again.
        gameStats.init();
        _deviceID = "city-1";
    }
};

}  // namespace

TEST_F(PersistOnline, LocalCityFurtherOnThanTheServerCopyStays) {
    // The server's 800 xp lose to the local 900. The server's map holds r1 and the local one t110,
    // so a wrong fetch would show both in the request count and on the tile.
    server.reply("GET", "/gridmere2/php/get.php.*", 200,
                 R"({"xp": 800, "deviceID": "city-1", "cityName": "Server"})");
    server.reply("GET", "/gridmere2/php/getmap.php.*", 200, grid("1,r1").dump());
    startServer();
    localCity(900, 50, "2,t110");
    EXPECT_EQ(loadCity(), 1);
    EXPECT_EQ(gameStats.xp, 900);
    EXPECT_FALSE(gameStats.needsMyMapRefresh);
    EXPECT_EQ(requestsTo("getmap.php"), 0u);
    EXPECT_EQ(buildings[101][101].building, "t110");
    EXPECT_TRUE(gameStats.loaded);
}

TEST_F(PersistOnlineRealServer, ServerCopyFurtherOnIsAdoptedAndItsMapFetched) {
    // The mirror of the test above: 900 xp on the server against 800 on the device, so record and
    // map both come from the server, and the refresh flag is down again once the map is in.
    uploaded("city-1", {{"xp", 900}, {"deviceID", "city-1"}, {"cityName", "Server"}, {"firstLoad", 0}},
             grid("1,r1"));
    localCity(800, 50, "2,t110");
    EXPECT_EQ(loadCity(), 1);
    EXPECT_EQ(gameStats.xp, 900);
    EXPECT_EQ(gameStats.cityName, "Server");
    EXPECT_FALSE(gameStats.needsMyMapRefresh);
    EXPECT_EQ(buildings[101][101].building, "r1");
}

TEST_F(PersistOnline, AdoptedRecordWithAFailedMapFetchPlaysTheLocalMap) {
    server.reply("GET", "/gridmere2/php/get.php.*", 200,
                 R"({"xp": 900, "deviceID": "city-1", "firstLoad": 0})");
    // The record has already been adopted when the map fails. The server's 900 xp stay, the map
    // falls back to the local t110, and the failed request is not repeated during the load.
    server.reply("GET", "/gridmere2/php/getmap.php.*", 500, "oops");
    startServer();
    localCity(800, 50, "2,t110");
    EXPECT_EQ(loadCity(), 1);
    EXPECT_EQ(gameStats.xp, 900);
    EXPECT_EQ(requestsTo("getmap.php"), 1u);
    EXPECT_EQ(buildings[101][101].building, "t110");
    EXPECT_TRUE(gameStats.loaded);
}

// A server that answers with a record further on and a map of 200 x 200 numbers (no tile texts):
// the local map stays, nothing of it is uploaded, and the local documents are kept aside before
// the server's record replaces them.
TEST_F(PersistOnline, ServerMapOfNumbersIsRefusedAndTheReplacedCityIsKeptAside) {
    server.reply("GET", "/gridmere2/php/get.php.*", 200,
                 R"({"xp": 900, "deviceID": "city-1", "firstLoad": 0})");
    // With parentheses json(n, value) is an array of n copies, so this grid has the right size and
    // only its tiles are of the wrong type.
    server.reply("GET", "/gridmere2/php/getmap.php.*", 200, json(200, json(200, 1)).dump());
    server.reply("POST", "/gridmere2/php/set.php", 200, "ok");
    startServer();
    localCity(800, 50, "2,t110");
    // Taken before loadCity, which replaces the documents; the copies kept aside are compared with
    // these.
    const auto localRecord = documents::load("config"), localMap = documents::load("data");
    documents::resetForTests();
    EXPECT_EQ(loadCity(), 1);
    EXPECT_TRUE(printed("map refused: the server's map is no square grid of tile texts"));
    EXPECT_TRUE(printed("map internet load failed"));
    EXPECT_FALSE(printed("map internet load ok"));
    EXPECT_EQ(buildings[101][101].building, "t110");
    // Copies of both local documents, as they were, beside the documents.
    std::map<std::string, json> kept;
    // The end of a kept copy's name is not fixed, so the prefix is matched. The files are
    // enciphered and must be deciphered to compare. A missing copy reads as null from `kept` below
    // and fails the comparison.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        for (const char* document : {"config", "data"})
            if (name.rfind(std::string(document) + ".replaced.", 0) == 0)
                kept[document] =
                    *documents::decipher(*engine::files::read(name, engine::files::Directory::Documents));
    }
    EXPECT_EQ(kept["config"], *localRecord);
    EXPECT_EQ(kept["data"], *localMap);
    // A forced save uploads the local map, not the server's.
    gameStats.level = 10;
    // Below level 10 or without residents the save would post no map, and there would be no t110
    // to look for.
    gameStats.residential = 100;
    gameStats.saveMap(true, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("set.php") > 0; }));
    for (const auto& r : server.requests())
        if (r.path == "/gridmere2/php/set.php") EXPECT_NE(r.body.find("t110"), std::string::npos);
}

TEST_F(PersistOnline, MapRequestCancelledOrUnansweredCountsAsFailed) {
    // Cancelled (as the city scene does on suspend): the local map is played.
    server.reply("GET", "/gridmere2/php/get.php.*", 200, R"({"xp": 900, "deviceID": "city-1"})");
    // The answer takes 600 ms of real time, so the request is still under way when it is
    // cancelled, and later when the timeout strikes.
    server.on("GET", "/gridmere2/php/getmap.php.*", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        res.set_content(grid("1,r1").dump(), "application/json");
    });
    startServer();
    localCity(800, 50, "2,t110");
    gameStats.getData();
    ASSERT_TRUE(pumpUntil([] { return gameStats.gotData; }));
    int ready = 0;
    gameStats.getMyMap([&ready] { ++ready; });
    ASSERT_TRUE(gameStats.networkID.has_value());
    // A cancelled request must still lead to the ready callback; otherwise the city would wait for
    // its map for ever.
    engine::http::client().cancel(*gameStats.networkID);
    gameStats.networkID.reset();
    ASSERT_TRUE(pumpUntil([&] { return ready > 0; }));
    EXPECT_TRUE(printed("request cancelled"));
    EXPECT_EQ(buildings[101][101].building, "t110");

    // No local map and no answer in time: a new map is made, and the late answer changes nothing.
    documents::deleteDocument("data");
    // Shorter than the 600 ms the server takes. The refresh flag is raised again so that getMyMap
    // asks the server a second time.
    gameStats.mapRequestTimeoutMs = 300;
    gameStats.needsMyMapRefresh = true;
    ready = 0;
    gameStats.getMyMap([&ready] { ++ready; });
    ASSERT_TRUE(pumpUntil([&] { return ready > 0; }));
    EXPECT_TRUE(printed("no answer in time"));
    EXPECT_TRUE(gameStats.loaded);
    // Real time for the late answer to arrive (700 ms against the server's 600), then game time in
    // which it could be handled. The count must stay 1 and the server's r1 must not appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    rt.advance(500);
    EXPECT_EQ(ready, 1);
    EXPECT_NE(buildings[101][101].building, "r1");
}

TEST_F(PersistOnline, ForcedSavePostsTheRecordAndMapOnlyFromLevelTenWithResidents) {
    server.reply("POST", "/gridmere2/php/set.php", 200, "ok");
    startServer();
    localCity(10, 10, "1");
    gameStats.getData();
    ASSERT_TRUE(pumpUntil([] { return gameStats.gotData; }));
    gameStats.applySavedMap(grid("1,r1"));
    struct Case {
        int level;
        double residents;
        bool full;
    };
    // Each condition fails once by itself: level 9 is one short, level 12 has no residents, and
    // level 10 with residents is the lowest level that sends everything. The level itself is
    // posted in all three cases.
    for (const Case c : {Case{9, 100, false}, Case{10, 100, true}, Case{12, 0, false}}) {
        server.clearRequests();
        gameStats.level = c.level;
        gameStats.residential = c.residents;
        gameStats.resetCount = 0;
        bool done = false;
        gameStats.saveMap(true, [&done] { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; })) << c.level;
        ASSERT_EQ(requestsTo("set.php"), 1u) << c.level;
        testsupport::RecordedRequest post;
        for (const auto& r : server.requests())
            if (r.path == "/gridmere2/php/set.php") post = r;
        EXPECT_EQ(post.params.count("lev") ? post.params.at("lev") : "", std::to_string(c.level));
        EXPECT_EQ(post.params.count("data") == 1, c.full) << c.level;
        EXPECT_EQ(post.params.count("map") == 1, c.full) << c.level;
        if (c.full) {
            // The posted map is the same as the one just written to disk.
            EXPECT_EQ(json::parse(post.params.at("map")), *documents::load("data"));
        }
        EXPECT_FALSE(gameStats.saving);
    }
    // Offline: both documents, nothing posted, the icons hidden at the end.
    _gameOnline = false;
    server.clearRequests();
    std::vector<bool> icons;
    testsupport::FakeCityScene scene;
    scene.saveIcon = [&icons](bool on) { icons.push_back(on); };
    // Declared after `scene`, so the binding is destroyed before the object it refers to.
    auto bound = testsupport::bindPort(scene);
    bool done = false;
    gameStats.saveMap(true, [&done] { done = true; });
    // Checked without pumping: offline, the save calls back before saveMap returns.
    EXPECT_TRUE(done);
    EXPECT_EQ(server.requestCount(), 0u);
    ASSERT_FALSE(icons.empty());
    EXPECT_FALSE(icons.back());
}

TEST_F(PersistOnlineRealServer, NewViewsAndLikesShowOnTheBadgeOnce) {
    uploaded("city-1", {{"xp", 900}}, grid("1"));
    // Two other cities visit city-1 and one of them likes it.
    for (const std::string visitor : {"city-2", "city-3"}) {
        uploaded(visitor, {{"xp", 10}}, grid("1"));
        // uploaded() has just set the id back to city-1, and the visit must come from the visitor.
        _deviceID = visitor;
        gameStats.visitMap("city-1");
        if (visitor == "city-2") gameStats.likeMap("city-1");
        ASSERT_TRUE(pumpUntil([] { return engine::http::client().pendingCount() == 0; }));
    }
    _deviceID = "city-1";
    gameStats.myViews = 0;
    gameStats.myLikes = 0;
    std::vector<int> badge;
    testsupport::FakeCityScene scene;
    scene.newVisits = [&badge](int n) { badge.push_back(n); };
    auto bound = testsupport::bindPort(scene);
    gameStats.getMyStats();
    ASSERT_TRUE(pumpUntil([&] { return !badge.empty(); }));
    // Two views and one like, counted from the zeros set above, make 2 + 1 = 3.
    EXPECT_EQ(badge, std::vector<int>{3});
    EXPECT_EQ(gameStats.myViews, 2);
    EXPECT_EQ(gameStats.myLikes, 1);
    // The next poll, a minute later, brings the same figures: nothing new to show.
    rt.advance(60000);
    // pumpUntil returns at once when nothing is pending, so game time and a second wait follow to
    // take in a request that starts a little later.
    ASSERT_TRUE(pumpUntil([] { return engine::http::client().pendingCount() == 0; }));
    rt.advance(100);
    ASSERT_TRUE(pumpUntil([] { return engine::http::client().pendingCount() == 0; }));
    rt.advance(100);
    EXPECT_EQ(badge, std::vector<int>{3});
}

TEST_F(PersistOnline, ASecondViewsAndLikesCallStartsNoSecondPoll) {
    startServer(R"([{"views": 1, "likes": 1}])");
    gameStats.getMyStats();
    gameStats.getMyStats();
    ASSERT_TRUE(pumpUntil([] { return engine::http::client().pendingCount() == 0; }));
    rt.advance(100);
    // A second poll would double the counts: 2 here instead of 1, and 4 instead of 2 after the
    // next minute.
    EXPECT_EQ(requestsTo("getmyrank.php"), 1u);
    rt.advance(60000);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("getmyrank.php") >= 2; }));
    ASSERT_TRUE(pumpUntil([] { return engine::http::client().pendingCount() == 0; }));
    rt.advance(100);
    EXPECT_EQ(requestsTo("getmyrank.php"), 2u);
}

TEST_F(PersistOnline, ReadingTheRecordAfterAGameResetSetsUpTheDerivedGridAgain) {
    gameStats.getData();
    ASSERT_TRUE(pumpUntil([] { return gameStats.gotData; }));
    // A leftover of the running game that must not reach the next one. The check comes after the
    // reset, init and a second getData together.
    validRunways.push_back(RunwayEntry{});
    tileStats[5][5].isLocked = false;
    gameStats.resetForTests();
    gameStats.init();
    gameStats.getData();
    ASSERT_TRUE(pumpUntil([] { return gameStats.gotData; }));
    EXPECT_TRUE(validRunways.empty());
}

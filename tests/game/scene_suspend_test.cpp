// Suspending the game while a visit or a take-over waits for the data server: the request is
// cancelled and its flow takes its failure path at once, instead of waiting for an answer that
// never comes (with the loading card up and the tick stopped).
#include <chrono>
#include <thread>

#include "online_fixture.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/cityinput.hpp"
#include "support/game/portdoubles.hpp"
#include "view/camera.hpp"

using namespace std::chrono_literals;
using gridmere::gameStats;
using json = nlohmann::json;

namespace {

struct SuspendTest : onlinetest::OnlineTest {
    void SetUp() override {
        OnlineTest::SetUp();
        server.on("GET", "/gridmere2/php/get.php", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"xp": 5000, "level": 12, "cityName": "Found"})", "application/json");
        });
        server.on("GET", "/gridmere2/php/getmap.php", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(900ms);  // answers long after the suspend
            res.set_content("[]", "application/json");
        });
        startServer();
    }
    void suspend() { gridmere::onSystemEvent({engine::SystemEvent::Type::ApplicationSuspend}); }
    bool mapRequested() {
        return pumpUntil([&] { return !requestsTo("getmap.php").empty(); });
    }
};

}  // namespace

TEST_F(SuspendTest, AVisitInFlightFailsAtOnce) {
    std::optional<bool> visited;
    gameStats.getMap("other-7", [&](bool ok) { visited = ok; });
    ASSERT_TRUE(mapRequested());
    ASSERT_TRUE(gameStats.networkID.has_value());
    suspend();
    EXPECT_FALSE(gameStats.networkID.has_value());
    ASSERT_TRUE(pumpUntil([&] { return visited.has_value(); }, 500ms));
    EXPECT_FALSE(*visited);
    EXPECT_FALSE(gameStats.loaded);
    EXPECT_TRUE(gameStats.myMap);
}

TEST_F(SuspendTest, ATakeOverInFlightFailsAtOnceAndKeepsTheOwnCity) {
    int failed = 0, played = 0;
    testsupport::FakeCityScene scene;
    scene.failed = [&] { ++failed; };
    scene.play = [&](bool) { ++played; };
    gridmere::PortBinding bound = testsupport::bindPort(scene);
    gameStats.loaded = true;
    gameStats.gotData = true;
    gameStats.syncToExistingMap("found-9", "google");
    ASSERT_TRUE(mapRequested());
    suspend();
    ASSERT_TRUE(pumpUntil([&] { return failed == 1; }, 500ms));
    EXPECT_FALSE(gameStats.takeOverRunning());
    EXPECT_TRUE(gameStats.loaded);
    EXPECT_EQ(gridmere::_deviceID, "city-1");
    EXPECT_EQ(played, 0);
}

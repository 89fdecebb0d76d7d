// Unhandled errors of a release build reach the data server's error log once per distinct text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/http.hpp"
#include "engine/runtime.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "support/httpfixture.hpp"
#include "text/translate.hpp"
#include "utils/connection.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
namespace fs = std::filesystem;

namespace {
// Each test starts with its own documents directory, a reset game and a local HTTP server that
// plays the data server; TearDown puts the shared globals back so that later tests do not inherit
// them.
class StartupErrorLog : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("errorlog");
        reset();
        onlineSettings.allowPlainHttpOnLoopback = true;
        server.reply("POST", "/gridmere2/php/logerror.php", 200, "ok");
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        // Requests still in flight are dropped before their server goes away.
        engine::http::client().cancelAll();
        server.stop();
        reset();
        onlineSettings = OnlineSettings();
        dataServerAddress.clear();
        _gameOnline = false;
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    void reset() { testsupport::resetGame(); }
    std::size_t errorLogRequests() const {
        std::size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& r : server.requests()) n += r.path == "/gridmere2/php/logerror.php";
        return n;
    }
    // Runs frames until the requests have gone out (the HTTP client is polled once a frame).
    void settle() {
        // 40 rounds give 2000 ms of game time but also at least 200 ms of real time, which the
        // server's sockets need to answer.
        for (int i = 0; i < 40; ++i) {
            engine::runtime().advance(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    testsupport::HttpFixture server;
    fs::path docs;
};
}  // namespace

TEST_F(StartupErrorLog, RepeatsAreSentOnceAlternatingErrorsEachTime) {
    StartupSettings s;
    s.server = server.url();
    s.deviceId = "0123456789abcdef";
    engine::runtime().runFrames(1);
    launchGame(s);
    engine::runtime().advance(600);
    for (int i = 0; i < 10; ++i)
        engine::runtime().reportError("attempt to compare nil with number", "level:42");
    settle();
    EXPECT_EQ(errorLogRequests(), 1u);
    for (const auto& r : server.requests()) {
        if (r.path == "/gridmere2/php/logerror.php") {
            // The body is form-encoded: spaces become +, the CR LF between message and location
            // %0D%0A, and the colon %3A.
            EXPECT_NE(r.body.find("attempt+to+compare+nil+with+number%0D%0Alevel%3A42"), std::string::npos)
                << r.body;
        }
    }

    // The order is B, A, B, A: each text differs from the one just before it, so a text that
    // returns after another is sent again.
    for (int i = 0; i < 4; ++i) engine::runtime().reportError(i % 2 ? "error A" : "error B");
    settle();
    // The server's list still holds the first request, so 1 + 4 = 5.
    EXPECT_EQ(errorLogRequests(), 5u);
}

#pragma once
// Common ground of the online tests: a loopback data server that records what arrives, the game
// state pointed at it (online, plain HTTP on loopback allowed), a fixed device clock, documents
// in a scratch folder, and a pump that runs frames of virtual time until an answer is in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/http.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "online/signin.hpp"
#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "support/httpfixture.hpp"
#include "text/translate.hpp"
#include "utils/admanager.hpp"
#include "utils/connection.hpp"

namespace onlinetest {

inline constexpr std::int64_t kNow = 1700000000;

struct OnlineTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    testsupport::HttpFixture server;
    std::filesystem::path dir;
    std::vector<std::pair<std::string, std::string>> messages;  // message boxes shown
    testsupport::FakeDialogs dialogs;
    gridmere::PortBinding dialogsBound;

    void SetUp() override {
        static std::atomic<int> n{0};
        dir = std::filesystem::temp_directory_path() /
              ("gm2-online-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir);
        engine::files::setDocumentsDirectory(dir);
        testsupport::resetGame();
        testsupport::freezeDeviceClock(kNow);
        gridmere::_deviceID = "city-1";
        gridmere::gameStats.deviceID = "city-1";
        dialogs.message = [this](const std::string& t, const std::string& x) { messages.emplace_back(t, x); };
        dialogsBound = testsupport::bindPort(dialogs);
        gridmere::resetSignInWrappers();
        gridmere::adManager.reset();
        gridmere::onlineSettings = gridmere::OnlineSettings();
        gridmere::onlineSettings.allowPlainHttpOnLoopback = true;
        gridmere::_gameOnline = true;
    }
    void TearDown() override {
        engine::http::client().cancelAll();
        server.stop();
        gridmere::_gameOnline = false;
        gridmere::dataServerAddress.clear();
        gridmere::websiteAddress.clear();
        gridmere::resetSignInWrappers();
        gridmere::adManager.reset();
        gridmere::onlineSettings = gridmere::OnlineSettings();
        testsupport::resetGame();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Starts the server (handlers registered first) and points the game at it.
    void startServer() {
        ASSERT_TRUE(server.start());
        gridmere::dataServerAddress = server.url();
        gridmere::websiteAddress = server.url();
    }

    // Runs frames of virtual time until the condition holds (bounded by the wall clock).
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            rt.advance(33);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Runs frames until the server has recorded n requests.
    bool waitForRequests(std::size_t n) {
        return pumpUntil([&] { return server.requestCount() >= n; });
    }
    // Runs frames until nothing is pending on the engine's HTTP client.
    bool drain() {
        return pumpUntil([] { return engine::http::client().pendingCount() == 0; });
    }
    // The recorded requests to one script of the data server.
    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& script) const {
        std::vector<testsupport::RecordedRequest> out;
        for (auto& r : server.requests())
            if (r.path == "/gridmere2/php/" + script) out.push_back(r);
        return out;
    }
};

}  // namespace onlinetest

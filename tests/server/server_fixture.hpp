#pragma once
// The real data server on loopback, over HTTPS with a self-signed pair the game's client trusts by
// its CA-file setting, on the test's own database (see testStorageSetting); the game state pointed
// at it as the online tests point it at their recording server.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "dataserver.hpp"
#include "engine/crypto.hpp"
#include "engine/http.hpp"
#include "game/online_fixture.hpp"
#include "loopback_server.hpp"
#include "storage.hpp"

namespace servertest {

struct ServerTest : onlinetest::OnlineTest {
    LoopbackServer loopback;
    // The running server's storage and server, as the tests reach them.
    gmserver::Storage* storage = nullptr;
    gmserver::DataServer* dataServer = nullptr;

    gmserver::ServerOptions options() const { return loopback.options(); }

    void SetUp() override {
        OnlineTest::SetUp();
        gridmere::onlineSettings.allowPlainHttpOnLoopback = false;
        std::string error;
        ASSERT_TRUE(loopback.start(dir, error)) << error;
        storage = loopback.storage.get();
        pointGameAtServer();
    }
    void TearDown() override {
        engine::http::client().cancelAll();
        dataServer = nullptr;
        storage = nullptr;
        loopback.stop();
        OnlineTest::TearDown();
    }

    void startDataServer(const gmserver::ServerOptions& o) {
        std::string error;
        ASSERT_TRUE(loopback.serve(o, error)) << error;
        pointGameAtServer();
    }
    void pointGameAtServer() {
        dataServer = loopback.server.get();
        gridmere::dataServerAddress = base();
        gridmere::websiteAddress = base();
    }
    std::string base() const { return loopback.base(); }

    // Plays as the city `id` from now on.
    static void as(const std::string& id) {
        gridmere::_deviceID = id;
        gridmere::gameStats.deviceID = id;
    }

    // A forced save's upload of the city `id` as the game sends it; the record and the map go
    // with it from level 10.
    void upload(const std::string& id, const std::string& name, int level, double residential, double xp,
                const nlohmann::json& grid = nlohmann::json::array({nlohmann::json::array({"t1"})})) {
        as(id);
        auto& s = gridmere::gameStats;
        s.cityName = name;
        s.level = level;
        s.residential = residential;
        s.xp = xp;
        s.lastSavedRecord = nlohmann::json{{"xp", xp}, {"cityName", name}};
        bool done = false;
        ASSERT_TRUE(s.uploadCity(grid, [&](const gridmere::ServerAnswer& a) {
            EXPECT_FALSE(a.networkError) << a.errorText;
            done = true;
        }));
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }

    // A request as the game's client sends it, with the headers of `device`; the answer's status
    // (0 when no answer came).
    int status(engine::http::Method method, const std::string& pathAndQuery, const std::string& body = {},
               const std::string& device = "city-1", std::optional<std::string> hash = std::nullopt) {
        engine::http::Request r;
        r.method = method;
        r.url = base() + pathAndQuery;
        r.headers = {{"device", device},
                     {"hash", hash.value_or(engine::crypto::md5Hex(device))},
                     {"Content-Type", "application/x-www-form-urlencoded"}};
        r.body = body;
        r.timeout = std::chrono::seconds(10);
        std::optional<int> got;
        engine::http::client().request(
            std::move(r), [&](const engine::http::Response& res) { got = res.isError ? 0 : res.status; });
        pumpUntil([&] { return got.has_value(); }, std::chrono::seconds(10));
        return got.value_or(-1);
    }
    int get(const std::string& pathAndQuery, const std::string& device = "city-1") {
        return status(engine::http::Method::Get, pathAndQuery, {}, device);
    }
    int post(const std::string& path, const std::string& body, const std::string& device = "city-1") {
        return status(engine::http::Method::Post, path, body, device);
    }

    // Waits for a callback that fills `slot`.
    template <class T>
    bool await(const std::optional<T>& slot) {
        return pumpUntil([&] { return slot.has_value(); });
    }
};

}  // namespace servertest

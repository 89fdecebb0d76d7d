// The game-state object: money and gold, the clock, day or night and the default open land.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/http.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/httpfixture.hpp"

using namespace gridmere;

TEST(GameStatsMoney, RoundsDownAndNeverGoesNegative) {
    GameStats s;
    s.setMoney(12.9);
    EXPECT_EQ(s.getMoney(), 12);
    s.setMoney(10);
    s.addMoney(-2.3);
    EXPECT_EQ(s.getMoney(), 7);
    s.setMoney(10);
    s.addMoney(2.7);
    EXPECT_EQ(s.getMoney(), 12);
    s.setMoney(10);
    s.addMoney(-20);
    EXPECT_EQ(s.getMoney(), 0);
    s.setGold(0);
    s.addGold(5);
    EXPECT_EQ(s.getGold(), 5);
    s.setGold(3);
    s.addGold(-3.5);  // takes 4
    EXPECT_EQ(s.getGold(), 0);
}

TEST(GameStatsMoney, LargeAmountsAreExact) {
    GameStats s;
    for (std::int64_t amount :
         {1000000000000000LL, 123456789012345LL, 9999999999999999LL, 9007199254740993LL}) {
        s.setMoney(amount);
        EXPECT_EQ(s.getMoney(), amount);
        EXPECT_EQ(s.getMoneyText(), std::to_string(amount));
    }
    s.setMoney(1e15);
    EXPECT_EQ(s.getMoney(), 1000000000000000LL);
    // Adding around 2^53 stays exact, where a double would not.
    s.setMoney(9007199254740992LL);
    s.addMoney(std::int64_t{1});
    EXPECT_EQ(s.getMoney(), 9007199254740993LL);
    // Beyond 64 bits the digits are still held.
    s.setMoney(9223372036854775807LL);
    s.addMoney(std::int64_t{9223372036854775807LL});
    EXPECT_EQ(s.getMoneyText(), "18446744073709551614");
    s.addMoney(-1e30);
    EXPECT_EQ(s.getMoney(), 0);
}

TEST(GameStatsDayOrNight, FollowsTheSettingAndTheHour) {
    struct Case {
        int dayNight, firstLoad, hour;
        const char* expected;
    };
    const Case cases[] = {
        {1, 0, 5, "night"}, {1, 0, 6, "day"},    {1, 0, 20, "day"}, {1, 0, 21, "night"}, {1, 0, 0, "night"},
        {2, 0, 23, "day"},  {3, 0, 12, "night"}, {7, 0, 23, "day"}, {3, 1, 23, "day"},   {1, 1, 2, "day"},
    };
    for (const auto& c : cases) {
        GameStats s;
        s.dayNight = c.dayNight;
        s.firstLoad = c.firstLoad;
        s.updateDayOrNight(c.hour);
        EXPECT_EQ(s.dayOrNight, c.expected) << c.dayNight << " " << c.firstLoad << " " << c.hour;
        EXPECT_EQ(s.isNight, std::string(c.expected) == "night");
    }
    // 05:59 and 20:59 only matter through their hour; without one the device clock's local hour.
    const std::int64_t base = 1700000000;
    const int hour = engine::DeviceClock::localTime(base).tm_hour;
    testsupport::freezeDeviceClock(base + ((21 - hour + 24) % 24) * 3600);
    GameStats s;
    s.firstLoad = 0;
    s.dayNight = 1;
    s.updateDayOrNight();
    EXPECT_TRUE(s.isNight);
    engine::runtime().reset();
}

TEST(GameStatsInit, OpensTheCentreAndSetsRunDefaults) {
    testsupport::resetGame();
    _gameOnline = false;
    testsupport::freezeDeviceClock(std::int64_t{1700000000});
    GameStats& s = gameStats;  // the game's own state: its open land sets the tile locks
    s.fbId = "123";
    s.loaded = true;
    s.messageLog.push_back({"x", ""});
    s.init();
    EXPECT_EQ(s.gameTime, 1700000000);
    EXPECT_TRUE(tileStats[1][1].isLocked);
    EXPECT_FALSE(tileStats[96][96].isLocked);
    EXPECT_EQ(s.citySize, 0);
    EXPECT_EQ(s.dayNight, 2);
    EXPECT_EQ(s.fbId, "0");
    EXPECT_FALSE(s.loaded);
    EXPECT_TRUE(s.myMap);
    EXPECT_TRUE(s.noFill);
    EXPECT_TRUE(s.messageLog.empty());
    ASSERT_TRUE(s.hasAreaGrid());
    int open = 0;
    for (int ax = 1; ax <= 40; ++ax)
        for (int ay = 1; ay <= 40; ++ay)
            if (s.isAreaUnlocked(ax, ay)) {
                ++open;
                // block (ax, ay) covers tiles (ax - 1) * 5 + 1 .. ax * 5: 91 .. 110 in both directions
                EXPECT_GE((ax - 1) * 5 + 1, 91);
                EXPECT_LE(ax * 5, 110);
                EXPECT_GE((ay - 1) * 5 + 1, 91);
                EXPECT_LE(ay * 5, 110);
            }
    EXPECT_EQ(open, 16);
    EXPECT_FALSE(s.isAreaUnlocked(0, 20));
    EXPECT_FALSE(s.isAreaUnlocked(20, 41));
    testsupport::resetGame();
}

namespace {

// Runs the engine's HTTP client until the pending request is answered (bounded).
void pumpUntilAnswered(GameStats& s) {
    for (int i = 0; i < 1000 && s.networkID; ++i) {
        engine::http::client().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Never leave an answer pending for an object that is about to go.
    if (s.networkID) engine::http::client().cancel(*s.networkID);
}

}  // namespace

TEST(GameStatsTime, DeviceClockThenServerTimeWhenItIsANumber) {
    testsupport::HttpFixture server;
    std::string answer;
    int status = 200;
    server.on("GET", "/gridmere2/php/gettime.php", [&](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(answer, "text/plain");
    });
    ASSERT_TRUE(server.start());
    dataServerAddress = server.url();
    std::vector<std::string> console;
    auto previous = engine::console::setSink([&](std::string_view line) { console.emplace_back(line); });

    GameStats s;
    testsupport::freezeDeviceClock(std::int64_t{1600000000});

    _gameOnline = false;
    s.getTime();
    EXPECT_EQ(s.gameTime, 1600000000);
    EXPECT_FALSE(s.networkID.has_value());
    EXPECT_EQ(server.requestCount(), 0u);

    struct Case {
        const char* body;
        int status;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"1700000123", 200, 1700000123}, {"1700000123\n", 200, 1700000123}, {"soon", 200, 1600000000},
        {"", 200, 1600000000},           {"1700000123", 500, 1600000000},
    };
    _gameOnline = true;
    for (const auto& c : cases) {
        answer = c.body;
        status = c.status;
        s.getTime();
        EXPECT_EQ(s.gameTime, 1600000000);  // the device clock at once
        ASSERT_TRUE(s.networkID.has_value());
        pumpUntilAnswered(s);
        EXPECT_FALSE(s.networkID.has_value());
        EXPECT_EQ(s.gameTime, c.expected) << c.body << " " << c.status;
    }
    // The time request carries only the content type, no city headers.
    auto last = server.lastRequest();
    EXPECT_FALSE(last.hasHeader("device"));
    EXPECT_FALSE(last.hasHeader("hash"));
    EXPECT_EQ(last.header("content-type"), "application/x-www-form-urlencoded");

    // A refused connection keeps the device clock and says so.
    server.stop();
    console.clear();
    s.getTime();
    pumpUntilAnswered(s);
    EXPECT_EQ(s.gameTime, 1600000000);
    bool reported = false;
    for (auto& line : console) reported = reported || line == "Cannot get server time";
    EXPECT_TRUE(reported);

    engine::console::setSink(previous);
    _gameOnline = false;
    dataServerAddress.clear();
}

TEST(GameStatsClock, GameDatesFollowTheRuntimesVirtualClock) {
    // The game's default clock is the engine's device clock: under a virtual clock a run of an hour
    // of virtual time moves the game's date on by an hour (not by the wall time it took).
    engine::runtime().reset();
    engine::runtime().setClock(std::make_unique<engine::VirtualClock>());
    GameStats s;
    s.getTime();
    const std::int64_t before = s.gameTime;
    engine::runtime().advance(3600 * 1000.0);
    s.getTime();
    const std::int64_t after = s.gameTime;
    EXPECT_GE(after - before, 3599);
    EXPECT_LE(after - before, 3601);
    engine::runtime().reset();
}

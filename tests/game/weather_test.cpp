// The weather: which rolls start a weather, rain or snow by the month, the darkening of rain and
// storms, the strikes' timing, thunder only with music on, the stop (with the rain sound) and one
// roll chain.
#include "scenes/weather.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "engine/runtime.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

// Counts what the weather asks of the mixer.
struct RecordingAudio : SilentAudio {
    std::vector<Handle>* plays;
    std::vector<int>* fades;
    RecordingAudio(std::vector<Handle>* p, std::vector<int>* f) : plays(p), fades(f) {}
    bool play(Handle h, int, int, double, std::function<void()>) override {
        plays->push_back(h);
        return true;
    }
    void fadeOut(int channel, double) override { fades->push_back(channel); }
};

constexpr std::int64_t january15 = 1768478400;  // 2026-01-15 12:00 UTC
constexpr std::int64_t march15 = 1773576000;    // 2026-03-15 12:00 UTC

struct WeatherTest : ::testing::Test {
    std::deque<long long> draws;  // handed out in order; when empty, the low end of the range
    int rolls = 0;                // draws of 1..10 (one a weather roll)
    std::vector<SfxAudio::Handle> plays;
    std::vector<int> fades;

    void SetUp() override {
        testsupport::resetGame();
        testsupport::freezeDeviceClock(march15);
        weatherDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
        gameStats.firstLoad = 0;
        gameStats.weather = 1;
        gameStats.sound = 1;
        gameStats.music = 1;
        sfx.setAudio(std::make_unique<RecordingAudio>(&plays, &fades));
        sfx.init();
        weather::setRandomSource([this](long long lo, long long hi) {
            if (lo == 1 && hi == 10) ++rolls;
            if (draws.empty()) return lo;
            const long long v = draws.front();
            draws.pop_front();
            return v;
        });
    }
    void TearDown() override {
        sfx.setAudio(nullptr);
        testsupport::resetGame();
    }
    void advance(double ms) { engine::runtime().advance(ms); }
    bool thunderPlayed() const {
        for (auto h : plays)
            if (h == sfx.thunder || h == sfx.thunder2) return true;
        return false;
    }
};

TEST_F(WeatherTest, ARollStartsAWeatherOnlyOnFiveWithTheTutorialOverTheSettingOnAndNoCityMap) {
    struct Case {
        const char* what;
        long long draw;
        int firstLoad, setting;
        const char* scene;
        bool starts;
    };
    const Case cases[] = {
        {"wins", 5, 0, 1, "level", true},
        {"other number", 4, 0, 1, "level", false},
        {"tutorial", 5, 1, 1, "level", false},
        {"setting off", 5, 0, 0, "level", false},
        {"city map shown", 5, 0, 1, "cityMap", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        gameStats.firstLoad = c.firstLoad;
        gameStats.weather = c.setting;
        sceneManager.activeScene = c.scene;
        weatherDisplayGroup->setAlpha(0.7);
        draws = {c.draw, 2};  // the roll, then no storm
        cityWeather().weatherTick();
        EXPECT_EQ(gameStats.raining, c.starts);
        EXPECT_EQ(weather::hasEmitter(), c.starts);
        if (!c.starts) {
            EXPECT_EQ(weatherDisplayGroup->alpha(), 0);
        }
        TearDown();
    }
}

TEST_F(WeatherTest, WinterSnowsFourTimesInFiveAndSnowNeverDarkensMarchAlwaysRains) {
    testsupport::freezeDeviceClock(january15);
    draws = {5, 2};  // wins; not the one-in-five rain
    cityWeather().weatherTick();
    advance(1500);
    EXPECT_TRUE(gameStats.raining);
    EXPECT_EQ(weather::darkness(), 0);
    EXPECT_FALSE(weather::isStorm());
    advance(20000);
    EXPECT_EQ(weather::strikesSoFar(), 0);
    advance(weather::durationMs);
    EXPECT_FALSE(gameStats.raining);

    advance(2000);
    draws = {5, 1, 2};  // wins; the one-in-five rain; no storm
    cityWeather().weatherTick();
    advance(1500);
    EXPECT_NEAR(weather::darkness(), weather::rainDarkness, 1e-9);

    advance(weather::durationMs + 2000);
    testsupport::freezeDeviceClock(march15);
    draws = {5, 2};  // wins; the next draw is the storm roll, not a kind
    cityWeather().weatherTick();
    advance(1500);
    EXPECT_NEAR(weather::darkness(), weather::rainDarkness, 1e-9);
}

TEST_F(WeatherTest, AStormDarkensFurtherStrikesAfterTwoSecondsThenEveryFourToEightUntilTheStop) {
    // With every draw at the low end of its range: a storm; each strike t = 100 ms, a follow-up
    // (1 in 2) 2 x 100 + 0 ms later, and the next strike 4000 ms later.
    // Timers fire on the first frame at or after their time, so each look is 50 ms off an edge.
    weather::start("rain");
    EXPECT_TRUE(weather::isStorm());
    advance(1050);
    EXPECT_NEAR(weather::darkness(), weather::stormDarkness, 1e-9);
    advance(900);  // 1950
    EXPECT_EQ(weather::strikesSoFar(), 0);
    advance(100);  // 2050
    EXPECT_EQ(weather::strikesSoFar(), 1);
    advance(300);                           // 2350
    EXPECT_EQ(weather::strikesSoFar(), 2);  // the follow-up
    advance(3600);                          // 5950
    EXPECT_EQ(weather::strikesSoFar(), 2);
    advance(150);                           // 6100
    EXPECT_EQ(weather::strikesSoFar(), 3);  // 4000 ms after the first
    EXPECT_TRUE(thunderPlayed());

    advance(weather::durationMs);
    EXPECT_FALSE(gameStats.raining);
    const int atStop = weather::strikesSoFar();
    advance(20000);
    EXPECT_LE(weather::strikesSoFar(), atStop + 1);  // at most the follow-up already set
    EXPECT_NE(std::find(fades.begin(), fades.end(), Sfx::rainChannel), fades.end());
}

TEST_F(WeatherTest, ThunderIsSilentWithTheMusicOff) {
    gameStats.music = 0;
    weather::start("rain");
    advance(10000);
    EXPECT_GT(weather::strikesSoFar(), 0);
    EXPECT_FALSE(thunderPlayed());
}

TEST_F(WeatherTest, OneRollChainEveryThreeMinutes) {
    draws = {};
    cityWeather().weatherTick();
    EXPECT_EQ(rolls, 1);
    advance(weather::rollIntervalMs - 50);
    EXPECT_EQ(rolls, 1);
    advance(100);
    EXPECT_EQ(rolls, 2);
    cityWeather().weatherTick();            // a second start replaces the pending roll
    advance(weather::rollIntervalMs + 60);  // timers fire on the next frame
    EXPECT_EQ(rolls, 4);
}

TEST_F(WeatherTest, TheSettingOffHidesTheLayerStopsTheRainAndClearsRaining) {
    weather::start("rain");
    weather::settingOff();
    EXPECT_FALSE(gameStats.raining);
    EXPECT_FALSE(weatherDisplayGroup->isVisible());
    EXPECT_NE(std::find(fades.begin(), fades.end(), Sfx::rainChannel), fades.end());
}

}  // namespace

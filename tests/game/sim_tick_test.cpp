// The game tick on a grid: one clock second per tick second, trade every 300 live seconds, the
// refused purchase, the reward slots, level-ups, the income sweep's log and its flags, the demand
// bars; and one trade settlement with its prices, order and messages (no scene here: the banner
// shows nothing, its text goes into the message log).
#include <vector>

#include "engine/clock.hpp"
#include "engine/device.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/mapseams.hpp"
#include "scenes/levelup.hpp"
#include "sim_fixture.hpp"
#include "simulation/tick.hpp"
#include "simulation/trade.hpp"
#include "support/game/portdoubles.hpp"
#include "utils/scenemanager.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

constexpr double startUnix = 1'700'000'000;  // a multiple of 5

struct CountingRewards final : GoalRewards {
    std::vector<std::int64_t> paidAt;
    void payNextGoalReward() override { paidAt.push_back(runtime().deviceClock().unixTime()); }
};
struct CountingLevelUp final : LevelUp {
    int shown = 0;
    void showLevelUp() override { ++shown; }
};
struct CountingAdvisor final : CityAdvisor {
    int turns = 0;
    void adviseCity() override { ++turns; }
};

class GameTick : public simtest::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        auto c = std::make_unique<engine::VirtualClock>();
        clock = c.get();
        runtime().setClock(std::move(c));
        runtime().deviceClock().anchor(*clock, startUnix);
        tickState.lastSecond = runtime().deviceClock().unixTime();
        bindings.push_back(compositionRoot().hudFigures.bind(hudFake));
        bindings.push_back(compositionRoot().goalRewards.bind(rewards));
        bindings.push_back(compositionRoot().levelUp.bind(levelUps));
        bindings.push_back(compositionRoot().cityAdvisor.bind(advisor));
    }
    // The texts of the message log, oldest first.
    static std::vector<std::string> logged() {
        std::vector<std::string> texts;
        for (const auto& e : gameStats.messageLog) texts.push_back(e.message);
        return texts;
    }
    static void makeLive() {
        gameStats.loaded = gameStats.myMap = gameStats.canOnFrame = gameStats.canCollectIncome = true;
        gameStats.firstLoad = 0;
    }
    // A frame 1/30 s after the last one, or the first frame of the next Unix second.
    void frame() {
        clock->set(clock->nowMs() + 1000.0 / 30);
        onGameTick();
    }
    void nextSecond() {
        clock->set(std::floor(clock->nowMs() / 1000 + 1) * 1000);
        onGameTick();
    }
    void seconds(int n) {
        for (int i = 0; i < n; ++i) nextSecond();
    }
    engine::VirtualClock* clock = nullptr;
    testsupport::FakeHudFigures hudFake;
    CountingRewards rewards;
    CountingLevelUp levelUps;
    CountingAdvisor advisor;
    std::vector<PortBinding> bindings;
};

TEST_F(GameTick, TheClockGainsOnePerTickSecondHoweverLongTheGap) {
    gameStats.gameTime = 5000;
    startGameTick();
    runtime().advance(10'000);  // 300 frames, ten Unix seconds
    EXPECT_EQ(gameStats.gameTime, 5010);
    EXPECT_EQ(gameStats.timePlayed, 10);
    EXPECT_EQ(gameStats.avgFPS, 30);

    // A frame after a stall of 7 s: one second more, not seven; a second frame in the same
    // Unix second adds nothing.
    clock->set(clock->nowMs() + 7000);
    runtime().step();
    EXPECT_EQ(gameStats.gameTime, 5011);
    EXPECT_EQ(gameStats.timePlayed, 11);
    clock->set(clock->nowMs() + 100);
    runtime().step();
    EXPECT_EQ(gameStats.gameTime, 5011);

    // Unset game time starts from the device clock.
    stopGameTick();
    gameStats.gameTime = 0;
    nextSecond();
    EXPECT_EQ(gameStats.gameTime, runtime().deviceClock().unixTime() + 1);
}

TEST_F(GameTick, TradeSettlesOnTheFirstLiveSecondAndThenEvery300EvenAfterARefusal) {
    for (const bool refusedFirst : {false, true}) {
        SCOPED_TRACE(refusedFirst);
        resetGameTick();
        tickState.lastSecond = runtime().deviceClock().unixTime();
        makeLive();
        gameStats.setMoney(0);
        gameStats.totalPowerSold = 0;
        gameStats.powerSelling = 1;
        gameStats.powerBuying = refusedFirst ? 1000 : 0;

        seconds(3);  // not live: the trade count does not run
        gameStats.canOnFrame = false;
        seconds(2);
        EXPECT_EQ(gameStats.totalPowerSold, 1);
        EXPECT_EQ(gameStats.powerBuying, 0);
        if (refusedFirst) {
            EXPECT_TRUE(recalcRunning);
        }
        for (int i = 0; i < 120 && recalcRunning; ++i) frame();  // the run that the refusal asked for

        makeLive();
        gameStats.powerSelling = 1;
        seconds(297);  // live seconds 3 .. 299
        EXPECT_EQ(gameStats.totalPowerSold, 1);
        seconds(1);  // live second 300
        EXPECT_EQ(gameStats.totalPowerSold, 2);
        seconds(300);
        EXPECT_EQ(gameStats.totalPowerSold, 3);
        resetStatistics();
    }
}

TEST_F(GameTick, ARefusedPurchaseEndsTheFrameBeforeTheCountersAndTheSweep) {
    makeLive();
    gameStats.setMoney(5);
    gameStats.waterBuying = 2;
    const int frames = tickState.frameCounter;
    nextSecond();
    EXPECT_EQ(tickState.frameCounter, frames);  // ended before the frame count and the sweep
    EXPECT_EQ(tickState.tradeSeconds, 1);
    EXPECT_TRUE(recalcRunning);
    EXPECT_EQ(gameStats.getMoney(), 5);
    EXPECT_EQ(gameStats.waterBuying, 0);
    nextSecond();
    EXPECT_EQ(tickState.frameCounter, frames + 1);
}

TEST_F(GameTick, RewardsArePaidOnIdleSecondsDivisibleByFive) {
    struct Case {
        const char* what;
        bool overlay;
        const char* tool;
        bool live;
        std::size_t payments;
    };
    for (const Case& c : {Case{"idle", false, "", true, 4}, Case{"overlay", true, "", true, 0},
                          Case{"tool", false, "road", true, 0}, Case{"not live", false, "", false, 0}}) {
        SCOPED_TRACE(c.what);
        rewards.paidAt.clear();
        makeLive();
        gameStats.canOnFrame = c.live;
        sceneManager.isOverlay = c.overlay;
        setUiMode(c.tool);
        seconds(20);
        EXPECT_EQ(rewards.paidAt.size(), c.payments);
        for (const std::int64_t s : rewards.paidAt) EXPECT_EQ(s % 5, 0);
    }
    sceneManager.isOverlay = false;
    setUiMode("");
}

TEST_F(GameTick, OneLevelPerIdleSecondAndTheHelpButtonGoesAtTen) {
    makeLive();
    gameStats.level = 8;
    gameStats.xp = xp_Levels[11];
    seconds(1);
    EXPECT_EQ(gameStats.level, 9);
    seconds(1);
    EXPECT_EQ(gameStats.level, 10);
    EXPECT_EQ(hudFake.helpRemoved, 1);
    seconds(5);
    EXPECT_EQ(gameStats.level, 12);
    EXPECT_EQ(levelUps.shown, 4);
    EXPECT_EQ(hudFake.ringEnds, 4);
    EXPECT_EQ(hudFake.helpRemoved, 1);
    runtime().advance(1000);  // the level text follows 1000 ms after each level
    EXPECT_NE(std::find(hudFake.levelsShown.begin(), hudFake.levelsShown.end(), 12),
              hudFake.levelsShown.end());
}

// With the real pop-up, levels owed wait for it: one level per pop-up, the next one 750 ms after
// the pop-up has gone.
TEST_F(GameTick, ALevelUpPopupHoldsTheNextLevelUntilAfterItCloses) {
    auto view = engine::display::newGroup(&runtime().stage());
    createLayerStack(*view);
    LevelUpModule popup;
    bindings.push_back(compositionRoot().levelUp.bind(popup));
    makeLive();
    gameStats.setMoney(0);
    gameStats.level = 8;
    gameStats.xp = xp_Levels[11];
    seconds(1);
    EXPECT_EQ(gameStats.level, 9);
    EXPECT_EQ(gameStats.getMoney(), 50000);
    EXPECT_FALSE(gameStats.canOnFrame);
    seconds(3);
    EXPECT_EQ(gameStats.level, 9);
    runtime().step();  // the pop-up's fade-in

    ASSERT_EQ(popupDisplayGroup->numChildren(), 1u);
    runtime().input().tap(originX + 10, originY + 10);  // on the lock: closes
    clock->set(clock->nowMs() + 200);
    runtime().step();
    EXPECT_EQ(popupDisplayGroup->numChildren(), 0u);
    clock->set(clock->nowMs() + 800);
    runtime().step();
    EXPECT_TRUE(gameStats.canOnFrame);
    seconds(1);
    EXPECT_EQ(gameStats.level, 10);
    EXPECT_EQ(gameStats.getMoney(), 150000);
}

TEST_F(GameTick, TheAdvisorWaitsThirtyIdleSeconds) {
    makeLive();
    sceneManager.isOverlay = true;
    seconds(40);  // not idle: the pause does not run
    sceneManager.isOverlay = false;
    seconds(30);
    EXPECT_EQ(advisor.turns, 0);
    seconds(2);
    EXPECT_EQ(advisor.turns, 2);
}

TEST_F(GameTick, TheDeviceMaySleepAfter600TickSeconds) {
    engine::device::setIdleTimer(false);
    runtime().advance(5000);  // frames without the tick count nothing
    seconds(599);             // counted on every tick second, live or not
    EXPECT_FALSE(engine::device::idleTimer());
    seconds(1);
    EXPECT_TRUE(engine::device::idleTimer());
    EXPECT_TRUE(tickState.idleTimerOn);
}

TEST_F(GameTick, TheSweepLogsMoneyAboveItsLevelsThresholdAndAnyGold) {
    struct Case {
        int level;
        double money, gold;
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{1, 5000, 0, {}}, Case{1, 5001, 0, {"collected: $5,001"}}, Case{11, 10000, 0, {}},
          Case{11, 10001, 2, {"collected: $10,001", "collected: 2 gold"}}}) {
        SCOPED_TRACE(c.money);
        makeLive();
        gameStats.messageLog.clear();
        gameStats.level = c.level;
        gameStats.lastThirtyDays = nlohmann::json::array();
        TickState& s = tickState;
        s.incomeColumn = maxTilesX;  // the next even frame visits the border column and ends
        s.frameCounter = 1;
        s.sweepMoney = c.money;
        s.sweepGold = c.gold;
        frame();
        std::vector<std::string> lines;
        for (const auto& e : gameStats.messageLog) lines.push_back(e.message);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(s.incomeColumn, 0);
        EXPECT_EQ(s.sweepMoney, 0);
        EXPECT_EQ((*gameStats.lastThirtyDays)["income"], nlohmann::json::array({c.money}));
        EXPECT_TRUE(gameStats.hasDoneFullCollection);
    }
}

TEST_F(GameTick, TheSweepStopsDuringASaveAndSkipsTheTilesDuringATool) {
    makeLive();
    simtest::SimTest::place(100, 150, "c1");
    gameStats.saving = true;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(tickState.incomeColumn, 0);
    gameStats.saving = false;
    setUiMode("road");
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(tickState.incomeColumn, 5);
    setUiMode("");
}

TEST(DemandBars, ValuesForTheCitysResidentsAndJobs) {
    struct Case {
        double R, C, I;
        DemandBars want;
    };
    for (const Case& c : {Case{0, 0, 0, {1, 1, 1}}, Case{10, 0, 0, {0.01, 1, 1}},
                          Case{0, 10, 0, {1, 0.01, 1}}, Case{30, 20, 10, {1, 1, 1}}}) {
        const DemandBars got = demandBarValues(c.R, c.C, c.I);
        EXPECT_DOUBLE_EQ(got.residential, c.want.residential) << c.R << " " << c.C << " " << c.I;
        EXPECT_DOUBLE_EQ(got.commercial, c.want.commercial) << c.R << " " << c.C << " " << c.I;
        EXPECT_DOUBLE_EQ(got.industrial, c.want.industrial) << c.R << " " << c.C << " " << c.I;
    }
}

// ------------------------------------------------------------------ one settlement
TEST_F(GameTick, APurchaseTheMoneyLeftDoesNotCoverIsRefusedAndTheBannerFollowsTwoSecondsLater) {
    gameStats.setMoney(10);
    gameStats.powerBuying = 2;
    gameStats.waterBuying = 2;
    EXPECT_TRUE(settleTrade());
    EXPECT_EQ(gameStats.getMoney(), 4);
    EXPECT_EQ(gameStats.powerBuying, 2);
    EXPECT_EQ(gameStats.waterBuying, 0);
    EXPECT_EQ(gameStats.totalPowerPurchased, 2);
    EXPECT_EQ(gameStats.totalWaterPurchased, 0);
    EXPECT_EQ(gameStats.totalSpentOnUtilities, 6);
    EXPECT_EQ(todaysIncome(), -6);
    EXPECT_TRUE(logged().empty());
    runtime().advance(1999);
    EXPECT_TRUE(logged().empty());
    runtime().advance(1);
    EXPECT_EQ(logged(), std::vector<std::string>{"resources purchased: $6"});

    // Money exactly equal to the cost buys it.
    gameStats.setMoney(6);
    EXPECT_FALSE(settleTrade());
    EXPECT_EQ(gameStats.getMoney(), 0);
}

TEST_F(GameTick, SalesPayAtTheirPricesIntoTheirTotalsWithTheBannerAtOnce) {
    gameStats.setMoney(0);
    gameStats.trashSelling = 5;
    gameStats.foodSelling = 5;
    gameStats.powerSelling = 1;
    gameStats.foodBuying = 1;
    EXPECT_FALSE(settleTrade());
    EXPECT_EQ(gameStats.getMoney(), 25 + 15 + 3 - 3);
    EXPECT_EQ(gameStats.totalValueCollectFromUtilities, 28);
    EXPECT_EQ(gameStats.totalValueCollectFromFarming, 15);
    EXPECT_EQ(gameStats.totalTrashSold, 5);
    EXPECT_EQ(gameStats.totalFoodSold, 5);
    EXPECT_EQ(gameStats.totalFoodPurchased, 1);
    EXPECT_EQ(todaysIncome(), 43 - 3);
    EXPECT_EQ(logged(), std::vector<std::string>{"resources sold: $43"});

    // Nothing to sell or buy: nothing moves and nothing shows.
    gameStats.trashSelling = gameStats.foodSelling = gameStats.powerSelling = gameStats.foodBuying = 0;
    runtime().advance(3000);
    gameStats.messageLog.clear();
    EXPECT_FALSE(settleTrade());
    runtime().advance(3000);
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(gameStats.getMoney(), 40);
}

}  // namespace

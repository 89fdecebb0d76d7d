// The headless game on a simulator that stays online: the free-gold offer appears above the
// bottom bar, a tap on it plays the simulated video and credits 1 gold; the exchange screen's
// rewards do the same through the city scene's hand-back, and an exchange of gold for money is in
// the saved record at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "persistence/documentstore.hpp"
#include "scenes/exchange.hpp"
#include "scenes/rewardedad.hpp"
#include "state/levelconfig.hpp"
#include "support/game/scenariogame.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

class ExchangeScenario : public testsupport::ScenarioGame {
  protected:
    ExchangeScenario() : ScenarioGame("exchange-scenario", "exchange-city", 21) { quietGoalRewards = true; }
    void TearDown() override {
        isSim = false;
        _gameOnline = false;
        ScenarioGame::TearDown();
    }
    // Plays frame by frame with the device online (the offline game's connection test would take
    // the simulator offline again every ten seconds).
    static void playOnline(double ms) {
        for (double t = 0; t < ms; t += 33) {
            _gameOnline = true;
            runtime().advance(33);
        }
    }
    static void tapOn(const engine::DisplayPtr& o) {
        ASSERT_TRUE(o);
        const engine::Bounds b = o->contentBounds();
        _gameOnline = true;
        runtime().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    static std::shared_ptr<CityExchange> openExchange() {
        SceneOptions o;
        o.params.set("buyWhat", "exchange");
        EXPECT_TRUE(sceneManager.showOverlay("cityexchange", std::move(o)));
        return std::dynamic_pointer_cast<CityExchange>(sceneManager.shownOverlay());
    }
    static nlohmann::json savedRecord() {
        auto r = documents::load("config");
        return r ? *r : nlohmann::json();
    }
};

TEST_F(ExchangeScenario, TheOfferAndTheRewardsTabCreditGoldAndAnExchangeIsSavedAtOnce) {
    startAndPlay(2000);
    ASSERT_EQ(gameStats.firstLoad, 0);
    isSim = true;
    playOnline(11000);  // the offer looks again and finds the simulator's ad
    ASSERT_TRUE(offerButton.isAd);
    const std::int64_t gold = gameStats.getGold();

    tapOn(offerButton.icon);
    playOnline(1500);
    EXPECT_EQ(gameStats.getGold(), gold + 1);
    EXPECT_FALSE(offerButton.isAd);
    EXPECT_EQ(savedRecord()["rewardGold"], 1);

    // The rewards tab: offered while an ad is available (the simulator's pause is over after 90 s).
    playOnline(91000);
    auto screen = openExchange();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->tabCount(), 2);
    screen->getReward();
    playOnline(1500);
    EXPECT_EQ(gameStats.getGold(), gold + 2);
    EXPECT_EQ(savedRecord()["rewardGold"], 2);

    playOnline(500);
    screen = openExchange();
    ASSERT_TRUE(screen);
    screen->chooseGoldTyped(2);
    const std::int64_t money = gameStats.getMoney();
    screen->exchangeGoldNow();
    EXPECT_EQ(gameStats.getGold(), gold);
    EXPECT_GE(gameStats.getMoney(), money + 200000);
    runtime().advance(500);  // the hand-back has saved the record
    const nlohmann::json record = savedRecord();
    EXPECT_EQ(record["gold"], gold);
    EXPECT_EQ(record["goldExchangedForMoney"], 2);
    EXPECT_FALSE(sceneManager.isOverlay);
}

}  // namespace

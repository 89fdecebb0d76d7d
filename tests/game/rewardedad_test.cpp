// The free-gold offer over the engine's ad-network stand-in: a watched video credits 1 gold, the
// offer comes back after the pause that follows the video, an offer without an ad fills once one
// is ready, and a tap the HUD may not take plays nothing.
#include "scenes/rewardedad.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ads.hpp"
#include "engine/log.hpp"
#include "hud_fixture.hpp"
#include "model/constants.hpp"
#include "persistence/documentstore.hpp"
#include "ports/compositionroot.hpp"
#include "support/game/portdoubles.hpp"
#include "utils/admanager.hpp"

using namespace gridmere;

namespace {

struct RewardedAdTest : hudtest::HudTest {
    testsupport::FakeDialogs fakeDialogs;
    PortBinding dialogsBinding;
    std::vector<std::pair<std::string, std::string>> messages;

    void SetUp() override {
        HudTest::SetUp();
        engine::console::setEnabled(false);
        engine::ads::StandInSettings s;
        s.showCard = false;
        s.initDelayMs = 100;
        s.loadDelayMs = 200;
        s.playMs = 5000;
        engine::ads::setStandInSettings(s);
        isGoogle = true;  // network A
        fakeDialogs.message = [this](const std::string& t, const std::string& x) {
            messages.emplace_back(t, x);
        };
        dialogsBinding = testsupport::bindPort(fakeDialogs);
        build();
        adManager.load();
    }
    void TearDown() override {
        dialogsBinding.release();
        adManager.reset();
        isGoogle = false;
        _gameOnline = false;
        engine::ads::setStandInSettings({});
        HudTest::TearDown();
    }
    void adsReady() {
        _gameOnline = true;
        adManager.init();
        rt.advance(500);
        ASSERT_TRUE(adManager.isAdAvailable());
    }
};

TEST_F(RewardedAdTest, AWatchedVideoCreditsOneGoldAndTheOfferReturnsAfterThePauseFromItsEnd) {
    adsReady();
    gameStats.setGold(0);
    createOfferButton();
    ASSERT_TRUE(offerButton.isAd);
    rt.advance(3000);

    tapOn(offerButton.icon);
    ASSERT_TRUE(adManager.networkA()->isShowing());
    EXPECT_FALSE(offerButton.isAd);
    rt.advance(5100);  // the video ends on the first frame after its 5 s
    rt.advance(800);
    EXPECT_EQ(gameStats.getGold(), 0);  // credited 1 s after the end
    rt.advance(300);
    EXPECT_EQ(gameStats.getGold(), 1);
    EXPECT_DOUBLE_EQ(gameStats.rewardGold, 1);
    ASSERT_FALSE(gameStats.messageLog.empty());
    EXPECT_EQ(gameStats.messageLog.back().message, "you have been credited 1 gold");
    const auto saved = documents::load("config");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["rewardGold"], 1);

    // The manager's 90 s pause runs from the end of the video, 5 s after the tap: the offer is
    // still hidden 95 s after the tap and back by 98 s.
    rt.advance(88800);
    EXPECT_FALSE(offerButton.isAd);
    rt.advance(3000);
    EXPECT_TRUE(offerButton.isAd);
    EXPECT_TRUE(offerButton.group->isVisible());
}

TEST_F(RewardedAdTest, WithoutAnAdThereIsTheMessageAndNoGold) {
    gameStats.setGold(4);
    EXPECT_FALSE(playRewardedAd());
    rewardedAdOffer().playRewardedAd();  // the hand-back's way in
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], (std::pair<std::string, std::string>{
                               "free gold", "sorry, an ad is not available at this time"}));
    rt.advance(10000);
    EXPECT_EQ(gameStats.getGold(), 4);
}

TEST_F(RewardedAdTest, AnOfferThatFoundNoAdFillsOnceOneIsReadyAfterTheTutorial) {
    gameStats.firstLoad = 1;
    startOfferCheck();
    rt.advance(1000);
    EXPECT_FALSE(offerButton.group);  // the tutorial runs
    gameStats.firstLoad = 0;
    rt.advance(10000);
    ASSERT_TRUE(offerButton.group);
    EXPECT_FALSE(offerButton.isAd);  // offline, no ad
    EXPECT_FALSE(offerButton.icon);

    adsReady();
    rt.advance(10000);
    EXPECT_TRUE(offerButton.isAd);
    EXPECT_TRUE(offerButton.icon);
}

TEST_F(RewardedAdTest, ATapTheHudMayNotTakePlaysNothing) {
    adsReady();
    createOfferButton();
    rt.advance(3000);
    setUiMode("road");
    tapOn(offerButton.icon);
    setUiMode("");
    levelState.hudReady = false;
    tapOn(offerButton.icon);
    EXPECT_FALSE(adManager.networkA()->isShowing());
    EXPECT_TRUE(offerButton.isAd);
    levelState.hudReady = true;
}

}  // namespace

// The rewarded ads manager over the engine's ad-network stand-ins: cool-down, daily cap, placement
// priority, the low-memory switch-off, consent, and the simulator's simulated ad.
#include "online_fixture.hpp"

using namespace onlinetest;
using gridmere::adManager;
using gridmere::gameStats;

namespace {

struct AdsTest : OnlineTest {
    int rewards = 0;

    void SetUp() override {
        OnlineTest::SetUp();
        engine::ads::StandInSettings s;
        s.showCard = false;
        s.initDelayMs = 100;
        s.loadDelayMs = 200;
        s.playMs = 1000;
        engine::ads::setStandInSettings(s);
        gridmere::isGoogle = true;  // network A, five placements
        gridmere::doNotShowAds.reset();
        adManager.load();
        adManager.setCallback([this](bool ok) { rewards += ok ? 1 : 0; });
    }
    void TearDown() override {
        adManager.reset();
        gridmere::isGoogle = gridmere::isSim = false;
        gridmere::doNotShowAds.reset();
        engine::ads::setStandInSettings({});
        OnlineTest::TearDown();
    }
    void watchOne() {
        adManager.play();
        rt.advance(1100);
    }
};

}  // namespace

TEST_F(AdsTest, CoolDownAfterEveryAdAndThirtyAdsAGameDay) {
    EXPECT_FALSE(adManager.isAdAvailable());  // nothing runs before init
    adManager.init();
    rt.advance(500);
    ASSERT_TRUE(adManager.isAdAvailable());
    EXPECT_FALSE(gameStats.noFill);

    watchOne();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(gameStats.adsShown, 1);
    EXPECT_EQ(gameStats.adsShown_Today, 1);
    rt.advance(1000);  // a placement has loaded again
    EXPECT_TRUE(adManager.coolDownActive());
    EXPECT_FALSE(adManager.isAdAvailable());
    rt.advance(87000);  // 88 s after the ad
    EXPECT_FALSE(adManager.isAdAvailable());
    rt.advance(2000);  // 90 s
    EXPECT_TRUE(adManager.isAdAvailable());

    gameStats.adsShown_Today = 30;  // the 31st ad of the day
    EXPECT_FALSE(adManager.isAdAvailable());
    gameStats.adsShown_Today = 0;  // a new game day
    EXPECT_TRUE(adManager.isAdAvailable());

    // Nothing to show: the message and no reward.
    gridmere::_gameOnline = false;
    adManager.play();
    EXPECT_EQ(rewards, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "sorry, an ad is not available at this time");
}

TEST_F(AdsTest, PlacementsAreTriedInPriorityOrderAndRetriedAfterAllFail) {
    auto s = engine::ads::standInSettings();
    s.failingPlacements = {"KZ2_VeryHigh"};
    engine::ads::setStandInSettings(s);
    adManager.init();
    rt.advance(800);
    ASSERT_TRUE(adManager.isAdAvailable());
    EXPECT_EQ(adManager.loadingCursor(), 2);
    watchOne();
    EXPECT_EQ(adManager.lastShownPlacement(), "KZ2_High");

    // Every placement fails: no fill; 90 s after the fifth failure loading starts again at the top.
    s.fill = false;
    engine::ads::setStandInSettings(s);
    adManager.reset();
    adManager.load();
    adManager.init();
    rt.advance(2000);
    EXPECT_EQ(adManager.loadingCursor(), 5);
    EXPECT_TRUE(gameStats.noFill);
    EXPECT_FALSE(adManager.isAdAvailable());
    s.fill = true;
    s.failingPlacements.clear();
    engine::ads::setStandInSettings(s);
    rt.advance(89000);
    EXPECT_FALSE(adManager.isAdAvailable());
    rt.advance(1500);
    EXPECT_EQ(adManager.loadingCursor(), 1);
    EXPECT_TRUE(adManager.isAdAvailable());
    EXPECT_FALSE(gameStats.noFill);
}

TEST_F(AdsTest, LowMemorySwitchesAdsOffForTheRun) {
    adManager.init();
    rt.advance(500);
    ASSERT_TRUE(adManager.isAdAvailable());
    gridmere::doNotShowAds = false;  // one or two warnings
    EXPECT_TRUE(adManager.isAdAvailable());
    gridmere::doNotShowAds = true;  // the third
    EXPECT_FALSE(adManager.isAdAvailable());

    // An init after that point starts no network, and none later either.
    adManager.reset();
    adManager.load();
    adManager.init();
    rt.advance(500);
    EXPECT_FALSE(adManager.networkA()->isInitialised());
    gridmere::doNotShowAds = false;
    adManager.init();
    rt.advance(500);
    EXPECT_FALSE(adManager.networkA()->isInitialised());
    EXPECT_FALSE(adManager.isAdAvailable());
}

TEST_F(AdsTest, NoConsentIsGivenOnThePlayersBehalf) {
    adManager.init();
    rt.advance(500);
    auto* a = adManager.networkA();
    ASSERT_TRUE(a->isInitialised());
    EXPECT_FALSE(a->userConsent());
    EXPECT_FALSE(a->personalisedAds());
    adManager.setUserConsent(true);  // the player's own choice
    EXPECT_TRUE(a->userConsent());
    EXPECT_TRUE(a->personalisedAds());
}

TEST_F(AdsTest, SimulatorPaysAtOnceAndFollowsTheOnlineFlag) {
    gridmere::isGoogle = false;
    gridmere::isSim = true;
    adManager.init();
    EXPECT_FALSE(adManager.initialised());
    EXPECT_TRUE(adManager.isAdAvailable());
    gridmere::_gameOnline = false;
    EXPECT_FALSE(adManager.isAdAvailable());
    gridmere::_gameOnline = true;
    adManager.play();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(adManager.isAdAvailable());  // cool-down

    // An ad that completes without having been displayed counts but pays nothing.
    adManager.completed();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(gameStats.adsShown, 2);
}

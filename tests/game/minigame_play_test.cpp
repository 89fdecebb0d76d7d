// The mini-game overlay: the run clock and its alarms, the best score kept and uploaded, the
// game-over panel's PLAY and CLOSE, the queued banners, the level counter and the jump keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/runtime.hpp"
#include "minigame/play.hpp"
#include "online_fixture.hpp"
#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"
#include "ui_fixture.hpp"
#include "utils/helper.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"

using namespace gridmere;
using Target = minigame::FlyingText::Target;

namespace {

struct MiniGamePlayTest : onlinetest::OnlineTest {
    uitest::RecordingAudio* audio = nullptr;
    std::shared_ptr<MiniGamePlay> play;
    std::int64_t second0 = onlinetest::kNow;

    void SetUp() override {
        OnlineTest::SetUp();
        _gameOnline = false;
        assetsManager.init();
        // The device's seconds turn over every 1000 ms of virtual time from here on.
        rt.deviceClock().anchor(rt.clock(), static_cast<double>(second0));
        gameStats.language = "en";
        gameStats.myMap = true;
        gameStats.firstLoad = 0;
        auto a = std::make_unique<uitest::RecordingAudio>();
        a->lastChannel = 200;
        audio = a.get();
        sfx.setAudio(std::move(a));
        sceneManager.newScene("level");
        sceneManager.gotoScene("level");
        sceneManager.registerModule("minigame.play", [] { return std::make_shared<MiniGamePlay>(); });
    }
    void TearDown() override {
        play.reset();
        sfx.setAudio(nullptr);
        OnlineTest::TearDown();
    }

    // Shows the overlay and runs frames until the run is live (its first run step not yet taken).
    void open() {
        ASSERT_TRUE(sceneManager.showOverlay("minigame.play"));
        play = std::dynamic_pointer_cast<MiniGamePlay>(sceneManager.shownOverlay());
        ASSERT_TRUE(play);
        for (int i = 0; i < 20 && !play->runLive(); ++i) rt.runFrames(1);
        ASSERT_TRUE(play->runLive());
    }
    // The world held still: the ball stays where a test puts it.
    void holdWorld() { play->world().physics().pause(); }
    int plays(const std::string& sound) const {
        int n = 0;
        for (const auto& p : audio->plays)
            if (audio->pathOf(p.handle) == sound) ++n;
        return n;
    }
    void moveBall(double x, double y) {
        play->world().ballBody().setPosition(x, y);
        play->world().ballBody().setLinearVelocity(0, 0);
    }
    // Frames up to just past the next turn of the device's second.
    void nextSecond() {
        const std::int64_t s = engine::deviceUnixTime();
        while (engine::deviceUnixTime() == s) rt.runFrames(1);
        rt.runFrames(1);
    }
    void tap(const UiButtonPtr& b) {
        ASSERT_TRUE(b);
        const auto box = b->contentBounds();
        rt.input().tap((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
    }
    // Ends the run and waits until the panel has faded in.
    void loseRun() {
        play->lost();
        rt.advance(350);
        ASSERT_EQ(play->gameOverPanel()->alpha(), 1);
    }
    std::size_t texts(const std::string& shown) const {
        std::size_t n = 0;
        for (const auto& c : play->hudGroup()->children())
            if (auto t = std::dynamic_pointer_cast<engine::Text>(c); t && t->text() == shown) ++n;
        return n;
    }
};

}  // namespace

TEST(MiniGameTimeText, MinutesAndTwoDigitSecondsAboveZero) {
    const std::pair<int, const char*> cases[] = {{25, "0:25"}, {9, "0:09"}, {65, "1:05"},
                                                 {70, "1:10"}, {0, "0"},    {-1, "0"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(timeText(seconds), text) << seconds;
}

TEST_F(MiniGamePlayTest, TheRunClockTicksOnTheFirstFrameThenOncePerSecondAndAlarmsElevenTimes) {
    open();
    holdWorld();
    EXPECT_EQ(play->timeShown(), "0:25");
    rt.runFrames(1);
    EXPECT_EQ(play->timeShown(), "0:24");
    EXPECT_EQ(play->countdown(), 24);
    EXPECT_EQ(play->scoreShown(), "1");  // the ball stood at x 100: one distance point

    // 199 units since the last tick earn one point; the rest is lost.
    const double x = play->world().ballX();
    moveBall(x + 199, play->world().ballY());
    nextSecond();
    EXPECT_EQ(play->runScore(), 2);
    EXPECT_EQ(play->countdown(), 23);

    // A minute away (the app in the background) still takes one second only.
    rt.deviceClock().anchor(rt.clock(), static_cast<double>(engine::deviceUnixTime() + 60));
    rt.runFrames(1);
    EXPECT_EQ(play->countdown(), 22);

    while (play->countdown() > 0) nextSecond();
    EXPECT_EQ(play->timeShown(), "0");
    EXPECT_TRUE(play->runLive());
    EXPECT_EQ(plays("audio/alarm.mp3"), 11);
    nextSecond();
    EXPECT_TRUE(play->isLost());
    EXPECT_FALSE(play->runLive());
    EXPECT_EQ(plays("audio/alarm.mp3"), 11);

    // After PLAY the first tick waits for the next turn of the second.
    rt.advance(400);
    play->pressPlay();
    rt.advance(250);
    ASSERT_TRUE(play->runLive());
    EXPECT_EQ(play->timeShown(), "0:25");
    nextSecond();
    EXPECT_EQ(play->timeShown(), "0:24");
}

TEST_F(MiniGamePlayTest, OnlyANewBestIsStoredSavedAndUploaded) {
    server.reply("POST", "/gridmere2/php/setscore.php", 200, "ok", "text/plain");
    startServer();
    _gameOnline = true;
    gameStats.score = 150;
    open();
    holdWorld();
    rt.runFrames(1);

    // Equal to the best: nothing changes, nothing is sent.
    play->addScore(150 - play->runScore());
    loseRun();
    EXPECT_EQ(play->bestScoreShown(), "150");
    EXPECT_EQ(gameStats.score, 150);

    // Above it: held, saved in the record at once and sent.
    play->pressPlay();
    rt.advance(300);
    play->addScore(123456 - play->runScore());
    loseRun();
    EXPECT_EQ(gameStats.score, 123456);
    EXPECT_EQ(play->gameScoreShown(), comma_value(123456.0));
    EXPECT_EQ(play->bestScoreShown(), comma_value(123456.0));
    const auto saved = documents::load("config");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["score"], 123456);
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(drain());
    const auto sent = requestsTo("setscore.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params.at("score"), "123456");
}

TEST_F(MiniGamePlayTest, ADoublePlayRestartsOnceAndCloseHandsBackEndMiniGame) {
    open();
    const std::size_t frameListeners = rt.enterFrame.size();
    const std::size_t keyListeners = rt.key().size();
    loseRun();
    EXPECT_LT(rt.enterFrame.size(), frameListeners);  // the run step is gone; the ball's stays
    EXPECT_LT(rt.key().size(), keyListeners);

    tap(play->playButton());
    rt.advance(50);
    tap(play->playButton());
    tap(play->closeButton());  // ignored while PLAY fades
    rt.advance(400);
    EXPECT_EQ(play->runsStarted(), 2);
    EXPECT_TRUE(play->runLive());
    EXPECT_FALSE(play->isLost());
    EXPECT_EQ(rt.enterFrame.size(), frameListeners);
    EXPECT_EQ(rt.key().size(), keyListeners);
    EXPECT_EQ(sceneManager.shownOverlay(), play);

    loseRun();
    gameStats.overlayEndedResult = "something else";
    tap(play->closeButton());
    rt.advance(300);
    EXPECT_EQ(gameStats.overlayEndedResult, "endMiniGame");
    EXPECT_EQ(gameStats.overlayEndedResultData.get(), nlohmann::json(""));
    EXPECT_EQ(sceneManager.shownOverlay(), nullptr);
    EXPECT_EQ(rt.enterFrame.size(), frameListeners - 2);  // neither the run step nor the ball's
    EXPECT_EQ(rt.key().size(), keyListeners - 1);
}

TEST_F(MiniGamePlayTest, BannersWaitForTheOneShowingWhileShortTextsNeverWait) {
    open();
    holdWorld();
    play->showBanner("NICE MOVE", {1, 0.5f, 0, 1});
    play->showBanner("GREAT MOVE", {1, 0.5f, 0, 1});
    play->flyText(100, 100, "+10", Target::Time);
    EXPECT_EQ(texts("NICE MOVE"), 1u);
    EXPECT_EQ(texts("GREAT MOVE"), 0u);
    EXPECT_EQ(texts("+10"), 1u);
    EXPECT_TRUE(play->bannerShowing());

    // The second's first try finds the first still showing; the first is gone 2000 ms after it
    // was made, and a later try shows the second.
    rt.advance(1500);
    EXPECT_EQ(texts("NICE MOVE"), 1u);
    EXPECT_EQ(texts("GREAT MOVE"), 0u);
    rt.advance(1600);
    EXPECT_EQ(texts("NICE MOVE"), 0u);
    EXPECT_EQ(texts("GREAT MOVE"), 1u);
    EXPECT_EQ(texts("+10"), 0u);  // the flying text has landed and gone

    // A banner still waiting when the mini-game closes is dropped with it.
    play->showBanner("FANTASTIC MOVE", {1, 0.5f, 0, 1});
    EXPECT_EQ(play->timers.live(), 1u);
    sceneManager.hideOverlay();
    EXPECT_EQ(play->timers.live(), 0u);
    rt.advance(3000);
    EXPECT_EQ(texts("FANTASTIC MOVE"), 0u);
}

TEST_F(MiniGamePlayTest, TheLevelRisesPastEveryTenThousandAndStartsAgainAfterARestart) {
    open();
    holdWorld();
    for (int run = 0; run < 2; ++run) {
        moveBall(10001, play->world().ballY());
        rt.runFrames(1);
        EXPECT_EQ(play->runLevel(), 2);
        EXPECT_EQ(play->world().runLevel(), 2);
        EXPECT_EQ(texts(language.translate("LEVEL <>", 2)), 1u);
        moveBall(35000, play->world().ballY());
        rt.runFrames(3);
        EXPECT_EQ(play->runLevel(), 4);  // once a frame: 3, then 4
        loseRun();
        play->pressPlay();
        rt.advance(300);
        holdWorld();
        EXPECT_EQ(play->runLevel(), 1);
    }
}

TEST_F(MiniGamePlayTest, SpaceJumpsOnTheDesktopEvenWhenReleasedInTheSameFrame) {
    open();
    for (int i = 0; i < 120 && !play->world().onPlatform(); ++i) rt.runFrames(1);
    ASSERT_TRUE(play->world().onPlatform());
    const double y = play->world().ballY();
    engine::KeyEvent k;
    k.keyName = "space";
    EXPECT_TRUE(rt.key().emit(k));
    k.phase = engine::KeyEvent::Phase::Up;
    EXPECT_TRUE(rt.key().emit(k));
    double top = y;
    for (int i = 0; i < 10; ++i) {
        rt.runFrames(1);
        top = std::min(top, play->world().ballY());
    }
    EXPECT_LT(top, y - 5);
    EXPECT_EQ(plays("audio/jump.mp3"), 1);

    // Once the run is lost the keys go back to whoever listens next.
    loseRun();
    k.phase = engine::KeyEvent::Phase::Down;
    EXPECT_FALSE(rt.key().emit(k));
}

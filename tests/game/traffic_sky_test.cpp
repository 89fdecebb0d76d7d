// The pausable position tweens, the balloon's crossings and paid tap, and the drifting clouds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/simpletransitions.hpp"
#include "vehicles/balloon.hpp"
#include "vehicles/clouds.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

// Balloon and clouds live in global display groups, so these are built anew for each test: the
// master group on the stage first, then the two groups inside it. The tests move time with
// rt.advance or rt.runFrames instead of waiting.
struct Sky : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    void SetUp() override {
        testsupport::resetGame();
        masterDisplayGroup = engine::display::newGroup(&rt.stage());
        balloonDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
        cloudDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
        rt.runFrames(1);
    }
    void TearDown() override { testsupport::resetGame(); }
};

// ------------------------------------------------------------------ tweens

struct Tweens : Sky {
    // Can be built from rt because the members of the base Sky are initialised before those of
    // this struct.
    SimpleTransitions tweens{rt};
    engine::GroupPtr a, b;
    void SetUp() override {
        // Has to run first, since it creates the master group that a and b are put into.
        Sky::SetUp();
        a = engine::display::newGroup(masterDisplayGroup.get());
        b = engine::display::newGroup(masterDisplayGroup.get());
    }
    // One pass at `ms` after now, without running the runtime's frames.
    void passAt(double ms) { tweens.update(rt.now() + ms); }
};

TEST_F(Tweens, PositionFollowsTheClockWithEasingAndOmittedCoordinates) {
    struct Case {
        const char* name;
        std::optional<double> x, y;
        engine::easing::Function easing;
        double atQuarterX, atQuarterY;
    };
    const double easedQuarter = engine::easing::inSine(0.25);
    for (const Case& c :
         {Case{"linear", 100, 200, nullptr, 25, 50}, Case{"x only", 100, std::nullopt, nullptr, 25, 10},
          Case{"eased", 100, 200, engine::easing::inSine, 100 * easedQuarter, 200 * easedQuarter}}) {
        SCOPED_TRACE(c.name);
        // An omitted y starts at 10 rather than 0, so a tween that wrongly wrote 0 would be
        // noticed.
        a->setPosition(0, c.y ? 0 : 10);
        tweens.add(a, c.x, c.y, 1000, c.easing);
        // A quarter of the 1000 ms: without easing, x is 100 * 0.25 = 25 and y is 200 * 0.25 = 50.
        passAt(250);
        EXPECT_DOUBLE_EQ(a->x(), c.atQuarterX);
        EXPECT_DOUBLE_EQ(a->y(), c.atQuarterY);
        // A long gap lands exactly on the target (an omitted coordinate stays).
        passAt(5000);
        EXPECT_EQ(a->x(), 100);
        EXPECT_EQ(a->y(), c.y.value_or(10));
        EXPECT_EQ(tweens.size(), 0u);
    }
}

TEST_F(Tweens, CompletionRunsOnceAndChainsTheNextStepFromTheNextFrame) {
    int done = 0;
    engine::DisplayPtr seen;
    // The callback adds a tween while update is still working through its list, so the list has to
    // cope with growing during a pass.
    tweens.add(a, 100, 0, 500, nullptr, [&](const engine::DisplayPtr& o) {
        ++done;
        seen = o;
        tweens.add(o, 100, 100, 1000);
    });
    passAt(2000);  // far past the end: one completion, the next step queued but not moved yet
    EXPECT_EQ(done, 1);
    EXPECT_EQ(seen, a);
    EXPECT_EQ(a->x(), 100);
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(tweens.size(), 1u);
    // The chained step counts from the runtime's clock, which has not moved, not from the time of
    // the earlier pass. Its 1000 ms are therefore over at the same 2000.
    passAt(2000);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a->y(), 100);
    // A missing object queues nothing.
    tweens.add(nullptr, 1, 1, 100);
    EXPECT_EQ(tweens.size(), 0u);
}

TEST_F(Tweens, ZeroAndNegativeDurationsCompleteAtTheFirstPassThatReachesThem) {
    for (double time : {0.0, -50.0}) {
        SCOPED_TRACE(time);
        a->setPosition(0, 0);
        int done = 0;
        tweens.add(a, 7, 8, time, nullptr, [&](const engine::DisplayPtr&) { ++done; });
        // A zero duration is over the moment it starts, so a pass at 0 ms is enough; the negative
        // one gets its pass 1 ms later.
        passAt(time < 0 ? 1 : 0);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(a->x(), 7);
        EXPECT_EQ(a->y(), 8);
    }
}

TEST_F(Tweens, CancelRemovesOnlyTheNewestAndTheOlderIsAppliedLast) {
    tweens.add(a, 100, 0, 1000);  // older
    tweens.add(a, 0, 100, 1000);  // newer
    // The newer tween writes (0, 50) first, then the older one writes (50, 0) over it.
    passAt(500);
    // Both ran this pass; the older one wrote last.
    EXPECT_DOUBLE_EQ(a->x(), 50);
    EXPECT_DOUBLE_EQ(a->y(), 0);
    int cancelledCalls = 0;
    tweens.add(b, 10, 10, 1000, nullptr, [&](const engine::DisplayPtr&) { ++cancelledCalls; });
    tweens.cancel(b.get());
    tweens.cancel(a.get());
    // Both of b's and a's newest tweens are gone; the older one on a goes on alone and stands at
    // 75 after 750 ms.
    EXPECT_EQ(tweens.size(), 1u);
    passAt(750);
    EXPECT_DOUBLE_EQ(a->x(), 75);
    passAt(2000);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(b->x(), 0);
}

TEST_F(Tweens, PauseHoldsPositionAndResumeKeepsTheRemainingTime) {
    int done = 0;
    tweens.add(a, 1000, 0, 1000, nullptr, [&](const engine::DisplayPtr&) { ++done; });
    rt.advance(400);
    const double before = a->x();
    // Only a lower bound, as the position follows the last frame run and not the exact 400 ms.
    EXPECT_GT(before, 300);
    tweens.pause();
    tweens.pause();  // a second pause keeps the first stamp
    // Far longer than the tween itself, so a pause that did not hold would have finished it.
    rt.advance(60000);
    EXPECT_EQ(a->x(), before);
    EXPECT_EQ(done, 0);
    tweens.resume();
    tweens.resume();  // without a pause: nothing
    rt.advance(100);
    EXPECT_NEAR(a->x(), before + 100, 40);
    // Running time without the pause is 400 + 100 + 450 = 950 ms, short of 1000. The next 100 ms
    // bring it to 1050 and complete it.
    rt.advance(450);
    EXPECT_EQ(done, 0);  // 950 ms of running time at most
    rt.advance(100);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a->x(), 1000);
}

TEST_F(Tweens, DestroyStopsEverything) {
    tweens.add(a, 100, 100, 100);
    tweens.destroy();
    // A tween added after destroy is not run either, which is why b stays at 0.
    tweens.add(b, 100, 100, 100);
    rt.advance(500);
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(tweens.size(), 0u);
}

// ------------------------------------------------------------------ the balloon

bool flickersWithin(Balloon& b, int frames) {
    // Stops at the first frame that shows the effect, so the clock moves by an amount the caller
    // cannot know in advance.
    for (int i = 0; i < frames; ++i) {
        engine::runtime().runFrames(1);
        if (b.image->hasFillEffect()) return true;
    }
    return false;
}

TEST_F(Sky, BalloonCrossesAndComesBackEveryThirtyMinutesFlickeringEachTime) {
    const double start = rt.now();
    // Advances to a time counted from the start, whatever the frames run in between have used up.
    // The times asked for must therefore rise.
    auto at = [&](double ms) { rt.advance(start + ms - rt.now()); };
    newBalloon();
    Balloon* b = currentBalloon();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->image, nullptr);
    EXPECT_NE(b->shadow, nullptr);  // made by day
    EXPECT_TRUE(b->isActive);
    EXPECT_TRUE(flickersWithin(*b, 40));
    at(2000);
    EXPECT_EQ(b->graphic->alpha(), 1);
    at(349000);  // still crossing
    EXPECT_TRUE(b->isActive);
    at(451000);  // over, invisible
    EXPECT_FALSE(b->isActive);
    EXPECT_FALSE(b->canAnimate);
    EXPECT_EQ(b->graphic->alpha(), 0);
    at(balloonRepeatMs - 1000);
    EXPECT_FALSE(b->isActive);
    at(balloonRepeatMs + 100);
    EXPECT_EQ(currentBalloon(), b);  // one balloon for the run
    EXPECT_TRUE(b->isActive);
    EXPECT_TRUE(flickersWithin(*b, 40));
}

TEST_F(Sky, BalloonMadeAtNightHasNoShadow) {
    // Set before the balloon is made, because the shadow is decided at that point.
    gameStats.isNight = true;
    newBalloon();
    ASSERT_NE(currentBalloon(), nullptr);
    EXPECT_EQ(currentBalloon()->shadow, nullptr);
}

TEST_F(Sky, BalloonTapPaysOneGoldOncePerCrossing) {
    gameStats.setGold(5);
    newBalloon();
    Balloon* b = currentBalloon();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->image, nullptr);
    engine::TouchEvent began;
    began.phase = engine::TouchEvent::Phase::Began;
    EXPECT_FALSE(b->image->dispatchTouch(began));  // passed on
    engine::TouchEvent ended;
    ended.phase = engine::TouchEvent::Phase::Ended;
    // A tap during the fade-out still pays when nobody has tapped before.
    const double start = rt.now();
    rt.advance(349500);
    EXPECT_TRUE(b->image->dispatchTouch(ended));
    // The second tap in the same crossing is not handled, and the gold stays at 5 + 1 = 6.
    EXPECT_FALSE(b->image->dispatchTouch(ended));
    EXPECT_EQ(gameStats.getGold(), 6);
    EXPECT_EQ(gameStats.collectFromBalloon, 1);
    // The next crossing pays again.
    rt.advance(start + balloonRepeatMs + 100 - rt.now());
    EXPECT_TRUE(b->image->dispatchTouch(ended));
    EXPECT_EQ(gameStats.getGold(), 7);
    EXPECT_EQ(gameStats.collectFromBalloon, 2);
}

// ------------------------------------------------------------------ the clouds

TEST_F(Sky, CloudCountFollowsTheFrameRateAndAlphaTheZoom) {
    // Up to 15 frames per second there are no clouds; above that the counts fit a third of the
    // rate cut to a whole number, as 16 gives 5.
    for (auto [fps, n] : std::vector<std::pair<double, int>>{{10, 0}, {15, 0}, {16, 5}, {30, 10}, {60, 20}})
        EXPECT_EQ(cloudCount(fps), n) << fps;
    for (auto [zoom, alpha] :
         std::vector<std::pair<double, double>>{{0.5, 1}, {1, 1}, {1.25, 0.5}, {1.5, 0}, {3, 0}}) {
        // The alpha is taken from the master group's scale: 1 up to zoom 1, then falling evenly to
        // 0 at 1.5, so 1.25 gives 0.5.
        masterDisplayGroup->setScale(zoom, zoom);
        setCloudAlpha();
        EXPECT_DOUBLE_EQ(cloudDisplayGroup->alpha(), alpha) << zoom;
    }
}

TEST_F(Sky, CloudsRunOnlyWithWeatherOnAndAFastEnoughFrameRate) {
    // A value no zoom here would give, so the later check for 1 shows that addClouds sets the
    // alpha itself.
    cloudDisplayGroup->setAlpha(0.3);
    gameStats.weather = 0;
    addClouds();
    gameStats.weather = 1;
    gameStats.avgFPS = 15;
    addClouds();
    // Longer than the 50.5 s a full set needs further down, so clouds that merely came late would
    // be seen.
    rt.advance(60000);
    EXPECT_EQ(cloudDisplayGroup->numChildren(), 0u);
    EXPECT_FALSE(gameStats.hasClouds);

    gameStats.avgFPS = 30;
    addClouds();
    EXPECT_TRUE(gameStats.hasClouds);
    EXPECT_EQ(cloudDisplayGroup->alpha(), 1);  // from the zoom
    rt.advance(50500);
    // Ten clouds for 30 frames per second. With two clouds after 12 s in the next test, this fits
    // one new cloud every 5 s.
    EXPECT_EQ(cloudDisplayGroup->numChildren(), 10u);
    // Each cloud has its shadow and drifts.
    const engine::DisplayPtr first = cloudDisplayGroup->children().front();
    EXPECT_EQ(std::static_pointer_cast<engine::Group>(first)->numChildren(), 2u);
    const double y = first->y();
    rt.advance(10000);
    EXPECT_LT(first->y(), y);
    // A crossing ends within 320 s; a cloud is replaced within a further 75 s.
    rt.advance(400000);
    EXPECT_EQ(cloudDisplayGroup->numChildren(), 10u);
    // The test's own pointer keeps the cloud alive after it has left the group, so it can still be
    // asked.
    EXPECT_TRUE(first->isRemoved());
}

TEST_F(Sky, WeatherOffRemovesTheCloudsAndThePendingOnesAreNotMade) {
    gameStats.avgFPS = 30;
    addClouds();
    rt.advance(12000);
    EXPECT_EQ(cloudDisplayGroup->numChildren(), 2u);
    gameStats.weather = 0;
    removeClouds();
    EXPECT_FALSE(gameStats.hasClouds);
    // Long enough for the fade to end and the two existing clouds to be removed.
    rt.advance(600);
    EXPECT_EQ(cloudDisplayGroup->numChildren(), 0u);
    // Weather back on at once: only the new set comes.
    gameStats.weather = 1;
    addClouds();
    // Clouds still pending from the first addClouds would push the number above 10 in this time.
    rt.advance(600000);
    EXPECT_EQ(cloudDisplayGroup->numChildren(), 10u);
    // Off and on again during the fade: the old set goes, the new one shows.
    removeClouds();
    // Still within the fade, which is what makes the old set's removal and the new set's start
    // overlap.
    rt.advance(200);
    addClouds();
    rt.advance(60000);
    EXPECT_EQ(cloudDisplayGroup->numChildren(), 10u);
    // The interrupted fade must not leave the shared group dimmed for the new clouds.
    EXPECT_EQ(cloudDisplayGroup->alpha(), 1);
}

}  // namespace

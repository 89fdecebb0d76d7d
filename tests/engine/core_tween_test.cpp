// Tweens under the virtual clock: easing end points and midpoints, delays, callbacks, iterations,
// tags, pause and resume, and targets that leave the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/easing.hpp"
#include "engine/runtime.hpp"

using namespace engine;

// Checks the easing curves as plain functions, then runs tweens on a runtime whose clock moves
// only when a test calls advance. Each tween test starts a tween on a target, steps the clock and
// reads the property back along with callback counters and the number of live tweens. Frames fall
// on the clock's own grid, so an advance can end between two frames and the value read is that of
// the last frame.
TEST(Easing, EndPointsAndMidpoints) {
    struct Case {
        const char* name;
        double mid;  // value at t = 0.5
    };
    // In and out forms mirror each other, so their midpoints add up to 1 (inCubic 0.125, outCubic
    // 0.875), and the inOut forms cross 0.5. Back and elastic curves leave the 0 to 1 range on
    // purpose.
    const Case cases[] = {
        {"linear", 0.5},
        {"inQuad", 0.25},
        {"outQuad", 0.75},
        {"inOutQuad", 0.5},
        {"inCubic", 0.125},
        {"outCubic", 0.875},
        {"inOutCubic", 0.5},
        {"inQuart", 0.0625},
        {"outQuart", 0.9375},
        {"inOutQuart", 0.5},
        {"inQuint", 0.03125},
        {"outQuint", 0.96875},
        {"inOutQuint", 0.5},
        {"inSine", 1 - std::cos(M_PI / 4)},
        {"outSine", std::sin(M_PI / 4)},
        {"inOutSine", 0.5},
        {"inExpo", 0.03125},
        {"outExpo", 0.96875},
        {"inOutExpo", 0.5},
        {"inCirc", 1 - std::sqrt(0.75)},
        {"outCirc", std::sqrt(0.75)},
        {"inOutCirc", 0.5},
        {"inBack", -0.0876975},
        {"outBack", 1.0876975},
        {"inOutBack", 0.5},
        {"inElastic", -0.015625},
        {"outElastic", 1.015625},
        {"inOutElastic", 0.5},
        {"inBounce", 0.234375},
        {"outBounce", 0.765625},
        {"inOutBounce", 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = easing::byName(c.name);
        // Must stop the test here, since an unknown name gives null and the next lines call
        // through it.
        ASSERT_NE(f, nullptr);
        EXPECT_NEAR(f(0.0), 0.0, 1e-9);
        EXPECT_NEAR(f(1.0), 1.0, 1e-9);
        EXPECT_NEAR(f(0.5), c.mid, 1e-3);
    }
    EXPECT_EQ(easing::byName("nope"), nullptr);
}

namespace {
struct TweenTest : ::testing::Test {
    Runtime rt;
    // Declared after rt because its initializer needs the stage; swapping the two members would
    // use a runtime not yet constructed.
    std::shared_ptr<RectShape> box = display::newRect(&rt.stage(), 0, 0, 10, 10);
    TweenParams move(double x, double time) {
        TweenParams p;
        p.values = {{"x", x}};
        p.time = time;
        return p;
    }
};
}  // namespace

TEST_F(TweenTest, DelayStartValueAndCallbacksInOrder) {
    std::vector<std::string> log;
    rt.advance(0);  // frame at 0
    auto p = move(100, 100);
    // The tween waits until 50 and runs until 150, so the frame at 100 is exactly its midpoint.
    p.delay = 50;
    p.easing = easing::inQuad;
    p.onStart = [&] { log.push_back("start"); };
    // Logging x inside the callback shows that the final value is written before onComplete runs.
    p.onComplete = [&] { log.push_back("complete x=" + std::to_string(int(box->x()))); };
    rt.transitions().to(box, p);
    box->setX(20);  // the start value is read when the delay is over, not at creation
    rt.advance(34);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(box->x(), 20);
    rt.advance(66);  // frame at 100: half way, inQuad gives a quarter of the change
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // This gives 40; a start value of 0 read at creation would give 25 instead.
    EXPECT_NEAR(box->x(), 20 + 80 * 0.25, 1e-9);
    rt.advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete x=100"}));
    EXPECT_EQ(rt.transitions().size(), 0u);
}

TEST_F(TweenTest, FromJumpsAtOnceAndReturns) {
    TweenParams p;
    p.values = {{"alpha", 0}};
    p.time = 100;
    box->setAlpha(0.8);
    rt.transitions().from(box, p);
    // No frame has run yet, so the jump to 0 comes from the call itself; the 0.8 set before it
    // becomes the end value.
    EXPECT_EQ(box->alpha(), 0);
    rt.advance(200);
    EXPECT_NEAR(box->alpha(), 0.8, 1e-6);
}

TEST_F(TweenTest, IterationsWithoutEndAndCancelByTagCallsOnCancel) {
    auto p = move(10, 100);
    // Zero means endless: 10000 ms covers a hundred rounds of 100 ms without one onComplete.
    p.iterations = 0;
    p.tag = "spin";
    int cancelled = 0;
    p.onCancel = [&] { ++cancelled; };
    int completed = 0;
    p.onComplete = [&] { ++completed; };
    rt.transitions().to(box, p);
    auto other = display::newRect(&rt.stage(), 0, 0, 1, 1);
    auto q = move(5, 1000);
    q.tag = "other";
    rt.transitions().to(other, q);
    rt.advance(10000);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(rt.transitions().size(), 1u);  // the endless one is still running
    EXPECT_EQ(rt.transitions().cancelTag("spin"), 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(rt.transitions().size(), 0u);
}

TEST_F(TweenTest, PauseByTagHoldsTheValueAndResumeContinuesWhereItStopped) {
    auto p = move(100, 100);
    p.tag = "walk";
    rt.advance(0);
    rt.transitions().to(box, p);
    rt.advance(50);  // frame at 33.3
    const double held = box->x();
    rt.transitions().pauseTag("walk");
    rt.advance(500);
    // The 500 ms wait is five times the tween's length, so a tween that kept running would have
    // reached 100.
    EXPECT_EQ(box->x(), held);
    rt.transitions().resumeTag("walk");
    rt.advance(40);  // 16.7 ms of the tween were left at the pause... plus one frame
    EXPECT_LT(box->x(), 100.0 + 1e-9);
    rt.advance(100);
    EXPECT_EQ(box->x(), 100);
}

TEST_F(TweenTest, TargetRemovedFromTheSceneIsDroppedSilently) {
    int completed = 0, cancelled = 0;
    auto p = move(100, 100);
    p.onComplete = [&] { ++completed; };
    p.onCancel = [&] { ++cancelled; };
    auto group = display::newGroup(&rt.stage());
    auto child = display::newRect(group.get(), 0, 0, 5, 5);
    rt.transitions().to(child, p);
    rt.transitions().to(box, move(50, 100));
    group->removeSelf();  // the child goes with its group
    box.reset();          // and a destroyed target
    // The stage still holds the rectangle after the reset above, so this call is what takes it out
    // of the scene.
    rt.stage().removeAll();
    rt.advance(500);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(rt.transitions().size(), 0u);
}

TEST_F(TweenTest, PlainObjectsAndCancelByTarget) {
    auto counter = std::make_shared<NumberObject>();
    counter->set("value", 10);
    TweenParams p;
    p.values = {{"value", 20}};
    p.time = 100;
    // With delta the value is a change, not an end point: 10 + 20 gives 30.
    p.delta = true;
    rt.transitions().to(counter, p);
    rt.advance(200);
    EXPECT_EQ(counter->get("value"), 30);
    rt.transitions().to(counter, p);
    // Counts only the tween just started; the first one has finished and is no longer held.
    EXPECT_EQ(rt.transitions().cancelTarget(counter.get()), 1);
}

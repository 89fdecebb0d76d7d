// Timers and tweens held by an owner's scope: cancelled when the owner goes, and only the owner's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/display.hpp"
#include "engine/runtime.hpp"
#include "engine/timerscope.hpp"

using namespace engine;

namespace {
struct TimerScopeTest : ::testing::Test {
    Runtime rt;  // a private runtime on its own virtual clock
    TweenParams slide() {
        TweenParams p;
        p.values = {{"x", 100}};
        p.time = 200;
        return p;
    }
};
}  // namespace

TEST_F(TimerScopeTest, TheOwnersDestructorCancelsItsTimersAndTweensButNoOneElses) {
    int owned = 0, repeats = 0, other = 0, cancelled = 0;
    auto box = display::newRect(&rt.stage(), 0, 0, 10, 10);
    auto p = slide();
    p.onCancel = [&] { ++cancelled; };
    {
        auto scope = std::make_optional<TimerScope>(rt.timers(), rt.transitions());
        scope->performWithDelay(100, [&](const TimerEvent&) { ++owned; });
        scope->performWithDelay(
            30, [&](const TimerEvent&) { ++repeats; }, TimerManager::forever);
        scope->to(box, p);
        rt.timers().performWithDelay(100, [&](const TimerEvent&) { ++other; });
        rt.advance(70);  // the repeating timer has fired twice, the tween is under way
        EXPECT_EQ(repeats, 2);
        EXPECT_EQ(scope->live(), 3u);
        scope.reset();
    }
    const double held = box->x();
    rt.advance(1000);
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(repeats, 2);  // the repeating timer stopped with its owner
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(box->x(), held);
    EXPECT_EQ(other, 1);  // a timer started outside the scope is not its owner's
    EXPECT_EQ(rt.timers().size(), 0u);
}

TEST_F(TimerScopeTest, CancelAllFromInsideItsOwnTimerAndStartingAgain) {
    TimerScope scope(rt.timers(), rt.transitions());
    int first = 0, second = 0, after = 0;
    scope.performWithDelay(
        10,
        [&](const TimerEvent&) {
            ++first;
            scope.cancelAll();  // the owner goes from within its own timer
        },
        TimerManager::forever);
    scope.performWithDelay(10, [&](const TimerEvent&) { ++second; });  // due in the same frame, later
    rt.advance(100);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    scope.performWithDelay(10, [&](const TimerEvent&) { ++after; });
    rt.advance(100);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scope.live(), 0u);
}

TEST_F(TimerScopeTest, HandlesKeptByTheOwnerStillCancelAndFinishedOnesAreForgotten) {
    TimerScope scope(rt.timers(), rt.transitions());
    int fired = 0;
    const TimerId kept = scope.performWithDelay(50, [&](const TimerEvent&) { ++fired; });
    EXPECT_TRUE(scope.cancel(kept));
    EXPECT_FALSE(scope.cancel(kept));
    // Many short timers that end on their own: the scope does not hold on to them.
    for (int i = 0; i < 100; ++i) {
        scope.performWithDelay(1, [&](const TimerEvent&) { ++fired; });
        rt.advance(34);
    }
    EXPECT_EQ(fired, 100);
    EXPECT_EQ(scope.live(), 0u);
    // A stale handle in the scope never cancels a newer timer of the manager that took its slot.
    const TimerId stale = scope.performWithDelay(1, [](const TimerEvent&) {});
    rt.advance(34);
    int outside = 0;
    rt.timers().performWithDelay(10, [&](const TimerEvent&) { ++outside; });
    EXPECT_FALSE(scope.cancel(stale));
    scope.cancelAll();
    rt.advance(34);
    EXPECT_EQ(outside, 1);
}

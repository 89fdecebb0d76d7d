// The frame loop under the virtual clock: order of frames, timers and tweens; signal dispatch rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/signal.hpp"

using namespace engine;

namespace {
// Time moves only when a test calls advance or runFrames, so frame counts and firing order can be
// compared exactly.
struct LoopTest : ::testing::Test {
    Runtime rt;  // a private runtime on its own virtual clock
};
}  // namespace

TEST_F(LoopTest, FramesFallOnMultiplesOfTheIntervalAndRunInPhaseOrder) {
    std::vector<std::string> log;
    rt.enterFrame.add([&](const FrameEvent& e) { log.push_back("frame " + std::to_string(e.frame)); });
    rt.lateUpdate.add([&](const FrameEvent&) { log.push_back("late"); });
    // Due at 40, it is too late for the frame at 33.3 and fires in the one at 66.7, ahead of that
    // frame's enterFrame listeners.
    rt.timers().performWithDelay(40, [&](const TimerEvent&) { log.push_back("timer"); });
    rt.advance(100);  // frames at 0, 33.3, 66.7, 100
    EXPECT_EQ(rt.frameCount(), 4u);
    EXPECT_DOUBLE_EQ(rt.lastFrameTime(), 100.0);
    const std::vector<std::string> want = {"frame 1", "late", "frame 2", "late", "timer",
                                           "frame 3", "late", "frame 4", "late"};
    EXPECT_EQ(log, want);
    // The clock reaches 1100, which is 33 intervals, and the frame at 0 makes 34. The last one
    // falls right on the end, so accumulated error could lose it.
    rt.advance(1000);
    EXPECT_EQ(rt.frameCount(), 34u);  // no drift over many frames
}

TEST_F(LoopTest, TimersFireInDueOrderWithTheirOwnCadence) {
    std::vector<std::string> log;
    auto& t = rt.timers();
    // The last argument is the number of firings; 0 keeps the timer repeating.
    t.performWithDelay(
        50, [&](const TimerEvent& e) { log.push_back("b" + std::to_string(e.count)); }, 3);
    t.performWithDelay(
        10, [&](const TimerEvent& e) { log.push_back("a" + std::to_string(e.count)); }, 0);
    rt.advance(34);  // frames 0 and 33.3: a is due at 10, 20, 30
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "a3"}));
    log.clear();
    // At the ties, 50 and 100, b goes first. Its second firing is due at 100, counted from the due
    // time 50 and not from the frame at 66.7 that ran it.
    rt.advance(66);  // up to 100: a at 40..100 and b at 50 and 100, interleaved by due time
    const std::vector<std::string> want = {"a4", "b1", "a5", "a6", "a7", "a8", "a9", "b2", "a10"};
    EXPECT_EQ(log, want);
}

TEST_F(LoopTest, TimerHandleCancelPauseAndResume) {
    auto& t = rt.timers();
    int fired = 0;
    TimerId self = t.performWithDelay(
        10,
        [&](const TimerEvent& e) {
            ++fired;
            // The frame at 33.3 has firings due at 10, 20 and 30, so the cancel must also drop the
            // third one within that same frame.
            if (e.count == 2) rt.timers().cancel(e.source);  // the handle passed to the callback
        },
        0);
    rt.advance(100);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(t.exists(self));

    int later = 0;
    TimerId p = t.performWithDelay(100, [&](const TimerEvent&) { ++later; });
    rt.advance(40);
    const double left = t.pause(p);
    EXPECT_NEAR(left, 60, 1e-6);  // made at 100, paused at 140
    rt.advance(1000);
    EXPECT_EQ(later, 0);
    t.resume(p);
    // Resumed at 1140 with 60 left, the timer is due at 1200. This stops at 1199, and the next 40
    // ms are longer than a frame interval, so a frame is sure to follow.
    rt.advance(left - 1);
    EXPECT_EQ(later, 0);
    rt.advance(40);
    EXPECT_EQ(later, 1);
}

TEST_F(LoopTest, TimerAddedInsideACallbackWaitsForTheNextFrame) {
    int inner = 0;
    // If the inner timer ran in the same frame, a callback that keeps adding zero-delay timers
    // would never let the frame end.
    rt.timers().performWithDelay(
        0, [&](const TimerEvent&) { rt.timers().performWithDelay(0, [&](const TimerEvent&) { ++inner; }); });
    rt.runFrames(1);
    EXPECT_EQ(inner, 0);
    rt.runFrames(1);
    EXPECT_EQ(inner, 1);
}

TEST(Signal, RemovalDuringDispatchIsImmediateAdditionWaitsForTheNextDispatch) {
    Signal<int> s;
    std::vector<std::string> log;
    ListenerId second = 0;
    s.add([&](int) {
        log.push_back("first");
        // The second emit calls this again with an id that is already gone, which must do no harm.
        s.remove(second);                             // not called in this dispatch
        s.add([&](int) { log.push_back("added"); });  // only from the next one
    });
    second = s.add([&](int) { log.push_back("second"); });
    s.emit(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // This dispatch adds another listener too, but only the one from the first emit is called, so
    // "added" appears once.
    s.emit(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(Signal, HandledStopsOnlyWhenAsked) {
    Signal<> s;
    int calls = 0;
    s.add([&] {
        ++calls;
        return true;
    });
    // Listeners may return nothing, which does not count as handling the signal.
    s.add([&] { ++calls; });
    EXPECT_TRUE(s.emitUntilHandled());
    EXPECT_EQ(calls, 1);
    // emit calls both listeners, taking the count from 1 to 3, and still reports that one of them
    // handled it.
    EXPECT_TRUE(s.emit());
    EXPECT_EQ(calls, 3);
}

TEST_F(LoopTest, ExceptionInAListenerBecomesAnUnhandledErrorAndTheLoopGoesOn) {
    std::vector<std::string> errors;
    rt.unhandledError.add([&](const ErrorEvent& e) {
        errors.push_back(e.message);
        return true;
    });
    int frames = 0;
    rt.enterFrame.add([&](const FrameEvent&) {
        ++frames;
        // The count goes up before the throw, so reaching 3 shows that the listener stays
        // registered and is called again in the next frame.
        if (frames == 2) throw std::runtime_error("boom");
    });
    rt.runFrames(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(errors, (std::vector<std::string>{"boom"}));
}

// Runtimes keep to themselves: a second runtime's end restores the default parent of the one
// before it, sprites play in the runtime they started in, a new clock or a reset restarts the frame
// schedule, and engine services' frame tasks outlive a reset while the game's go.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/display.hpp"
#include "engine/physics.hpp"
#include "engine/runtime.hpp"
#include "engine/texture.hpp"

using namespace engine;

namespace {
struct IsolationTest : ::testing::Test {
    void SetUp() override { runtime().reset(); }
    void TearDown() override { runtime().reset(); }
};

ImageSheetPtr twoFrameSheet() {
    auto sheet = std::make_shared<ImageSheet>();
    sheet->texture = makeTexture(4, 2);
    SheetFrame first, second;
    first.width = first.height = second.width = second.height = 2;
    second.x = 2;
    sheet->frames = {first, second};
    return sheet;
}
}  // namespace

TEST_F(IsolationTest, AShortLivedRuntimeGivesTheDefaultParentBack) {
    Group* before = display::defaultParent();
    ASSERT_EQ(before, &runtime().stage());
    {
        Runtime local;
        EXPECT_EQ(display::defaultParent(), &local.stage());
        auto inLocal = display::newRect(nullptr, 0, 0, 10, 10);
        EXPECT_EQ(inLocal->parent(), &local.stage());
    }
    EXPECT_EQ(display::defaultParent(), before);
    auto r = display::newRect(nullptr, 0, 0, 10, 10);
    EXPECT_EQ(r->parent(), &runtime().stage());
}

TEST_F(IsolationTest, RuntimesEndingOutOfOrderLeaveTheNewestLiveOneCurrent) {
    auto a = std::make_unique<Runtime>();
    auto b = std::make_unique<Runtime>();
    EXPECT_EQ(display::defaultParent(), &b->stage());
    a.reset();  // not the current one: nothing changes
    EXPECT_EQ(display::defaultParent(), &b->stage());
    b.reset();
    EXPECT_EQ(display::defaultParent(), &runtime().stage());
}

TEST_F(IsolationTest, ASpritePlaysInTheRuntimeItStartedIn) {
    auto sprite = display::newSprite(nullptr, twoFrameSheet(), {{"run", {0, 1}, 100, 0, false}});
    sprite->play();
    {
        Runtime local;      // its frames do not advance the process runtime's sprite
        local.advance(70);  // would be one frame step
    }
    EXPECT_EQ(sprite->frame(), 0);
    runtime().setClock(std::make_unique<VirtualClock>());
    runtime().advance(80);  // frames at 0 (start), 33, 67: past one frame time of 50 ms
    EXPECT_EQ(sprite->frame(), 1);
}

TEST_F(IsolationTest, ANewClockRestartsTheFrameSchedule) {
    runtime().setClock(std::make_unique<VirtualClock>());
    runtime().advance(1000);
    runtime().setClock(std::make_unique<VirtualClock>());  // back at 0
    std::vector<double> times, deltas;
    runtime().enterFrame.add([&](const FrameEvent& e) {
        times.push_back(e.time);
        deltas.push_back(e.delta);
    });
    runtime().advance(100);  // frames at 0, 33.3, 66.7, 100 of the new clock
    ASSERT_EQ(times.size(), 4u);
    EXPECT_DOUBLE_EQ(times.front(), 0);
    EXPECT_DOUBLE_EQ(deltas.front(), 0);
    EXPECT_DOUBLE_EQ(times.back(), 100);
}

TEST_F(IsolationTest, TimersOfAFreshRunFireInTheirOwnFrames) {
    runtime().setClock(std::make_unique<VirtualClock>());
    runtime().runFrames(60);  // a run before: two seconds
    runtime().reset();
    runtime().setClock(std::make_unique<VirtualClock>());
    std::vector<std::uint64_t> firedIn;
    for (double at : {400.0, 450.0, 500.0})
        runtime().timers().performWithDelay(
            at, [&](const TimerEvent&) { firedIn.push_back(runtime().frameCount()); });
    for (int i = 0; i < 30; ++i) runtime().runFrames(1);
    ASSERT_EQ(firedIn.size(), 3u);
    EXPECT_LT(firedIn[0], firedIn[1]);
    EXPECT_LT(firedIn[1], firedIn[2]);
}

TEST_F(IsolationTest, AResetRestartsTheScheduleAndKeepsTheTime) {
    runtime().setClock(std::make_unique<VirtualClock>());
    runtime().advance(500);
    runtime().reset();
    std::vector<double> times, deltas;
    runtime().enterFrame.add([&](const FrameEvent& e) {
        times.push_back(e.time);
        deltas.push_back(e.delta);
    });
    runtime().runFrames(2);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GE(times.front(), 500);
    EXPECT_DOUBLE_EQ(deltas.front(), 0);
}

TEST_F(IsolationTest, ARunningPhysicsWorldKeepsSteppingAfterAReset) {
    runtime().setClock(std::make_unique<VirtualClock>());
    physics::World world;
    world.start();
    runtime().advance(100);
    const auto before = world.stepCount();
    EXPECT_GT(before, 0u);
    runtime().reset();  // the game's state goes; the engine's own stepping stays
    runtime().advance(200);
    EXPECT_GT(world.stepCount(), before);
}

TEST_F(IsolationTest, TheDeviceClockFollowsTheRuntimesClock) {
    runtime().setClock(std::make_unique<VirtualClock>());
    const double t0 = runtime().deviceClock().unixSeconds();
    EXPECT_NEAR(t0, DeviceClock::systemUnixSeconds(), 5);  // today's date at the start
    runtime().advance(90 * 60 * 1000.0);                   // an hour and a half of virtual time
    EXPECT_NEAR(runtime().deviceClock().unixSeconds() - t0, 5400, 0.5);
    EXPECT_EQ(deviceUnixTime(), runtime().deviceClock().unixTime());
    // A new clock (a new run) starts again from today's date.
    runtime().setClock(std::make_unique<VirtualClock>());
    EXPECT_NEAR(runtime().deviceClock().unixSeconds(), DeviceClock::systemUnixSeconds(), 5);
}

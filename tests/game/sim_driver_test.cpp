// The drivers of the statistics run: frames, requests during a run or a save, the full run's bar
// and its take-over, failed steps and the goal rebuilds.
#include "model/placement.hpp"
#include "sim_fixture.hpp"

using namespace gridmere;
using simtest::SimTest;

namespace {

struct RecordingBar final : FullRunProgress {
    void begin(int m) override { maximum = m; }
    void setValue(int v) override { values.push_back(v); }
    void end() override { ++ended; }
    int maximum = 0, ended = 0;
    std::vector<int> values;
};

struct CountingGoals final : GoalRecalculations {
    void recalculateAchievements() override { ++achievements; }
    void recalculateChallenges() override { ++challenges; }
    void recalculateTutorials() override { ++tutorials; }
    int achievements = 0, challenges = 0, tutorials = 0;
};

// Fails (throws) the first `failures` times step 3 asks for the advisor's badge.
struct FailingBadge final : AdvisorWarning {
    void show_cityAdvisorWarning(bool) override {
        if (failures > 0) {
            --failures;
            throw std::runtime_error("badge");
        }
    }
    int failures = 0;
};

void frames(int n) {
    engine::runtime().runFrames(static_cast<std::uint64_t>(n));
}

// How many frames until the run ends (at most `limit`).
int framesUntilIdle(int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
        frames(1);
        if (!recalcRunning) return n;
    }
    return -1;
}

TEST_F(SimTest, NormalRunEndsInItsFiftyFirstFrame) {
    reCalculateStats();
    reCalculateStats();  // the same frame: one run
    EXPECT_TRUE(recalcRunning);
    EXPECT_EQ(framesUntilIdle(), 51);
    EXPECT_EQ(recalcStep, 1);
    frames(60);
    EXPECT_FALSE(recalcRunning);
}

TEST_F(SimTest, FullRunCallsOnDoneInItsFiftiethFrameWithTheBarAtFortyNine) {
    auto bar = std::make_shared<RecordingBar>();
    int done = 0;
    reCalculateStatsFull([&] { ++done; }, bar);
    EXPECT_TRUE(fullRecalcRunning);
    frames(49);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(gameStats.loaded);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(gameStats.loaded);
    EXPECT_FALSE(recalcRunning);
    EXPECT_FALSE(fullRecalcRunning);
    EXPECT_EQ(bar->maximum, 48);
    ASSERT_EQ(bar->values.size(), 50u);
    EXPECT_EQ(bar->values[48], 48);  // the frame of step 12
    EXPECT_EQ(bar->values.back(), 49);
    EXPECT_EQ(bar->ended, 1);
}

TEST_F(SimTest, RequestDuringARunIsServedByOneMoreRun) {
    place(10, 10, "u4");
    reCalculateStats();
    frames(10);
    // The map changes while the run steps: a second power plant and two requests.
    place(20, 10, "u4");
    reCalculateStats();
    reCalculateStats();
    frames(41);  // the first run ends; the second starts at once
    EXPECT_TRUE(recalcRunning);
    EXPECT_EQ(framesUntilIdle(), 51);
    EXPECT_EQ(gameStats.power, 80);
    frames(60);
    EXPECT_FALSE(recalcRunning);  // no third run
}

TEST_F(SimTest, RequestDuringASaveRunsWhenTheSaveIsOver) {
    gameStats.saving = true;
    reCalculateStats();
    frames(5);
    EXPECT_FALSE(recalcRunning);
    gameStats.saving = false;
    frames(1);
    EXPECT_TRUE(recalcRunning);
    EXPECT_GT(framesUntilIdle(), 0);
}

// What a game's runs leave behind stays with it: a fresh game (SetUp makes one) waits for its own
// save and calls its own full run's callback only.
TEST_F(SimTest, AFreshGameKeepsNothingOfTheLastGamesRunsOrRequests) {
    // The last game ended while a request waited for a save.
    gameStats.saving = true;
    reCalculateStats();
    SetUp();
    gameStats.saving = true;
    reCalculateStats();
    frames(3);
    EXPECT_FALSE(recalcRunning);
    gameStats.saving = false;
    frames(1);
    EXPECT_TRUE(recalcRunning);
    EXPECT_GT(framesUntilIdle(), 0);

    // The last game ended in the middle of a full run.
    auto bar = std::make_shared<RecordingBar>();
    int done = 0;
    reCalculateStatsFull([&] { ++done; }, bar);
    frames(10);
    SetUp();
    int fresh = 0;
    reCalculateStatsFull([&] { ++fresh; }, nullptr);
    EXPECT_EQ(framesUntilIdle(), 50);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(bar->values.size(), 10u);
    EXPECT_EQ(bar->ended, 0);
}

TEST_F(SimTest, FullRunTakesOverFromANormalRun) {
    reCalculateStats();
    frames(20);  // in step 5
    int done = 0;
    reCalculateStatsFull([&] { ++done; });
    EXPECT_EQ(recalcStep, 1);
    EXPECT_EQ(framesUntilIdle(), 50);
    EXPECT_EQ(done, 1);
    // A second full run started during the first: both callers hear of the end, once each.
    int first = 0, second = 0;
    reCalculateStatsFull([&] { ++first; });
    frames(30);
    reCalculateStatsFull([&] { ++second; });
    EXPECT_EQ(framesUntilIdle(), 50);
    frames(60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(recalcRunning);
}

TEST_F(SimTest, FailedStepsRetryAndEveryRunCountsItsOwnFailures) {
    FailingBadge badge;
    PortBinding binding = compositionRoot().advisorWarning.bind(badge);
    std::vector<std::string> lines;
    engine::console::setEnabled(true);
    auto previous = engine::console::setSink([&](std::string_view l) { lines.emplace_back(l); });
    // Three failures of step 3: tried again each frame, the run goes on.
    badge.failures = 3;
    reCalculateStats();
    EXPECT_EQ(framesUntilIdle(), 51 + 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "fail on step 3"), 3);
    // One more failure in the next run is its first, not the fourth: no restart from step 1.
    badge.failures = 1;
    reCalculateStats();
    EXPECT_EQ(framesUntilIdle(), 51 + 1);
    // Four failures in one run start it again from step 1 (3 frames of steps 1 to 3 again).
    badge.failures = 4;
    reCalculateStats();
    EXPECT_EQ(framesUntilIdle(), 51 + 4 + 2);
    engine::console::setSink(previous);
}

TEST_F(SimTest, GoalRebuildsOfTheNormalAndTheFullRun) {
    CountingGoals goals;
    PortBinding binding = compositionRoot().goals.bind(goals);
    gameStats.canRecalculate = false;  // a visited city
    reCalculateStats();
    framesUntilIdle();
    EXPECT_EQ(goals.achievements + goals.challenges, 0);
    EXPECT_EQ(goals.tutorials, 1);
    gameStats.canRecalculate = true;
    reCalculateStats();
    framesUntilIdle();
    EXPECT_EQ(goals.achievements, 1);
    EXPECT_EQ(goals.challenges, 1);
    gameStats.canRecalculate = false;
    reCalculateStatsFull({});
    framesUntilIdle();
    EXPECT_EQ(goals.achievements, 2);
    EXPECT_EQ(goals.challenges, 2);
    EXPECT_EQ(goals.tutorials, 3);
}

TEST_F(SimTest, TheFullRunAsksForWaterAloneOnWaterAndShore) {
    // A sloped water tile is no flat water, but while the full run steps it counts as water.
    draw(10, 10, {"~"});
    buildings[10][10].isFlat = false;
    buildings[10][10].isOneCornerUp = true;
    EXPECT_FALSE(isOnWater(10, 10, 1));
    fullRecalcRunning = true;
    EXPECT_TRUE(isOnWater(10, 10, 1));
    EXPECT_TRUE(isOnShore(10, 10, 1));
    fullRecalcRunning = false;
}

}  // namespace

// The city behind the mini-game: starting it silences the rain, drops a building being placed and
// takes the city's keys, resize and camera away; the map and the HUD hide 300 ms later. Ending it
// brings all of that back and checks the achievements again. Without a mini-game to show, the
// city comes back at once.
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/scenariogame.hpp"
#include "utils/scenemanager.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

struct CountingInput final : CityInput {
    int keys = 0, lateUpdates = 0;
    void onLateUpdate(const engine::FrameEvent&) override { ++lateUpdates; }
    bool onMapTouch(engine::TouchEvent&) override { return false; }
    void onSystemEvent(const engine::SystemEvent&) override {}
    bool onKey(const engine::KeyEvent&) override {
        ++keys;
        return false;
    }
    void resetTouch() override {}
};

struct CountingGoals final : GoalRecalculations {
    int achievements = 0;
    void recalculateAchievements() override { ++achievements; }
    void recalculateChallenges() override {}
    void recalculateTutorials() override {}
};

struct MiniGameOverlay : Scene {};

class MiniGameSwitchScenario : public testsupport::ScenarioGame {
  protected:
    MiniGameSwitchScenario() : ScenarioGame("minigame-switch", "minigame-city", 11) {}
    CountingInput input;
    CountingGoals goals;
    PortBinding inputBinding, goalsBinding;

    void play() {
        startAndPlay(1500);
        inputBinding = compositionRoot().cityInput.bind(input);
        goalsBinding = compositionRoot().goals.bind(goals);
    }
    int keyPress() {
        const int before = input.keys;
        engine::KeyEvent e;
        e.keyName = "+";
        runtime().key().emit(e);
        return input.keys - before;
    }
    int framesOfCamera() {
        const int before = input.lateUpdates;
        runtime().advance(200);
        return input.lateUpdates - before;
    }
};

TEST_F(MiniGameSwitchScenario, TheCityGoesStillBehindTheMiniGameAndComesBackWhenItEnds) {
    play();
    sceneManager.registerModule("minigame.play", [] { return std::make_shared<MiniGameOverlay>(); });
    gameStats.raining = true;
    const std::size_t resizeListeners = runtime().resize.size();
    ASSERT_EQ(keyPress(), 1);
    ASSERT_GT(framesOfCamera(), 0);

    miniGameSwitch().startMiniGame();
    EXPECT_TRUE(sceneManager.isOverlay);
    EXPECT_FALSE(gameStats.raining);
    EXPECT_FALSE(levelState.mapTouchListening);
    EXPECT_EQ(runtime().resize.size(), resizeListeners - 1);
    EXPECT_EQ(keyPress(), 0);
    EXPECT_EQ(framesOfCamera(), 0);
    runtime().advance(200);
    EXPECT_EQ(masterDisplayGroup->alpha(), 0);
    EXPECT_EQ(uiDisplayGroup->alpha(), 0);
    EXPECT_FALSE(weatherDisplayGroup->isVisible());
    EXPECT_EQ(sceneManager.shownOverlay()->name, "minigame.play");

    sceneManager.hideOverlay();
    runtime().advance(1200);  // the hand-back of the closed overlay is over
    const int checks = goals.achievements;
    miniGameSwitch().stopMiniGame();
    EXPECT_EQ(goals.achievements, checks + 1);
    runtime().advance(300);
    EXPECT_EQ(masterDisplayGroup->alpha(), 1);
    EXPECT_EQ(uiDisplayGroup->alpha(), 1);
    EXPECT_TRUE(weatherDisplayGroup->isVisible());
    EXPECT_EQ(runtime().resize.size(), resizeListeners);
    EXPECT_EQ(keyPress(), 1);
    EXPECT_GT(framesOfCamera(), 0);
    EXPECT_FALSE(gameStats.raining);  // the rain sound stopped by the start does not come back
}

TEST_F(MiniGameSwitchScenario, WithoutAMiniGameToShowTheCityComesBackAtOnce) {
    play();
    // A module that gives no scene: the overlay cannot show.
    sceneManager.registerModule("minigame.play", [] { return ScenePtr(); });
    miniGameSwitch().startMiniGame();
    runtime().advance(500);
    EXPECT_FALSE(sceneManager.isOverlay);
    EXPECT_TRUE(levelState.mapTouchListening);
    EXPECT_EQ(masterDisplayGroup->alpha(), 1);
    EXPECT_EQ(keyPress(), 1);
    EXPECT_GT(framesOfCamera(), 0);
}

}  // namespace

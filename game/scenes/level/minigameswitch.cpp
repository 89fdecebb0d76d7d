// The city behind the mini-game: before the mini-game's overlay opens the city goes silent and
// still (sounds, music and rain stop, animations stop, its listeners go, the map and the HUD hide
// 300 ms later); when the mini-game ends everything comes back and the achievements are checked
// again, since the mini-game's best score counts for one of them.
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/level.hpp"
#include "state/levelconfig.hpp"
#include "tools/toolswitch.hpp"
#include "utils/motion.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"
#include "view/animations.hpp"
#include "view/layers.hpp"
#include "view/livecity.hpp"

namespace gridmere {

namespace {
// The pending hiding of the city behind the mini-game, on the scene's timers.
struct MiniGameSwitch {
    engine::TimerId hideTimer = 0;
};
engine::TimerId& hideTimer() {
    return gamePart<MiniGameSwitch>().hideTimer;
}

void cancelHide(engine::TimerScope& timers) {
    if (hideTimer()) timers.cancel(hideTimer());
    hideTimer() = 0;
}
}  // namespace

void LevelScene::startMiniGame() {
    sfx.stopSounds();
    sfx.stopMusic();
    if (gameStats.raining) {
        sfx.stopRain();
        gameStats.raining = false;
    }
    sfx.startMiniGame();
    // The tick and the HUD treat the city as covered from now on.
    sceneManager.isOverlay = true;
    gridmere::cancelMove();
    disableAllAnimations();
    listenForKeysAndResize(false);
    listenForLateUpdate(false);
    listenForMapTouch(false);
    cancelHide(timers);
    hideTimer() = timers.performWithDelay(300, [](const engine::TimerEvent&) {
        hideTimer() = 0;
        for (const engine::GroupPtr& g : {masterDisplayGroup, uiDisplayGroup})
            if (g) g->setAlpha(0);
        if (weatherDisplayGroup) weatherDisplayGroup->setVisible(false);
    });
    crumb("Playing minigame");
    if (!sceneManager.showOverlay("minigame.play")) {
        // Without the mini-game the city must not stay frozen behind nothing.
        stopMiniGame();
        sceneManager.isOverlay = false;
        listenForMapTouch(true);
    }
}

void LevelScene::stopMiniGame() {
    cancelHide(timers);
    gridmere::resizeDisplay();
    sfx.stopMiniGame();
    sfx.startMusic();
    resetTouch();
    for (const engine::GroupPtr& g : {masterDisplayGroup, uiDisplayGroup}) {
        if (!g) continue;
        engine::runtime().transitions().cancelTarget(g.get());
        g->setAlpha(0);
        tweenTo(g, {{"alpha", 1}}, 150);
    }
    if (weatherDisplayGroup) weatherDisplayGroup->setVisible(true);
    enableAllAnimations();
    listenForKeysAndResize(true);
    listenForLateUpdate(true);
    goalRecalculations().recalculateAchievements();
    crumb("Played minigame");
}

}  // namespace gridmere

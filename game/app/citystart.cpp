#include "app/citystart.hpp"

#include "engine/runtime.hpp"
#include "levelconfig.hpp"
#include "ports/compositionroot.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

std::uint64_t startCityWhenDataReady(std::function<bool()> stillThere, std::function<void()> onPlaying) {
    return engine::runtime().timers().performWithDelay(
        250,
        [stillThere, onPlaying](const engine::TimerEvent& e) {
            if (!stillThere()) {
                engine::runtime().timers().cancel(e.source);
                return;
            }
            if (!gameStats.gotData) return;
            engine::runtime().timers().cancel(e.source);
            // The own city: views and likes, then the map, then play.
            gameStats.getMyStats();
            gameStats.getMyMap([onPlaying] {
                cityScene().playGameNow(false);
                if (onPlaying) onPlaying();
            });
        },
        0);
}

void endFirstRun() {
    if (gameStats.firstLoad == 1 && gameStats.myMap) {
        gameStats.firstLoad = 0;
        gameStats.saveMap(true);
    }
}

void cityOverlayBegan() {
    sceneManager.isOverlay = true;
    gameStats.overlayEndedResult.clear();
    gameStats.overlayEndedResultData = JsonValue();
    gameStats.currentMoveCost = gameStats.currentMoveGold = gameStats.currentMoveXP = 0;
}

void cityOverlayEnded() {
    sceneManager.isOverlay = false;
    sceneManager.activeScene.reset();
}

}  // namespace gridmere

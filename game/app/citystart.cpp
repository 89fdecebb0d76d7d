/*
 * Changes the shared gameStats and sceneManager in place and keeps no state of its own.
 */
#include "app/citystart.hpp"

#include "levelconfig.hpp"
#include "ports/compositionroot.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

void endFirstRun() {
    if (gameStats.firstLoad == 1 && gameStats.myMap) {
        // Cleared before the save, so a second call saves nothing.
        gameStats.firstLoad = 0;
        gameStats.saveMap(true);
    }
}

void cityOverlayBegan() {
    sceneManager.isOverlay = true;
    // Cleared as an overlay begins, not as it ends, so a result outlasts its overlay.
    gameStats.overlayEndedResult.clear();
    gameStats.overlayEndedResultData = JsonValue();
    gameStats.currentMoveCost = gameStats.currentMoveGold = gameStats.currentMoveXP = 0;
}

void cityOverlayEnded() {
    sceneManager.isOverlay = false;
    sceneManager.activeScene.reset();
}

}  // namespace gridmere

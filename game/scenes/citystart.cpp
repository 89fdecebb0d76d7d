#include "scenes/citystart.hpp"

#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

void endFirstRun() {
    if (gameStats.firstLoad == 1 && gameStats.myMap) {
        gameStats.leaveFirstRun();
        // The tutorial tasks begin now: the hint list shows them from the next tick second.
        goalRecalculations().recalculateTutorials();
        gameStats.saveMap(true);
    }
}

}  // namespace gridmere

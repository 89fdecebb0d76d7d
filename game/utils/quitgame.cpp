#include "utils/quitgame.hpp"

#include "engine/runtime.hpp"
#include "state/levelconfig.hpp"

namespace gridmere {

void saveAndQuit() {
    auto quit = [] { engine::runtime().requestQuit(0); };
    if (!(gameStats.loaded && gameStats.myMap)) {
        quit();
        return;
    }
    // A stepping save gives way: this one writes the whole city in this frame.
    gameStats.saving = false;
    gameStats.saveMap(true, quit);
}

}  // namespace gridmere

// The game's scene modules, registered by name with the scene manager. Each module makes a fresh
// scene every time it is shown. Add a module here when its screen lands.
#include "app/levelstandin.hpp"
#include "app/startup.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

void registerGameScenes() {
    // The city scene "level" is not built yet: a stand-in takes its place (see levelstandin.hpp).
    if (!sceneManager.hasModule("level"))
        sceneManager.registerModule("level", [] { return std::make_shared<LevelStandIn>(); });
}

}  // namespace gridmere

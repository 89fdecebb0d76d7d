/*
 * Stores the switch and its category in gameStats, then has each affected tile repaint itself.
 */
#include "tools/eyetool.hpp"

#include "engine/log.hpp"
#include "model/building.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"
#include "tools/toolstate.hpp"

namespace gridmere {

void applyEyeTool(bool hidden, const std::string& category) {
    gameStats.buildingsHidden = hidden;
    gameStats.buildingsHidden_Show = category;
    hideOverlays();
    if (buildings.empty()) return;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            // Switching off visits off-screen tiles too, since a building painted as a plan may
            // have scrolled away since.
            if (t.building.empty() || (hidden && !t.isVisible)) continue;
            callProtected("showEyeTool", [&] { t.showEyeTool(hidden, category); });
        }
}

}  // namespace gridmere

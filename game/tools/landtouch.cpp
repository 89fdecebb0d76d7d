#include "tools/landtouch.hpp"

#include "building.hpp"
#include "levelconfig.hpp"
#include "levelfunctions_tiles.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/camera.hpp"
#include "seams/mapseams.hpp"
#include "tools/terrain.hpp"
#include "tools/toolstate.hpp"

namespace gridmere {

namespace {

// Raising and lowering open land. Only a tap that changed the land counts towards the goal, so
// tapping against a refusal cannot farm it.
bool terrainTap(int x, int y) {
    if (isTileLocked(x, y)) return false;
    const bool changed = uiMode == "landup" ? raiseTerrain(x, y) : lowerTerrain(x, y);
    if (changed) gameStats.totalLandDeformed += 1;
    return true;
}

}  // namespace

bool landOnTouch(engine::TouchEvent& event, int x, int y) {
    if (!onMap(x, y) || buildings.empty()) return false;
    if (!touchMode.empty()) return false;
    if (event.phase != engine::TouchEvent::Phase::Ended) return false;
    bool acted = false;
    if (uiMode == "landup" || uiMode == "landdown") {
        acted = terrainTap(x, y);
    } else if (uiMode.empty()) {
        // No tool: the tap hides any tool interface left on the map.
        hideOverlays();
    }
    if (acted) cityView().resetTouch();
    return acted;
}

}  // namespace gridmere

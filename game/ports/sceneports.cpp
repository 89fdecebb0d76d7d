// The stand-ins of the city scene's ports.
#include "ports/sceneports.hpp"

#include "engine/log.hpp"
#include "levelconfig.hpp"
#include "ports/compositionroot.hpp"
#include "seams/mapseams.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

void CityScreensStandIn::showHeatmaps() {
    engine::console::print("heat map: not built yet");
    gameStats.gridView.reset();
}

}  // namespace gridmere

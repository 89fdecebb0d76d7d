// The stand-ins of the city scene's ports.
#include "ports/sceneports.hpp"

#include "engine/log.hpp"
#include "levelconfig.hpp"
#include "ports/compositionroot.hpp"
#include "seams/mapseams.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

void CityPopupsStandIn::showDailyBonus() {
    engine::console::print("daily bonus: no wheel yet");
    sceneManager.canOverlay = true;
}

void CityPopupsStandIn::showGameUpdated() {
    engine::console::print("GAME UPDATED");
}

void CityPopupsStandIn::showOldVersion() {
    engine::console::print("old version detected");
}

void CityPopupsStandIn::showScreenshotDialog() {
    engine::console::print("screenshot: no dialog yet");
}

void CityScreensStandIn::showHeatmaps() {
    engine::console::print("heat map: not built yet");
    gameStats.gridView.reset();
}

}  // namespace gridmere

// The stand-ins of the city scene's ports.
#include "ports/sceneports.hpp"

#include "app/citystart.hpp"
#include "engine/log.hpp"
#include "levelconfig.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

void CityHudStandIn::requestNotifications() {
    engine::console::print("notifications: no notifications screen yet");
}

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

void CityTutorialStandIn::showTutorialStep() {
    endFirstRun();
}

void CityShowingStandIn::turnEyeToolOff() {
    gameStats.buildingsHidden = false;
}

}  // namespace gridmere

// The stand-ins of the hand-back's ports.
#include "ports/toolports.hpp"

#include "engine/log.hpp"
#include "levelconfig.hpp"
#include "tools/toolstate.hpp"

namespace gridmere {

namespace {
// A tool bar that cannot be shown: the mode it was asked for ends at once.
void noToolBar(const std::string& what) {
    engine::console::print("tools: no " + what + " yet");
    leaveTool();
}
}  // namespace

void MapToolsStandIn::startPlacingBuilding(bool, const std::string& code, std::optional<double>,
                                           std::optional<double>, int) {
    engine::console::print("tools: placing " + code + " is not possible yet");
    clearMoveCost();
}
void MapToolsStandIn::deleteSelectedBuildings() {
    engine::console::print("tools: deleting is not possible yet");
}
void MapToolsStandIn::addRoadTrainRailwayOverlay() {
    noToolBar("line tool bar");
}
void MapToolsStandIn::showTunnelToolbar() {
    noToolBar("tunnel tool bar");
}
void MapToolsStandIn::showRoadUpgradeToolbar(const std::string& kind) {
    noToolBar(kind + " style tool bar");
}
void MapToolsStandIn::showOverpassToolbar() {
    noToolBar("overpass tool bar");
}
void MapToolsStandIn::addDeformLandOverlay(const std::string&) {
    noToolBar("terrain tool bar");
}
void MapToolsStandIn::showSubwayToolbar() {
    noToolBar("subway tool bar");
}
void MapToolsStandIn::showBulldozeToolbar() {
    noToolBar("bulldoze tool bar");
}
void MapToolsStandIn::applyEyeTool(bool on, const std::string& filter) {
    gameStats.buildingsHidden = on;
    gameStats.buildingsHidden_Show = on ? filter : std::string();
}

void MiniGameSwitchStandIn::startMiniGame() {
    engine::console::print("mini-game: not built yet");
}
void MiniGameSwitchStandIn::stopMiniGame() {
    engine::console::print("mini-game: not built yet");
}

void VisitingBarStandIn::showVisitedCityBar(const std::string&) {
    engine::console::print("visiting: no visiting bar yet");
}

void RewardedAdOfferStandIn::playRewardedAd() {
    engine::console::print("rewarded ad: no offer yet");
}

}  // namespace gridmere

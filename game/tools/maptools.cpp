/*
 * Connects the tools port to the tools: the class keeps no state and passes its calls on to the
 * free functions that do the work. endToolOnSuspend stands beside it and picks the way out that
 * fits the current uiMode.
 */
#include "tools/maptools.hpp"

#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "tools/bulldoze.hpp"
#include "tools/deletestore.hpp"
#include "tools/eyetool.hpp"
#include "tools/linebar.hpp"
#include "tools/placing.hpp"
#include "tools/stylebar.hpp"
#include "tools/subwaytool.hpp"
#include "tools/terraintool.hpp"
#include "tools/toolstate.hpp"
#include "tools/toolswitch.hpp"
#include "tools/tunneltools.hpp"

namespace gridmere {

void MapToolsModule::addDeformLandOverlay(const std::string& mode) {
    // The namespace must be written out: the bare name would find this member function and call it
    // again without end.
    gridmere::addDeformLandOverlay(mode);
}

void MapToolsModule::addRoadTrainRailwayOverlay() {
    gridmere::addRoadTrainRailwayOverlay();
}

void MapToolsModule::applyEyeTool(bool on, const std::string& filter) {
    gridmere::applyEyeTool(on, filter);
}

void MapToolsModule::showRoadUpgradeToolbar(const std::string& kind) {
    gridmere::showRoadUpgradeToolbar(kind);
}

void MapToolsModule::showSubwayToolbar() {
    gridmere::showSubwayToolbar();
}

void MapToolsModule::showTunnelToolbar() {
    gridmere::showTunnelToolbar();
}

void MapToolsModule::showOverpassToolbar() {
    gridmere::showOverpassToolbar();
}

void MapToolsModule::showBulldozeToolbar() {
    gridmere::showBulldozeToolbar();
}

// x and y are screen coordinates, not tiles. When both are given the placement begins as a drag
// from that point; otherwise it looks for a tile from the middle of the screen.
void MapToolsModule::startPlacingBuilding(bool charged, const std::string& code, std::optional<double> x,
                                          std::optional<double> y, int upgrade) {
    PlacementStart start;
    start.charged = charged;
    start.code = code;
    start.screenX = x;
    start.screenY = y;
    start.upgrade = upgrade;
    gridmere::startPlacingBuilding(start);
}

void MapToolsModule::deleteSelectedBuildings() {
    gridmere::deleteSelectedBuildings();
}

void endToolOnSuspend() {
    if (uiMode.empty() || uiMode == "heatmap") return;
    if (uiMode == "landup" || uiMode == "landdown") {
        callProtected(
            "closeTerrainTool", [] { closeTerrainTool(); }, Protect::always);
        return;
    }
    // Kept because the steps below may change uiMode; it is put back before cancelAction, so that
    // the rollback runs under the mode the tool was in.
    const std::string mode = uiMode;
    callProtected(
        "cancelMove", [] { cancelMove(); }, Protect::always);
    callProtected(
        "clearMoveCost", [] { clearMoveCost(); }, Protect::always);
    callProtected(
        "removeScreenCapture", [] { cameraServices().removeScreenCapture(); }, Protect::always);
    setUiMode(mode);
    callProtected(
        "cancelAction", [] { cameraServices().cancelAction(); }, Protect::always);
    // A mode that outlives the rollback is ended here.
    if (!uiMode.empty()) leaveTool();
}

}  // namespace gridmere

/*
 * Ends a pending placement and starts map tools by id. cancelMove works on the placement state
 * shared with the other tools (`uiMode`, `uiMoveObject`, `levelState`) and puts the start tile
 * right before it empties that state. startTransportTool sets the mode and shows the action bar,
 * then picks from the id which traffic to stop and which bar or overlay to open.
 */
#include "tools/toolswitch.hpp"

#include <string>

#include "model/building.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "tools/actionbar.hpp"
#include "tools/toolstate.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

void cancelMove() {
    clearMoveCost();
    // The charge above is dropped even when nothing is being placed; the rest needs one of the two
    // modes and an object.
    if ((uiMode != "building" && uiMode != "move") || !uiMoveObject) return;
    callProtected("cancelMove", [] {
        const MovingBuilding& m = movingBuilding(*uiMoveObject);
        const int sx = m.startTile().x, sy = m.startTile().y;
        MapTile* start = buildings.at(sx, sy);
        if (!start) return;
        start->mirrorBuilding = m.startMirrorBuilding;
        start->drawBackground();
        // A move takes just the picture off the start tile, a new placement the building itself.
        // The mode has to be read here, before setUiMode empties it.
        if (uiMode == "move")
            start->removeGraphic();
        else
            start->removeBuilding();
        start->activeBuilding = false;
        start->drawGraphic();
        showHideLand(sx, sy, m.size, true);
        levelState.pendingNotificationId.reset();
        levelState.warehousePlacement.reset();
        fadeHudBarsIn(150);
        hideOverlays();
        setUiMode("");
        // Reset last, because `m` was looked up through this object and is used until the land is
        // shown again.
        uiMoveObject.reset();
    });
}

void startTransportTool(std::string_view toolId) {
    setUiMode(std::string(toolId));
    showActionBar();
    const auto off = [](const char* what, auto fn) { callProtected(what, fn); };
    const std::string id(toolId);
    if (id == "road" || id == "road2") {
        off("disableCars", [] { traffic().disableCars(); });
        mapTools().addRoadTrainRailwayOverlay();
    } else if (id == "roadTunnel") {
        off("disableCars", [] { traffic().disableCars(); });
        mapTools().showTunnelToolbar();
    } else if (id.starts_with("roadUpgrade")) {
        off("disableCars", [] { traffic().disableCars(); });
        mapTools().showRoadUpgradeToolbar("road");
    } else if (id.starts_with("pathUpgrade")) {
        mapTools().showRoadUpgradeToolbar("path");
        off("disablePeople", [] { cameraServices().disablePeople(); });
    } else if (id == "overpass") {
        off("disableCars", [] { traffic().disableCars(); });
        mapTools().showOverpassToolbar();
    } else if (id.starts_with("path")) {
        // "pathUpgrade" ids also start with "path", so they must be tested earlier; otherwise they
        // would land here and get the overlay instead of their upgrade bar.
        off("disablePeople", [] { cameraServices().disablePeople(); });
        mapTools().addRoadTrainRailwayOverlay();
    } else if (id == "water") {
        off("disableBoats", [] { traffic().disableBoats(); });
        mapTools().addDeformLandOverlay("");
    } else if (id == "railway") {
        off("disableTrains", [] { traffic().disableTrains(); });
        mapTools().addRoadTrainRailwayOverlay();
    } else if (id == "railwayTunnel") {
        off("disableTrains", [] { traffic().disableTrains(); });
        mapTools().showTunnelToolbar();
    } else if (id == "landup" || id == "landdown") {
        off("disableBoats", [] { traffic().disableBoats(); });
        mapTools().addDeformLandOverlay(id);
    } else if (id == "subway") {
        if (gameStats.buildingsHidden) {
            mapTools().applyEyeTool(false, "");
            cityHud().resetEyeButton();
        }
        showActionBar();
        mapTools().showSubwayToolbar();
    } else {
        // An id that matches no branch still gets the network overlay, with no traffic stopped.
        mapTools().addRoadTrainRailwayOverlay();
    }
}

}  // namespace gridmere

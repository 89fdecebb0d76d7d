#include "tools/toolaction.hpp"

#include <string>

#include "drawing/levelfunctions_marks.hpp"
#include "drawing/subwayview.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/bulldoze.hpp"
#include "tools/highlights.hpp"
#include "tools/toolstate.hpp"
#include "tools/tunneltools.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/citytimers.hpp"
#include "view/editcache.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

bool lineMode(const std::string& m) {
    return m == "road" || m == "road2" || m == "path" || m == "path2" || m == "railway";
}

bool styleMode(const std::string& m) {
    return m.starts_with("roadUpgrade") || m.starts_with("pathUpgrade");
}

// The traffic a line or style tool stopped when it started runs again.
void restartTraffic(const std::string& m) {
    if (m == "road" || m == "road2" || m == "roadTunnel" || m == "overpass" || m.starts_with("roadUpgrade"))
        callProtected("enableCars", [] { traffic().enableCars(); });
    else if (m.starts_with("path"))
        callProtected("enablePeople", [] { cameraServices().enablePeople(); });
    else if (m == "railway" || m == "railwayTunnel")
        callProtected("enableTrains", [] { traffic().enableTrains(); });
}

// Whether the tile carries what the tool lays: a piece laid and taken away again in one action
// left a record marked added, but nothing to count.
bool carriesToolWork(const std::string& m, const MapTile& t, const EditCacheEntry& e) {
    if (m == "road" || m == "road2") return t.isRoad;
    if (m.starts_with("path")) return t.isPath;
    if (m == "railway") return t.isRailway;
    if (m == "subway") return t.isSubway;
    if (m.starts_with("texture")) return !e.restore || e.restore->groundType != t.groundType;
    return false;
}

double* counterOf(const std::string& m) {
    if (m == "road" || m == "road2") return &gameStats.totalRoadsPlaced;
    if (m.starts_with("path")) return &gameStats.totalPathsPlaced;
    if (m == "railway") return &gameStats.totalRailwayPlaced;
    if (m == "subway") return &gameStats.totalSubwayPlaced;
    if (m.starts_with("texture")) return &gameStats.totalTexturesChanged;
    return nullptr;
}

// Counts the action's tiles, newest first; the texture tool forgets the earlier ground types.
void countAction(const std::string& m) {
    double* counter = counterOf(m);
    for (auto it = uiMoves->rbegin(); it != uiMoves->rend(); ++it) {
        MapTile& t = buildings[it->x][it->y];
        if (it->added && counter && carriesToolWork(m, t, *it)) *counter += 1;
        if (m.starts_with("texture")) t.details().groundType_Cache = 0;
    }
}

void tutorialStepOn() {
    if (gameStats.firstLoad != 1) return;
    gameStats.advanceTutorial();
    cityTimers().performWithDelay(1000, [](const engine::TimerEvent&) { cityTutorial().showTutorialStep(); });
}

// Whether the grid holds edits of the open tool that are not committed yet (a preview, laid
// pieces): a save now would store them.
bool toolEditsPending() {
    const std::string& m = uiMode;
    const bool editing = lineMode(m) || m.starts_with("texture") || m == "subway" || m == "roadTunnel" ||
                         m == "railwayTunnel" || m == "overpass";
    return editing && uiMoves && !uiMoves->empty();
}

// The save after a commit. A tool that stays open may already show its next preview in the grid;
// the save then waits until that is committed or taken back.
void saveOnceSettled() {
    if (toolEditsPending()) {
        cityTimers().performWithDelay(500, [](const engine::TimerEvent&) { saveOnceSettled(); });
        return;
    }
    gameStats.saveMap(false);
}

void endTool() {
    hideOverlays();
    setUiMode("");
    preRender(true);
    fadeHudBarsIn(150);
    setBuildingTransparency(1);
    clearMoveCost();
    lastGridX.reset();
    lastGridY.reset();
}

}  // namespace

void confirmAction(bool keepMode) {
    const std::string m = uiMode;
    bool commit = false;
    if (lineMode(m) || m.starts_with("texture") || m == "subway") {
        callProtected("confirmAction", [&] {
            highlightGround(std::nullopt, std::nullopt, false);
            if (!uiMoves) return;
            commit = true;
            countAction(m);
            if (m != "subway") tutorialStepOn();
        });
        // The surface comes back with all its traffic and animations.
        if (m == "subway") hideSubwayView();
        if (lineMode(m) || m == "subway") rebuildTransportation();
        if (lineMode(m)) restartTraffic(m);
    } else if (styleMode(m)) {
        // The styles are on the tiles already: yes only ends the tool and saves.
        restartTraffic(m);
    } else if (m == "roadTunnel" || m == "railwayTunnel" || m == "overpass") {
        commit = commitSpanSelection(m);
    } else if (m == "bulldoze") {
        if (gameStats.bulldoze)
            commit = commitBulldoze();
        else
            animateText(lastGridX, lastGridY, language.translate("nothing selected"));
    }

    if (commit) {
        rebuildBuildings();
        rebuildWater();
        rebuildTransportation();
        reCalculateStats();
        cityTimers().performWithDelay(2000, [](const engine::TimerEvent&) { saveOnceSettled(); });
    }
    if (!keepMode) {
        endTool();
        gameStats.saveMap(true);
    }
}

void cancelAction(bool keepMode) {
    const std::string m = uiMode;
    redrawFromCache();
    if (lineMode(m) || m == "subway") {
        if (m == "subway") hideSubwayView();
        highlightGround(std::nullopt, std::nullopt, false);
        if (lineMode(m)) restartTraffic(m);
    } else if (styleMode(m)) {
        restartTraffic(m);
    } else if (m == "roadTunnel" || m == "railwayTunnel" || m == "overpass") {
        dropSpanSelection(m);
        if (!keepMode) restartTraffic(m);
    } else if (m == "bulldoze") {
        if (gameStats.bulldoze) {
            const BulldozeSelection& s = *gameStats.bulldoze;
            highlightGroundBlock(s.sX, s.sY, s.eX, s.eY, false);
            gameStats.bulldoze.reset();
        }
        lastGridX.reset();
        lastGridY.reset();
    }
    if (!keepMode) {
        endTool();
        if (gameStats.firstLoad == 1)
            cityTimers().performWithDelay(
                1, [](const engine::TimerEvent&) { cityTutorial().showTutorialStep(); });
    }
}

}  // namespace gridmere

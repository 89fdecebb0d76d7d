#include "view/terrain.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/runstate.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "text/translate.hpp"
#include "view/editcache.hpp"

namespace gridmere {

namespace {

void refuse(int gx, int gy, const char* key) {
    feedback().floatText(language.translate(key), gx, gy);
}

// Records the tile in the edit cache of the running action before its land changes, so that a
// cancelled network, tunnel or placement action puts the land back. A tile the action holds
// already keeps its first record. The terrain tool's own taps are final and not recorded, and
// with no tool active there is no action to record in.
void recordBeforeChange(int x, int y) {
    if (uiMode.empty() || uiMode == "landup" || uiMode == "landdown") return;
    addToCacheOnce(x, y, false);
}

void redrawTree(MapTile& t) {
    t.drawGraphic();
    if (TileGraphics* g = t.graphicsIfAny(); g && g->buildingGraphic)
        g->buildingGraphic->setAlpha(runState.buildingAlpha);
}

// Which tiles of the window are redrawn: the ring unless a building other than a tree stands on
// it, the square where the land changes or a vertex lift moves.
std::vector<std::pair<int, int>> tilesToRedraw(const LandPreview& p) {
    std::vector<std::pair<int, int>> marked;
    p.forWindow([&](int x, int y) {
        const bool mark =
            p.inBrush(x, y) ? p.changes(x, y) || p.cornersChanged(x, y) : !isTileABuilding(x, y, true);
        if (mark) marked.emplace_back(x, y);
    });
    return marked;
}

// Records the tiles that change in the running action's edit cache, then gives the tiles that
// `takes` their tentative heights. Returns the tiles to redraw.
template <typename Takes>
std::vector<std::pair<int, int>> applyHeights(const LandPreview& p, Takes&& takes) {
    const auto marked = tilesToRedraw(p);
    p.forWindow([&](int x, int y) {
        if (takes(x, y) && p.tentativeHeight(x, y) != buildings[x][y].landHeight) recordBeforeChange(x, y);
    });
    for (const auto& [x, y] : marked) recordBeforeChange(x, y);
    p.forWindow([&](int x, int y) {
        if (!takes(x, y)) return;
        MapTile& t = buildings[x][y];
        t.landHeight = p.tentativeHeight(x, y);
        t.isWater = t.landHeight == 0;
    });
    return marked;
}

}  // namespace

bool raiseTerrain(int gx, int gy) {
    if (!onMap(gx, gy)) return false;
    const MapTile& tapped = buildings[gx][gy];
    if (tapped.landHeight >= maxLandHeight) {
        refuse(gx, gy, cantRaiseHigherText);
        return false;
    }
    const LandPreview p(gx, gy, *landHeightUp(tapped.landHeight + 1), LandPreview::Kind::Raise);
    if (reshapeRefused(p, ReshapeRule{})) {
        refuse(gx, gy, cantRaiseText);
        return false;
    }
    const auto marked = applyHeights(p, [&](int x, int y) { return p.hasTentative(x, y); });
    for (const auto& [x, y] : marked) {
        MapTile& t = buildings[x][y];
        t.drawBackground();
        if (isBuildingATree(t.building)) redrawTree(t);
    }
    cityView().preRender();
    return true;
}

bool lowerTerrain(int gx, int gy, bool force, const Footprint& own) {
    if (!onMap(gx, gy)) return false;
    const std::optional<int> target = lowerTarget(buildings[gx][gy]);
    if (!target) {
        refuse(gx, gy, cantLowerLowerText);
        return false;
    }
    const LandPreview p(gx, gy, *landHeightDown(*target), LandPreview::Kind::Lower);
    // A forced lowering lets the building being committed stand in the way, and only that one.
    const Footprint none;
    if (reshapeRefused(p, ReshapeRule{true, force ? &own : &none})) {
        refuse(gx, gy, cantLowerText);
        return false;
    }
    // The ring keeps its heights; only its slopes follow.
    const auto marked = applyHeights(p, [&](int x, int y) { return p.inBrush(x, y); });
    bool treeRemoved = false;
    for (const auto& [x, y] : marked) {
        MapTile& t = buildings[x][y];
        t.drawBackground();
        if (!isBuildingATree(t.building)) continue;
        if (t.landHeight == 0 && t.isFlat) {
            t.removeBuilding();
            treeRemoved = true;
        } else {
            redrawTree(t);
        }
    }
    if (treeRemoved) rebuildBuildings();
    cityView().preRender();
    return true;
}

}  // namespace gridmere

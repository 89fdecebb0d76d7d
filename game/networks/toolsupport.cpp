/*
 * Holds the shared steps that the network tools are built from: recording a tile in the edit
 * cache, reading and writing one network's flag and piece, redrawing around a tile, and moving the
 * tool's pop-up. The edit cache uiMoves is the state that ties them together. A tool records a
 * tile before changing it, and undoPreview later restores the recorded tiles. The switches over
 * Network treat every value other than road, path and railway as the subway.
 */
#include "networks/toolsupport.hpp"

#include <algorithm>

#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "networks/redraw.hpp"
#include "ports/compositionroot.hpp"
#include "text/translate.hpp"
#include "view/editcache.hpp"
#include "view/levelstate.hpp"
#include "view/terrain.hpp"

namespace gridmere::nettools {

void record(int x, int y, bool added) {
    addMoveToCache(x, y, added);
}

void placeSound() {
    feedback().playSound("place");
}

void refuse(const MapTile& tile, const std::string& key) {
    feedback().floatText(language.translate(key), tile.gridX, tile.gridY);
}

void removeTree(MapTile& tile) {
    // Removing a tree is not recorded here, so a caller records the tile first, as previewTunnel
    // does, if a cancel is to bring the tree back.
    if (!tile.building.empty() && isBuildingATree(tile.building)) tile.removeBuilding();
}

bool coveredByBuilding(int x, int y) {
    return isTileABuilding(x, y, true);
}

void setFlag(MapTile& tile, Network net, bool on) {
    switch (net) {
        case Network::road:
            tile.isRoad = on;
            break;
        case Network::path:
            tile.isPath = on;
            break;
        case Network::railway:
            tile.isRailway = on;
            break;
        default:
            tile.isSubway = on;
    }
}

// Returns a reference into the tile, so callers assign through it, as previewTunnel does with the
// mouth pieces.
int& pieceOf(MapTile& tile, Network net) {
    switch (net) {
        case Network::road:
            return tile.indexRoad;
        case Network::path:
            return tile.indexPath;
        case Network::railway:
            return tile.indexRailway;
        default:
            return tile.indexSubway;
    }
}

bool carries(const MapTile& tile, Network net) {
    switch (net) {
        case Network::road:
            return tile.isRoad;
        case Network::path:
            return tile.isPath;
        case Network::railway:
            return tile.isRailway;
        default:
            return tile.isSubway;
    }
}

void redrawAround(Network net, int x, int y) {
    switch (net) {
        case Network::road:
            redrawRoads(x, y);
            break;
        case Network::path:
            redrawPaths(x, y);
            break;
        case Network::railway:
            redrawRailway(x, y);
            break;
        default:
            redrawSubway(x, y);
    }
}

bool mayLower(int x, int y) {
    return canLowerTerrain(x, y);
}

bool lowerRecorded(int x, int y) {
    // True when there is no cache yet or it holds no entry for this tile. A tile recorded earlier
    // in the same action keeps that entry and is not entered again.
    const bool first =
        !uiMoves || std::none_of(uiMoves->begin(), uiMoves->end(),
                                 [&](const EditCacheEntry& e) { return e.x == x && e.y == y; });
    // The record must come before lowerTerrain; taken afterwards, it would hold the lowered land.
    if (first) addMoveToCache(x, y, true);
    lowerTerrain(x, y);
    return first;
}

void unmarkAdded(int x, int y) {
    if (!uiMoves) return;
    // Only the first entry for the tile is changed. The entry itself stays, so a cancel can still
    // restore the land; without a cache there is nothing to do.
    for (EditCacheEntry& e : *uiMoves)
        if (e.x == x && e.y == y) {
            e.added = false;
            return;
        }
}

}  // namespace gridmere::nettools

namespace gridmere::nettools {

void undoPreview() {
    redrawFromCache();
}

void tint(const engine::DisplayPtr& picture, double r, double g, double b) {
    if (picture) picture->setFillColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

void placeToolPopup(const MapTile& tile, bool show, bool enableConfirm) {
    if (uiOverlay) {
        const MapPoint p = gridToScreenXY(tile.gridX, tile.gridY);
        // Raised land is drawn higher on the screen, so the pop-up moves up by tileZ for each step
        // of land height.
        uiOverlay->setPosition(p.x, p.y - tile.landHeight * tileZ);
        uiOverlay->setVisible(show);
    }
    if (yesButton) yesButton->setFillEffect(enableConfirm ? "" : "filter.custom.grayscale");
}

void hideToolPopup() {
    if (uiOverlay) uiOverlay->setVisible(false);
}

MapTile* mapTile(int x, int y) {
    // Map coordinates start at 1, so 0 and 201 give nullptr. The tunnel walk uses that as its stop
    // at the edge of the map.
    return x >= 1 && x <= 200 && y >= 1 && y <= 200 ? &buildings[x][y] : nullptr;
}

}  // namespace gridmere::nettools

/*
 * Keeps an undo list of tile snapshots and writes them back onto the map. addMoveToCache copies a
 * tile's fields into a record through copyValues, findEntry looks records up by coordinates, and
 * redrawFromCache replays the list from its end. The list is optional: startEditCache makes it
 * empty and resetEditCache makes it absent, a state in which lookups find nothing and a rollback
 * does nothing.
 */
#include "view/editcache.hpp"

#include <algorithm>

#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"

namespace gridmere {

void startEditCache() {
    uiMoves.emplace();
}

void resetEditCache() {
    uiMoves.reset();
}

// The whole struct is assigned and the excluded parts are put back afterwards, so whatever must
// survive in `to` is saved before the assignment overwrites it.
void copyValues(const TileFields& from, TileFields& to) {
    const std::array<double, 4> corners = to.corners;
    std::optional<TileDetails> kept;
    if (const TileDetails* d = to.detailsIfAny()) kept = *d;
    to = from;
    to.corners = corners;
    if (!from.detailsIfAny()) {
        if (kept) to.details() = std::move(*kept);
    } else {
        TileDetails& d = to.details();
        // When `to` had no details before the copy, both fields end up empty rather than taking
        // the values of `from`.
        d.gridView_Colour = kept ? kept->gridView_Colour : std::nullopt;
        d.contentBounds = kept ? kept->contentBounds : std::nullopt;
    }
}

namespace {

// Returns the first match in list order. The pointer goes into the vector's storage, so a later
// push_back or erase can make it invalid.
EditCacheEntry* findEntry(int x, int y, bool addedOnly = false) {
    if (!uiMoves) return nullptr;
    auto it = std::find_if(uiMoves->begin(), uiMoves->end(), [&](const EditCacheEntry& e) {
        return e.x == x && e.y == y && (!addedOnly || e.added);
    });
    return it == uiMoves->end() ? nullptr : &*it;
}

void setBuildingAlpha(MapTile& t) {
    if (TileGraphics* g = t.graphicsIfAny(); g && g->buildingGraphic)
        g->buildingGraphic->setAlpha(gameStats.buildingAlpha);
}

}  // namespace

void addMoveToCache(int gx, int gy, bool added) {
    if (!onMap(gx, gy)) return;
    // A record must never be lost: a tool that forgot to start the cache gets one here.
    if (!uiMoves) startEditCache();
    MapTile& tile = buildings[gx][gy];
    EditCacheEntry* entry = findEntry(gx, gy);
    if (!entry) {
        // The record starts from default fields, and copyValues leaves its corners, heat colour
        // and extent at those defaults. Putting the record back skips the same fields, so the
        // defaults never reach the map.
        EditCacheEntry e{gx, gy, added, TileFields{}};
        copyValues(tile, *e.restore);
        uiMoves->push_back(std::move(e));
        return;
    }
    if (uiMode.starts_with("texture") || uiMode == "subway") return;
    // The test reads the recorded building, because the tile itself may already hold the piece
    // that replaced the tree.
    if (!entry->restore || !isBuildingATree(entry->restore->building)) return;
    // A tree that a piece of this action replaced comes back as it was.
    copyValues(*entry->restore, tile);
    tile.drawBackground();
    tile.drawGraphic();
    setBuildingAlpha(tile);
    callProtected("preRender", [] { cityView().preRender(); });
}

void addToCacheOnce(int gx, int gy, bool added) {
    if (!findEntry(gx, gy)) addMoveToCache(gx, gy, added);
}

void removeMoveFromCache(int gx, int gy) {
    EditCacheEntry* entry = findEntry(gx, gy, true);
    if (!entry) return;
    if (entry->restore) copyValues(*entry->restore, buildings[gx][gy]);
    // The distance from data() is the record's index: the third record gives begin() + 2. The tile
    // is written before this, since the erase destroys the record that `entry` points to.
    uiMoves->erase(uiMoves->begin() + (entry - uiMoves->data()));
}

void redrawFromCache() {
    if (!uiMoves) return;
    // The list is moved out and a new one put in its place before anything is drawn, so the loops
    // below walk a private list whatever the drawing calls do to `uiMoves`.
    const std::vector<EditCacheEntry> entries = std::move(*uiMoves);
    uiMoves.emplace();
    // Every tile gets its fields back before any is redrawn: a redraw derives the tile's slope from
    // its neighbours' heights, which must all be the old ones by then.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->restore) copyValues(*it->restore, buildings[it->x][it->y]);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        MapTile& tile = buildings[it->x][it->y];
        tile.drawBackground();
        tile.drawGraphic(true);
        if (gameStats.buildingsHidden && !tile.building.empty())
            tile.showEyeTool(gameStats.buildingsHidden, gameStats.buildingsHidden_Show, true);
    }
    // Re-tiling is a separate last pass, so it meets tiles that are all restored and redrawn.
    // `uiMode` must still name the tool that made the changes; a mode not listed here re-tiles
    // nothing.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (uiMode == "road" || uiMode == "road2" || uiMode == "overpass" || uiMode == "roadTunnel")
            networkTools().redrawRoads(it->x, it->y);
        else if (uiMode.starts_with("path"))
            networkTools().redrawPaths(it->x, it->y);
        else if (uiMode == "railway" || uiMode == "railwayTunnel")
            networkTools().redrawRailway(it->x, it->y);
        else if (uiMode == "subway")
            networkTools().redrawSubway(it->x, it->y);
    }
}

}  // namespace gridmere

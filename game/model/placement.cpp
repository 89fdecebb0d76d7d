/*
 * Judges whether a building may stand at an anchor tile and finds a free anchor near a given one.
 * The anchor is the corner with the highest x and y, so a footprint reaches size - 1 tiles towards
 * lower coordinates. A PlacementObject, filled from a catalogue record or from a picture being
 * moved, carries the building's needs into placementRefusal, which tests the footprint tile by
 * tile and then the needs of the whole building. The result is the reason for refusal, or None.
 * The water and shore tests also read fullRecalcRunning, which loosens them.
 */
#include "model/placement.hpp"

#include <algorithm>

#include "engine/display.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/landshape.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/movingbuilding.hpp"
#include "model/networks.hpp"

namespace gridmere {

namespace {
// Tiles off the map are skipped silently, so a caller that needs the whole footprint must count
// the visits or check the map itself.
template <typename Fn>
void forFootprint(int x, int y, int size, Fn fn) {
    for (int i = x - size + 1; i <= x; ++i)
        for (int j = y - size + 1; j <= y; ++j)
            if (onMap(i, j)) fn(buildings[i][j]);
}
// Covers the footprint and the ring around it, corners included: size 2 at (5, 5) scans 3..6 on
// both axes. Clamping to the map keeps the indexing in range.
template <typename Test>
bool anyInGrownFootprint(int x, int y, int size, Test&& test) {
    const int x0 = std::max(1, x - size), x1 = std::min(maxTilesX, x + 1);
    const int y0 = std::max(1, y - size), y1 = std::min(maxTilesY, y + 1);
    for (int ix = x0; ix <= x1; ++ix)
        for (int iy = y0; iy <= y1; ++iy)
            if (test(buildings[ix][iy])) return true;
    return false;
}
}  // namespace

// A footprint wholly off the map visits no tile and yields true; placementRefusal relies on
// waterFootprint to refuse it afterwards.
bool isOnWater(int x, int y, int size) {
    bool all = true;
    // While the full statistics run steps, water alone is asked for.
    forFootprint(x, y, size,
                 [&](const MapTile& t) { all = all && t.isWater && (t.isFlat || fullRecalcRunning); });
    return all;
}

// The shore needs water under the full footprint, part of it sloped: 1 tile for size 1, 2 to 3 of
// 4 for size 2, 3 to 5 of 9 for size 3. A tile off the map makes the count fall short of size *
// size and fails the test.
bool isOnShore(int x, int y, int size) {
    if (size < 1 || size > 3) return false;
    int tiles = 0, water = 0, sloped = 0;
    forFootprint(x, y, size, [&](const MapTile& t) {
        ++tiles;
        if (t.isWater) ++water;
        if (!t.isFlat) ++sloped;
    });
    if (water != tiles || tiles != size * size) return false;
    if (fullRecalcRunning) return true;
    if (size == 1) return sloped == 1;
    if (size == 2) return sloped >= 2 && sloped <= 3;
    return sloped >= 3 && sloped <= 5;
}

bool isNextToWater(int x, int y, int size) {
    return anyInGrownFootprint(x, y, size, [](const MapTile& t) { return t.isWater; });
}

bool isNextToSubway(int x, int y, int size) {
    return anyInGrownFootprint(x, y, size, [](const MapTile& t) { return t.isSubway; });
}

// ------------------------------------------------------------------ canPlace

PlacementObject placementObject(const BuildingSpec& spec) {
    PlacementObject o;
    o.building = spec.name;
    o.size = std::max(1, static_cast<int>(getPngInfo(spec.name).size));
    o.nextToWater = spec.nextToWater;
    o.onWater = spec.onWater;
    o.onShore = spec.onShore;
    o.onRoad = spec.onRoad;
    o.canPlaceOnRoadRail = spec.canPlaceOnRoadRail;
    return o;
}

PlacementObject placementObject(const engine::DisplayObject& picture) {
    PlacementObject o;
    // The mirror is read before the moving data is looked up, so a picture without such data still
    // returns its orientation along with the defaults.
    if (const engine::Group* group = picture.parent()) o.mirror = group->xScale() < 0 ? -1 : 1;
    const MovingBuilding* m = movingBuildingIfAny(picture);
    if (!m) return o;
    o.building = m->building;
    o.size = std::max(1, m->size);
    if (m->start) {
        o.startX = m->start->x;
        o.startY = m->start->y;
    }
    o.nextToWater = m->nextToWater;
    o.onWater = m->onWater;
    o.onShore = m->onShore;
    o.onRoad = m->onRoad;
    o.canPlaceOnRoadRail = m->canPlaceOnRoadRail;
    return o;
}

// Mirroring swaps the axes: p1 takes the pieces along y (1, 3, 13) when plain and those along x
// (2, 4, 14) when mirrored, and p2 the reverse. p5 and p6 also accept one T piece, which changes
// with the mirror. Any other code is accepted on every piece.
bool onRoadPieceAllowed(std::string_view code, int mirror, int indexRoad) {
    auto among = [indexRoad](std::initializer_list<int> pieces) {
        return std::find(pieces.begin(), pieces.end(), indexRoad) != pieces.end();
    };
    const bool plain = mirror >= 0;
    if (code == "p1" || code == "p3" || code == "p2" || code == "p4") {
        const bool alongY = (code == "p1" || code == "p3") == plain;
        return alongY ? among({1, 3, 13}) : among({2, 4, 14});
    }
    if (code == "p5") return plain ? among({1, 2, 3, 9, 13}) : among({2, 3, 4, 10, 14});
    if (code == "p6") return plain ? among({1, 2, 4, 12, 14}) : among({1, 3, 4, 11, 13});
    return true;
}

namespace {

using R = PlacementRefusal;

// The two stations that stand across one straight only.
bool straightAllowed(std::string_view code, int mirror, int piece) {
    // Plain d158 refuses piece 13 and accepts 14, mirrored the other way round; d159 is its
    // opposite. Pieces other than the two straights pass here.
    const bool plain = mirror >= 0;
    if (code == "d158") return piece != (plain ? 13 : 14);
    if (code == "d159") return piece != (plain ? 14 : 13);
    return true;
}

bool isCornerPiece(int piece) {
    return piece >= 5 && piece <= 8;
}
bool isStraightPiece(int piece) {
    return piece == 13 || piece == 14;
}

// A road, railway or path piece refuses unless a tree stands on a corner or a building made for
// roads and rails on a straight.
bool networkPieceRefuses(bool present, int piece, bool tree, bool roadRail) {
    return present && !(tree && isCornerPiece(piece)) && !(roadRail && isStraightPiece(piece));
}

// Tiles of the building's own old footprint do not count, so it can move by less than its size and
// overlap the place it leaves.
bool occupied(int x, int y, const Footprint& own, bool excludeTrees) {
    return !own.contains(x, y) && isTileABuilding(x, y, excludeTrees);
}

// Road is looked at before railway, so on a tile carrying both only the road piece decides.
R roadRailRule(const MapTile& a, const PlacementObject& obj) {
    if (!obj.canPlaceOnRoadRail) return R::None;
    if (a.isRoad) return straightAllowed(obj.building, obj.mirror, a.indexRoad) ? R::None : R::RoadPiece;
    if (a.isRailway)
        return straightAllowed(obj.building, obj.mirror, a.indexRailway) ? R::None : R::RoadPiece;
    return R::None;
}

// On the start anchor only the building's own needs count.
R startTileNeeds(int gx, int gy, const PlacementObject& obj) {
    // Occupancy, height and locks are not tested here, since the building would find itself in the
    // way. On an overpass the road piece is not looked at either.
    const MapTile& t = buildings[gx][gy];
    if (obj.nextToWater && !obj.onWater && !isNextToWater(gx, gy, obj.size)) return R::NotNextToWater;
    if (obj.onWater && !isOnWater(gx, gy, obj.size)) return R::NotOnWater;
    if (obj.onShore && !isOnShore(gx, gy, obj.size)) return R::NotOnShore;
    if (obj.onRoad) {
        if (!t.isRoad) return R::NotOnRoad;
        if (!t.isOverpass && !onRoadPieceAllowed(obj.building, obj.mirror, t.indexRoad)) return R::RoadPiece;
        return R::None;
    }
    return roadRailRule(t, obj);
}

// A building standing on water needs a footprint on the map free of networks, buildings and locks.
R waterFootprint(int gx, int gy, int size, const Footprint& own, bool excludeTrees) {
    for (int x = gx - size + 1; x <= gx; ++x)
        for (int y = gy - size + 1; y <= gy; ++y) {
            // The map check must come first, because the lines below index the grid with these
            // coordinates.
            if (!onMap(x, y)) return R::OffMap;
            const MapTile& t = buildings[x][y];
            if (t.isRoad) return R::Road;
            if (t.isPath) return R::Path;
            if (t.isRailway) return R::Railway;
            if (t.isOverpass) return R::Overpass;
            if (occupied(x, y, own, excludeTrees)) return R::Occupied;
            if (isTileLocked(x, y)) return R::Locked;
        }
    return R::None;
}

}  // namespace

PlacementRefusal placementRefusal(int gx, int gy, const PlacementObject& obj, int size, bool isNew) {
    const bool tree = isBuildingATree(obj.building);
    const bool hasStart = obj.startX && obj.startY;
    if (hasStart && gx == *obj.startX && gy == *obj.startY) return startTileNeeds(gx, gy, obj);

    Footprint own;
    // A start of (0, 0) marks a building that comes from outside the map: it has no old footprint
    // to exempt, and its start is not required to be on the map.
    const bool draggedIn = hasStart && *obj.startX == 0 && *obj.startY == 0;
    if (!draggedIn) {
        if (isNew) {
            if (!onMap(gx, gy)) return R::OffMap;
        } else if (hasStart) {
            if (!onMap(*obj.startX, *obj.startY)) return R::OffMap;
            own = buildingFootprint(*obj.startX, *obj.startY, size);
        }
    }
    const int s = size - 1;
    // The lowest height of the whole footprint must be known before the tile checks, since each
    // tile is compared with it.
    int lowest = 10;
    for (int x = gx - s; x <= gx; ++x)
        for (int y = gy - s; y <= gy; ++y)
            if (onMap(x, y)) lowest = std::min(lowest, buildings[x][y].landHeight);

    // A non-tree building being dragged ignores trees (the commit clears them); a tree, and every
    // fresh search, is blocked by them.
    const bool excludeTrees = !tree && !isNew;
    const bool heightRule = !tree && !obj.onWater && !obj.onShore && lowest > 0;
    // An on-road building is judged on its road by its own need below; the other rules stand.
    const bool networksRefuse = !obj.onRoad;
    const bool roadRail = obj.canPlaceOnRoadRail;

    auto footprintTile = [&](int x, int y) -> R {
        if (!onMap(x, y)) return R::OffMap;
        const MapTile& t = buildings[x][y];
        if (networksRefuse && networkPieceRefuses(t.isRoad, t.indexRoad, tree, roadRail)) return R::Road;
        if (networksRefuse && t.isOverpass) return R::Overpass;
        // Water refuses everything except a tree on a tile with three corners up and neither road
        // nor overpass; buildings made for water get their own verdict further down.
        if (t.isWater && (!tree || !t.isThreeCornersUp || t.isRoad || t.isOverpass)) return R::Water;
        if (networksRefuse && networkPieceRefuses(t.isRailway, t.indexRailway, tree, roadRail))
            return R::Railway;
        if (networksRefuse && networkPieceRefuses(t.isPath, t.indexPath, tree, roadRail)) return R::Path;
        if (occupied(x, y, own, excludeTrees)) return R::Occupied;
        if (heightRule) {
            const bool sloped = !t.isFlat;
            // A slope counts one level higher. With lowest 2, a flat tile at 3 or a slope at 2
            // gives 3 and passes only if the terrain can be lowered there; a slope at 3 gives 4
            // and is refused outright.
            const int h = t.landHeight + (sloped ? 1 : 0);
            if (h > lowest + 1) return R::Height;
            if ((sloped || h > lowest) && !canLowerTerrain(x, y, own)) return R::Height;
        }
        if (isTileLocked(x, y)) return R::Locked;
        return R::None;
    };
    // Both loop conditions test the verdict, so the first refusing tile ends the scan and its
    // reason is kept.
    R verdict = R::None;
    for (int x = gx - s; x <= gx && verdict == R::None; ++x)
        for (int y = gy - s; y <= gy && verdict == R::None; ++y) verdict = footprintTile(x, y);

    if (obj.nextToWater && verdict == R::None && !isNextToWater(gx, gy, size)) verdict = R::NotNextToWater;
    // The verdict is replaced, not added to, because the tile scan has already refused the water
    // such a building needs. waterFootprint therefore repeats the map, network, occupancy and lock
    // checks. With both needs set, the shore result stands.
    if (obj.onWater)
        verdict = isOnWater(gx, gy, size) ? waterFootprint(gx, gy, size, own, excludeTrees) : R::NotOnWater;
    if (obj.onShore)
        verdict = isOnShore(gx, gy, size) ? waterFootprint(gx, gy, size, own, excludeTrees) : R::NotOnShore;
    // Guards the anchor lookup below, which indexes the grid directly.
    if (!onMap(gx, gy)) return verdict == R::None ? R::OffMap : verdict;
    const MapTile& a = buildings[gx][gy];
    // Only the anchor tile is examined for the road need, and it must be flat as well as plain
    // road.
    if (obj.onRoad && verdict == R::None) {
        if (!isOnRoad(gx, gy) || !a.isFlat)
            verdict = R::NotOnRoad;
        else if (!onRoadPieceAllowed(obj.building, obj.mirror, a.indexRoad))
            verdict = R::RoadPiece;
    }
    if (verdict == R::None) verdict = roadRailRule(a, obj);
    return verdict;
}

// Tries the four anchors one full size away first, where the new footprint lies directly beside
// the old without overlap, then square rings of growing radius. The given anchor itself is not
// tried. {-1, -1} means nothing was found, so callers must check before using the result as a
// tile.
std::pair<int, int> getFreeTile(int gx, int gy, const PlacementObject& obj, int size, bool isNew) {
    const std::pair<int, int> near[] = {{gx + size, gy}, {gx - size, gy}, {gx, gy + size}, {gx, gy - size}};
    for (const auto& [x, y] : near)
        if (canPlace(x, y, obj, size, isNew)) return {x, y};
    // From an anchor on the map, the largest radius reaches every tile of it.
    for (int r = 1; r <= std::max(maxTilesX, maxTilesY); ++r)
        for (int x = gx - r; x <= gx + r; ++x) {
            // The ring's cells of this column: all of an edge column, the two ends of the others.
            const bool edge = x == gx - r || x == gx + r;
            // For r = 2 an edge column visits all five cells, while an inner column steps by 4 and
            // visits only gy - 2 and gy + 2, so no cell is tried twice.
            for (int y = gy - r; y <= gy + r; y += edge ? 1 : 2 * r) {
                if (isTileLocked(x, y)) continue;
                if (canPlace(x, y, obj, size, isNew)) return {x, y};
            }
        }
    return {-1, -1};
}

}  // namespace gridmere

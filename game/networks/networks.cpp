/*
 * Works out how network tiles connect, reading the shared map grid. getJoiningTiles turns the four
 * neighbours' flags into a piece number, and redrawSubway stores that number on subway tiles and
 * draws them. The adjacency questions scan a building's surroundings and change nothing.
 * isAvenueRoad reads road pieces already stored on the map, so those must be up to date before it
 * is called.
 */
#include "networks/networks.hpp"

#include <algorithm>
#include <initializer_list>

#include "building.hpp"
#include "constants.hpp"
#include "levelfunctions.hpp"
#include "levelfunctions_tiles.hpp"

namespace gridmere {

namespace {

bool carries(const MapTile& t, const std::string& kind) {
    if (kind == "road") return t.isRoad;
    if (kind == "path") return t.isPath;
    if (kind == "railway") return t.isRailway;
    // A tile with only hasSubway still joins its neighbours, though redrawSubway skips it. An
    // unknown kind joins nothing.
    if (kind == "subway") return t.isSubway || t.hasSubway;
    return false;
}

// The footprint and the ring around it: x - size .. x + 1 by y - size .. y + 1 on the map.
template <typename Fn>
bool anyAround(int x, int y, int size, Fn fn) {
    // Clamping keeps the indices on the map: size 2 at (10, 10) scans 8 to 11 on both axes, but at
    // (1, 1) only 1 to 2.
    const int x0 = std::max(1, x - size), x1 = std::min(maxTilesX, x + 1);
    const int y0 = std::max(1, y - size), y1 = std::min(maxTilesY, y + 1);
    for (int i = x0; i <= x1; ++i)
        for (int j = y0; j <= y1; ++j)
            if (fn(i, j)) return true;
    return false;
}

}  // namespace

int getJoiningTiles(int x, int y, const std::string& kind) {
    // onMap is tested before the grid is indexed, so a neighbour beyond the edge counts as not
    // joined.
    auto joined = [&](int i, int j) { return onMap(i, j) && carries(buildings[i][j], kind); };
    int mask = 0;
    if (joined(x, y - 1)) mask |= 1;
    if (joined(x, y + 1)) mask |= 2;
    if (joined(x - 1, y)) mask |= 4;
    if (joined(x + 1, y)) mask |= 8;
    // Neighbours at y - 1 and y + 1 give mask 1 + 2 = 3, hence piece 13; no neighbours give 16.
    return pieceForNeighbourMask[static_cast<std::size_t>(mask)];
}

void redrawSubway(int x, int y) {
    for (int i = std::max(1, x - 1); i <= std::min(maxTilesX, x + 1); ++i)
        for (int j = std::max(1, y - 1); j <= std::min(maxTilesY, y + 1); ++j) {
            MapTile& t = buildings[i][j];
            if (!t.isSubway) continue;
            // The choice depends on neighbours' flags, not their pieces, so one pass in any order
            // is enough.
            t.indexSubway = t.building == "m94" ? 15 : getJoiningTiles(i, j, "subway");
            t.drawSubway();
        }
}

bool isNextToRoad(int x, int y, int size) {
    return anyAround(x, y, size, [](int i, int j) {
        const TileStatsCell& c = tileStats[i][j];
        return c.isRoad || buildings[i][j].isSubway || isBuildingACarpark(buildings[i][j].building);
    });
}

bool isNextToRailway(int x, int y, int size) {
    return anyAround(x, y, size, [](int i, int j) { return buildings[i][j].isRailway; });
}

bool isAvenueRoad(int x, int y) {
    auto piece = [](int i, int j) {
        const MapTile* t = buildings.at(i, j);
        // Off the grid the piece is 0, which matches no case below.
        return t ? t->indexRoad : 0;
    };
    auto in = [](int p, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), p) != set.end();
    };
    const int p = piece(x, y);
    const int w = piece(x - 1, y), e = piece(x + 1, y), n = piece(x, y - 1), s = piece(x, y + 1);
    // Pieces joined along y need a neighbour beside them in x whose own piece has no join towards
    // this tile.
    if (in(p, {13, 11, 9})) return in(w, {5, 8, 13, 11}) || in(e, {6, 7, 13, 9});
    if (in(p, {14, 12, 10})) return in(n, {5, 6, 14, 12}) || in(s, {7, 8, 14, 10});
    // A corner needs straight pieces on both sides it does not join: 5 joins y - 1 and x - 1, so
    // it checks x + 1 and y + 1.
    switch (p) {
        case 5:
            return e == 13 && s == 14;
        case 6:
            return w == 13 && s == 14;
        case 7:
            return w == 13 && n == 14;
        case 8:
            return e == 13 && n == 14;
        case 17:
        case 19:
            return w == p || e == p;
        case 18:
        case 20:
            return n == p || s == p;
        default:
            return false;
    }
}

}  // namespace gridmere

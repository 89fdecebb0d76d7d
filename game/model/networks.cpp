// Choosing a network tile's piece: which neighbours join it (the land, bridge ends, tunnel mouths
// and overpass ramps decide), the piece of the neighbour mask bent onto the tile's slope, then the
// road and railway refinements: lanes of two-lane avenues run straight, a crossing between
// parallel lanes becomes a corner or a T, and a railway T beside a parallel track becomes a switch.
#include "model/networks.hpp"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"

namespace gridmere {

namespace {

// The sides of a tile, in the order the neighbour mask counts them.
enum Side { up, down, left, right };
constexpr int sideDx[4] = {0, 0, -1, 1};
constexpr int sideDy[4] = {-1, 1, 0, 0};
// The tunnel mouth or overpass ramp on each side that opens toward the tile (a mouth and a ramp at
// the same place carry the same code).
constexpr int exitToward[4] = {6, 4, 3, 1};
// The bridge end piece on each side that opens toward the tile.
constexpr int bridgeEndToward[4] = {21, 23, 24, 26};

bool isExitCode(int code) {
    return code == 1 || code == 3 || code == 4 || code == 6;
}

// The ring 0 and 201 around the map is real water tiles, so every neighbour of a map tile exists.
const MapTile& tileAt(int x, int y) {
    return buildings[x][y];
}

int pieceOf(const MapTile& t, Network n) {
    switch (n) {
        case Network::road:
            return t.indexRoad;
        case Network::path:
            return t.indexPath;
        case Network::railway:
            return t.indexRailway;
        case Network::subway:
            return t.indexSubway;
    }
    return 0;
}

// The land decides: at most one step apart, and the slopes must meet edge to edge.
bool landJoins(const MapTile& t, const MapTile& n, Side side) {
    if (std::abs(t.landHeight - n.landHeight) > 1) return false;
    if (t.isFlat && n.isFlat) return true;
    if ((t.isFlat && n.isTwoCornersUp) || (t.isTwoCornersUp && n.isFlat)) return true;
    if (t.isTwoCornersUp && n.isTwoCornersUp) {
        if (side == up || side == down) {
            if ((t.upIsUp && n.downIsUp) || (t.downIsUp && n.upIsUp)) return true;
        } else if ((t.leftIsUp && n.rightIsUp) || (t.rightIsUp && n.leftIsUp)) {
            return true;
        }
        return t.landHeight != n.landHeight;
    }
    return false;
}

// Whether neighbour n on `side` of tile t can join it in network `net` (road, path or railway).
// Where a bridge, tunnel or overpass is involved the land is not looked at: an end, mouth or ramp
// joins only the tile in front of its open end, and a bridge span joins nothing.
bool canJoin(const MapTile& t, const MapTile& n, Side side, Network net) {
    const bool overpass = t.indexOverpass != 0 || n.indexOverpass != 0;
    const bool tunnel = t.indexTunnel != 0 || n.indexTunnel != 0;
    if (!overpass && !tunnel && t.indexBridge == 0 && n.indexBridge == 0) return landJoins(t, n, side);
    const int q = pieceOf(n, net);
    const bool endOpensHere = q == bridgeEndToward[side];
    const bool bridgeOk = n.indexBridge == 0 || endOpensHere;
    if (overpass && !isExitCode(t.indexOverpass) &&
        (!isExitCode(n.indexOverpass) || n.indexOverpass == exitToward[side]) && bridgeOk)
        return true;
    if (tunnel && !isExitCode(t.indexTunnel) &&
        (!isExitCode(n.indexTunnel) || n.indexTunnel == exitToward[side]) && bridgeOk)
        return true;
    return t.indexBridge == 0 && endOpensHere;
}

bool counts(const MapTile& t, const MapTile& n, Side side, Network net) {
    switch (net) {
        case Network::road:
            return (n.isRoad || n.indexOverpass == exitToward[side]) && canJoin(t, n, side, net);
        case Network::path:
            return n.isPath && canJoin(t, n, side, net);
        case Network::railway:
            return n.isRailway && canJoin(t, n, side, net);
        case Network::subway:
            return n.isSubway || n.hasSubway;
    }
    return false;
}

// A piece along x or y bent onto the tile's slope along that axis.
int alongX(const MapTile& t, int flatPiece) {
    return t.leftIsUp ? 20 : t.rightIsUp ? 18 : flatPiece;
}
int alongY(const MapTile& t, int flatPiece) {
    return t.downIsUp ? 19 : t.upIsUp ? 17 : flatPiece;
}

int pieceOfMask(const MapTile& t, int mask, Network net) {
    switch (mask) {
        case 12:
        case 8:
        case 4:
            return alongX(t, pieceForNeighbourMask[static_cast<std::size_t>(mask)]);
        case 3:
        case 2:
        case 1:
            return alongY(t, pieceForNeighbourMask[static_cast<std::size_t>(mask)]);
        case 0:
            if (t.isFlat || net == Network::subway) return 16;
            if (t.downIsUp) return 19;
            if (t.upIsUp) return 17;
            if (t.leftIsUp) return 20;
            if (t.rightIsUp) return 18;
            return 0;
        default:
            return pieceForNeighbourMask[static_cast<std::size_t>(mask)];
    }
}

// ------------------------------------------------------------------ lanes
// The place a bridge end stands for, as the tunnel code of a mouth at the same place.
int bridgeEndCode(int piece) {
    switch (piece) {
        case 26:
            return 1;
        case 24:
            return 3;
        case 23:
            return 4;
        case 21:
            return 6;
        default:
            return 0;
    }
}

// A road lane tile runs on plainly, or is the end of a tunnel, ramp or bridge (code k) that opens
// toward the column or row being straightened.
bool isRoadLane(const MapTile& t, int k) {
    if (!t.isRoad && !t.isOverpass) return false;
    if (t.indexTunnel != 0 && t.indexTunnel != k) return false;
    if (t.isOverpass && !t.isRoad && t.indexOverpass != k) return false;
    if (t.indexRoad == 22 || t.indexRoad == 25) return false;
    const int end = bridgeEndCode(t.indexRoad);
    return end == 0 || end == k;
}

bool isRailLane(const MapTile& t, int k) {
    return t.isRailway && (t.indexTunnel == 0 || t.indexTunnel == k);
}

struct LaneTile {
    int dx, dy, k;
};
struct StraighteningRule {
    Side inLine;
    int inLineK;  // railways: the in-line neighbour is a lane tile of this code too
    LaneTile lanes[4];
    Side guard;
    int guardTunnel;
    bool toAlongX;
};
// Two parallel lanes beside the tile in its row (rules 1, 2) or column (rules 3, 4): it becomes a
// straight across them instead of a T.
constexpr StraighteningRule straightening[4] = {
    {up, 4, {{-1, -1, 3}, {1, -1, 1}, {-1, 0, 3}, {1, 0, 1}}, down, 4, true},
    {down, 6, {{-1, 1, 3}, {1, 1, 1}, {-1, 0, 3}, {1, 0, 1}}, up, 6, true},
    {left, 1, {{-1, -1, 6}, {-1, 1, 4}, {0, -1, 6}, {0, 1, 4}}, right, 1, false},
    {right, 3, {{1, -1, 6}, {1, 1, 4}, {0, -1, 6}, {0, 1, 4}}, left, 3, false},
};

int straighten(int x, int y, int piece, Network net) {
    const MapTile& t = tileAt(x, y);
    const bool road = net == Network::road;
    for (const StraighteningRule& r : straightening) {
        const MapTile& inLine = tileAt(x + sideDx[r.inLine], y + sideDy[r.inLine]);
        if (road ? !inLine.isRoad : !isRailLane(inLine, r.inLineK)) continue;
        bool lanes = true;
        for (const LaneTile& l : r.lanes) {
            const MapTile& lane = tileAt(x + l.dx, y + l.dy);
            if (!(road ? isRoadLane(lane, l.k) : isRailLane(lane, l.k))) {
                lanes = false;
                break;
            }
        }
        if (!lanes) continue;
        const MapTile& g = tileAt(x + sideDx[r.guard], y + sideDy[r.guard]);
        if ((road ? g.isRoad : g.isRailway) && g.indexTunnel == r.guardTunnel) continue;
        return r.toAlongX ? alongX(t, 14) : alongY(t, 13);
    }
    return piece;
}

// A crossing whose neighbours belong to parallel lanes becomes a corner or a T.
int splitCrossing(int x, int y, Network net) {
    bool joined[4];
    int p[4];
    for (int s = 0; s < 4; ++s) {
        const MapTile& n = tileAt(x + sideDx[s], y + sideDy[s]);
        joined[s] = net == Network::road ? n.isRoad || n.isOverpass : n.isRailway;
        p[s] = pieceOf(n, net);
    }
    if (joined[left] && joined[down] && p[right] == 13 && p[up] == 14) return 8;
    if (joined[right] && joined[up] && p[left] == 13 && p[down] == 14) return 6;
    if (joined[right] && joined[down] && p[left] == 13 && p[up] == 14) return 7;
    if (joined[left] && joined[up] && p[right] == 13 && p[down] == 14) return 5;
    if (joined[right] && joined[up] && joined[down] && (p[left] == 13 || p[left] == 11))
        return p[right] == 13 ? 13 : 9;
    if (joined[left] && joined[up] && joined[down] && (p[right] == 13 || p[right] == 9))
        return p[left] == 13 ? 13 : 11;
    if (joined[down] && joined[left] && joined[right] && (p[up] == 14 || p[up] == 12))
        return p[down] == 14 ? 14 : 10;
    if (joined[up] && joined[left] && joined[right] && (p[down] == 14 || p[down] == 10))
        return p[up] == 14 ? 14 : 12;
    return 15;
}

// A railway T whose through track runs on both ways, with track on the diagonal of its branch
// side, is a switch; a straight met end-on by a straight of the other axis becomes a T.
int railSwitch(int x, int y, int piece) {
    auto lane = [&](int dx, int dy, int k) { return isRailLane(tileAt(x + dx, y + dy), k); };
    const MapTile& u = tileAt(x, y - 1);
    const MapTile& d = tileAt(x, y + 1);
    const MapTile& l = tileAt(x - 1, y);
    const MapTile& r = tileAt(x + 1, y);
    const bool throughY = lane(0, -1, 6) && lane(0, 1, 4);
    const bool throughX = lane(-1, 0, 3) && lane(1, 0, 1);
    switch (piece) {
        case 9:
            if (throughY && lane(1, 1, 4)) return 32;
            if (throughY && lane(1, -1, 6)) return 31;
            return piece;
        case 11:
            if (throughY && lane(-1, 1, 4)) return 36;
            if (throughY && lane(-1, -1, 6)) return 35;
            return piece;
        case 10:
            if (throughX && lane(1, 1, 1)) return 34;
            if (throughX && lane(-1, 1, 3)) return 33;
            return piece;
        case 12:
            if (throughX && lane(1, -1, 1)) return 37;
            if (throughX && lane(-1, -1, 3)) return 38;
            return piece;
        case 13:
            if (r.indexRailway == 14 && !l.isRailway) return 9;
            if (l.indexRailway == 14 && !r.isRailway) return 11;
            return piece;
        case 14:
            if (d.indexRailway == 13 && !u.isRailway) return 10;
            if (u.indexRailway == 13 && !d.isRailway) return 12;
            return piece;
        default:
            return piece;
    }
}

bool networkOfKind(std::string_view kind, Network& out) {
    if (kind == "road")
        out = Network::road;
    else if (kind == "path")
        out = Network::path;
    else if (kind == "railway")
        out = Network::railway;
    else if (kind == "subway")
        out = Network::subway;
    else
        return false;
    return true;
}

}  // namespace

int getJoiningTiles(int x, int y, Network net) {
    if (!onMap(x, y)) return 0;
    const MapTile& t = tileAt(x, y);
    int mask = 0;
    for (int s = 0; s < 4; ++s)
        if (counts(t, tileAt(x + sideDx[s], y + sideDy[s]), static_cast<Side>(s), net)) mask |= 1 << s;
    int piece = pieceOfMask(t, mask, net);
    if (net == Network::road || net == Network::railway) {
        piece = piece == 15 ? splitCrossing(x, y, net) : straighten(x, y, piece, net);
        if (net == Network::railway && piece != 15) piece = railSwitch(x, y, piece);
    }
    return piece;
}

int getJoiningTiles(int x, int y, std::string_view kind) {
    Network net;
    return networkOfKind(kind, net) ? getJoiningTiles(x, y, net) : 0;
}

bool isAvenueRoad(int x, int y) {
    auto piece = [](int i, int j) {
        const MapTile* t = buildings.at(i, j);
        return t ? t->indexRoad : 0;
    };
    auto in = [](int p, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), p) != set.end();
    };
    const int p = piece(x, y);
    const int w = piece(x - 1, y), e = piece(x + 1, y), n = piece(x, y - 1), s = piece(x, y + 1);
    if (in(p, {13, 11, 9})) return in(w, {5, 8, 13, 11}) || in(e, {6, 7, 13, 9});
    if (in(p, {14, 12, 10})) return in(n, {5, 6, 14, 12}) || in(s, {7, 8, 14, 10});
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

bool isTunnelExit(int x, int y) {
    const MapTile* t = buildings.at(x, y);
    return t && t->isTunnel && isExitCode(t->indexTunnel);
}

bool isOverpassExit(int x, int y) {
    const MapTile* t = buildings.at(x, y);
    return t && t->isOverpass && isExitCode(t->indexOverpass);
}

bool isTunnelMouth(const MapTile& t) {
    const int c = t.indexTunnel;
    return c == 1 || c == 3 || c == 4 || c == 6;
}

// ------------------------------------------------------------------ queries

namespace {
// The footprint and the ring around it: x - size .. x + 1 by y - size .. y + 1 on the map.
template <typename Fn>
bool anyAround(int x, int y, int size, Fn fn) {
    const int x0 = std::max(1, x - size), x1 = std::min(maxTilesX, x + 1);
    const int y0 = std::max(1, y - size), y1 = std::min(maxTilesY, y + 1);
    for (int i = x0; i <= x1; ++i)
        for (int j = y0; j <= y1; ++j)
            if (fn(i, j)) return true;
    return false;
}

bool isPlainRoad(int x, int y) {
    const MapTile& t = buildings[x][y];
    return t.isRoad && t.indexBridge == 0 && !t.isTunnel;
}
}  // namespace

bool isNextToRoad(int x, int y, int size) {
    return anyAround(x, y, size, [](int i, int j) { return tileStats.givesRoadAccess(i, j); });
}

bool isNextToRailway(int x, int y, int size) {
    return anyAround(x, y, size, [](int i, int j) { return buildings[i][j].isRailway; });
}

bool isOnRoad(int x, int y) {
    const MapTile& t = buildings[x][y];
    return !isTileABuilding(x, y) && t.isRoad && !isTunnelMouth(t) && t.indexBridge == 0 && !t.isOverpass;
}

bool isRoadConnectedProperly(int x, int y) {
    if (y - 1 > 1 && isPlainRoad(x, y - 1) && isPlainRoad(x, y - 2)) return true;
    if (y + 1 < maxTilesY && isPlainRoad(x, y + 1) && isPlainRoad(x, y + 2)) return true;
    if (x - 1 > 1 && isPlainRoad(x - 1, y) && isPlainRoad(x - 2, y)) return true;
    return x + 1 < maxTilesX && isPlainRoad(x + 1, y) && isPlainRoad(x + 2, y);
}

// ------------------------------------------------------------------ sprite frames

std::optional<SheetFrame> roadFrame(int x, int y) {
    const MapTile& t = buildings[x][y];
    const int p = t.indexRoad;
    if (!t.isRoad || p < 1 || p > 30 || p == 28 || p == 29) return std::nullopt;
    const int frame = p == 27 ? 13 : p == 30 ? 14 : p;
    if (!t.isDirtRoad) return SheetFrame{NetworkSheet::roads, frame};
    // A dirt straight running into paved road in line shows the joining frame.
    auto dirt = [](const MapTile& n) { return n.isRoad && n.isDirtRoad; };
    auto paved = [](const MapTile& n) { return n.isRoad && !n.isDirtRoad; };
    const MapTile& u = buildings[x][y - 1];
    const MapTile& d = buildings[x][y + 1];
    const MapTile& l = buildings[x - 1][y];
    const MapTile& r = buildings[x + 1][y];
    if (p == 13 && dirt(u) && paved(d)) return SheetFrame{NetworkSheet::roads, 67};
    if (p == 13 && dirt(d) && paved(u)) return SheetFrame{NetworkSheet::roads, 69};
    if (p == 14 && dirt(r) && paved(l)) return SheetFrame{NetworkSheet::roads, 68};
    if (p == 14 && dirt(l) && paved(r)) return SheetFrame{NetworkSheet::roads, 70};
    return SheetFrame{NetworkSheet::roads, frame + 40};
}

std::optional<SheetFrame> overpassFrame(const MapTile& t) {
    if (!t.isOverpass || t.indexOverpass < 1 || t.indexOverpass > 11) return std::nullopt;
    return SheetFrame{NetworkSheet::roads, t.indexOverpass + 26};
}

std::optional<SheetFrame> pathFrame(const MapTile& t) {
    if (!t.isPath || t.indexPath < 1 || t.indexPath > 26) return std::nullopt;
    return SheetFrame{NetworkSheet::paths, t.indexPath + (t.pathLevel > 0 ? 26 : 0)};
}

std::optional<SheetFrame> railwayFrame(const MapTile& t) {
    const int p = t.indexRailway;
    if (!t.isRailway || p < 1 || p > 38) return std::nullopt;
    return SheetFrame{NetworkSheet::railway, p == 27 ? 13 : p == 30 ? 14 : p};
}

std::optional<SheetFrame> subwayFrame(const MapTile& t) {
    if (t.hasSubway) return SheetFrame{NetworkSheet::subway, 15};
    if (!t.isSubway || t.indexSubway < 1 || t.indexSubway > 20) return std::nullopt;
    return SheetFrame{NetworkSheet::subway, t.indexSubway};
}

std::optional<SheetFrame> bridgeArchFrame(const MapTile& t) {
    const int code = t.indexBridge;
    if (code <= 0) return std::nullopt;
    if (t.isRoad) {
        if (t.isDirtRoad) return std::nullopt;
        const bool mirrored = t.indexRoad >= 24 && t.indexRoad <= 26;
        if (code <= 15) return SheetFrame{NetworkSheet::bridges, code, mirrored};
        if (code >= 18 && code <= 33) return SheetFrame{NetworkSheet::bridges2, code - 17, mirrored};
        return std::nullopt;
    }
    if (t.isPath && code <= 5)
        return SheetFrame{NetworkSheet::pathBridge, code, t.indexPath >= 24 && t.indexPath <= 26};
    return std::nullopt;
}

}  // namespace gridmere

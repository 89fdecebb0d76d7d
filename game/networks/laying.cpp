// Laying one piece of road, path or railway on a tap, bridging a stretch of water in one step, and
// taking a piece or a whole bridge away again. The three networks share one procedure; where they
// differ stands in `Family`.
#include <array>

#include "model/building.hpp"
#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "networks/redraw.hpp"
#include "networks/tools.hpp"
#include "networks/toolsupport.hpp"

namespace gridmere {

using namespace nettools;

namespace {

constexpr int mapSide = 200;

struct Family {
    Network net;
    const char* refusal;
    bool landsShoreInLine;   // the far shore of a bridge is landed by a line fill too
    bool shoreRemovalSound;  // a lone shore taken off after a bridge plays the place sound
};

const Family roadFamily{Network::road, "can't build a road here", true, true};
const Family pathFamily{Network::path, "can't build a path here", false, false};
const Family railwayFamily{Network::railway, "can't build railway here", false, true};

// The piece of a span tile: bridge pieces of the axis, low end, between, high end.
int spanPiece(bool alongY, int k, int n) {
    if (alongY) return k == 0 ? 23 : k == n - 1 ? 21 : 22;
    return k == 0 ? 26 : k == n - 1 ? 24 : 25;
}

void setStyle(MapTile& t, Network net) {
    if (net == Network::road) t.isDirtRoad = uiMode == "road2";
    if (net == Network::path) t.pathLevel = uiMode == "path2" ? 1 : 0;
}

void clearStyle(MapTile& t, Network net) {
    if (net == Network::road) t.isDirtRoad = false;
    if (net == Network::path) t.pathLevel = 0;
}

// A neighbour that counts toward the direction of a bridge: a plain piece of the network (for
// railways any piece up to 20: bridge pieces, tunnel mouths and switches do not count).
bool joinsBridge(const MapTile& t, Network net) {
    if (!carries(t, net)) return false;
    if (net == Network::railway) return t.indexRailway <= 20;
    return t.indexBridge == 0;
}

// A span tile of a bridge of the network.
bool isSpanTile(const MapTile& t, Network net) {
    return carries(t, net) && t.indexBridge != 0;
}

bool onTheMap(int x, int y) {
    return x >= 1 && x <= mapSide && y >= 1 && y <= mapSide;
}

int neighbourMask(const MapTile& t, Network net, const std::string& axis) {
    const int x = t.gridX, y = t.gridY;
    int mask = 0;
    if (axis != "x") {
        if (y > 1 && joinsBridge(buildings[x][y - 1], net)) mask |= 1;
        if (y < mapSide && joinsBridge(buildings[x][y + 1], net)) mask |= 2;
    }
    if (axis != "y") {
        if (x > 1 && joinsBridge(buildings[x - 1][y], net)) mask |= 4;
        if (x < mapSide && joinsBridge(buildings[x + 1][y], net)) mask |= 8;
    }
    return mask;
}

bool anyNeighbourBridged(const MapTile& t) {
    const int x = t.gridX, y = t.gridY;
    return buildings[x][y - 1].indexBridge != 0 || buildings[x][y + 1].indexBridge != 0 ||
           buildings[x - 1][y].indexBridge != 0 || buildings[x + 1][y].indexBridge != 0;
}

// Lays a plain piece on a tile: recorded (unless the lowering just before recorded it: recording
// again would give back a tree it held, land and all), tree taken away, piece, flag and style,
// redrawn and re-pieced around.
void layPiece(MapTile& t, Network net, int piece, bool recorded = false) {
    if (!recorded) record(t.gridX, t.gridY, true);
    removeTree(t);
    pieceOf(t, net) = piece;
    setFlag(t, net, true);
    setStyle(t, net);
    t.indexBridge = 0;
    t.drawBackground();
    redrawAround(net, t.gridX, t.gridY);
    placeSound();
}

// Steps of the bridge scan: from the tapped tile away from its one joining neighbour.
struct Scan {
    int dx = 0, dy = 0;
    int n = 0;        // water tiles counted
    bool ok = false;  // ended on land
};

Scan scanWater(const MapTile& t, int mask) {
    Scan s;
    switch (mask) {
        case 1:
            s.dy = 1;
            break;
        case 2:
            s.dy = -1;
            break;
        case 4:
            s.dx = 1;
            break;
        case 8:
            s.dx = -1;
            break;
        default:
            return s;
    }
    for (int x = t.gridX, y = t.gridY;; x += s.dx, y += s.dy) {
        const MapTile& c = buildings[x][y];
        if (!c.isWater) {
            s.ok = true;
            return s;
        }
        if (!TileModule::isTileClear(x, y)) return s;
        const int along = s.dx != 0 ? x : y;
        if (along == 1 || along == mapSide) return s;
        ++s.n;
    }
}

void buildBridge(MapTile& t, const Family& f, const Scan& s, bool fromLine) {
    const Network net = f.net;
    const bool alongY = s.dy != 0;
    const int n = s.n;
    // The low end: the tapped tile when the scan runs toward increasing coordinates.
    const int step = s.dx + s.dy;
    const int lowX = step > 0 ? t.gridX : t.gridX + s.dx * (n - 1);
    const int lowY = step > 0 ? t.gridY : t.gridY + s.dy * (n - 1);
    for (int k = 0; k < n; ++k) {
        MapTile& c = alongY ? buildings[lowX][lowY + k] : buildings[lowX + k][lowY];
        record(c.gridX, c.gridY, true);
        removeTree(c);
        setFlag(c, net, true);
        setStyle(c, net);
        pieceOf(c, net) = spanPiece(alongY, k, n);
        c.indexBridge = bridgeArchCode(net, n, k);
        c.drawBackground();
        placeSound();
    }
    redrawAround(net, t.gridX, t.gridY);

    MapTile& shore = buildings[t.gridX + s.dx * n][t.gridY + s.dy * n];
    const bool landing =
        TileModule::isTileClear(shore.gridX, shore.gridY) && (f.landsShoreInLine || !fromLine);
    if (!landing) {
        redrawAround(net, shore.gridX, shore.gridY);
        return;
    }
    bool lowered = false, madeRecord = false;
    if (!shore.isFlat && mayLower(shore.gridX, shore.gridY)) {
        lowered = true;
        madeRecord = lowerRecorded(shore.gridX, shore.gridY);
    }
    if (!shore.isFlat) {
        if (madeRecord) unmarkAdded(shore.gridX, shore.gridY);
        return;
    }
    layPiece(shore, net, getJoiningTiles(shore.gridX, shore.gridY, net), lowered);
}

void layOnLand(MapTile& t, const Family& f) {
    const Network net = f.net;
    const int x = t.gridX, y = t.gridY;
    int piece = getJoiningTiles(x, y, net);
    bool lowered = false, madeRecord = false;
    if (!t.isFlat) {
        bool tryLowering = false;
        switch (net) {
            case Network::road:
                tryLowering = piece <= 4 || piece == 13 || piece == 14;
                if (tryLowering) piece = 0;
                break;
            case Network::path:
                tryLowering = piece == 0 || anyNeighbourBridged(t);
                break;
            default:
                tryLowering = piece <= 4 || anyNeighbourBridged(t);
        }
        if (tryLowering) {
            const bool allowed = mayLower(x, y);
            if (allowed) {
                lowered = true;
                madeRecord = lowerRecorded(x, y);
            }
            if (allowed || net != Network::road) piece = getJoiningTiles(x, y, net);
        }
    }
    if (piece > 0) {
        layPiece(t, net, piece, lowered);
        return;
    }
    if (madeRecord) unmarkAdded(x, y);
    refuse(t, f.refusal);
}

void removePlain(MapTile& t, Network net) {
    record(t.gridX, t.gridY, false);
    pieceOf(t, net) = 0;
    t.indexBridge = 0;
    setFlag(t, net, false);
    clearStyle(t, net);
    t.drawBackground();
    redrawAround(net, t.gridX, t.gridY);
    placeSound();
}

// Takes away the bridge through the tile (or a lone railway piece above 20, a switch) and the
// shores that are left lone pieces.
void removeBridge(MapTile& t, const Family& f) {
    const Network net = f.net;
    const int piece = pieceOf(t, net);
    const bool alongY = piece >= 21 && piece <= 23;
    const int dx = alongY ? 0 : 1, dy = alongY ? 1 : 0;
    auto clear = [&](MapTile& c) {
        record(c.gridX, c.gridY, false);
        pieceOf(c, net) = 0;
        c.indexBridge = 0;
        setFlag(c, net, false);
        clearStyle(c, net);
        c.drawBackground();
        placeSound();
    };
    clear(t);
    std::array<MapTile*, 2> shores{};
    for (int side = 0; side < 2; ++side) {
        const int sx = side == 0 ? dx : -dx, sy = side == 0 ? dy : -dy;
        int x = t.gridX + sx, y = t.gridY + sy;
        while (onTheMap(x, y) && isSpanTile(buildings[x][y], net)) {
            clear(buildings[x][y]);
            x += sx;
            y += sy;
        }
        shores[side] = onTheMap(x, y) ? &buildings[x][y] : nullptr;
    }
    for (MapTile* shore : shores) {
        if (!shore) continue;
        record(shore->gridX, shore->gridY, false);
        redrawAround(net, shore->gridX, shore->gridY);
        if (carries(*shore, net) && pieceOf(*shore, net) == 16) {
            pieceOf(*shore, net) = 0;
            setFlag(*shore, net, false);
            shore->drawBackground();
            if (f.shoreRemovalSound) placeSound();
        }
    }
}

void layOrRemove(MapTile& t, const Family& f, bool fromLine, const std::string& axis) {
    const Network net = f.net;
    const int mask = neighbourMask(t, net, axis);
    if (carries(t, net)) {
        const bool plain = net == Network::railway ? t.indexRailway <= 20 : t.indexBridge == 0;
        if (plain)
            removePlain(t, net);
        else
            removeBridge(t, f);
        return;
    }
    if (!t.isWater) {
        layOnLand(t, f);
        return;
    }
    const Scan s = scanWater(t, mask);
    if (s.ok && s.n >= 2) {
        buildBridge(t, f, s, fromLine);
        return;
    }
    refuse(t, s.n >= 2 ? "can't build a bridge here" : f.refusal);
}

}  // namespace

int bridgeArchCode(Network net, int n, int k) {
    struct Period {
        int period, base;
    };
    static constexpr std::array<Period, 5> roads{{{8, 25}, {7, 17}, {6, 9}, {5, 4}, {4, 0}}};
    static constexpr std::array<Period, 2> paths{{{3, 0}, {2, 3}}};
    auto pick = [&](const auto& table) {
        for (const Period& p : table)
            if (n > 0 && n % p.period == 0) return p.base + p.period - (k % p.period);
        return -1;
    };
    if (net == Network::road) return pick(roads);
    if (net == Network::path) return pick(paths);
    return -1;
}

void NetworkToolsModule::redrawRoads(int x, int y) {
    gridmere::redrawRoads(x, y);
}
void NetworkToolsModule::redrawPaths(int x, int y) {
    gridmere::redrawPaths(x, y);
}
void NetworkToolsModule::redrawRailway(int x, int y) {
    gridmere::redrawRailway(x, y);
}
void NetworkToolsModule::redrawSubway(int x, int y) {
    gridmere::redrawSubway(x, y);
}

bool NetworkToolsModule::addRoad(MapTile& tile, bool fromLine, const std::string& axis) {
    layOrRemove(tile, roadFamily, fromLine, axis);
    return tile.isRoad;
}

bool NetworkToolsModule::addPath(MapTile& tile, bool fromLine, const std::string& axis) {
    layOrRemove(tile, pathFamily, fromLine, axis);
    return tile.isPath;
}

bool NetworkToolsModule::addRailway(MapTile& tile, bool fromLine, const std::string& axis) {
    layOrRemove(tile, railwayFamily, fromLine, axis);
    return tile.isRailway;
}

}  // namespace gridmere

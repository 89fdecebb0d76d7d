// The redraws that make the pieces around a tile follow a change of its network, and the questions
// asked about the networks near a tile.
#include <algorithm>

#include "model/building.hpp"
#include "model/catalogue_codes.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/networks.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere {

namespace {

// The building codes the networks name, read in one place.
bool holdsSubwayStation(const MapTile& t) {
    return t.building == codes::m94;
}

bool isMouth(const MapTile& t) {
    const int c = t.indexTunnel;
    return c == 1 || c == 3 || c == 4 || c == 6;
}

// The window of radius r around (x, y), clamped to the map; x is the outer loop, both ascending.
struct Window {
    int x0, x1, y0, y1;
    Window(int x, int y, int r)
        : x0(std::clamp(x - r, 1, maxTilesX)),
          x1(std::clamp(x + r, 1, maxTilesX)),
          y0(std::clamp(y - r, 1, maxTilesY)),
          y1(std::clamp(y + r, 1, maxTilesY)) {}
    template <typename Fn>
    void each(Fn&& fn) const {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) fn(x, y, buildings[x][y]);
    }
};

// The culling pass after a redraw; a failure there does not stop the tool action (release builds).
void cull() {
    callProtected("preRender", [] { cityView().preRender(); });
}

void redrawIfOnMap(int x, int y) {
    if (onMap(x, y)) buildings[x][y].drawBackground();
}

// Two crossings side by side are cut apart. The changes are gathered first and applied after the
// scan, so both tiles of a pair still see each other as crossings.
void splitAdjacentCrossings(const Window& w) {
    struct Change {
        int x, y, piece;
    };
    Change changes[25];
    int count = 0;
    w.each([&](int x, int y, const MapTile& t) {
        if (!t.isRoad || t.indexRoad != 15) return;
        int piece = 0;
        if (buildings[x - 1][y].indexRoad == 15)
            piece = 9;
        else if (buildings[x + 1][y].indexRoad == 15)
            piece = 11;
        else if (buildings[x][y - 1].indexRoad == 15)
            piece = 10;
        else if (buildings[x][y + 1].indexRoad == 15)
            piece = 12;
        if (piece) changes[count++] = {x, y, piece};
    });
    for (int i = 0; i < count; ++i) {
        const Change& c = changes[i];
        buildings[c.x][c.y].indexRoad = c.piece;
        buildings[c.x][c.y].drawBackground();
        redrawIfOnMap(c.x - 1, c.y);
        redrawIfOnMap(c.x + 1, c.y);
        redrawIfOnMap(c.x, c.y - 1);
        redrawIfOnMap(c.x, c.y + 1);
    }
}

}  // namespace

void redrawRoads(int gx, int gy) {
    const Window w(gx, gy, 2);
    for (int pass = 0; pass < 2; ++pass)
        w.each([](int x, int y, MapTile& t) {
            if (!t.isRoad || t.indexBridge != 0 || isMouth(t)) return;
            const int piece = getJoiningTiles(x, y, Network::road);
            if (piece > 0) {
                t.indexRoad = piece;
                t.isAvenue = isAvenueRoad(x, y);
            } else {
                t.indexRoad = 0;
                t.isRoad = false;
                t.isAvenue = false;
            }
            t.drawBackground();
        });
    splitAdjacentCrossings(w);
    cull();
}

void redrawPaths(int gx, int gy) {
    Window(gx, gy, 2).each([](int x, int y, MapTile& t) {
        if (!t.isPath || t.indexBridge != 0) return;
        const int piece = getJoiningTiles(x, y, Network::path);
        t.indexPath = std::max(piece, 0);
        if (piece <= 0) t.isPath = false;
        t.drawBackground();
    });
    cull();
}

void redrawRailway(int gx, int gy) {
    // Two passes, as for roads: the crossing and switch pieces follow the neighbours' pieces, and
    // in one pass a tile would still see the old pieces of the tiles after it.
    const Window w(gx, gy, 2);
    for (int pass = 0; pass < 2; ++pass)
        w.each([](int x, int y, MapTile& t) {
            if (!t.isRailway || t.indexBridge != 0 || isMouth(t)) return;
            const int piece = getJoiningTiles(x, y, Network::railway);
            if (piece == t.indexRailway) return;
            t.indexRailway = std::max(piece, 0);
            if (piece <= 0) t.isRailway = false;
            t.drawBackground();
        });
    cull();
}

void redrawSubway(int gx, int gy) {
    Window(gx, gy, 1).each([](int x, int y, MapTile& t) {
        if (!t.isSubway) return;
        t.indexSubway = holdsSubwayStation(t) ? 15 : getJoiningTiles(x, y, Network::subway);
        t.drawSubway();
    });
    cull();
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
    return !isTileABuilding(x, y) && t.isRoad && !isMouth(t) && t.indexBridge == 0 && !t.isOverpass;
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

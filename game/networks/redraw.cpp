// The redraws that make the pieces around a tile follow a change of its network, and the questions
// asked about the networks near a tile.
#include "networks/redraw.hpp"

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
            if (!t.isRoad || t.indexBridge != 0 || isTunnelMouth(t)) return;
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
            if (!t.isRailway || t.indexBridge != 0 || isTunnelMouth(t)) return;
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

}  // namespace gridmere

// The tunnel tool's tap: a new tunnel from a sloping tile through the hill to the first tile of
// the same height on the far side, or the whole of an existing tunnel selected for removal. The
// tap previews what it would do; the tool's confirm keeps the preview, its cancel takes it back.
// A tunnel that cannot be built is only drawn (red): its mouths never reach the map, so a save in
// between cannot store half a tunnel.
#include <nlohmann/json.hpp>

#include "drawing/tiledrawing.hpp"
#include "drawing/tilesheets.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "model/protectedcall.hpp"
#include "model/runstate.hpp"
#include "networks/tools.hpp"
#include "networks/toolsupport.hpp"
#include "state/levelconfig.hpp"
#include "view/layers.hpp"

namespace gridmere {

using namespace nettools;

namespace {

constexpr int mapSide = 200;

struct Mouths {
    int lowPiece, lowCode, highPiece, highCode;
};
constexpr Mouths mouthsAlongY{29, 4, 27, 6};
constexpr Mouths mouthsAlongX{28, 1, 30, 3};

struct Run {
    int x0, y0, x1, y1;  // low end, high end
    bool alongY() const { return x0 == x1; }
};

Run orderedRun(int sx, int sy, int ex, int ey) {
    if (sx == ex) return {sx, std::min(sy, ey), sx, std::max(sy, ey)};
    return {std::min(sx, ex), sy, std::max(sx, ex), sy};
}

void clearPreviewLayer() {
    if (overlayDisplayGroup) overlayDisplayGroup->removeAll();
}

void previewImage(const MapTile& t, Network net, bool alongX, bool valid) {
    if (!overlayDisplayGroup) return;
    const TileSheets& sheets = tileSheets();
    auto img = grounddraw::sheetImage(net == Network::road ? sheets.roads : sheets.railway, alongX ? 14 : 13,
                                      tileW, roadH);
    if (!img) return;
    img->setPosition(t.x, t.y - t.landHeight * tileZ);
    if (valid)
        img->setFillColor(1, 1, 1, 0.25f);
    else
        img->setFillColor(0.8f, 0, 0, 0.25f);
    overlayDisplayGroup->insert(img);
}

engine::DisplayPtr mouthImage(MapTile& t) {
    TileGraphics* g = t.graphicsIfAny();
    return g ? g->tunnelGraphic : nullptr;
}

// An approach that may take the network: no building over it (trees aside), unlocked, no bridge,
// flat and no overpass ramp.
bool usableApproach(const MapTile& t) {
    return !coveredByBuilding(t.gridX, t.gridY) && !isTileLocked(t.gridX, t.gridY) && t.indexBridge == 0 &&
           t.isFlat && !isOverpassExit(t.gridX, t.gridY);
}

// Draws the run from start to end: for a valid new tunnel the mouths are written (each tile
// recorded first) and the approaches take the network; a removal or a refused tunnel only draws.
void previewTunnel(int sx, int sy, int ex, int ey, Network net, bool valid, bool build) {
    undoPreview();
    clearPreviewLayer();
    const bool images = build || buildings[sx][sy].indexTunnel != 0;
    const Run run = orderedRun(sx, sy, ex, ey);
    const bool alongY = run.alongY();
    const Mouths& m = alongY ? mouthsAlongY : mouthsAlongX;
    const bool writes = build && valid;
    const int dx = alongY ? 0 : 1, dy = alongY ? 1 : 0;
    for (int x = run.x0, y = run.y0; x <= run.x1 && y <= run.y1; x += dx, y += dy) {
        MapTile& t = buildings[x][y];
        const bool low = x == run.x0 && y == run.y0, high = x == run.x1 && y == run.y1;
        if (writes && (low || high)) {
            record(x, y, true);
            removeTree(t);
            pieceOf(t, net) = low ? m.lowPiece : m.highPiece;
            setFlag(t, net, true);
            t.indexTunnel = low ? m.lowCode : m.highCode;
            t.isTunnel = true;
        }
        t.drawBackground();
        if (images) previewImage(t, net, !alongY, valid && build);
        if ((!valid || !build) && (low || high)) tint(mouthImage(t), 0.8, 0, 0);
        placeSound();
    }
    if (build && !valid) return;
    MapTile* approaches[2] = {mapTile(run.x0 - dx, run.y0 - dy), mapTile(run.x1 + dx, run.y1 + dy)};
    for (MapTile* a : approaches)
        if (a) record(a->gridX, a->gridY, true);
    for (MapTile* a : approaches) {
        if (!a) continue;
        if (build && usableApproach(*a) && !carries(*a, net)) {
            removeTree(*a);
            setFlag(*a, net, true);
        }
        redrawAround(net, a->gridX, a->gridY);
        if (carries(*a, net) && pieceOf(*a, net) == 16) {
            pieceOf(*a, net) = 0;
            setFlag(*a, net, false);
            a->drawBackground();
            placeSound();
        }
    }
}

bool isMouthCode(const MapTile& t, int code) {
    return t.isTunnel && t.indexTunnel == code;
}

// Selects the tunnel through mouth (gx, gy) for removal; false when nothing is left to select.
bool selectForRemoval(MapTile& mouth, Network net) {
    const int gx = mouth.gridX, gy = mouth.gridY;
    const bool alongY = mouth.indexTunnel == 4 || mouth.indexTunnel == 6;
    const int lowCode = alongY ? 4 : 1, highCode = alongY ? 6 : 3;
    std::optional<std::pair<int, int>> start, end;
    for (int i = alongY ? gy : gx; i <= mapSide && !end; ++i) {
        const MapTile& t = alongY ? buildings[gx][i] : buildings[i][gy];
        if (isMouthCode(t, highCode)) end = {t.gridX, t.gridY};
    }
    for (int i = alongY ? gy : gx; i >= 1 && !start; --i) {
        const MapTile& t = alongY ? buildings[gx][i] : buildings[i][gy];
        if (isMouthCode(t, lowCode)) start = {t.gridX, t.gridY};
    }
    if (!start) start = end;
    if (!end) end = start;
    if (!start) start = end = std::pair{gx, gy};
    previewTunnel(start->first, start->second, end->first, end->second, net, false, false);
    // A mouth written by the preview just taken back is no tunnel to remove.
    if (buildings[start->first][start->second].indexTunnel == 0) {
        clearPreviewLayer();
        gameStats.tunnel = JsonValue();
        return false;
    }
    *gameStats.tunnel = {{"startX", start->first},
                         {"startY", start->second},
                         {"endX", end->first},
                         {"endY", end->second},
                         {"addTunnel", false}};
    return true;
}

struct Walk {
    bool made = false, valid = false;
    int ex = 0, ey = 0;
};

// Walks from the sloping tile toward its high side to the first tile of its own height.
Walk walkThroughHill(const MapTile& t) {
    Walk w;
    const int h = t.landHeight;
    if (h <= 0 || !t.isTwoCornersUp) return w;
    int dx = 0, dy = 0;
    if (t.leftIsUp)
        dx = -1;
    else if (t.rightIsUp)
        dx = 1;
    else if (t.upIsUp)
        dy = -1;
    else if (t.downIsUp)
        dy = 1;
    else
        return w;
    const bool alongX = dx != 0;
    bool farQualifies = false, crossing = false;
    for (int x = t.gridX + dx, y = t.gridY + dy; mapTile(x, y); x += dx, y += dy) {
        w.made = true;
        w.ex = x;
        w.ey = y;
        const MapTile& c = buildings[x][y];
        if (c.landHeight == h) {
            const bool slopesBack = dx < 0   ? c.rightIsUp
                                    : dx > 0 ? c.leftIsUp
                                    : dy < 0 ? c.downIsUp
                                             : c.upIsUp;
            farQualifies = slopesBack && TileModule::isTileClear(x, y);
            break;
        }
        if (c.isTunnel) crossing = true;
    }
    if (!w.made) return w;
    auto inside = [&](int x, int y) {
        const int along = alongX ? x : y;
        return along > 1 && along < mapSide;
    };
    w.valid = farQualifies && !crossing && TileModule::isTileClear(t.gridX, t.gridY) &&
              inside(t.gridX, t.gridY) && inside(w.ex, w.ey);
    return w;
}

}  // namespace

void NetworkToolsModule::addTunnel(MapTile& tile) {
    const Network net = uiMode == "roadTunnel" ? Network::road : Network::railway;
    callProtected("addTunnel", [] {
        clearPreviewLayer();
        const JsonValue& rec = gameStats.tunnel;
        if (rec.isNull()) return;
        for (const char* end : {"start", "end"}) {
            const auto x = rec->value(std::string(end) + "X", 0), y = rec->value(std::string(end) + "Y", 0);
            if (MapTile* t = mapTile(x, y)) tint(mouthImage(*t), 1, 1, 1);
        }
    });
    bool drawn = false, selected = false;
    const bool tappedMouth = tile.isTunnel;
    if (tappedMouth) {
        // Either tool selects a tunnel of either network; the tunnel's own network is redrawn.
        selected = selectForRemoval(tile, tile.isRoad ? Network::road : Network::railway);
        drawn = selected;
    } else {
        undoPreview();
        clearPreviewLayer();
        gameStats.tunnel = JsonValue();
        const Walk w = walkThroughHill(tile);
        if (w.made) {
            drawn = true;
            previewTunnel(tile.gridX, tile.gridY, w.ex, w.ey, net, w.valid, true);
            if (w.valid) {
                *gameStats.tunnel = {{"startX", tile.gridX},
                                     {"startY", tile.gridY},
                                     {"endX", w.ex},
                                     {"endY", w.ey},
                                     {"addTunnel", true}};
                selected = true;
            }
        }
    }
    placeToolPopup(tile, drawn && selected, drawn && selected);
    if (drawn && selected) return;
    if (drawn)
        refuse(tile, "can't build a tunnel here");
    else if (gameStats.tunnel.isNull() && !tappedMouth)
        refuse(tile, "tunnels must start on a sloping tile");
}

}  // namespace gridmere

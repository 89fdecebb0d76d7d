// The overpass tool's tap. A first tap on flat land starts an overpass and highlights the tiles
// where it may end; a second tap snaps to the start's row or column and previews the run; a tap on
// an existing overpass selects its run (or only the branch tapped) for removal. The previewed tiles
// really change, each recorded in the edit cache first; the tool's confirm keeps them and its
// cancel takes them back.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/networks.hpp"
#include "model/runstate.hpp"
#include "model/tileref.hpp"
#include "networks/redraw.hpp"
#include "networks/tools.hpp"
#include "networks/toolsupport.hpp"
#include "state/levelconfig.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"

namespace gridmere {

using namespace nettools;

namespace {

constexpr int mapSide = 200;

bool in(int code, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), code) != set.end();
}

// The overpass code of tile (x, y); 0 without an overpass or off the grid.
int codeAt(int x, int y) {
    const MapTile* t = buildings.at(x, y);
    return t && t->isOverpass ? t->indexOverpass : 0;
}

bool isRamp(const MapTile& t) {
    return t.isOverpass && in(t.indexOverpass, {1, 3, 4, 6});
}

// Whether an overpass may stand on the tile: inside the border ring, no building but trees, not
// locked, no tunnel mouth, no bridge, and flat unless at height 0.
bool canCarry(int x, int y) {
    if (x <= 0 || y <= 0 || x > mapSide || y > mapSide) return false;
    const MapTile& t = buildings[x][y];
    if (coveredByBuilding(x, y) || isTileLocked(x, y) || isTunnelExit(x, y) || t.indexBridge != 0)
        return false;
    return t.isFlat || t.landHeight <= 0;
}

// Whether the water ahead of a water tile ends on land or an overpass before anything in the way.
bool waterRunEnds(int x, int y, int dx, int dy) {
    for (x += dx, y += dy; x >= 1 && x <= mapSide && y >= 1 && y <= mapSide; x += dx, y += dy) {
        const MapTile& t = buildings[x][y];
        if (!t.isWater || t.isOverpass) return true;
        if (isTileLocked(x, y) || t.indexBridge != 0 || isTunnelExit(x, y) || coveredByBuilding(x, y))
            return false;
    }
    return false;
}

JsonValue& selection() {
    return gameStats.overpass;
}

void addHighlightTile(int x, int y) {
    auto& list = (*selection())["highlights"];
    if (!list.is_array()) list = nlohmann::json::array();
    list.push_back({{"x", x}, {"y", y}});
}

void tintOverpass(MapTile& t, double r, double g, double b) {
    if (TileGraphics* gr = t.graphicsIfAny()) {
        tint(gr->overpassGraphic, r, g, b);
        tint(gr->streetLightGraphic, r, g, b);
    }
}

void tintRed(MapTile& t) {
    tintOverpass(t, 0.8, 0, 0);
    if (!selection().isNull()) addHighlightTile(t.gridX, t.gridY);
}

void untintHighlights() {
    if (selection().isNull()) return;
    auto& list = (*selection())["highlights"];
    if (list.is_array())
        for (const auto& h : list)
            if (MapTile* t = mapTile(h.value("x", 0), h.value("y", 0))) tintOverpass(*t, 1, 1, 1);
    list = nlohmann::json::array();
}

void clearHighlightLayer() {
    if (landHighlightDisplayGroup) landHighlightDisplayGroup->removeAll();
}

void clearAreaLayer() {
    if (overlayDisplayGroup) overlayDisplayGroup->removeAll();
}

// A highlight diamond over the tile with the length label and the walk's arrow. A tile that may
// not be chosen as the end is tinted red and carries no grid position.
void highlight(const MapTile& t, const std::string& label, const std::string& arrow) {
    if (!landHighlightDisplayGroup) return;
    const bool refused = !t.isOverpass && (t.isWater || (t.isRoad && !t.isTunnel) || t.isRailway || t.isPath);
    const MapPoint p = gridToScreenXY(t.gridX, t.gridY);
    const double lift = t.landHeight * tileZ + (t.isFlat ? 0 : tileZ / 2);
    auto group = engine::display::newGroup(landHighlightDisplayGroup.get());
    group->setPosition(p.x, p.y - lift);
    if (!arrow.empty()) {
        auto a = uiImage(group.get(), arrow, 20, 10);
        if (a) a->setAlpha(0.4);
    }
    const double hw = tileW / 2, hh = tileH / 2;
    auto diamond = engine::display::newPolygon(
        group.get(), 0, 0,
        {{0, -hh - t.corners[1]}, {hw, -t.corners[2]}, {0, hh - t.corners[3]}, {-hw, -t.corners[0]}});
    if (diamond) {
        diamond->setAlpha(0.35);
        if (refused) diamond->setFillColor(1, 0, 0, 0.6f);
    }
    if (!label.empty()) {
        engine::display::newText(group.get(), label, 0, 0, "", 8)->setFillColor(0.35f, 0.35f, 0.35f);
    }
    if (!refused) {
        setTileRef(*group, t.gridX, t.gridY);
    }
}

// Highlights the ends an overpass from the start may reach in one direction.
void highlightReachable(const MapTile& start, int dx, int dy) {
    const int startH = start.landHeight;
    const std::string arrow = dx > 0   ? "arrowbottomright"
                              : dx < 0 ? "arrowtopleft"
                              : dy > 0 ? "arrowbottomleft"
                                       : "arrowtopright";
    const int plainAcross = dx != 0 ? 5 : 2;
    // The tile is carried like every tile of the run; the first that is not ends the walk.
    bool junction = false;
    auto carried = [&](const MapTile& t) {
        if (!(t.landHeight == 0 || (t.isFlat && t.landHeight == startH))) return false;
        if (!canCarry(t.gridX, t.gridY) || isRamp(t)) return false;
        if (t.isOverpass && t.indexOverpass != plainAcross) {
            if (junction) return false;
            junction = true;
        }
        if (t.isWater && !t.isOverpass && !waterRunEnds(t.gridX, t.gridY, dx, dy)) return false;
        return true;
    };
    int label = 1;
    // The walk ends on column (row) 2 or 199 of its axis.
    auto within = [&](int x, int y) {
        const int along = dx != 0 ? x : y;
        return along >= 2 && along <= mapSide - 1;
    };
    for (int x = start.gridX + dx, y = start.gridY + dy; within(x, y); x += dx, y += dy) {
        ++label;
        const MapTile& t = buildings[x][y];
        if (label == 2) {
            // The tile next to the start is no end of a new overpass unless it is one already.
            if (!carried(t)) return;
            if (t.isOverpass) highlight(t, std::to_string(label), arrow);
            continue;
        }
        if (!carried(t)) return;
        highlight(t, std::to_string(label), arrow);
    }
}

// The code of a one-tile run: a ramp facing the road or overpass it would join.
int startRampCode(int x, int y) {
    struct Side {
        int dx, dy, code, meeting;
    };
    static constexpr Side sides[] = {{0, -1, 4, 6}, {0, 1, 6, 4}, {1, 0, 3, 1}, {-1, 0, 1, 3}};
    for (const Side& s : sides) {
        const MapTile& n = buildings[x + s.dx][y + s.dy];
        if (n.isRoad && n.indexBridge == 0 && !n.isTunnel) return s.code;
    }
    for (const Side& s : sides)
        if (buildings[x + s.dx][y + s.dy].isRoad) return s.code;
    for (const Side& s : sides)
        if (codeAt(x + s.dx, y + s.dy) == s.meeting) return s.code;
    return 6;
}

int endCode(const MapTile& t, bool alongY, bool low) {
    if (!t.isOverpass) return alongY ? (low ? 4 : 6) : (low ? 1 : 3);
    const int c = t.indexOverpass;
    if (c > 6) return 11;
    if (alongY && c == 2) return low ? 8 : 10;
    if (!alongY && c == 5) return low ? 7 : 9;
    return c;
}

int deckCode(int x, int y, bool alongY) {
    if (alongY) {
        const int w = codeAt(x - 1, y), e = codeAt(x + 1, y);
        if (in(w, {1, 2, 7, 8, 10, 11}) && in(e, {2, 3, 8, 9, 10, 11})) return 11;
        if (in(w, {1, 2, 7, 11})) return 9;
        if (in(e, {2, 3, 9, 11})) return 7;
        return 5;
    }
    const int n = codeAt(x, y - 1), s = codeAt(x, y + 1);
    if (in(n, {4, 5, 7, 8, 9, 11}) && in(s, {5, 6, 7, 9, 10, 11})) return 11;
    if (in(n, {4, 5, 8, 11})) return 10;
    if (in(s, {5, 6, 10, 11})) return 8;
    return 2;
}

enum class Preview { start, valid, refused, removal };

void preview(int sx, int sy, std::optional<std::pair<int, int>> end, Preview kind) {
    undoPreview();
    clearAreaLayer();
    const int ex = end ? end->first : sx, ey = end ? end->second : sy;
    const bool alongY = sx == ex;
    const int dx = alongY ? 0 : 1, dy = alongY ? 1 : 0;
    const int x0 = std::min(sx, ex), y0 = std::min(sy, ey), x1 = std::max(sx, ex), y1 = std::max(sy, ey);
    if (kind == Preview::removal) {
        for (int x = x0, y = y0; x <= x1 && y <= y1; x += dx, y += dy) tintRed(buildings[x][y]);
        return;
    }
    const bool oneTile = x0 == x1 && y0 == y1;
    // Whether each end is a new ramp (roads may be laid beyond it).
    bool newRamp[2] = {!buildings[x0][y0].isOverpass, !buildings[x1][y1].isOverpass};
    for (int x = x0, y = y0; x <= x1 && y <= y1; x += dx, y += dy) {
        MapTile& t = buildings[x][y];
        const bool low = x == x0 && y == y0, high = x == x1 && y == y1;
        const int code = oneTile ? startRampCode(x, y)
                         : low   ? endCode(t, alongY, true)
                         : high  ? endCode(t, alongY, false)
                                 : deckCode(x, y, alongY);
        record(x, y, true);
        removeTree(t);
        t.indexOverpass = code;
        t.isOverpass = true;
        t.drawBackground();
        if (kind == Preview::valid) redrawRoads(x, y);
        placeSound();
    }
    const int startH = buildings[sx][sy].landHeight;
    MapTile* outer[2] = {mapTile(x0 - dx, y0 - dy), mapTile(x1 + dx, y1 + dy)};
    for (int side = 0; side < 2; ++side) {
        MapTile* o = outer[side];
        if (!o) continue;
        bool added = false;
        if (kind == Preview::valid && newRamp[side] && canCarry(o->gridX, o->gridY) && !o->isOverpass &&
            !o->isWater && !o->isRoad && o->landHeight == startH) {
            record(o->gridX, o->gridY, true);
            removeTree(*o);
            o->isRoad = true;
            added = true;
        }
        if (!added) record(o->gridX, o->gridY, false);
        redrawRoads(o->gridX, o->gridY);
        if (o->isRoad && o->indexRoad == 16) {
            o->indexRoad = 0;
            o->isRoad = false;
            o->drawBackground();
            placeSound();
        }
    }
    if (kind == Preview::refused)
        for (int x = x0, y = y0; x <= x1 && y <= y1; x += dx, y += dy) tintRed(buildings[x][y]);
}

// The run through an overpass tile chosen for removal: its low and high end; none on a crossing.
std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> runThrough(const MapTile& t) {
    const int gx = t.gridX, gy = t.gridY;
    // Walks from the tapped tile until a tile with one of the end codes (included) or the last
    // overpass tile before one without.
    auto walk = [&](int dx, int dy, std::initializer_list<int> ends) {
        int x = gx, y = gy;
        while (true) {
            if (in(codeAt(x, y), ends)) break;
            if (!mapTile(x + dx, y + dy) || codeAt(x + dx, y + dy) == 0) break;
            x += dx;
            y += dy;
        }
        return std::pair{x, y};
    };
    const std::pair<int, int> here{gx, gy};
    switch (t.indexOverpass) {
        case 7:
            return std::pair{here, walk(1, 0, {3, 9})};
        case 8:
            return std::pair{here, walk(0, 1, {6, 10})};
        case 9:
            return std::pair{walk(-1, 0, {1, 7}), here};
        case 10:
            return std::pair{walk(0, -1, {4, 8}), here};
        case 4:
        case 5:
        case 6:
            return std::pair{walk(0, -1, {4, 8}), walk(0, 1, {6, 10})};
        case 1:
        case 2:
        case 3:
            return std::pair{walk(-1, 0, {1, 7}), walk(1, 0, {3, 9})};
        default:
            return std::nullopt;
    }
}

void firstTap(MapTile& t) {
    if (!canCarry(t.gridX, t.gridY) || t.isWater || t.isRoad || t.isRailway || t.isPath) {
        placeToolPopup(t, false, false);
        refuse(t, "can't build an overpass here");
        return;
    }
    *selection() = {{"startX", t.gridX},
                    {"startY", t.gridY},
                    {"startHeight", t.landHeight},
                    {"addOverpass", true},
                    {"highlights", nlohmann::json::array()}};
    preview(t.gridX, t.gridY, std::nullopt, Preview::start);
    clearHighlightLayer();
    highlight(t, "", "");
    if (t.gridX >= 2 && t.gridX <= mapSide - 1) {
        highlightReachable(t, 1, 0);
        highlightReachable(t, -1, 0);
    }
    if (t.gridY >= 2 && t.gridY <= mapSide - 1) {
        highlightReachable(t, 0, 1);
        highlightReachable(t, 0, -1);
    }
    placeToolPopup(t, false, false);
}

void secondTap(MapTile& t) {
    nlohmann::json& rec = *selection();
    const int sx = rec.value("startX", 0), sy = rec.value("startY", 0);
    if (t.gridX == sx && t.gridY == sy) {
        clearHighlightLayer();
        selection() = JsonValue();
        clearAreaLayer();
        undoPreview();
        redrawRoads(sx, sy);
        hideToolPopup();
        return;
    }
    int ex = t.gridX, ey = t.gridY;
    if (std::abs(ex - sx) > std::abs(ey - sy))
        ey = sy;
    else
        ex = sx;
    const bool valid = isTileHighlighted(ex, ey);
    if (valid) {
        rec["endX"] = ex;
        rec["endY"] = ey;
    }
    preview(sx, sy, std::pair{ex, ey}, valid ? Preview::valid : Preview::refused);
    placeToolPopup(t, true, valid);
    if (!valid) refuse(t, "can't build an overpass here");
}

void removalSelection(MapTile& t) {
    const auto run = runThrough(t);
    if (!run) {
        selection() = JsonValue();
        placeToolPopup(t, false, false);
        refuse(t, "can't build an overpass here");
        return;
    }
    const auto [low, high] = *run;
    *selection() = {{"startX", low.first}, {"startY", low.second}, {"endX", high.first},
                    {"endY", high.second}, {"addOverpass", false}, {"highlights", nlohmann::json::array()}};
    preview(low.first, low.second, high, Preview::removal);
    placeToolPopup(t, true, true);
}

}  // namespace

void NetworkToolsModule::addOverpass(MapTile& tile) {
    untintHighlights();
    const bool building = !selection().isNull() && selection()->value("addOverpass", false);
    if (!selection().isNull() && !building && !tile.isOverpass) selection() = JsonValue();
    if (tile.isOverpass && !building)
        removalSelection(tile);
    else if (building)
        secondTap(tile);
    else
        firstTap(tile);
}

}  // namespace gridmere

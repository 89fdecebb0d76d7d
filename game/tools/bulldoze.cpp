#include "tools/bulldoze.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "model/protectedcall.hpp"
#include "model/tileref.hpp"
#include "model/tilestats.hpp"
#include "networks/redraw.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/floatingbar.hpp"
#include "tools/highlights.hpp"
#include "tools/toolaction.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/shaders.hpp"
#include "view/citytimers.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

// The removal particles of the cleared tiles follow one another this many ms apart.
constexpr double kStaggerMs = 16;

bool in(int code, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), code) != set.end();
}

bool isPlainTree(const MapTile& t) {
    return !t.building.empty() && isBuildingATree(t.building) && t.gold == 0;
}

// What the bulldozer takes from a tile: a network of any kind, a tunnel mouth or a plain tree.
bool hasSomethingToClear(const MapTile& t) {
    return t.isRoad || t.isOverpass || t.isPath || t.isRailway || t.isTunnel || isPlainTree(t);
}

// The selection's marks as they are made: at most one per tile, the first wins.
class MarkList {
  public:
    MarkList(int x1, int y1, int x2, int y2)
        : x1_(x1), y1_(y1), x2_(x2), y2_(y2), seen_(gridSize * gridSize) {}

    void mark(int x, int y, BulldozeMarkType type) {
        if (!onMap(x, y)) return;
        char& seen = seen_[static_cast<std::size_t>(x) * gridSize + static_cast<std::size_t>(y)];
        if (seen) return;
        seen = 1;
        if (isTileLocked(x, y)) return;
        const bool inside = x >= x1_ && x <= x2_ && y >= y1_ && y <= y2_;
        marks_.push_back({x, y, type, inside});
    }
    std::vector<BulldozeMark> take() { return std::move(marks_); }

  private:
    int x1_, y1_, x2_, y2_;
    std::vector<char> seen_;
    std::vector<BulldozeMark> marks_;
};

// The whole bridge run through (x, y): forward from the next tile and back from the tile itself,
// each way up to the first tile without a bridge code.
void markBridge(MarkList& marks, const MapTile& t) {
    const bool alongY =
        in(t.indexRoad, {21, 22, 23}) || in(t.indexRailway, {21, 22, 23}) || in(t.indexPath, {21, 22, 23});
    const int dx = alongY ? 0 : 1, dy = alongY ? 1 : 0;
    for (int x = t.gridX + dx, y = t.gridY + dy; onMap(x, y) && buildings[x][y].indexBridge != 0;
         x += dx, y += dy)
        marks.mark(x, y, BulldozeMarkType::plain);
    for (int x = t.gridX, y = t.gridY; onMap(x, y) && buildings[x][y].indexBridge != 0; x -= dx, y -= dy)
        marks.mark(x, y, BulldozeMarkType::plain);
}

// The far mouth of the tunnel whose mouth is t.
void markFarMouth(MarkList& marks, const MapTile& t) {
    int dx = 0, dy = 0, farCode = 0;
    switch (t.indexTunnel) {
        case 4:
            dy = 1, farCode = 6;
            break;
        case 6:
            dy = -1, farCode = 4;
            break;
        case 1:
            dx = 1, farCode = 3;
            break;
        case 3:
            dx = -1, farCode = 1;
            break;
        default:
            return;
    }
    for (int x = t.gridX, y = t.gridY; onMap(x, y); x += dx, y += dy)
        if (buildings[x][y].indexTunnel == farCode) {
            marks.mark(x, y, BulldozeMarkType::tunnel);
            return;
        }
}

// Walks an overpass run from (x, y) in one direction, the tile itself included, up to the last
// overpass tile; the walk also ends on the run's end piece of that direction.
void walkOverpass(MarkList& marks, int x, int y, int dx, int dy) {
    const BulldozeMarkType type = dy != 0 ? BulldozeMarkType::overpassX : BulldozeMarkType::overpassY;
    std::initializer_list<int> ends = dy > 0   ? std::initializer_list<int>{6, 10}
                                      : dy < 0 ? std::initializer_list<int>{4, 8}
                                      : dx > 0 ? std::initializer_list<int>{3, 9}
                                               : std::initializer_list<int>{1, 7};
    for (; onMap(x, y) && buildings[x][y].isOverpass; x += dx, y += dy) {
        marks.mark(x, y, type);
        if (in(buildings[x][y].indexOverpass, ends)) return;
    }
}

void markOverpassRuns(MarkList& marks, const MapTile& t) {
    const int x = t.gridX, y = t.gridY;
    auto bothY = [&] {
        walkOverpass(marks, x, y, 0, 1);
        walkOverpass(marks, x, y, 0, -1);
    };
    auto bothX = [&] {
        walkOverpass(marks, x, y, 1, 0);
        walkOverpass(marks, x, y, -1, 0);
    };
    switch (t.indexOverpass) {
        case 7:
            walkOverpass(marks, x, y, 1, 0);
            bothY();
            break;
        case 9:
            walkOverpass(marks, x, y, -1, 0);
            bothY();
            break;
        case 8:
            walkOverpass(marks, x, y, 0, 1);
            bothX();
            break;
        case 10:
            walkOverpass(marks, x, y, 0, -1);
            bothX();
            break;
        case 11:
            bothY();
            bothX();
            break;
        case 4:
        case 5:
        case 6:
            bothY();
            break;
        default:
            bothX();
    }
}

// The pictures of a tile's networks that a selection tints.
std::vector<engine::DisplayObject*> networkPictures(MapTile& t) {
    std::vector<engine::DisplayObject*> out;
    if (TileGraphics* g = t.graphicsIfAny())
        for (const engine::DisplayPtr& p : {g->roadGraphic, g->pathGraphic, g->trackGraphic, g->bridgeGraphic,
                                            g->overpassGraphic, g->tunnelGraphic, g->streetLightGraphic})
            if (p) out.push_back(p.get());
    return out;
}

engine::DisplayObject* treePicture(MapTile& t) {
    TileGraphics* g = t.graphicsIfAny();
    if (!g || !g->buildingGraphic || g->buildingGraphic->numChildren() == 0) return nullptr;
    return g->buildingGraphic->child(0).get();
}

// A red diamond over the tile's sloped surface.
void addMarkDiamond(const BulldozeMark& m) {
    if (!landHighlightDisplayGroup) return;
    auto diamond = newTileDiamond(landHighlightDisplayGroup.get(), buildings[m.x][m.y], true);
    diamond->setFillColor(0.6f, 0, 0, 0.6f);
    setTileRef(*diamond, m.x, m.y);
}

void showMark(const BulldozeMark& m, bool show) {
    MapTile& t = buildings[m.x][m.y];
    if (show) addMarkDiamond(m);
    if (isPlainTree(t))
        if (engine::DisplayObject* tree = treePicture(t)) addTint(tree, show ? "red" : "clear");
    for (engine::DisplayObject* p : networkPictures(t)) {
        if (!show) {
            p->setFillEffect("");
            continue;
        }
        p->setFillEffect(shaders::colouriseflat);
        p->setEffectParam("r", 0.6);
        p->setEffectParam("g", 0);
        p->setEffectParam("b", 0);
    }
}

void clearAllNetworks(MapTile& t) {
    t.isRoad = t.isDirtRoad = t.isRailway = t.isPath = t.isOverpass = t.isTunnel = false;
    t.roadLevel = t.pathLevel = t.pathUpgrade = 0;
    t.indexRoad = t.indexRailway = t.indexPath = t.indexOverpass = t.indexBridge = t.indexTunnel = 0;
    if (TileDetails* d = t.detailsIfAny()) d->mirrorPath = 0;
}

void removeOverpass(MapTile& t) {
    t.isOverpass = false;
    t.indexOverpass = 0;
}

// What yes does to one marked tile. Outside the rectangle an overpass tile reached along one run
// keeps the deck of the run that crosses it; every other mark loses all its networks.
void clearMarkedTile(const BulldozeMark& m) {
    MapTile& t = buildings[m.x][m.y];
    if (!m.userSelectedForDeletion && m.type == BulldozeMarkType::overpassX) {
        if (in(t.indexOverpass, {8, 10, 11}))
            t.indexOverpass = 2;
        else
            removeOverpass(t);
    } else if (!m.userSelectedForDeletion && m.type == BulldozeMarkType::overpassY) {
        if (in(t.indexOverpass, {7, 9, 11}))
            t.indexOverpass = 5;
        else
            removeOverpass(t);
    } else {
        clearAllNetworks(t);
    }
}

// Lone stubs in the 3 x 3 tiles around (x, y) lose their piece.
void removeLoneStubs(int x, int y) {
    for (int tx = x - 1; tx <= x + 1; ++tx)
        for (int ty = y - 1; ty <= y + 1; ++ty) {
            if (!onMap(tx, ty) || isTileLocked(tx, ty)) continue;
            MapTile& n = buildings[tx][ty];
            bool changed = false;
            if (n.isRoad && n.indexRoad == 16) {
                n.isRoad = n.isDirtRoad = false;
                n.indexRoad = n.roadLevel = 0;
                changed = true;
            }
            if (n.isPath && n.indexPath == 16) {
                n.isPath = false;
                n.indexPath = n.pathLevel = 0;
                if (TileDetails* d = n.detailsIfAny()) d->mirrorPath = 0;
                changed = true;
            }
            if (n.isRailway && n.indexRailway == 16) {
                n.isRailway = false;
                n.indexRailway = 0;
                changed = true;
            }
            if (changed) n.drawBackground();
        }
}

void destroyLater(int x, int y, double ms) {
    auto burst = [x, y] {
        if (!buildings.empty()) buildings[x][y].animate("destroy");
    };
    if (ms <= 0) {
        burst();
        return;
    }
    cityTimers().performWithDelay(ms, [burst](const engine::TimerEvent&) { burst(); });
}

void trafficSwitch(bool on) {
    callProtected(on ? "enableCars" : "disableCars",
                  [on] { on ? traffic().enableCars() : traffic().disableCars(); });
    callProtected(on ? "enableTrains" : "disableTrains",
                  [on] { on ? traffic().enableTrains() : traffic().disableTrains(); });
}

struct Corners {
    int sX, sY, eX, eY;
    bool single;
};

Corners cornersOf(const BulldozeSelection& s) {
    return {s.sX, s.sY, s.eX.value_or(s.sX), s.eY.value_or(s.sY), !s.eX || !s.eY};
}

void dropSelection(const Corners& c) {
    highlightGroundBlock(c.sX, c.sY, c.eX, c.eY, false);
    gameStats.bulldoze.reset();
    lastGridX.reset();
    lastGridY.reset();
}

}  // namespace

std::vector<BulldozeMark> bulldozeMarks(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    MarkList marks(x1, y1, x2, y2);
    for (int x = std::max(x1, 1); x <= std::min(x2, 200); ++x)
        for (int y = std::max(y1, 1); y <= std::min(y2, 200); ++y) {
            marks.mark(x, y, BulldozeMarkType::plain);
            const MapTile& t = buildings[x][y];
            if (t.indexBridge != 0) markBridge(marks, t);
            if (t.isTunnel) markFarMouth(marks, t);
            if (t.isOverpass) markOverpassRuns(marks, t);
        }
    return marks.take();
}

void highlightGroundBlock(int x1, int y1, std::optional<int> x2, std::optional<int> y2, bool show) {
    if (landHighlightDisplayGroup) cleanGroup(landHighlightDisplayGroup.get());
    if (buildings.empty()) return;
    for (const BulldozeMark& m : bulldozeMarks(x1, y1, x2.value_or(x1), y2.value_or(y1)))
        callProtected("highlightGroundBlock", [&] { showMark(m, show); });
}

bool commitBulldoze() {
    if (!gameStats.bulldoze) return false;
    const Corners c = cornersOf(*gameStats.bulldoze);
    const std::vector<BulldozeMark> marks = bulldozeMarks(c.sX, c.sY, c.eX, c.eY);
    const bool anything = std::any_of(marks.begin(), marks.end(), [](const BulldozeMark& m) {
        return hasSomethingToClear(buildings[m.x][m.y]);
    });
    if (!anything) {
        const double cx = c.single ? c.sX : c.sX + (c.eX - c.sX) / 2.0;
        const double cy = c.single ? c.sY : c.sY + (c.eY - c.sY) / 2.0;
        animateText(cx, cy, std::string(language.translate("nothing selected")));
        dropSelection(c);
        return false;
    }
    trafficSwitch(false);
    int counter = -1;
    for (const BulldozeMark& m : marks) {
        MapTile& t = buildings[m.x][m.y];
        const bool hadRoad = t.isRoad || t.isOverpass, hadPath = t.isPath, hadRailway = t.isRailway;
        const bool clears = hasSomethingToClear(t);
        const double delay = (counter + 1) * kStaggerMs;
        if (clears) ++counter;
        const bool tree = isPlainTree(t);
        clearMarkedTile(m);
        if (tree) t.removeBuilding(delay);
        tileStats[m.x][m.y].isToll = false;
        if (clears) {
            destroyLater(m.x, m.y, delay);
            t.drawBackground();
        }
        // Inside the rectangle every neighbour goes too; on its border and beyond, the networks
        // left around the tile are joined again and lone stubs go.
        if (m.x <= c.sX || m.x >= c.eX || m.y <= c.sY || m.y >= c.eY) {
            if (hadRoad) redrawRoads(m.x, m.y);
            if (hadPath) redrawPaths(m.x, m.y);
            if (hadRailway) redrawRailway(m.x, m.y);
            removeLoneStubs(m.x, m.y);
        }
    }
    trafficSwitch(true);
    dropSelection(c);
    feedback().playSound("remove");
    preRender(true);
    rebuildTransportation();
    return true;
}

void showBulldozeToolbar() {
    showFloatingToolBar(
        [] {
            if (uiOverlay) uiOverlay->setVisible(false);
            startEditCache();
            confirmAction(true);
            preRender(true);
            setYesLive(false);
        },
        [] {
            if (gameStats.bulldoze) dropSelection(cornersOf(*gameStats.bulldoze));
            lastGridX.reset();
            lastGridY.reset();
            if (uiOverlay) uiOverlay->setVisible(false);
        },
        [] {
            cancelAction(false);
            gameStats.saveMap(true);
        });
}

}  // namespace gridmere

#include "tools/landtouch.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "networks/redraw.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/bulldoze.hpp"
#include "tools/floatingbar.hpp"
#include "tools/highlights.hpp"
#include "tools/landexpansion.hpp"
#include "tools/placing.hpp"
#include "tools/toolstate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/shaders.hpp"
#include "view/camera.hpp"
#include "view/citytimers.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"
#include "view/terrain.hpp"

namespace gridmere {

namespace {

// The largest rectangle a block tap may change: the product of its coordinate differences.
constexpr int kBlockLimit = 2000;

// Raising and lowering open land. Only a tap that changed the land counts towards the goal, so
// tapping against a refusal cannot farm it.
bool terrainTap(int x, int y) {
    if (isTileLocked(x, y)) return false;
    const bool changed = uiMode == "landup" ? raiseTerrain(x, y) : lowerTerrain(x, y);
    if (changed) gameStats.countLandDeformed();
    return true;
}

bool hasAnchorOtherThan(int x, int y) {
    return lastGridX && lastGridY && !(*lastGridX == x && *lastGridY == y);
}

bool overBlockLimit(int x, int y) {
    return std::abs(x - *lastGridX) * std::abs(y - *lastGridY) > kBlockLimit;
}

// The anchor goes a moment after a rectangle was applied, before any later tap.
void clearAnchorSoon() {
    cityTimers().performWithDelay(1, [](const engine::TimerEvent&) {
        lastGridX.reset();
        lastGridY.reset();
    });
}

void tellOverTile(int x, int y, const char* key) {
    animateText(x, y, std::string(language.translate(key)));
}

bool isLineMode(const std::string& m) {
    return m == "road" || m == "road2" || m == "path" || m == "path2" || m == "railway" || m == "subway";
}

bool carriesNetwork(const MapTile& t) {
    if (uiMode == "road" || uiMode == "road2") return t.isRoad;
    if (uiMode.starts_with("path")) return t.isPath;
    if (uiMode == "railway") return t.isRailway;
    return t.isSubway;
}

void addNetwork(MapTile& t, bool fromLine, const std::string& axis) {
    if (uiMode == "road" || uiMode == "road2")
        t.addRoad(fromLine, axis);
    else if (uiMode.starts_with("path"))
        t.addPath(fromLine, axis);
    else if (uiMode == "railway")
        t.addRailway(fromLine, axis);
    else
        t.addSubway();
}

// Fills the run from the anchor to the highlighted tile (x, y), the anchor itself left out.
void fillRun(int x, int y) {
    highlightGround(std::nullopt, std::nullopt, false);
    const int ax = *lastGridX, ay = *lastGridY;
    const bool alongY = x == ax;
    const std::string axis = alongY ? "y" : "x";
    const int from = alongY ? ay : ax, to = alongY ? y : x;
    const int step = to > from ? 1 : -1;
    for (int i = from + step;; i += step) {
        MapTile& t = alongY ? buildings[x][i] : buildings[i][y];
        if (!carriesNetwork(t)) addNetwork(t, true, axis);
        feedback().playSound("place");
        if (i == to) break;
    }
    highlightGround(std::nullopt, std::nullopt, false);
    highlightGround(x, y, true);
}

// A single tap of a line tool: the tile's tests, then the toggle of its piece. False when refused.
bool lineSingleTap(int x, int y) {
    highlightGround(std::nullopt, std::nullopt, false);
    MapTile& t = buildings[x][y];
    const bool subway = uiMode == "subway";
    const bool road = uiMode == "road" || uiMode == "road2";
    bool ok = !isTileLocked(x, y);
    if (!subway) {
        const std::string covering = t.building.str();
        const bool free =
            !isTileABuilding(x, y, true) || t.onRoad || covering == "d158" || covering == "d159";
        const bool height = t.landHeight == 0 || t.isFlat || t.isOneCornerUp || t.isTwoCornersUp;
        ok = ok && free && height && !isOverpassExit(x, y);
        if (road) ok = ok && !isTunnelExit(x, y);
        if (uiMode == "railway") {
            const TileGraphics* g = t.graphicsIfAny();
            ok = ok && !(g && g->tunnelGraphic);
        }
    } else {
        ok = ok && !t.hasSubway;
    }
    if (!ok) {
        if (road)
            tellOverTile(x, y, "can't build a road here");
        else if (uiMode.starts_with("path"))
            tellOverTile(x, y, "can't build a path here");
        else if (uiMode == "railway")
            tellOverTile(x, y, "can't build railway here");
        return false;
    }
    if (road) {
        t.addRoad();
        redrawRoads(x, y);
    } else {
        addNetwork(t, false, "");
    }
    if (carriesNetwork(t) && (subway || t.indexBridge == 0)) highlightGround(x, y, true);
    return true;
}

// Street props on road or path tiles: one tile, or in block mode the rectangle from the anchor.
void upgradeTap(int x, int y) {
    const bool roads = uiMode.starts_with("roadUpgrade");
    const int style = std::atoi(uiMode.substr(11).c_str());
    auto apply = [&](int tx, int ty) {
        MapTile& t = buildings[tx][ty];
        if ((roads ? t.isRoad : t.isPath) && t.indexBridge == 0) {
            if (roads)
                t.upgradeRoad(style);
            else
                t.upgradePath(style);
        }
    };
    if (gameStats.texturingMode == 1 && hasAnchorOtherThan(x, y)) {
        for (int tx = std::min(x, *lastGridX); tx <= std::max(x, *lastGridX); ++tx)
            for (int ty = std::min(y, *lastGridY); ty <= std::max(y, *lastGridY); ++ty)
                if (tx != *lastGridX || ty != *lastGridY) apply(tx, ty);
        clearAnchorSoon();
    } else {
        apply(x, y);
    }
}

void paint(MapTile& t, int texture) {
    addMoveToCache(t.gridX, t.gridY, true);
    t.details().groundType_Cache = t.groundType;
    t.groundType = texture;
    t.drawBackground();
}

// A ground texture: one tile (painted, or back to what it was), or in block mode the rectangle
// from the anchor. False when the rectangle is over the limit.
bool textureTap(int x, int y) {
    const int n = std::atoi(uiMode.substr(7).c_str());
    if (gameStats.texturingMode == 1 && hasAnchorOtherThan(x, y)) {
        if (overBlockLimit(x, y)) {
            tellOverTile(x, y, "too many changes");
            return false;
        }
        for (int tx = std::min(x, *lastGridX); tx <= std::max(x, *lastGridX); ++tx)
            for (int ty = std::min(y, *lastGridY); ty <= std::max(y, *lastGridY); ++ty) {
                if (tx == *lastGridX && ty == *lastGridY) continue;
                MapTile& t = buildings[tx][ty];
                if (!isTileLocked(tx, ty) && t.groundType != n) paint(t, n);
            }
        clearAnchorSoon();
        return true;
    }
    MapTile& t = buildings[x][y];
    const TileDetails* d = t.detailsIfAny();
    const int cached = d ? d->groundType_Cache : 0;
    if (isTileLocked(x, y) || (n == 0 && t.groundType == 0 && cached == 0)) return true;
    if (t.groundType == n) {
        addMoveToCache(x, y, false);
        t.groundType = cached;
        t.details().groundType_Cache = 0;
        t.drawBackground();
    } else {
        paint(t, n);
    }
    return true;
}

void setYesActive(bool active) {
    setYesLive(active, shaders::colourise);
}

// The bulldoze selection: one tile, the rectangle from the anchor, or a deselecting tap. False
// when the rectangle is over the limit.
bool bulldozeTap(int x, int y) {
    if (uiOverlay) {
        const MapPoint p = gridToScreenXY(x, y);
        uiOverlay->setPosition(p.x, p.y);
        uiOverlay->setVisible(false);
    }
    if (hasAnchorOtherThan(x, y)) {
        if (uiOverlay) uiOverlay->setVisible(true);
        setYesActive(true);
        if (overBlockLimit(x, y)) {
            tellOverTile(x, y, "too many changes");
            setYesActive(false);
            return false;
        }
        BulldozeSelection s{std::min(x, *lastGridX), std::min(y, *lastGridY), std::max(x, *lastGridX),
                            std::max(y, *lastGridY)};
        if (gameStats.bulldoze) {
            const BulldozeSelection& o = *gameStats.bulldoze;
            highlightGroundBlock(o.sX, o.sY, o.eX.value_or(o.sX), o.eY.value_or(o.sY), false);
        }
        gameStats.bulldoze = s;
        highlightGroundBlock(s.sX, s.sY, *s.eX, *s.eY, true);
        clearAnchorSoon();
        return true;
    }
    if (gameStats.bulldoze) {
        const BulldozeSelection& o = *gameStats.bulldoze;
        highlightGroundBlock(o.sX, o.sY, o.eX.value_or(o.sX), o.eY.value_or(o.sY), false);
        gameStats.bulldoze.reset();
        clearAnchorSoon();
    } else if (!isTileLocked(x, y)) {
        highlightGroundBlock(x, y, x, y, true);
        gameStats.bulldoze = BulldozeSelection{x, y, std::nullopt, std::nullopt};
    }
    setYesActive(gameStats.bulldoze.has_value());
    if (uiOverlay) uiOverlay->setVisible(gameStats.bulldoze.has_value());
    return true;
}

// The tools whose taps end with a culling pass and the tapped tile as the anchor.
bool setsAnchor(const std::string& m) {
    return isLineMode(m) || m.starts_with("roadUpgrade") || m.starts_with("pathUpgrade") ||
           m.starts_with("texture") || m == "roadTunnel" || m == "railwayTunnel" || m == "overpass" ||
           m == "bulldoze";
}

}  // namespace

bool landOnTouch(engine::TouchEvent& event, int x, int y) {
    if (!onMap(x, y) || buildings.empty()) return false;
    if (!touchMode.empty()) return false;
    if (event.phase != engine::TouchEvent::Phase::Ended) return false;
    const std::string mode = uiMode;
    bool acted = false;
    bool anchor = setsAnchor(mode);
    if (isLineMode(mode)) {
        if (hasAnchorOtherThan(x, y) && isTileHighlighted(x, y)) {
            fillRun(x, y);
        } else {
            acted = lineSingleTap(x, y);
        }
    } else if (mode.starts_with("roadUpgrade") || mode.starts_with("pathUpgrade")) {
        upgradeTap(x, y);
        acted = true;
    } else if (mode.starts_with("texture")) {
        acted = textureTap(x, y);
        anchor = acted;
    } else if (mode == "roadTunnel" || mode == "railwayTunnel") {
        buildings[x][y].addTunnel();
        acted = true;
    } else if (mode == "overpass") {
        if (!isTunnelExit(x, y)) {
            buildings[x][y].addOverpass();
            acted = true;
        }
    } else if (mode == "bulldoze") {
        acted = bulldozeTap(x, y);
        anchor = acted;
    } else if (mode == "landup" || mode == "landdown") {
        acted = terrainTap(x, y);
    } else if (mode == "building" || mode == "move") {
        acted = moveObjectToTile(x, y);
    } else if (mode.empty()) {
        // No tool: the tap hides any tool interface left on the map, and a locked block of the own
        // city is offered for sale.
        hideOverlays();
        if (isTileLocked(x, y) && gameStats.myMap && gameStats.firstLoad == 0) {
            addExpandOverlay((x - 1) / 5 + 1, (y - 1) / 5 + 1);
            acted = true;
        }
    }
    if (anchor) {
        preRender(true);
        lastGridX = x;
        lastGridY = y;
    }
    if (acted) cityView().resetTouch();
    return acted;
}

}  // namespace gridmere

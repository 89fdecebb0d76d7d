/*
 * Builds the lookup tables that moving agents follow, with helpers for income, tunnels, random
 * indices and frame handlers. RouteTables turns a configuration into point lists once: vertices
 * are scaled, routes are sampled into points, and tile codes are linked to those routes by entry.
 * An engine then asks routesFor for the choices on a tile, follows one list to its end, and uses
 * exitStep to find the neighbour where it asks again.
 */
#include "vehicles/tileroute.hpp"

#include <cmath>

#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"

namespace gridmere {

ScreenRect currentScreenRect() {
    return {gameStats.xMinScreen, gameStats.yMinScreen, gameStats.xMaxScreen, gameStats.yMaxScreen};
}

void payTrafficIncome(int x, int y, int unit) {
    payTrafficIncome(x, y, unit, false, x - 1, y - 1);
}

void payTrafficIncome(int x, int y, std::int64_t perLevelStep, bool offScreenToo, double textX,
                      double textY) {
    const MapTile* t = buildings.at(x, y);
    const bool onScreen = t && t->isVisible;
    if (!gameStats.myMap || (!onScreen && !offScreenToo)) return;
    // The factor grows by one per 25 full levels: level 60 with a step of 10 pays (2 + 1) x 10 =
    // 30.
    const std::int64_t amount = (gameStats.level / 25 + 1) * perLevelStep;
    gameStats.addMoney(amount);
    if (onScreen) animateText(textX, textY, "$" + comma_value(static_cast<double>(amount)), 250);
}

// Walks from the mouth and stops at the first tile with the matching code; (x, y) must already be
// a valid index of the grid. A 27 on (5, 9) with a 29 on (5, 6) looks at y = 9, 8, 7, 6 and
// returns (5, 6) with J = 4.
TilePos tunnelFarMouth(const TileStatsGrid& map, int x, int y, int TileStatsCell::*code, int& J) {
    J = 0;
    int dx = 0, dy = 0, target = 0;
    switch (map[x][y].*code) {
        case 27:
            dy = -1, target = 29;
            break;
        case 29:
            dy = 1, target = 27;
            break;
        case 30:
            dx = -1, target = 28;
            break;
        case 28:
            dx = 1, target = 30;
            break;
        default:
            return {x, y};
    }
    for (int cx = x, cy = y; cx >= 1 && cx <= 200 && cy >= 1 && cy <= 200; cx += dx, cy += dy) {
        ++J;
        if ((cx != x || cy != y) && map[cx][cy].*code == target) return {cx, cy};
    }
    // J keeps its count here, so an unchanged tile with J > 0 means a mouth without a partner,
    // while J = 0 means no mouth at all.
    return {x, y};
}

// An empty list also gives 1, so callers must check for emptiness before indexing with the result
// minus one.
int randomIndex(int n) {
    return n <= 1 ? 1 : static_cast<int>(engine::randomInt(1, n));
}

RouteTables::RouteTables(trafficConfig& config) : exitOffsets_(config.exitTileOffsets) {
    // Vertices into world offsets from the tile's top corner, in place.
    for (RouteVertex& v : config.vertices) {
        v.x = v.x * trafficScale - tileW / 2;
        v.y = v.y * trafficScale;
    }
    vertices_ = config.vertices;
    const double spacing = config.baseSpeed > 0 ? config.baseSpeed : 1;
    const auto vertex = [&](int n) {
        return n >= 1 && n <= static_cast<int>(vertices_.size()) ? vertices_[static_cast<std::size_t>(n - 1)]
                                                                 : RouteVertex{};
    };

    routes_.reserve(config.routes.size());
    for (std::size_t r = 0; r < config.routes.size(); ++r) {
        const RouteSpec& spec = config.routes[r];
        Route route;
        route.exitPoint = spec.exitPoint;
        route.index = spec.index > 0 ? spec.index : static_cast<int>(r + 1);
        for (std::size_t i = 0; i + 1 < spec.paths.size(); ++i) {
            const RoutePathEntry& e = spec.paths[i];
            const RouteVertex a = vertex(e.vertex), b = vertex(spec.paths[i + 1].vertex);
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // At least one step, so a segment shorter than the spacing still gets its end point. A
            // length of 10 at spacing 3 gives n = 3 and points 3.33 apart. Since k starts at 1,
            // the start vertex is left out and a joint between two segments is not doubled.
            const int n = std::max(static_cast<int>(std::floor(length / spacing)), 1);
            for (int k = 1; k <= n; ++k) {
                double t = static_cast<double>(k) / n;
                if (e.slowDown && config.speedDownEasing) t = config.speedDownEasing(t, 1.25, 0, 1);
                route.path.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, e.frame, e.angle,
                                      e.visible, e.respawn, e.quad, false});
            }
            // The flag is set before copying, so the copies carry it too: a pause of 3 leaves four
            // equal points in a row.
            if (e.pause > 0) {
                route.path.back().pause = true;
                for (int p = 0; p < e.pause; ++p) route.path.push_back(route.path.back());
            }
        }
        if (route.path.empty() && !spec.paths.empty()) {
            // A route of one entry stands on its vertex.
            const RoutePathEntry& e = spec.paths.front();
            const RouteVertex a = vertex(e.vertex);
            route.path.push_back({a.x, a.y, e.frame, e.angle, e.visible, e.respawn, e.quad, false});
        }
        routes_.push_back(std::move(route));
    }

    // Tiles store raw pointers into routes_, so this runs only once routes_ is complete; growing
    // that vector later could leave them dangling.
    tiles_.resize(config.tiles.size());
    for (std::size_t c = 0; c < config.tiles.size(); ++c) {
        const TileSpec& spec = config.tiles[c];
        TileRoutes& t = tiles_[c];
        t.present = spec.present;
        t.group = spec.group;
        for (int entry = 0; entry < 5; ++entry) {
            for (int n : spec.routes[static_cast<std::size_t>(entry)])
                if (n >= 1 && n <= static_cast<int>(routes_.size()))
                    t.routes[static_cast<std::size_t>(entry)].push_back(
                        &routes_[static_cast<std::size_t>(n - 1)]);
            if (!t.routes[static_cast<std::size_t>(entry)].empty()) t.entryPoints.push_back(entry);
        }
    }
}

const TileRoutes* RouteTables::tile(int code) const {
    if (code < 1 || code > static_cast<int>(tiles_.size())) return nullptr;
    const TileRoutes& t = tiles_[static_cast<std::size_t>(code - 1)];
    return t.present ? &t : nullptr;
}

const std::vector<const Route*>* RouteTables::routesFor(int code, int entry) const {
    const TileRoutes* t = tile(code);
    if (!t || entry < 0 || entry > 4) return nullptr;
    const auto& list = t->routes[static_cast<std::size_t>(entry)];
    return list.empty() ? nullptr : &list;
}

GridStep RouteTables::exitStep(int exit) const {
    if (exit < 0 || exit >= static_cast<int>(exitOffsets_.size())) return {};
    return exitOffsets_[static_cast<std::size_t>(exit)];
}

// The handler keeps whatever fn captured, so its owner must remove it by the returned id before a
// captured object is destroyed.
engine::ListenerId addTrafficFrameHandler(std::function<void()> fn) {
    return engine::runtime().enterFrame.add([fn = std::move(fn)](const engine::FrameEvent&) { fn(); });
}

void removeTrafficFrameHandler(engine::ListenerId id) {
    engine::runtime().enterFrame.remove(id);
}

bool trafficFrameHandlerRegistered(engine::ListenerId id) {
    return engine::runtime().enterFrame.contains(id);
}

}  // namespace gridmere

/*
 * Answers questions about single tiles from the derived grid and counts the city services that
 * reach a building. The tile queries test onMap before they index the grid, so coordinates outside
 * the map get a fixed answer. The service count walks the anchors near a footprint, takes each
 * one's reach from cityServiceReach, tests it against the footprint and adds the kinds it covers.
 */
#include "model/levelfunctions_tiles.hpp"

#include <algorithm>
#include <cmath>

#include "model/building.hpp"
#include "model/catalogue_codes.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/networks.hpp"

namespace gridmere {

bool onMap(int x, int y) {
    return x >= 1 && y >= 1 && x <= maxTilesX && y <= maxTilesY;
}

TileStatsCell* getTileStats(int x, int y) {
    return onMap(x, y) ? &tileStats[x][y] : nullptr;
}

bool isTileABuilding(int x, int y, bool excludeTrees) {
    if (!onMap(x, y)) return false;
    const TileStatsCell& c = tileStats[x][y];
    return excludeTrees ? c.isBuilding && !c.isTree : c.isBuilding || c.isTree;
}

bool isTileLocked(int x, int y) {
    return !onMap(x, y) || tileStats[x][y].isLocked;
}

std::string buildingCoveringTile(int x, int y) {
    if (!onMap(x, y)) return {};
    return tileStats[x][y].building;
}

std::optional<int> getWaterIndex(int x, int y) {
    if (!onMap(x, y)) return std::nullopt;
    return tileStats[x][y].waterTile;
}

bool isNextToTransport(int x, int y, int size) {
    return isNextToRoad(x, y, size) || isNextToRailway(x, y, size);
}

namespace {

// Whether a service of reach r anchored at (sx, sy) reaches a tile of the footprint
// x0 .. x1 by y0 .. y1: the footprint tile nearest the anchor on each axis decides both tests.
bool reachesFootprint(int sx, int sy, double r, int x0, int x1, int y0, int y1) {
    // The distance is 0 on an axis where the anchor lies within the footprint's span. With r = 3,
    // offsets 3 and 2 reach (5 < 6) but 3 and 3 do not. A reach of 0 covers nothing, as 0 < 0
    // fails.
    const int dx = sx < x0 ? x0 - sx : (sx > x1 ? sx - x1 : 0);
    const int dy = sy < y0 ? y0 - sy : (sy > y1 ? sy - y1 : 0);
    return dx <= r && dy <= r && dx + dy < 2 * r;
}

}  // namespace

std::optional<double> cityServiceReach(int x, int y) {
    if (!onMap(x, y)) return std::nullopt;
    const MapTile& t = buildings[x][y];
    if (t.cityService.empty()) return std::nullopt;
    if (t.needsRoad && !isNextToTransport(x, y, t.size)) return std::nullopt;
    // Upgrades count in pairs: radius 4 at upgrade 3 gives 5.
    return t.radius + std::floor(t.upgrade / 2.0);
}

std::array<bool, 4> cityServiceKinds(const InternedText& service) {
    static const InternedText emergency{"emergency"}, police{"police"}, fire{"fire"}, health{"health"},
        education{"education"};
    if (service == emergency) return {true, true, true, false};
    return {service == police, service == fire, service == health, service == education};
}

std::array<int, 4> getCountOfCityServicesForBuilding(int x, int y, int size) {
    // Only anchors within 25 tiles of the footprint are visited, so a longer reach adds nothing
    // beyond that.
    constexpr int window = 25;
    const int x0 = x - (size - 1), y0 = y - (size - 1);
    const int fromX = std::max(1, x0 - window), toX = std::min(maxTilesX, x + window);
    const int fromY = std::max(1, y0 - window), toY = std::min(maxTilesY, y + window);
    std::array<int, 4> counts{0, 0, 0, 0};
    for (int sx = fromX; sx <= toX; ++sx)
        for (int sy = fromY; sy <= toY; ++sy) {
            const std::optional<double> r = cityServiceReach(sx, sy);
            if (!r || !reachesFootprint(sx, sy, *r, x0, x, y0, y)) continue;
            const std::array<bool, 4> kinds = cityServiceKinds(buildings[sx][sy].cityService);
            for (std::size_t k = 0; k < kinds.size(); ++k) counts[k] += kinds[k] ? 1 : 0;
        }
    return counts;
}

}  // namespace gridmere

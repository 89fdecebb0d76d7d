/*
 * Answers siting questions by scanning rectangles of the shared buildings grid, which it only
 * reads. One scan visits the exact footprint and skips tiles off the map; the other clamps a
 * rectangle one tile larger and stops at the first match.
 */
#include "placement/placement.hpp"

#include <algorithm>

#include "building.hpp"
#include "constants.hpp"
#include "levelfunctions_stats.hpp"
#include "levelfunctions_tiles.hpp"

namespace gridmere {

namespace {
template <typename Fn>
void forFootprint(int x, int y, int size, Fn fn) {
    for (int i = x - size + 1; i <= x; ++i)
        for (int j = y - size + 1; j <= y; ++j)
            if (onMap(i, j)) fn(buildings[i][j]);
}
template <typename Test>
bool anyInGrownFootprint(int x, int y, int size, Test&& test) {
    const int x0 = std::max(1, x - size), x1 = std::min(maxTilesX, x + 1);
    const int y0 = std::max(1, y - size), y1 = std::min(maxTilesY, y + 1);
    for (int ix = x0; ix <= x1; ++ix)
        for (int iy = y0; iy <= y1; ++iy)
            if (test(buildings[ix][iy])) return true;
    return false;
}
}  // namespace

bool isOnWater(int x, int y, int size) {
    // Starts true, so a footprint with no tile on the map counts as on water.
    bool all = true;
    // While the full statistics run steps, water alone is asked for.
    forFootprint(x, y, size,
                 [&](const MapTile& t) { all = all && t.isWater && (t.isFlat || fullRecalcRunning); });
    return all;
}

bool isOnShore(int x, int y, int size) {
    if (size < 1 || size > 3) return false;
    int tiles = 0, water = 0, sloped = 0;
    forFootprint(x, y, size, [&](const MapTile& t) {
        ++tiles;
        if (t.isWater) ++water;
        if (!t.isFlat) ++sloped;
    });
    // forFootprint doesn't count tiles off the map, so a shore building must lie wholly on it:
    // size 3 with one row outside counts 6 tiles, not 9, and fails.
    if (water != tiles || tiles != size * size) return false;
    if (fullRecalcRunning) return true;
    if (size == 1) return sloped == 1;
    if (size == 2) return sloped >= 2 && sloped <= 3;
    return sloped >= 3 && sloped <= 5;
}

bool isNextToWater(int x, int y, int size) {
    return anyInGrownFootprint(x, y, size, [](const MapTile& t) { return t.isWater; });
}

bool isNextToSubway(int x, int y, int size) {
    return anyInGrownFootprint(x, y, size, [](const MapTile& t) { return t.isSubway; });
}

}  // namespace gridmere

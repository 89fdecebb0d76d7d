#include "placement/placement.hpp"

#include "building.hpp"
#include "levelfunctions_tiles.hpp"

namespace gridmere {

namespace {
template <typename Fn>
void forFootprint(int x, int y, int size, Fn fn) {
    for (int i = x - size + 1; i <= x; ++i)
        for (int j = y - size + 1; j <= y; ++j)
            if (onMap(i, j)) fn(buildings[i][j]);
}
}  // namespace

bool isOnWater(int x, int y, int size) {
    bool all = true;
    forFootprint(x, y, size, [&](const MapTile& t) { all = all && t.isWater && t.isFlat; });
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
    if (water != tiles || tiles != size * size) return false;
    if (size == 1) return sloped == 1;
    if (size == 2) return sloped >= 2 && sloped <= 3;
    return sloped >= 3 && sloped <= 5;
}

}  // namespace gridmere

#include "levelfunctions_tiles.hpp"

#include <algorithm>

#include "constants.hpp"
#include "levelfunctions.hpp"

namespace gridmere {

namespace {
bool onMap(int x, int y) {
    return x >= 1 && y >= 1 && x <= maxTilesX && y <= maxTilesY;
}
}  // namespace

TileStatsCell* getTileStats(int x, int y) {
    return onMap(x, y) ? &tileStats[x][y] : nullptr;
}

bool isTileABuilding(int x, int y, bool excludeTrees) {
    if (!onMap(x, y)) return false;
    const TileStatsCell& c = tileStats[x][y];
    return excludeTrees ? c.isBuilding && !c.isTree : c.isBuilding || c.isTree;
}

bool tileLockedInGrid(int x, int y) {
    return !onMap(x, y) || tileStats[x][y].isLocked;
}

std::optional<int> getWaterIndex(int x, int y) {
    if (!onMap(x, y)) return std::nullopt;
    return tileStats[x][y].waterTile;
}

bool isNextToTransport(int x, int y, int size) {
    const int x0 = std::max(1, x - size), x1 = std::min(maxTilesX, x + 1);
    const int y0 = std::max(1, y - size), y1 = std::min(maxTilesY, y + 1);
    for (int i = x0; i <= x1; ++i) {
        const TileStatsCell* column = tileStats[i];
        for (int j = y0; j <= y1; ++j) {
            const TileStatsCell& c = column[j];
            if (c.isRoad || c.isRailway || c.isSubway || isBuildingACarpark(c.building)) return true;
        }
    }
    return false;
}

}  // namespace gridmere

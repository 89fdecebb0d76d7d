/*
 * Answers questions about single map tiles from the shared tileStats grid, which is indexed
 * directly with 1-based coordinates, so each lookup into it passes onMap first.
 */
#include "levelfunctions_tiles.hpp"

#include <algorithm>

#include "constants.hpp"
#include "levelfunctions.hpp"
#include "networks/networks.hpp"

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
    // A tile off the map reads as locked here, though isTileABuilding reports it as not built on.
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

}  // namespace gridmere

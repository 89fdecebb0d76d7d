/*
 * Two shape checks for a map grid: the second runs the first and then looks at each tile, so
 * malformed columns are turned away before their tiles are read.
 */
#include "utils/mapgridshape.hpp"

#include <nlohmann/json.hpp>

#include "utils/tilestring.hpp"

namespace gridmere {

bool isSquareMapGrid(const nlohmann::json& grid) {
    const int side = mapGridSide(grid);
    if (side <= 0 || side > maxMapGridSide || grid.size() != static_cast<std::size_t>(side)) return false;
    for (const nlohmann::json& column : grid)
        if (!column.is_array() || column.size() != static_cast<std::size_t>(side)) return false;
    return true;
}

// Numbers, null or nested lists as tiles fail here, though isSquareMapGrid accepts them.
bool isSquareTextMapGrid(const nlohmann::json& grid) {
    if (!isSquareMapGrid(grid)) return false;
    for (const nlohmann::json& column : grid)
        for (const nlohmann::json& tile : column)
            if (!tile.is_string()) return false;
    return true;
}

}  // namespace gridmere

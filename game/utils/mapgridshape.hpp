#pragma once
// The shape of a map grid from outside (the "data" document, a server's map answer, a city's
// upload to the data server) before any of it is adopted: a list of n columns of n tile values
// each, n its side. Header-only, so that the server program checks uploads by the same rule.
#include <cstddef>
#include <nlohmann/json.hpp>

namespace gridmere {

// The largest side a grid may have (an older, larger map is cut to 200 x 200 when it is loaded).
inline constexpr int maxMapGridSide = 1000;

// Whether the grid is square: n columns, each a list of n values, with n from 1 to maxMapGridSide.
inline bool isSquareMapGrid(const nlohmann::json& grid) {
    if (!grid.is_array() || grid.empty() || !grid[0].is_array()) return false;
    const std::size_t side = grid[0].size();
    if (side == 0 || side > static_cast<std::size_t>(maxMapGridSide) || grid.size() != side) return false;
    for (const nlohmann::json& column : grid)
        if (!column.is_array() || column.size() != side) return false;
    return true;
}

// The same with every tile value a text, as a server's map answer must be.
inline bool isSquareTextMapGrid(const nlohmann::json& grid) {
    if (!isSquareMapGrid(grid)) return false;
    for (const nlohmann::json& column : grid)
        for (const nlohmann::json& tile : column)
            if (!tile.is_string()) return false;
    return true;
}

}  // namespace gridmere

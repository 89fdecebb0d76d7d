#pragma once
// The shape of a map grid from outside (the "data" document, a server's map answer) before any of
// it is adopted: a list of n columns of n tile values each, n its side.
#include <nlohmann/json_fwd.hpp>

namespace gridmere {

// The largest side a grid may have (an older, larger map is cut to 200 x 200 when it is loaded).
inline constexpr int maxMapGridSide = 1000;

// Whether the grid is square: n columns, each a list of n values, with n from 1 to maxMapGridSide.
bool isSquareMapGrid(const nlohmann::json& grid);
// The same with every tile value a text, as a server's map answer must be.
bool isSquareTextMapGrid(const nlohmann::json& grid);

}  // namespace gridmere

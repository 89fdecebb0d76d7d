#pragma once
// The shape of a map grid from outside (the "data" document, a server's map answer, a city's
// upload to the data server) before any of it is adopted: a list of n columns of n tile values
// each, n its side. Header-only, so that the server program checks uploads by the same rule.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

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

// The same check on a grid's JSON text, read without building it (a server checks every upload).
inline bool isSquareTextMapGridText(std::string_view text) {
    // Accepts exactly the texts whose parse isSquareTextMapGrid accepts.
    struct Shape {
        int depth = 0;
        std::size_t columns = 0, side = 0, tiles = 0;
        bool ok = true;
        bool fail() { return ok = false; }
        bool null() { return fail(); }
        bool boolean(bool) { return fail(); }
        bool number_integer(std::int64_t) { return fail(); }
        bool number_unsigned(std::uint64_t) { return fail(); }
        bool number_float(double, const std::string&) { return fail(); }
        bool binary(nlohmann::json::binary_t&) { return fail(); }
        bool start_object(std::size_t) { return fail(); }
        bool key(std::string&) { return fail(); }
        bool end_object() { return fail(); }
        bool string(std::string&) { return depth == 2 ? (++tiles, true) : fail(); }
        bool start_array(std::size_t) {
            if (++depth > 2) return fail();
            if (depth == 2) tiles = 0;
            return true;
        }
        bool end_array() {
            if (depth-- == 2) {
                if (columns++ == 0) side = tiles;
                if (tiles != side || side == 0 || side > static_cast<std::size_t>(maxMapGridSide))
                    return fail();
            }
            return true;
        }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
            return fail();
        }
    } shape;
    const bool parsed = nlohmann::json::sax_parse(text, &shape);
    return parsed && shape.ok && shape.columns == shape.side && shape.columns > 0;
}

}  // namespace gridmere

#pragma once
// The grid walk of the statistics tabs: every map tile in the order x from 1 to maxTilesX and, for
// each x, y from 1 to maxTilesY, and the buildings among them that a tab breaks down by type.
#include <string_view>
#include <vector>

#include "model/building.hpp"
#include "model/constants.hpp"

namespace gridmere {

template <typename F>
void forEachMapTile(F&& f) {
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) f(buildings[x][y]);
}

// A tile whose building type is neither "" nor "admin".
inline bool isStatsBuilding(const MapTile& t) {
    return !t.type.empty() && t.type != "admin";
}

template <typename F>
void forEachStatsBuilding(F&& f) {
    forEachMapTile([&](const MapTile& t) {
        if (isStatsBuilding(t)) f(t);
    });
}

// The row of a building type (rows carry it in `type`); nullptr for a type without a row.
template <typename Row>
Row* rowOfType(std::vector<Row>& rows, std::string_view type) {
    for (Row& r : rows)
        if (r.type == type) return &r;
    return nullptr;
}

}  // namespace gridmere

#pragma once
// What makes a city this city, as one text: every map tile's building code and upgrade, tile by
// tile. Two cities print alike when the same buildings stand in the same places.
#include <string>

#include "model/building.hpp"

namespace testsupport {

inline std::string cityPrint() {
    std::string s;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (const gridmere::MapTile* t = gridmere::buildings.at(x, y); t && !t->building.empty())
                s += std::to_string(x) + "," + std::to_string(y) + ":" + t->building.str() + "/" +
                     std::to_string(t->upgrade) + ";";
    return s;
}

}  // namespace testsupport

#pragma once
// Puts a catalogue building straight onto a map tile, as a saved city holds it: the code, the
// mirror, and the size, type, gold and service figures of its catalogue entry (size 1 for a code
// the catalogue does not know). Nothing else changes; the derived grids are rebuilt by the caller.
// Header-only, so the benchmarks use it as well as the tests.
#include <string>

#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"

namespace testsupport {

inline gridmere::MapTile& placeBuilding(int x, int y, const std::string& code, int mirror = 0) {
    gridmere::MapTile& t = gridmere::buildings[x][y];
    t.building = code;
    t.mirrorBuilding = mirror;
    t.size = 1;
    if (const gridmere::BuildingSpec* s = gridmere::getBuilding(code)) {
        t.size = static_cast<int>(s->width / 60);
        t.type = s->type;
        t.gold = s->gold;
        t.cityService = s->cityService;
        t.radius = s->radius;
        t.needsRoad = s->needsRoad;
    }
    return t;
}

}  // namespace testsupport

#pragma once
// The dense full city of the benchmarks, built into `buildings` with its derived grids.
//
// The city: a grid of streets (a road every 6th row, a railway every 10th column with stations),
// lakes with bridges and piers, blocks packed with buildings of size 1 to 3 from the real
// catalogue, a city service in every other block (upgraded), trees, car parks, tolls, runways
// along x and y, carrier decks and stands.
#include <functional>
#include <string>
#include <vector>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/tilestats.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "support/game/placebuilding.hpp"

namespace densecity {

using namespace gridmere;

inline std::vector<std::string> codesOfSize(int size, bool services) {
    std::vector<std::string> codes;
    for (const auto& s : building_Specs) {
        if (static_cast<int>(s.width / 60) != size) continue;
        if (services != !s.cityService.empty()) continue;
        if (!services && s.type != "residential" && s.type != "commercial" && s.type != "industrial")
            continue;
        codes.push_back(s.name);
    }
    if (codes.empty()) codes.push_back(size == 1 ? "r1" : "c2");
    return codes;
}

inline void put(int x, int y, const std::string& code, int mirror = 0) {
    testsupport::placeBuilding(x, y, code, mirror);
}

inline bool isLake(int x, int y) {
    const int cx = 50 + (x / 67) * 60, cy = 40 + (y / 67) * 60;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < 120;
}

inline void buildCity() {
    static bool catalogueLoaded = false;
    if (!catalogueLoaded) {
        engine::files::setResourceDirectory(GRIDMERE_SOURCE_DIR "/content");
        loadBuildingCatalogue();
        engine::console::setEnabled(false);
        catalogueLoaded = true;
    }
    maxTilesX = maxTilesY = 200;
    initTileStats();
    const auto small = codesOfSize(1, false), medium = codesOfSize(2, false), large = codesOfSize(3, false);
    const auto services = codesOfSize(2, true);
    for (int x = 0; x < gridSize; ++x)
        for (int y = 0; y < gridSize; ++y) {
            MapTile& t = buildings[x][y];
            t = MapTile{};
            t.gridX = x;
            t.gridY = y;
            t.isFlat = true;
            const bool ring = x == 0 || y == 0 || x == gridSize - 1 || y == gridSize - 1;
            if (ring || isLake(x, y)) {
                t.isWater = true;
                t.landHeight = 0;
            } else {
                t.landHeight = 1 + (x / 50 + y / 40) % 5;
                if ((x * 13 + y * 7) % 17 == 0) {
                    t.isFlat = false;
                    t.isOneCornerUp = true;
                }
            }
        }
    std::size_t next = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            const bool road = y % 6 == 0, rail = x % 10 == 0;
            if (road) {
                t.isRoad = true;
                t.indexRoad = rail ? 15 : 14;
                if (t.isWater) t.indexBridge = 1 + x % 4;
                if (x % 37 == 0 && !t.isWater) t.building = "p3";
                if (x % 23 == 0) {
                    t.isOverpass = true;
                    t.indexOverpass = 2;
                }
            }
            if (rail) {
                t.isRailway = true;
                t.indexRailway = road ? 15 : 13;
                if (t.isWater) t.indexBridge = -1;
            }
            if (x % 40 == 5 && y % 6 == 3) {
                t.isPath = true;
                t.indexPath = 14;
            }
            if ((x + y) % 29 == 0) {
                t.isSubway = true;
                t.indexSubway = 15;
            }
            if (road || rail || t.isPath) continue;
            if (t.isWater) {
                if (y % 6 == 1 && x % 9 == 0) put(x, y, "t1");  // floating trees here and there
                continue;
            }
            // Blocks between the streets: 5 rows by 9 columns; anchors at the block's high corner.
            const int bx = x % 10, by = y % 6;
            if (rail && bx == 0) continue;
            if (bx == 1 && by == 2 && !isLake(x + 1, y)) {
                put(x, y, "m2");  // a station beside the track at x - 1
                continue;
            }
            if (by == 5 && bx == 9 && (x / 10 + y / 6) % 2 == 0) {
                put(x, y, services[next++ % services.size()]);
                buildings[x][y].upgrade = static_cast<int>(next % 6);
            } else if (by == 5 && bx == 7) {
                put(x, y, large[next++ % large.size()]);
            } else if (by == 3 && bx == 3) {
                put(x, y, medium[next++ % medium.size()]);
            } else if ((bx == 4 || bx == 5 || bx == 6 || bx == 8) && (by == 1 || by == 2 || by == 4)) {
                put(x, y, (x + y) % 11 == 0 ? "g33" : (x + y) % 5 == 0 ? "t1" : small[next++ % small.size()]);
            }
        }
    // Runways: civil strips along x and y, a military strip, decks and stands.
    for (int i = 0; i < 9; ++i) {
        put(150 + i, 103, i == 8 ? "m23" : "m24", 1);
        put(141, 150 + i, i == 8 ? "m23" : "m24", 0);
        put(180 + i, 191, i == 0 ? "m69" : i == 8 ? "m66" : "m67", 1);
    }
    put(55, 40, "m85", 1);
    put(57, 44, "m85", 0);
    put(121, 121, "m81");
    put(122, 121, "m82");
    gameStats.unlockedAreas.assign(40, std::vector<int>(40, 0));
    for (int i = 10; i < 30; ++i)
        for (int j = 10; j < 30; ++j) gameStats.unlockedAreas[i][j] = 1;
    rebuildBuildings();
    rebuildTransportation();
}

// The dense city with every building's catalogue figures on its tile and the derived grids a load
// leaves, ready for a statistics run; the tiles count as drawn and the console is off. `more` may
// put further buildings on the city before their figures are filled in.
inline void buildStatsCity(const std::function<void()>& more = {}) {
    buildCity();
    if (more) more();
    for (int x = 0; x < gridSize; ++x)
        for (int y = 0; y < gridSize; ++y) {
            MapTile& t = buildings[x][y];
            t.notDrawn = 0;
            const BuildingSpec* s = specOf(t.building);
            if (!s) continue;
            TileDetails& d = t.details();
            d.power = s->power;
            d.water = s->water;
            d.food = s->food;
            d.trash = s->trash;
            d.residential = s->residential;
            d.jobs = s->jobs;
            d.happiness = s->happiness;
            d.displayName = s->displayName;
            t.price = s->price;
            t.pollution = s->pollution;
            t.needsPower = s->power < 0;
            t.needsWater = s->water < 0;
            t.needsFood = s->food < 0;
            t.needsTrash = s->trash < 0;
            t.nextToWater = s->nextToWater;
            t.onWater = s->onWater;
            t.onShore = s->onShore;
            t.onRoad = s->onRoad;
            t.needsRailway = s->needsRailway;
        }
    rebuildWater();
    rebuildTileStats();
    rebuildIsTileLocked();
    gameStats.myMap = true;
    gameStats.level = 30;
    engine::console::setEnabled(false);
}

// One whole statistics run (steps 1 to 11) at once, steps 5 to 7 ten columns at a time.
inline void runStatistics() {
    recalcStep = 1;
    while (recalcStep <= 11) {
        const int step = recalcStep;
        const bool chunked = step >= 5 && step <= 7;
        for (int from = 1; recalcStep == step; from += 10)
            reCalculateStatistics(chunked ? from : 0, chunked ? from + 9 : 0);
    }
    recalcStep = 1;
}

}  // namespace densecity

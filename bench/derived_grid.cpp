// The derived tile grid over a full 200 x 200 city: every pass on its own and the whole rebuild the
// loaders run (footprints, transport with the runways, water, coverage, locks).
// Target: the whole rebuild under 10 ms.
//
// The city: a grid of streets (a road every 6th row, a railway every 10th column with stations),
// lakes with bridges and piers, blocks packed with buildings of size 1 to 3 from the real
// catalogue, a city service in every other block (upgraded), trees, car parks, tolls, runways
// along x and y, carrier decks and stands.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "building.hpp"
#include "catalogue.hpp"
#include "constants.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "levelconfig.hpp"
#include "levelfunctions.hpp"
#include "levelfunctions_tiles.hpp"
#include "seams/mapseams.hpp"
#include "tilestats.hpp"

using namespace gridmere;

namespace {

std::vector<std::string> codesOfSize(int size, bool services) {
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

void put(int x, int y, const std::string& code, int mirror = 0) {
    MapTile& t = buildings[x][y];
    t.building = code;
    t.mirrorBuilding = mirror;
    t.size = 1;
    if (const BuildingSpec* s = getBuilding(code)) {
        t.size = static_cast<int>(s->width / 60);
        t.type = s->type;
        t.gold = s->gold;
        t.cityService = s->cityService;
        t.radius = s->radius;
        t.needsRoad = s->needsRoad;
    }
}

bool isLake(int x, int y) {
    const int cx = 50 + (x / 67) * 60, cy = 40 + (y / 67) * 60;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < 120;
}

void buildCity() {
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

void cityCounters(benchmark::State& state) {
    int anchors = 0, services = 0, roads = 0, water = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const MapTile& t = buildings[x][y];
            anchors += !t.building.empty();
            services += !t.cityService.empty();
            roads += t.isRoad || t.isRailway;
            water += t.isWater;
        }
    state.counters["anchors"] = anchors;
    state.counters["services"] = services;
    state.counters["network"] = roads;
    state.counters["water"] = water;
    state.counters["runways"] = static_cast<double>(validRunways.size());
}

}  // namespace

static void BM_RebuildBuildings(benchmark::State& state) {
    buildCity();
    for (auto _ : state) rebuildBuildings();
    cityCounters(state);
}
BENCHMARK(BM_RebuildBuildings)->Unit(benchmark::kMillisecond);

static void BM_RebuildTransportation(benchmark::State& state) {
    buildCity();
    for (auto _ : state) rebuildTransportation();  // the runway detection included
}
BENCHMARK(BM_RebuildTransportation)->Unit(benchmark::kMillisecond);

static void BM_RebuildRunways(benchmark::State& state) {
    buildCity();
    for (auto _ : state) rebuildRunways();
    state.counters["runways"] = static_cast<double>(validRunways.size());
}
BENCHMARK(BM_RebuildRunways)->Unit(benchmark::kMillisecond);

static void BM_RebuildWater(benchmark::State& state) {
    buildCity();
    for (auto _ : state) rebuildWater();
}
BENCHMARK(BM_RebuildWater)->Unit(benchmark::kMillisecond);

static void BM_RebuildIsTileLocked(benchmark::State& state) {
    buildCity();
    for (auto _ : state) rebuildIsTileLocked();
}
BENCHMARK(BM_RebuildIsTileLocked)->Unit(benchmark::kMillisecond);

static void BM_RebuildTileStats(benchmark::State& state) {
    buildCity();
    for (auto _ : state) rebuildTileStats();
}
BENCHMARK(BM_RebuildTileStats)->Unit(benchmark::kMillisecond);

// What loading a saved map runs, in its order. Target: under 10 ms.
static void BM_WholeRebuild(benchmark::State& state) {
    buildCity();
    for (auto _ : state) {
        rebuildBuildings();
        rebuildTransportation();
        rebuildWater();
        rebuildTileStats();
        rebuildIsTileLocked();
    }
    cityCounters(state);
}
BENCHMARK(BM_WholeRebuild)->Unit(benchmark::kMillisecond);

// The floor under every pass: one read of the first cache line of each map tile, from memory (a
// map tile spans four cache lines, so each field group a pass reads costs about this much).
static void BM_SweepMapTilesCold(benchmark::State& state) {
    buildCity();
    std::vector<char> evict(64 << 20, 1);
    std::size_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < evict.size(); i += 64) evict[i] = static_cast<char>(evict[i] + 1);
        state.ResumeTiming();
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) sum += buildings[x][y].building.id();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SweepMapTilesCold)->Unit(benchmark::kMillisecond);

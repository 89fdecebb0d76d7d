// The derived tile grid over a full 200 x 200 city: every pass on its own and the whole rebuild the
// loaders run (footprints, transport with the runways, water, coverage, locks).
// Target: the whole rebuild under 10 ms. The city is the benchmarks' dense city (densecity.hpp).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "densecity.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"

using namespace gridmere;

namespace {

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
    densecity::buildCity();
    for (auto _ : state) rebuildBuildings();
    cityCounters(state);
}
BENCHMARK(BM_RebuildBuildings)->Unit(benchmark::kMillisecond);

static void BM_RebuildTransportation(benchmark::State& state) {
    densecity::buildCity();
    for (auto _ : state) rebuildTransportation();  // the runway detection included
}
BENCHMARK(BM_RebuildTransportation)->Unit(benchmark::kMillisecond);

static void BM_RebuildRunways(benchmark::State& state) {
    densecity::buildCity();
    for (auto _ : state) rebuildRunways();
    state.counters["runways"] = static_cast<double>(validRunways.size());
}
BENCHMARK(BM_RebuildRunways)->Unit(benchmark::kMillisecond);

static void BM_RebuildWater(benchmark::State& state) {
    densecity::buildCity();
    for (auto _ : state) rebuildWater();
}
BENCHMARK(BM_RebuildWater)->Unit(benchmark::kMillisecond);

static void BM_RebuildIsTileLocked(benchmark::State& state) {
    densecity::buildCity();
    for (auto _ : state) rebuildIsTileLocked();
}
BENCHMARK(BM_RebuildIsTileLocked)->Unit(benchmark::kMillisecond);

static void BM_RebuildTileStats(benchmark::State& state) {
    densecity::buildCity();
    for (auto _ : state) rebuildTileStats();
}
BENCHMARK(BM_RebuildTileStats)->Unit(benchmark::kMillisecond);

// What loading a saved map runs, in its order. Target: under 10 ms.
static void BM_WholeRebuild(benchmark::State& state) {
    densecity::buildCity();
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
    densecity::buildCity();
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

// The placement rules over the dense full city (densecity.hpp): canPlace at every anchor of the
// map, as a drag of a building being moved and as the fresh search of a new one, and the free-tile
// search on a map without room, the longest wait when a placement starts.
// Target: the free-tile search on a full map within one frame (33 ms), so that starting a placement
// never stalls a frame; a single canPlace (one drag step) is far below that.
#include "model/placement.hpp"

#include <benchmark/benchmark.h>

#include "densecity.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"

using namespace gridmere;

namespace {

PlacementObject subject(const char* code, int size, bool moved) {
    PlacementObject o;
    o.building = code;
    o.size = size;
    if (moved) o.startX = o.startY = 100;
    return o;
}

void everyAnchor(benchmark::State& state, bool isNew) {
    densecity::buildCity();
    const int size = static_cast<int>(state.range(0));
    const PlacementObject obj = subject(size == 1 ? "r1" : "c2", size, !isNew);
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) accepted += canPlace(x, y, obj, size, isNew);
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["accepted"] = accepted;
    state.counters["perAnchor_ns"] =
        benchmark::Counter(40000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

static void BM_CanPlaceEveryAnchorDragged(benchmark::State& state) {
    everyAnchor(state, false);
}
BENCHMARK(BM_CanPlaceEveryAnchorDragged)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

static void BM_CanPlaceEveryAnchorFreshSearch(benchmark::State& state) {
    everyAnchor(state, true);
}
BENCHMARK(BM_CanPlaceEveryAnchorFreshSearch)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

static void BM_GetFreeTileOnAFullMap(benchmark::State& state) {
    densecity::buildCity();
    // Trees on every free open tile: a fresh search finds no room anywhere.
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (!isTileLocked(x, y) && !isTileABuilding(x, y)) densecity::put(x, y, "t1");
    rebuildBuildings();
    const PlacementObject obj = subject("r1", 1, false);
    std::pair<int, int> found;
    for (auto _ : state) {
        found = getFreeTile(100, 100, obj, 1, true);
        benchmark::DoNotOptimize(found);
    }
    state.counters["foundX"] = found.first;
}
BENCHMARK(BM_GetFreeTileOnAFullMap)->Unit(benchmark::kMillisecond);

// Rolling open land without buildings: most footprints are uneven, so the height rule asks the
// lowering dry run for nearly every tile (the dearest drag step).
static void BM_CanPlaceOnHills(benchmark::State& state) {
    densecity::buildCity();
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            t = TileModule::newTile(x, y, "");
            t.landHeight = 1 + (x / 3 + y / 4) % 4;
            t.isWater = false;
        }
    setAllTileDimensions(200);
    rebuildBuildings();
    rebuildTransportation();
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) tileStats[x][y].isLocked = false;
    const int size = static_cast<int>(state.range(0));
    const PlacementObject obj = subject(size == 1 ? "r1" : "c2", size, true);
    int accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) accepted += canPlace(x, y, obj, size);
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["accepted"] = accepted;
    state.counters["perAnchor_ns"] =
        benchmark::Counter(40000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CanPlaceOnHills)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The map model at full size: the 202 x 202 grid built from a full saved map grid with the real
// catalogue, the slope sweep the loaders run after it, and one income collection sweep over every
// building that is not a tree. Targets: construction under 30 ms, a collection sweep under 2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"

using namespace gridmere;

namespace {
// A saved map grid of 200 x 200 records: rolling land, water, roads and a building on every other
// land tile (trees, houses, shops, industry of size 1 from the catalogue).
const std::vector<std::string>& fullMapGrid() {
    static std::vector<std::string> grid = [] {
        engine::files::setResourceDirectory(GRIDMERE_SOURCE_DIR "/content");
        loadBuildingCatalogue();
        language.loadTable();
        language.setLanguage("en");
        engine::console::setEnabled(false);
        std::vector<std::string> codes;
        for (const auto& s : building_Specs)
            if (s.width == 60 && (s.type == "residential" || s.type == "commercial" ||
                                  s.type == "industrial" || s.name[0] == 't'))
                codes.push_back(s.name);
        if (codes.empty()) codes.push_back("");
        std::vector<std::string> g;
        g.reserve(200 * 200);
        std::size_t next = 0;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                const int h = (x * 7 + y * 3) % 11 == 0 ? 0 : 1 + (x / 40 + y / 50) % 4;
                std::string r = std::to_string(h);
                if (h > 0 && y % 5 == 0) {
                    r += ",,1,0,14";  // a road
                } else if (h > 0 && (x + y) % 2 == 0) {
                    r += "," + codes[next++ % codes.size()] + ",,0,,,," + std::to_string(x % 11) + ",1000000";
                }
                g.push_back(std::move(r));
            }
        return g;
    }();
    return grid;
}

void buildGrid() {
    const auto& g = fullMapGrid();
    for (int x = 0; x < gridSize; ++x)
        for (int y = 0; y < gridSize; ++y) {
            if (x == 0 || y == 0 || x == gridSize - 1 || y == gridSize - 1)
                TileModule::newTileInto(buildings[x][y], x, y, "");
            else
                TileModule::initInto(buildings[x][y], x, y, std::string_view(g[(x - 1) * 200 + (y - 1)]));
        }
}
}  // namespace

static void BM_ConstructGridFromMapRecords(benchmark::State& state) {
    fullMapGrid();
    gameStats.gameTime = 1'000'000;
    for (auto _ : state) buildGrid();
    state.counters["tiles"] = gridSize * gridSize;
    state.counters["tileBytes"] = sizeof(MapTile);
}
BENCHMARK(BM_ConstructGridFromMapRecords)->Unit(benchmark::kMillisecond);

static void BM_SlopeSweep(benchmark::State& state) {
    buildGrid();
    for (auto _ : state)
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) buildings[x][y].setTileDimensions();
}
BENCHMARK(BM_SlopeSweep)->Unit(benchmark::kMillisecond);

static void BM_SlopeSweepFromSnapshot(benchmark::State& state) {
    buildGrid();
    for (auto _ : state) setAllTileDimensions(200);
}
BENCHMARK(BM_SlopeSweepFromSnapshot)->Unit(benchmark::kMillisecond);

static void BM_CollectionSweep(benchmark::State& state) {
    buildGrid();
    gameStats.gameTime = 1'000'000;  // the tiles' last yield, whichever benchmarks ran before
    gameStats.myMap = true;
    gameStats.hasDoneFullCollection = true;
    gameStats.incomeMulitplier = 1.1;
    double money = 0;
    long visited = 0;
    for (auto _ : state) {
        gameStats.gameTime += 3600;  // every building has a period to collect
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                MapTile& t = buildings[x][y];
                if (t.building.empty() || isBuildingATree(t.building)) continue;
                ++visited;
                if (auto got = t.onFrame()) money += got->money;
            }
    }
    benchmark::DoNotOptimize(money);
    state.counters["buildings"] = static_cast<double>(visited) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CollectionSweep)->Unit(benchmark::kMillisecond);

// The same collection, over a list of the building tiles made beforehand: the cost of onFrame
// itself, without the walk over the 31,000 tiles that hold no building.
static void BM_CollectionOnBuildingTiles(benchmark::State& state) {
    buildGrid();
    gameStats.gameTime = 1'000'000;  // the tiles' last yield, whichever benchmarks ran before
    gameStats.myMap = true;
    gameStats.hasDoneFullCollection = true;
    gameStats.incomeMulitplier = 1.1;
    std::vector<MapTile*> tiles;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (!buildings[x][y].building.empty() && !isBuildingATree(buildings[x][y].building))
                tiles.push_back(&buildings[x][y]);
    double money = 0;
    for (auto _ : state) {
        gameStats.gameTime += 3600;
        for (MapTile* t : tiles)
            if (auto got = t->onFrame()) money += got->money;
    }
    benchmark::DoNotOptimize(money);
    state.counters["buildings"] = static_cast<double>(tiles.size());
}
BENCHMARK(BM_CollectionOnBuildingTiles)->Unit(benchmark::kMillisecond);

// Saving and loading a full 200 x 200 map grid: encode the tile records, encipher and write the
// document; read it back, decipher, parse and decode every record. Target: under 50 ms each way.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/files.hpp"
#include "model/tilestring.hpp"
#include "persistence/documentstore.hpp"

using namespace gridmere;

namespace {

// Grid coordinates run from 1 to side while the sample vectors count from 0, so the callbacks
// subtract 1: tile (1, 1) is tiles[0][0] and tile (200, 200) is tiles[199][199].
constexpr int side = 200;

// A city-like map: bare land and water, a third of the tiles built on or under transport.
std::vector<std::vector<TileRecord>> sampleTiles() {
    // The fixed seed gives the same map on each call, so saving and loading work on equal tiles
    // and runs can be compared. Adding or reordering a draw below changes the tiles that follow
    // it.
    std::mt19937 random(42);
    std::vector<std::vector<TileRecord>> tiles(side, std::vector<TileRecord>(side));
    for (auto& column : tiles)
        for (auto& t : column) {
            t.landHeight = static_cast<int>(random() % 4);
            // Of six equally likely outcomes, 0 builds, 1 lays a road and the other four leave the
            // tile with only its height.
            switch (random() % 6) {
                case 0:
                    t.building = "r" + std::to_string(random() % 200);
                    t.upgrade = static_cast<int>(random() % 11);
                    t.timeLastYield = 1700000000 + static_cast<int>(random() % 100000);
                    t.timeLastXP = t.timeLastYield;
                    break;
                case 1:
                    t.isRoad = true;
                    t.indexRoad = static_cast<int>(random() % 16);
                    t.roadLevel = static_cast<int>(random() % 3);
                    break;
                default:
                    break;
            }
        }
    return tiles;
}

// Keeps a benchmark's documents in a scratch folder named after the process id, so processes
// running at once do not share one. Declare it before the first save or load, because the
// constructor sets the directory they use.
struct Documents {
    std::filesystem::path dir;
    Documents() {
        dir = std::filesystem::temp_directory_path() / ("gridmere-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::files::setDocumentsDirectory(dir);
        documents::resetForTests();
    }
    ~Documents() {
        engine::files::resetDirectories();
        std::filesystem::remove_all(dir);
    }
};

void BM_SaveMapGrid(benchmark::State& state) {
    Documents docs;
    const auto tiles = sampleTiles();
    for (auto _ : state) {
        // Encoding sits inside the loop, so the time covers building the grid as well as writing
        // it.
        auto grid = encodeMapGrid(side, [&](int x, int y) {
            const auto& t = tiles[x - 1][y - 1];
            return encodeTileString(t, !t.building.empty());
        });
        bool ok = documents::save("data", grid);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_SaveMapGrid)->Unit(benchmark::kMillisecond);

void BM_LoadMapGrid(benchmark::State& state) {
    Documents docs;
    const auto tiles = sampleTiles();
    // Written once, outside the timed loop, which dereferences what load returns and so needs the
    // document to be there.
    documents::save("data", encodeMapGrid(side, [&](int x, int y) {
                        const auto& t = tiles[x - 1][y - 1];
                        return encodeTileString(t, !t.building.empty());
                    }));
    // A constant answer keeps the cost of a real type lookup out of the decoding time.
    const BuildingTypeLookup typeOf = [](const std::string&) -> std::optional<std::string> {
        return "residential";
    };
    for (auto _ : state) {
        auto grid = documents::load("data");
        // Counting tiles of height 0 makes a result depend on every decoded record, so the
        // compiler cannot drop the decoding.
        int water = 0;
        for (int x = 1; x <= side; ++x)
            for (int y = 1; y <= side; ++y)
                water += decodeTileValue(mapGridRecord(*grid, x, y), typeOf, 1700000000).landHeight == 0;
        benchmark::DoNotOptimize(water);
    }
}
BENCHMARK(BM_LoadMapGrid)->Unit(benchmark::kMillisecond);

}  // namespace

// Loading and saving a whole city: applySavedMap of a full map with its derived passes (target
// under 50 ms), and a full saveMap with its documents (target under 50 ms of CPU in all).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/mapgen.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"

using namespace gridmere;

namespace {

struct City {
    std::filesystem::path dir;
    nlohmann::json grid;
    City() {
        dir =
            std::filesystem::temp_directory_path() / ("gridmere-bench-persist-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::files::setResourceDirectory(GRIDMERE_RUNTIME_DIR);
        engine::files::setDocumentsDirectory(dir);
        engine::console::setSink([](std::string_view) {});
        maxTilesX = maxTilesY = 200;
        initConstants();
        gameStats.init();
        initTileStats();
        loadBuildingCatalogue("data/buildings.json");
        // A built-up city: the new landscape with the starter block, every block open.
        gameStats.firstLoad = 1;
        for (int ax = 1; ax <= 40; ++ax)
            for (int ay = 1; ay <= 40; ++ay) gameStats.setAreaUnlocked(ax, ay, true);
        engine::seedRandom(1);
        generateNewMap({});
        // Streets and houses over a quarter of the map.
        for (int x = 20; x <= 120; ++x)
            for (int y = 20; y <= 120; ++y) {
                if (buildings[x][y].isWater) continue;
                if (x % 4 == 0) {
                    TileModule::initInto(buildings[x][y], x, y, std::optional<std::string_view>("1,,1,,13"));
                } else if (y % 3 == 0) {
                    TileModule::initInto(buildings[x][y], x, y,
                                         std::optional<std::string_view>("1,c1,,,,,,2,1700000000"));
                }
            }
        gameStats.firstLoad = 0;
        grid = encodeMapGrid(200, [](int x, int y) { return tileStringOf(buildings[x][y]); });
    }
    ~City() {
        engine::files::resetDirectories();
        std::filesystem::remove_all(dir);
    }
};

City& city() {
    static City c;
    return c;
}

void BM_ApplySavedMap(benchmark::State& state) {
    City& c = city();
    for (auto _ : state) {
        bool ok = gameStats.applySavedMap(c.grid);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ApplySavedMap)->Unit(benchmark::kMillisecond);

// The whole save in one call: the snapshot of the grid, "data", "config".
void BM_SaveMapFull(benchmark::State& state) {
    City& c = city();
    gameStats.applySavedMap(c.grid);
    for (auto _ : state) {
        gameStats.saveMap(false, nullptr);
        benchmark::DoNotOptimize(gameStats.saving);
    }
}
BENCHMARK(BM_SaveMapFull)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The part a stepping save does in the asking frame: the snapshot alone.
void BM_SaveMapSnapshot(benchmark::State& state) {
    City& c = city();
    gameStats.applySavedMap(c.grid);
    for (auto _ : state) {
        auto grid = encodeMapGrid(200, [](int x, int y) { return tileStringOf(buildings[x][y]); });
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(BM_SaveMapSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

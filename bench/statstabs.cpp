// Building the statistics screen's USAGE, 60 DAYS and OVERVIEW tabs over the dense full city
// (densecity.hpp): the land-use and vehicle counts alone (two scans of the 40,000 tiles), the
// USAGE tab with its table and pie, the 60 DAYS tab with its 119-bar chart and OVERVIEW with its
// first page. A tab is built 1 ms after its press, in one frame.
// Target: each tab built in under 15 ms of CPU, half a frame at 30 frames a second.
#include "scenes/stats/statstabs.hpp"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "densecity.hpp"
#include "engine/runtime.hpp"
#include "levelfunctions_marks.hpp"
#include "scenes/stats/usage.hpp"

using namespace gridmere;

namespace {

void cityWithHistory() {
    static bool built = false;
    if (built) return;
    densecity::buildCity();
    nlohmann::json residential = nlohmann::json::array();
    for (int day = 0; day < 60; ++day) residential.push_back(20000 - 150 * day);
    gameStats.lastThirtyDays = nlohmann::json{{"residential", residential}};
    gameStats.residential = 18000;
    gameStats.commercial = 9000;
    gameStats.industrial = 7000;
    built = true;
}

void buildTab(benchmark::State& state, void (*build)(engine::Group&, StatsScreenContext&)) {
    cityWithHistory();
    engine::Runtime& rt = engine::runtime();
    StatsScreenContext screen;
    auto tab = engine::display::newGroup(&rt.stage());
    screen.top = tab.get();
    for (auto _ : state) {
        build(*tab, screen);
        cleanGroup(tab.get());
        rt.transitions().cancelAll();
        engine::pendingCanvases().clear();
    }
    tab->removeSelf();
}

}  // namespace

static void BM_LandUseAndVehicleCounts(benchmark::State& state) {
    cityWithHistory();
    for (auto _ : state) {
        benchmark::DoNotOptimize(countLandUse());
        benchmark::DoNotOptimize(countVehicles());
    }
}
BENCHMARK(BM_LandUseAndVehicleCounts)->Unit(benchmark::kMillisecond);

static void BM_BuildUsageTab(benchmark::State& state) {
    buildTab(state, buildUsageTab);
}
BENCHMARK(BM_BuildUsageTab)->Unit(benchmark::kMillisecond);

static void BM_BuildSixtyDaysTab(benchmark::State& state) {
    buildTab(state, buildSixtyDaysTab);
}
BENCHMARK(BM_BuildSixtyDaysTab)->Unit(benchmark::kMillisecond);

static void BM_BuildOverviewTab(benchmark::State& state) {
    buildTab(state, buildOverviewTab);
}
BENCHMARK(BM_BuildOverviewTab)->Unit(benchmark::kMillisecond);

// Building the statistics overlay's tabs on the dense full city after a statistics run: ANALYTICS,
// FINANCE, COVERAGE and ECOLOGY walk all 40,000 tiles and draw their tables (and ECOLOGY its four
// pages with their pies); USAGE counts the land use (also timed alone) and draws its table and
// pie; 60 DAYS draws a 119-bar chart of a 60-day history; OVERVIEW its first page. The overlay
// builds a tab 1 ms after it is chosen.
// Target: each build well inside one frame of 33 ms (under 10 ms of CPU).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "densecity.hpp"
#include "engine/runtime.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/usage.hpp"

using namespace gridmere;

namespace {

void statsCity() {
    static bool built = false;
    if (built) return;
    built = true;
    densecity::buildStatsCity();
    densecity::runStatistics();
    gameStats.maxCars = 900;
    gameStats.maxCarsAdjusted = 600;
    nlohmann::json residential = nlohmann::json::array();
    for (int day = 0; day < 60; ++day) residential.push_back(20000 - 150 * day);
    gameStats.lastThirtyDays.get()["residential"] = residential;
}

template <void (*Build)(engine::Group&, StatsScreenContext&)>
void buildTab(benchmark::State& state) {
    statsCity();
    engine::Runtime& rt = engine::runtime();
    StatsScreenContext screen;
    auto group = std::make_shared<engine::Group>();
    for (auto _ : state) {
        Build(*group, screen);
        rt.transitions().cancelAll();
    }
    engine::pendingCanvases().clear();
}

}  // namespace

BENCHMARK(buildTab<buildAnalyticsTab>)->Name("BM_AnalyticsTab")->Unit(benchmark::kMillisecond);
BENCHMARK(buildTab<buildFinanceTab>)->Name("BM_FinanceTab")->Unit(benchmark::kMillisecond);
BENCHMARK(buildTab<buildCoverageTab>)->Name("BM_CoverageTab")->Unit(benchmark::kMillisecond);
BENCHMARK(buildTab<buildEcologyTab>)->Name("BM_EcologyTab")->Unit(benchmark::kMillisecond);
BENCHMARK(buildTab<buildUsageTab>)->Name("BM_UsageTab")->Unit(benchmark::kMillisecond);
BENCHMARK(buildTab<buildSixtyDaysTab>)->Name("BM_SixtyDaysTab")->Unit(benchmark::kMillisecond);
BENCHMARK(buildTab<buildOverviewTab>)->Name("BM_OverviewTab")->Unit(benchmark::kMillisecond);

static void BM_LandUseCount(benchmark::State& state) {
    statsCity();
    for (auto _ : state) benchmark::DoNotOptimize(countLandUse());
}
BENCHMARK(BM_LandUseCount)->Unit(benchmark::kMillisecond);

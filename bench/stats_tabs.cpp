// Building the statistics overlay's ANALYTICS, FINANCE, COVERAGE and ECOLOGY tabs on the dense
// full city after a statistics run: each build walks all 40,000 tiles and draws its table (and
// ECOLOGY its four pages with their pies), as the overlay does 1 ms after the tab is chosen.
// Target: each build well inside one frame of 33 ms (under 10 ms of CPU).
#include <benchmark/benchmark.h>

#include "densecity.hpp"
#include "engine/runtime.hpp"
#include "scenes/stats/statstabs.hpp"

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

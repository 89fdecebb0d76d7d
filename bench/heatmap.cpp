// The heat map's opening work on the dense full city after a statistics run: the 40,000 records
// built, every building spread through its mask, the footprints evened and the maxima taken, then
// one layer worked out (a tab press walks the records again). The opening runs once, 100 ms after
// the button shows "calculating, please wait..."; a layer switch should stay inside one frame.
// Targets: the records under 100 ms, a layer under 10 ms.
#include <benchmark/benchmark.h>

#include "densecity.hpp"
#include "scenes/heatmap/heatgrid.hpp"

using namespace gridmere;

namespace {

void statsCity() {
    static bool built = false;
    if (built) return;
    built = true;
    densecity::buildStatsCity();
    buildings.setBuilt(true);
    densecity::runStatistics();
}

void BM_HeatGridBuild(benchmark::State& state) {
    statsCity();
    for (auto _ : state) benchmark::DoNotOptimize(buildHeatGrid());
}

void BM_HeatLayer(benchmark::State& state) {
    statsCity();
    HeatGrid grid = buildHeatGrid();
    for (auto _ : state) {
        computeHeatLayer(grid, "LAND VALUE");
        benchmark::ClobberMemory();
    }
    int coloured = 0;
    for (const HeatCell& c : grid.cells()) coloured += c.colour.has_value();
    state.counters["coloured"] = coloured;
}

}  // namespace

BENCHMARK(BM_HeatGridBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeatLayer)->Unit(benchmark::kMillisecond);

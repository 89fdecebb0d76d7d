// Building the statistics charts: a 119-bar chart with its tweens and a five-slice pie with its
// wedges and labels recorded into the canvas (the wedges are the grey stand-in pictures, no sheets
// loaded). Each chart is built and dropped per iteration, as a tab rebuild does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "drawing/piechart.hpp"
#include "engine/runtime.hpp"
#include "utils/bargraph.hpp"

using namespace gridmere;

static void BM_BarChart119(benchmark::State& state) {
    std::vector<double> values;
    for (int i = 0; i < 119; ++i) values.push_back(800 + 9 * i + 120 * std::sin(i / 9.0));
    engine::Runtime& rt = engine::runtime();
    for (auto _ : state) {
        auto chart = bargraph::newBarChart(0, 0, 900, 300, values, 50, 1, {0.2f, 0.6f, 1, 1});
        rt.stage().insert(chart);
        chart->removeSelf();
        rt.transitions().cancelAll();
    }
}
BENCHMARK(BM_BarChart119);

static void BM_PieChartFiveSlices(benchmark::State& state) {
    engine::Runtime& rt = engine::runtime();
    for (auto _ : state) {
        std::vector<piechart::PieSlice> slices{
            {620, "Employed"}, {-140, "Unemployed"}, {12, "Seeking"}, {9, "Training"}, {230, "Retired"}};
        auto pie = piechart::newPieChart(&rt.stage(), 0, 0, 220, slices, {1, 0, 0, 1}, {0, 1, 0, 1}, true);
        pie->removeSelf();
    }
    engine::pendingCanvases().clear();
}
BENCHMARK(BM_PieChartFiveSlices);

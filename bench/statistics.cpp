// The statistics run over the dense full city (densecity.hpp) with every building's catalogue
// figures: every step of a run done back to back, and the costliest single frame of a run.
// Targets: the steps of a full run under 20 ms of CPU in all; no frame above 2 ms.
//
// The tiles count as drawn (step 5 scans for flagged buildings; the first drawing of a loaded map
// is the drawing module's work). The console is off (step 3 writes a line per unmet need).
#include "simulation/statistics.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "cputime.hpp"
#include "densecity.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/tilestats.hpp"
#include "simulation/steps.hpp"

using namespace gridmere;

namespace {

using benchclock::cpuMs;

// One frame of a run: the step the run is on (a chunk of columns for steps 5 to 7).
void frame(int& from) {
    const int step = recalcStep;
    if (step >= 5 && step <= 7) {
        const int width = step == 5 ? 10 : 20;
        reCalculateStatistics(from, from + width - 1);
        from = recalcStep == step ? from + width : 1;
    } else {
        reCalculateStatistics(0, 0);
    }
}

// One whole run (steps 1 to 11), frame by frame; `seen(step, ms)` gets each frame's CPU time.
template <typename Seen>
void timedRun(Seen&& seen) {
    recalcStep = 1;
    int from = 1;
    while (recalcStep <= 11) {
        const int step = recalcStep;
        const double t0 = cpuMs();
        frame(from);
        seen(step, cpuMs() - t0);
    }
}

void cityFigures(benchmark::State& state) {
    state.counters["residents"] = gameStats.residential;
    state.counters["jobs"] = gameStats.commercial + gameStats.industrial;
    state.counters["power"] = gameStats.power;
    state.counters["powerRequired"] = gameStats.powerRequired;
    state.counters["pollution"] = gameStats.pollution;
    state.counters["ecology"] = gameStats.ecology;
}

}  // namespace

// Steps 1 to 11 back to back (the goal rebuilds of steps 12 and 13 belong to the goals).
static void BM_FullRunAllSteps(benchmark::State& state) {
    densecity::buildStatsCity();
    for (auto _ : state) {
        recalcStep = 1;
        int from = 1;
        while (recalcStep <= 11) frame(from);
    }
    recalcStep = 1;
    cityFigures(state);
}
BENCHMARK(BM_FullRunAllSteps)->Unit(benchmark::kMillisecond);

// The costliest single frame of a run, in CPU time, and the step it belongs to.
static void BM_CostliestFrame(benchmark::State& state) {
    densecity::buildStatsCity();
    double worst = 0;
    int worstStep = 0;
    for (auto _ : state) {
        double longest = 0;
        timedRun([&](int step, double ms) {
            if (ms > longest) longest = ms;
            if (ms > worst) {
                worst = ms;
                worstStep = step;
            }
        });
        state.SetIterationTime(longest / 1e3);
    }
    recalcStep = 1;
    state.counters["worst_ms"] = worst;
    state.counters["worst_step"] = worstStep;
}
BENCHMARK(BM_CostliestFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frames of one step within whole runs (the caches as a run leaves them, not warmed by the
// same step): the costliest frame of step N in each run is the iteration's time; worst_ms is the
// costliest of all, share_pct the step's part of the run's CPU time.
static void BM_FrameOfStep(benchmark::State& state) {
    densecity::buildStatsCity();
    const int wanted = static_cast<int>(state.range(0));
    double worst = 0, stepMs = 0, runMs = 0;
    for (auto _ : state) {
        double longest = 0;
        timedRun([&](int step, double ms) {
            runMs += ms;
            if (step != wanted) return;
            stepMs += ms;
            longest = std::max(longest, ms);
        });
        worst = std::max(worst, longest);
        state.SetIterationTime(longest / 1e3);
    }
    recalcStep = 1;
    state.counters["worst_ms"] = worst;
    state.counters["share_pct"] = runMs > 0 ? 100 * stepMs / runMs : 0;
}
BENCHMARK(BM_FrameOfStep)->DenseRange(1, 11)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Each one-frame step on its own (steps 6 and 7: the chunk of columns 1 .. 20, step 6 with the
// clearing of the grid; step 4 with the coverage rebuild that step 3 asks for in this city).
static void BM_Step(benchmark::State& state) {
    densecity::buildStatsCity();
    const int step = static_cast<int>(state.range(0));
    recalcStep = 1;
    int from = 1;
    while (recalcStep < step) frame(from);
    for (auto _ : state) {
        recalcStep = step;
        if (step == 4) stats::runSums.coverageStale = true;
        if (step >= 5 && step <= 7)
            reCalculateStatistics(1, step == 5 ? 10 : 20);
        else
            reCalculateStatistics(0, 0);
    }
    recalcStep = 1;
}
BENCHMARK(BM_Step)->DenseRange(1, 11)->Unit(benchmark::kMicrosecond);

// Step 4 when the coverage of every cell has changed since the last pass (as after a load, or a
// service placed in a crowded city): the cells' figures are cleared between the frames, so the
// pass writes every covered cell.
static void BM_CoverageStepWritingEveryCell(benchmark::State& state) {
    densecity::buildStatsCity();
    for (auto _ : state) {
        state.PauseTiming();
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                TileStatsCell& c = tileStats[x][y];
                c.police = c.fire = c.health = c.education = 0;
            }
        state.ResumeTiming();
        recalcStep = 4;
        stats::runSums.coverageStale = true;
        reCalculateStatistics(0, 0);
    }
    recalcStep = 1;
}
BENCHMARK(BM_CoverageStepWritingEveryCell)->Unit(benchmark::kMicrosecond);

// Road traffic over the dense full city (densecity.hpp) at the highest detail: enableCars (the
// engine built, the spawn list and the sprites), then the car engine's frames. Target for all the
// traffic: under 2 ms of CPU a frame.
//
// Frames run for a view of 960 x 540 at zoom 1 over the middle of the map (lights, quadrant tests,
// lay-bys and drawing for the cars in it) and for the whole map on screen (every car drawn, the
// worst case). Each iteration is one frame; ms_per_frame is the mean CPU time, worst_ms the
// costliest frame. The console is off.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "cputime.hpp"
#include "densecity.hpp"
#include "engine/runtime.hpp"
#include "scenes/level/layers.hpp"
#include "vehicles/roadtraffic.hpp"

using namespace gridmere;

namespace {

using benchclock::cpuMs;

void setUp() {
    engine::console::setEnabled(false);
    densecity::buildCity();
    carDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
    display_overpassDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
    GameStats& g = gameStats;
    g.loaded = g.myMap = true;
    g.detail = 1;
    g.avgFPS = 30;
    g.isNight = false;
    g.residential = 40000;
    g.commercial = 10000;
    g.industrial = 8000;
    g.busStations = g.trainStations = 0;
}

void setView(bool wholeMap) {
    GameStats& g = gameStats;
    if (wholeMap) {
        g.xMinScreen = -6100, g.xMaxScreen = 6100, g.yMinScreen = -3100, g.yMaxScreen = 3100;
    } else {
        g.xMinScreen = -480, g.xMaxScreen = 480, g.yMinScreen = -300, g.yMaxScreen = 240;
    }
}

void BM_EnableCars(benchmark::State& state) {
    setUp();
    double total = 0;
    for (auto _ : state) {
        const double t0 = cpuMs();
        enableCars();
        total += cpuMs() - t0;
    }
    state.counters["ms_per_enable"] = total / static_cast<double>(state.iterations());
    state.counters["vehicles"] = static_cast<double>(carManager()->agentCount());
    disableCars();
}

void BM_CarFrames(benchmark::State& state) {
    setUp();
    setView(state.range(0) != 0);
    enableCars();
    VehicleManager* e = carManager();
    double total = 0, worst = 0;
    for (auto _ : state) {
        const double t0 = cpuMs();
        e->onFrame();
        const double ms = cpuMs() - t0;
        total += ms;
        worst = std::max(worst, ms);
    }
    state.counters["ms_per_frame"] = total / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worst;
    state.counters["vehicles"] = static_cast<double>(e->agentCount());
    state.counters["drawn"] = static_cast<double>(e->visibleCars().size());
    disableCars();
}

}  // namespace

BENCHMARK(BM_EnableCars)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarFrames)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

// The game tick over the dense full city (densecity.hpp): a frame that is a tick second (clock,
// HUD figures, level check, demand bars, reward slot, advisor turn) and also sweeps half a map
// column for income, with the trade settlement of every 300th second and its status banner in
// it; and a plain sweep frame. Target: under 1 ms of CPU per frame.
//
// The sweep walks the whole map across the iterations, so the time is the mean over busy and
// empty columns (every building has an hour's yield waiting when the run starts); worst_ms is the
// costliest frame. The console is off.
#include "simulation/tick.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "cputime.hpp"
#include "densecity.hpp"
#include "engine/clock.hpp"
#include "engine/runtime.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/messages.hpp"

using namespace gridmere;

namespace {

using benchclock::cpuMs;

engine::VirtualClock* setUp() {
    engine::console::setEnabled(false);
    densecity::buildCity();
    auto c = std::make_unique<engine::VirtualClock>();
    engine::VirtualClock* clock = c.get();
    engine::runtime().setClock(std::move(c));
    engine::runtime().deviceClock().anchor(*clock, 1'700'000'000);
    resetGameTick();
    // The scene's UI layer, so that the trade banners are drawn as in play.
    uiDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
    tickState.lastSecond = engine::runtime().deviceClock().unixTime();
    GameStats& g = gameStats;
    g.loaded = g.myMap = g.canOnFrame = g.canCollectIncome = true;
    g.firstLoad = 0;
    g.gameTime = 1'700'000'000;
    g.setMoney(1'000'000);
    g.powerSelling = g.waterSelling = 10;
    g.trashBuying = g.foodBuying = 10;
    // Every building has an hour's yield waiting, so the first sweep collects on every tile.
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) {
            MapTile& t = buildings[x][y];
            if (t.building.empty() || isBuildingATree(t.building)) continue;
            t.canYield = true;
            if (t.yield <= 0 && t.yieldGold <= 0) t.yield = 100;
            t.timeLastYield = g.gameTime - 3600;
        }
    return clock;
}

void run(benchmark::State& state, bool tickSecond) {
    engine::VirtualClock* clock = setUp();
    double worst = 0;
    for (auto _ : state) {
        const double now = clock->nowMs();
        clock->set(tickSecond ? std::floor(now / 1000 + 1) * 1000 : now + 1000.0 / 30);
        const double t0 = cpuMs();
        onGameTick();
        const double ms = cpuMs() - t0;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1e3);
        engine::runtime().timers().cancelAll();  // the delayed banners and level texts
    }
    state.counters["worst_ms"] = worst;
    state.counters["money"] = static_cast<double>(gameStats.getMoney());
    resetMessageBanner();
    uiDisplayGroup.reset();
    resetGameTick();
}

}  // namespace

static void BM_TickSecondWithSweepFrame(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_TickSecondWithSweepFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(4020);

static void BM_SweepFrame(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_SweepFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(4020);

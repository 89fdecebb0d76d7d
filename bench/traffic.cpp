// Traffic over the dense full city (densecity.hpp) at the highest detail: enableCars (the engine
// built, the spawn list and the sprites), then the frames of the car, walker and train engines. Target for
// all the tile-route traffic: under 2 ms of CPU a frame; with every kind running (the boats and ships
// on the lakes, planes on every runway, the overflights, small aircraft, helicopters and drones),
// whole runtime frames (the engines' handlers, the pausable tweens, handlers and timers): under 3 ms.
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
#include "model/levelfunctions.hpp"
#include "utils/simpletransitions.hpp"
#include "vehicles/aeroplanes.hpp"
#include "vehicles/boats.hpp"
#include "vehicles/helicopters.hpp"
#include "vehicles/peoplemanager.hpp"
#include "vehicles/roadtraffic.hpp"
#include "vehicles/ships.hpp"
#include "vehicles/trainmanager.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

using benchclock::cpuMs;

void setUp() {
    engine::console::setEnabled(false);
    densecity::buildCity();
    carDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
    peopleDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
    trainDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
    boatDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
    display_buildingDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
    // The camera at zoom 1.6, where the walkers are out.
    masterDisplayGroup = engine::display::newGroup(&engine::runtime().stage());
    masterDisplayGroup->setScale(1.6, 1.6 * 0.9);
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

// Runs one frame a benchmark iteration and reports the mean and the costliest frame.
template <typename Step>
void timeFrames(benchmark::State& state, Step step) {
    double total = 0, worst = 0;
    for (auto _ : state) {
        const double t0 = cpuMs();
        step();
        const double ms = cpuMs() - t0;
        total += ms;
        worst = std::max(worst, ms);
    }
    state.counters["ms_per_frame"] = total / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worst;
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
    timeFrames(state, [&] { e->onFrame(); });
    state.counters["vehicles"] = static_cast<double>(e->agentCount());
    state.counters["drawn"] = static_cast<double>(e->visibleCars().size());
    disableCars();
}

// Walkers and trains (zoom 1.6: walkers out), each engine's frame alone.
void BM_WalkerFrames(benchmark::State& state) {
    setUp();
    setView(state.range(0) != 0);
    disablePeople();
    enablePeople();
    PeopleManager* e = peopleManager();
    timeFrames(state, [&] { e->onFrame(); });
    state.counters["walkers"] = static_cast<double>(e->agentCount());
    disablePeople();
}

void BM_TrainFrames(benchmark::State& state) {
    setUp();
    setView(state.range(0) != 0);
    enableTrains();
    TrainManager* e = trainManager();
    timeFrames(state, [&] { e->onFrame(); });
    state.counters["trains"] = static_cast<double>(e->agentCount());
    disableTrains();
}

// All the tile-route traffic together: cars, walkers and trains, one frame each.
void BM_AllTrafficFrames(benchmark::State& state) {
    setUp();
    setView(state.range(0) != 0);
    enableCars();  // brings the walkers out
    enableTrains();
    VehicleManager* cars = carManager();
    PeopleManager* walkers = peopleManager();
    TrainManager* trains = trainManager();
    timeFrames(state, [&] {
        cars->onFrame();
        walkers->onFrame();
        trains->onFrame();
    });
    state.counters["agents"] =
        static_cast<double>(cars->agentCount() + walkers->agentCount() + trains->agentCount());
    disableTrains();
    disableCars();
}

// Marinas, yacht clubs and harbours on the shores of the city's nine lakes.
void addHarbours() {
    static const char* const harbours[] = {"c25", "c148", "m5", "m163", "i100", "m167"};
    for (int cx : {50, 110, 170})
        for (int cy : {40, 100, 160}) {
            int k = 0;
            for (int dx : {-5, 5})
                for (int dy : {-4, 2, 4}) {
                    const char* code = harbours[k++ % 6];
                    MapTile& t = testsupport::placeBuilding(cx + dx, cy + dy, code);
                    t.details().displayName = getBuilding(code)->displayName;
                }
        }
    rebuildBuildings();
}

int shipsSailing() {
    return static_cast<int>(std::count_if(ships.begin(), ships.end(), [](const ShipPtr& s) {
        return s->handlerRunning() || s->currentDirection.has_value();
    }));
}

// Boats and ships alone, each iteration one runtime frame, after the ships have launched.
void BM_WaterFrames(benchmark::State& state) {
    setUp();
    setView(state.range(0) != 0);
    addHarbours();
    enableBoats();
    auto& rt = engine::runtime();
    rt.advance(8000);
    timeFrames(state, [&] { rt.advance(1000.0 / 30); });
    state.counters["boats"] =
        static_cast<double>(speedboatManager()->agentCount() + yachtManager()->agentCount());
    state.counters["ships"] = static_cast<double>(shipsSailing());
    disableBoats();
}

// Every kind at once, as the running game drives them: whole runtime frames (the engines' and the
// aircraft's frame handlers, the one pass of the pausable tweens, the tweens and the contrails), a
// minute into the flights. Pads are added on a few blocks of the dense city and harbours on its lakes.
// Second argument 1: the air traffic alone.
void BM_EveryKindFrames(benchmark::State& state) {
    setUp();
    setView(state.range(0) != 0);
    auto& rt = engine::runtime();
    planeDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
    droneDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
    display_buildingDisplayGroup = engine::display::newGroup(masterDisplayGroup.get());
    for (int i = 0; i < 200; ++i) {
        auto lot = engine::display::newGroup(display_buildingDisplayGroup.get());
        setDepthKeyOf(*lot, i * 30.0);
    }
    for (int i = 0; i < 6; ++i) {
        densecity::put(20 + 30 * i, 20, i % 2 ? "c42" : "c153");
        densecity::put(20 + 30 * i, 60, i % 2 ? "q12" : "m71");
    }
    const bool airOnly = state.range(1) != 0;
    if (!airOnly) {
        addHarbours();
        enableCars();
        enableTrains();
        enableBoats();
    }
    enableAeroplanes();
    enableHelicopters();
    enableDrones();
    rt.advance(60000);
    timeFrames(state, [&] { rt.runFrames(1); });
    state.counters["aircraft"] = static_cast<double>(aeroplanes.size() + helicopters.size() + drones.size());
    state.counters["moves"] = static_cast<double>(simpleTransitions().size());
    disableDrones();
    disableHelicopters();
    disableAeroplanes();
    disableBoats();
    disableTrains();
    disableCars();
}

}  // namespace

BENCHMARK(BM_WaterFrames)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryKindFrames)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkerFrames)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrainFrames)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllTrafficFrames)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnableCars)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarFrames)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

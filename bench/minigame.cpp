// One frame of a live mini-game run, headless: the physics step, the run step (run clock, camera,
// platforms ahead, star, portal and spiked ball, backdrop, the clean-up every fifth frame), the
// ball's own work and the null renderer's walk over the scene. A run that ends is started again
// outside the timing. The target: under 2 ms a frame, so that the run keeps 30 frames a second
// with the city's tick behind it.
#include <benchmark/benchmark.h>

#include <memory>

#include "cputime.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/renderer.hpp"
#include "engine/runtime.hpp"
#include "minigame/play.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;

namespace {

void BM_MiniGameFrame(benchmark::State& state) {
    engine::console::setEnabled(false);
    engine::files::setResourceDirectory(GRIDMERE_RUNTIME_DIR);
    auto& rt = engine::runtime();
    rt.reset();
    auto clock = std::make_unique<engine::VirtualClock>();
    rt.setClock(std::move(clock));
    rt.deviceClock().anchor(rt.clock(), 1'700'000'000);
    assetsManager.init();
    gameStats.avgFPS = 30;
    sceneManager.reset();
    sceneManager.newScene("level");
    sceneManager.gotoScene("level");
    sceneManager.registerModule("minigame.play", [] { return std::make_shared<MiniGamePlay>(); });
    sceneManager.showOverlay("minigame.play");
    auto play = std::dynamic_pointer_cast<MiniGamePlay>(sceneManager.shownOverlay());
    rt.advance(200);
    engine::NullRenderer renderer;

    double ms = 0;
    long frames = 0;
    for (auto _ : state) {
        if (!play->runLive()) {
            state.PauseTiming();
            play->pressPlay();
            rt.advance(400);
            state.ResumeTiming();
        }
        // A held jump every second keeps the ball going over the gaps for a while.
        if (frames % 30 == 0) play->jumpPressed();
        if (frames % 30 == 10) play->jumpReleased();
        const double t0 = benchclock::cpuMs();
        rt.runFrames(1);
        renderer.render(rt.stage());
        ms += benchclock::cpuMs() - t0;
        ++frames;
    }
    state.counters["ms_per_frame"] = frames ? ms / static_cast<double>(frames) : 0;
    state.counters["runs"] = play->runsStarted();
    sceneManager.hideOverlay();
    sceneManager.reset();
    rt.reset();
}
BENCHMARK(BM_MiniGameFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

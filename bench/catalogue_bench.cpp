// The building catalogue on its largest tab (transport, "all"): opening the overlay (the list
// build and the first tiles) and scrolling the strip from one end to the other at 60 px a frame
// with the per-frame worker making and removing tiles, through the null renderer.
//
// BM_OpenAndScrollCatalogue reports "openMs" (the CPU time of the opening frame), "worstFrameMs"
// (the costliest frame of a scroll with the pictures loaded, the opening included),
// "coldWorstFrameMs" and "coldOpenMs" (the same for the first pass, which reads every picture from
// disk) and
// "frames". Target: every frame under 8 ms of CPU.
//
// BM_OpenCatalogueAfterWarmup starts from an empty texture buffer, runs the picture warm-up that
// play starts to its end ("warmupWorstFrameMs", "warmupFrames"), then opens the catalogue and
// scrolls it once ("openMs", "worstFrameMs"): what a player who opens it after the first seconds of
// play meets.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/startup.hpp"
#include "cputime.hpp"
#include "engine/files.hpp"
#include "engine/renderer.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "scenes/catalogue/addbuilding.hpp"
#include "scenes/catalogue/strip.hpp"
#include "scenes/catalogue/warmup.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/propsbuffer.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;

namespace {

struct CityStandIn : Scene {
    void overlayEnded(const SceneEvent&) override { sceneManager.activeScene.reset(); }
};

void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::files::setResourceDirectory(GRIDMERE_RUNTIME_DIR);
    initConstants();
    loadBuildingCatalogue();
    assetsManager.init();
    initTextureCaches();
    registerGameScenes();
    sceneManager.registerModule("level", [] { return std::make_shared<CityStandIn>(); });
    sceneManager.gotoScene("level");
    engine::runtime().advance(100);
    gameStats.firstLoad = 0;
    gameStats.level = 100;
    gameStats.setMoney(1000000000.0);
    gameStats.setGold(100000.0);
}

// One opening and one scroll from end to end; the costliest frame and the opening's cost.
bool openAndScroll(engine::NullRenderer& null, double& open, double& worst, int& frames) {
    gameStats.buildingMenu = BuildingMenu{};
    gameStats.buildingMenu->lastMenu = 6;
    double t0 = benchclock::cpuMs();
    sceneManager.showOverlay("addbuilding");
    engine::runtime().advance(1000.0 / framesPerSecond);
    null.render(engine::runtime().stage());
    open = benchclock::cpuMs() - t0;
    worst = std::max(worst, open);
    CatalogueState* st = catalogueState();
    if (!st || !st->strip.view) return false;
    engine::widgets::ScrollView& strip = *st->strip.view;
    const double end = st->strip.contentWidth - W;
    setStripWorker(true);
    for (double offset = 0; offset <= end + 60; offset += 60) {
        t0 = benchclock::cpuMs();
        strip.setContentPosition(-offset, 0);
        engine::runtime().advance(1000.0 / framesPerSecond);
        null.render(engine::runtime().stage());
        worst = std::max(worst, benchclock::cpuMs() - t0);
        ++frames;
    }
    setStripWorker(false);
    sceneManager.hideOverlay();
    engine::runtime().advance(1100);
    return true;
}

void BM_OpenCatalogueAfterWarmup(benchmark::State& state) {
    prepare();
    engine::NullRenderer null;
    double warmWorst = 0, open = 0, worst = 0;
    int warmFrames = 0, frames = 0;
    for (auto _ : state) {
        destroyTextureCaches();
        initTextureCaches();
        gameStats.buildingMenu = BuildingMenu{};
        gameStats.buildingMenu->lastMenu = 6;
        startCataloguePictureWarmup();
        engine::runtime().advance(pictureWarmupDelayMs);
        while (cataloguePictureWarmupRunning()) {
            const double t0 = benchclock::cpuMs();
            engine::runtime().advance(1000.0 / framesPerSecond);
            warmWorst = std::max(warmWorst, benchclock::cpuMs() - t0);
            ++warmFrames;
        }
        if (!openAndScroll(null, open, worst, frames)) {
            state.SkipWithError("no catalogue");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["warmupWorstFrameMs"] = warmWorst;
    state.counters["warmupFrames"] = warmFrames / n;
    state.counters["openMs"] = open;
    state.counters["worstFrameMs"] = worst;
    state.counters["frames"] = frames / n;
}
BENCHMARK(BM_OpenCatalogueAfterWarmup)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenAndScrollCatalogue(benchmark::State& state) {
    prepare();
    destroyTextureCaches();
    initTextureCaches();
    engine::NullRenderer null;
    double worst = 0, open = 0, cold = -1, coldOpen = -1;
    int frames = 0;
    for (auto _ : state) {
        // The first pass reads every picture from disk; the later ones find them loaded.
        if (cold < 0 && frames > 0) {
            cold = worst;
            worst = 0;
        }
        if (!openAndScroll(null, open, worst, frames)) {
            state.SkipWithError("no catalogue");
            return;
        }
        if (coldOpen < 0) coldOpen = open;
    }
    state.counters["openMs"] = open;
    state.counters["worstFrameMs"] = worst;
    state.counters["coldWorstFrameMs"] = cold < 0 ? worst : cold;
    state.counters["coldOpenMs"] = coldOpen;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenAndScrollCatalogue)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

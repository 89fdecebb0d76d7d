// The city view over the dense 200 x 200 city (densecity.hpp) with every tile drawn: the ground
// (land, water, network pieces, bridges, lamps and props) and every building (its picture with the
// masked hit rectangle, bubble, animations and emitters) by the tile drawing, all made once into
// the pool layers.
//
// BM_PanCullAndSubmit: one frame of panning (the camera moves some 45 screen units a frame, so the
// culling pass runs every frame), the engine's frame work (timers, tweens, the buildings' sprites
// and particle emitters), the culling pass and the submission to the null renderer, at zoom 1.1
// and 0.65. Target: under 3 ms a frame at zoom 1.1. BM_PanCull is the pass alone, BM_FrameWork the
// engine's frame work alone.
// BM_PanGL: the same frames drawn by the GL renderer on an offscreen window (llvmpipe here), the
// GPU wait included. BM_FullRender: the city map's full render (frames until done, total time) and
// its end. "rssMB": the resident memory of the process with the city loaded and drawn.
// BM_SubwayViewOpenClose: the subway tool's underground view opened over the whole city (grid,
// ghosts, stations, diamonds of the tiles on screen; the traffic stopped) and closed again (the
// traffic started again). BM_SubwayViewPan: frames of panning with the view open (the culling pass
// moving the diamonds), submitted to the null renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "densecity.hpp"
#include "drawing/subwayview.hpp"
#include "drawing/tiledrawing.hpp"
#include "engine/gl.hpp"
#include "engine/particles.hpp"
#include "engine/platform.hpp"
#include "engine/renderer.hpp"
#include "engine/runtime.hpp"
#include "model/networks.hpp"
#include "networks/redraw.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/propsbuffer.hpp"
#include "view/animations.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/renderer.hpp"

using namespace gridmere;

namespace {

double residentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

struct CityView {
    engine::GroupPtr root = std::make_shared<engine::Group>();
    engine::NullRenderer null;
    PortBinding drawing;
    int pictures = 0, drawnBuildings = 0;

    CityView() {
        densecity::buildCity();
        initConstants();
        masterDisplayGroup = engine::display::newGroup(root.get());
        for (const WorldLayer& l : worldLayers()) {
            *l.group = engine::display::newGroup(masterDisplayGroup.get());
            if (l.kind == LayerKind::pool) (*l.group)->setVisible(false);
        }
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                if (buildings[x][y].isRoad) redrawRoads(x, y);
                if (buildings[x][y].isRailway) redrawRailway(x, y);
            }
        engine::files::setResourceDirectory(GRIDMERE_RUNTIME_DIR);  // the generated art
        assetsManager.init();
        initTextureCaches();
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                MapTile& t = buildings[x][y];
                const MapPoint p = gridToScreenXY(x, y);
                t.x = p.x;
                t.y = p.y;
                t.drawBackground();
                t.resetContentBounds();
            }
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                MapTile& t = buildings[x][y];
                if (t.building.empty()) continue;
                if (const BuildingSpec* s = getBuilding(t.building.str()))
                    t.details().useEmitter = s->emitter;
                // A city that lacks nothing: no warning bubbles, nothing greyed.
                t.hasRoad = t.hasRailway = t.hasPower = t.hasWater = t.hasFood = t.hasTrash = true;
                t.isOnRoad = t.isOnWater = t.isOnShore = true;
                t.drawGraphic();
                ++drawnBuildings;
            }
        for (const PoolPair& pp : poolPairs()) pictures += static_cast<int>((*pp.pool)->numChildren());
        buildings.setBuilt(true);
        gameStats.loaded = true;
    }

    // The camera on a circle of 1500 screen units around the map centre, 45 units a frame.
    double angle = 0;
    void place(double zoom) {
        setCameraZoom(zoom);
        masterDisplayGroup->setPosition(originX + W / 2 + 1500 * std::cos(angle),
                                        originY + H / 2 + 1500 * std::sin(angle));
    }
    void step(double zoom) {
        angle += 45.0 / 1500;
        place(zoom);
        preRender();
    }
    // The engine's work of a frame: timers, tweens, playing sprites, particle emitters.
    static void frameWork() { engine::runtime().runFrames(1); }
};

CityView& city() {
    static CityView c;
    return c;
}

void counters(benchmark::State& state, CityView& c, int passes) {
    state.counters["passesPerFrame"] = static_cast<double>(passes) / static_cast<double>(state.iterations());
    state.counters["shownLastPass"] = cullingCounts().tilesShown;
    state.counters["blocksVisited"] = cullingCounts().blocksVisited;
    state.counters["visibleBuildings"] = static_cast<double>(display_buildingDisplayGroup->numChildren());
    state.counters["pictures"] = c.pictures;
    state.counters["buildings"] = c.drawnBuildings;
    state.counters["emitters"] = static_cast<double>(engine::particles::liveEmitters());
    state.counters["particles"] = static_cast<double>(engine::particles::liveParticles());
    state.counters["rssMB"] = residentMB();
}

void BM_PanCullAndSubmit(benchmark::State& state) {
    CityView& c = city();
    const double zoom = static_cast<double>(state.range(0)) / 100;
    c.place(zoom);
    preRender(true);
    const int before = cullingCounts().passes;
    for (auto _ : state) {
        c.step(zoom);
        CityView::frameWork();
        c.null.render(*c.root);
    }
    counters(state, c, cullingCounts().passes - before);
    state.counters["drawCalls"] = static_cast<double>(c.null.stats().drawCalls);
    state.counters["objectsDrawn"] = static_cast<double>(c.null.stats().objects);
}
BENCHMARK(BM_PanCullAndSubmit)->Arg(110)->Arg(65)->Unit(benchmark::kMillisecond);

void BM_PanCull(benchmark::State& state) {
    CityView& c = city();
    const double zoom = static_cast<double>(state.range(0)) / 100;
    c.place(zoom);
    preRender(true);
    const int before = cullingCounts().passes;
    for (auto _ : state) c.step(zoom);
    counters(state, c, cullingCounts().passes - before);
}
BENCHMARK(BM_PanCull)->Arg(110)->Arg(65)->Unit(benchmark::kMillisecond);

// The engine's frame work alone (timers, tweens, sprites and every building's emitters, on screen
// or not), without panning.
void BM_FrameWork(benchmark::State& state) {
    CityView& c = city();
    c.place(1.1);
    preRender(true);
    for (auto _ : state) CityView::frameWork();
    counters(state, c, 0);
}
BENCHMARK(BM_FrameWork)->Unit(benchmark::kMillisecond);

// The same frames through the GL renderer on an offscreen window of the content size.
void BM_PanGL(benchmark::State& state) {
    CityView& c = city();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static std::unique_ptr<engine::Platform> platform;
    static std::unique_ptr<engine::Renderer> renderer;
    if (!platform) {
        engine::WindowSettings s;
        s.contentWidth = static_cast<int>(W);
        s.contentHeight = static_cast<int>(H);
        s.windowWidth = s.contentWidth;
        s.windowHeight = s.contentHeight;
        s.offscreen = true;
        platform = engine::createWindowPlatform(s);
        if (platform) renderer = platform->createRenderer();
    }
    engine::GLRenderer* gl = renderer ? engine::asGL(renderer.get()) : nullptr;
    if (!gl) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    const double zoom = static_cast<double>(state.range(0)) / 100;
    c.place(zoom);
    preRender(true);
    for (int i = 0; i < 3; ++i) renderer->render(*c.root);  // past the first frames
    double submitMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        c.step(zoom);
        CityView::frameWork();
        renderer->render(*c.root);
        submitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        gl->finish();
    }
    state.counters["cpuSubmitMs"] = submitMs / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = static_cast<double>(gl->stats().drawCalls);
    state.counters["rssMB"] = residentMB();
    if (const char* shot = std::getenv("GRIDMERE_BENCH_SHOT")) renderer->capture(shot);
}
BENCHMARK(BM_PanGL)->Arg(110)->Arg(65)->Unit(benchmark::kMillisecond)->UseRealTime();

// The city map's full render: frames until its callback, their total time, then its end.
void BM_FullRender(benchmark::State& state) {
    CityView& c = city();
    c.place(levelState.defaultZoom);
    preRender(true);
    double totalMs = 0, endMs = 0, frames = 0;
    for (auto _ : state) {
        bool done = false;
        const auto t0 = std::chrono::steady_clock::now();
        fullRender([&] { done = true; });
        int n = 0;
        engine::FrameEvent e;
        while (!done) {
            e.frame = static_cast<std::uint64_t>(++n);
            engine::runtime().enterFrame.emit(e);
        }
        const auto t1 = std::chrono::steady_clock::now();
        fullRenderEnd();
        const auto t2 = std::chrono::steady_clock::now();
        totalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        endMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        frames = n;
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["frames"] = frames;
    state.counters["totalMs"] = totalMs / it;
    state.counters["endMs"] = endMs / it;
    state.counters["rssMB"] = residentMB();
}
BENCHMARK(BM_FullRender)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SubwayViewOpenClose(benchmark::State& state) {
    CityView& c = city();
    c.place(1.1);
    preRender(true);
    // The traffic and animations run, as in play, before the view first opens (and after it closes).
    enableAllAnimations();
    double openMs = 0, closeMs = 0, shown = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        showSubwayView();
        const auto t1 = std::chrono::steady_clock::now();
        shown = static_cast<double>(subwayGridDisplayGroup->numChildren() +
                                    subwayOverlayDisplayGroup->numChildren());
        hideSubwayView();
        const auto t2 = std::chrono::steady_clock::now();
        openMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        closeMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["openMs"] = openMs / it;
    state.counters["closeMs"] = closeMs / it;
    state.counters["viewObjects"] = shown;
}
BENCHMARK(BM_SubwayViewOpenClose)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SubwayViewPan(benchmark::State& state) {
    CityView& c = city();
    c.place(1.1);
    preRender(true);
    showSubwayView();
    for (auto _ : state) {
        c.step(1.1);
        c.null.render(*c.root);
    }
    state.counters["objectsDrawn"] = static_cast<double>(c.null.stats().objects);
    hideSubwayView();
}
BENCHMARK(BM_SubwayViewPan)->Unit(benchmark::kMillisecond);

}  // namespace

// The city map as the GL renderer sees it: a 200 x 200 isometric map of 60 x 30 tile pictures with a
// building picture on every fifth tile, camera at zoom 1 over the middle of the map (about 600 tiles
// on screen, the rest culled by the renderer's bounds test), on an offscreen window of 540 x 960.
//
// BM_MapBatched draws it as the game does (batched and culled). BM_MapPerObject draws the same scene
// with one draw call per object and no culling (every one of the 48,000 objects submitted);
// BM_MapPerObjectCulled keeps the culling and only turns batching off. BM_MapRatio times the batched
// and the per-object drawing in one run: "ratio" = per-object frame time / batched frame time, and
// "ratioCulled" the same against the culled per-object drawing.
// Targets: ratio >= 5 and fewer than 30 draw calls per frame batched. The batched drawing looks only
// at the tiles near the screen once the layers hold still (the renderer indexes large groups).
// Set GRIDMERE_BENCH_SHOT=file.png to also write a picture of the scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/display.hpp"
#include "engine/gl.hpp"
#include "engine/platform.hpp"

using namespace engine;

namespace {

TexturePtr diamond(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = std::abs(x + 0.5 - w / 2.0) / (w / 2.0),
                         dy = std::abs(y + 0.5 - h / 2.0) / (h / 2.0);
            if (dx + dy > 1) continue;
            std::uint8_t* p = &px[static_cast<std::size_t>(y * w + x) * 4];
            const double shade = 0.85 + 0.15 * ((x / 6 + y / 3) % 2);
            p[0] = static_cast<std::uint8_t>(r * shade), p[1] = static_cast<std::uint8_t>(g * shade);
            p[2] = static_cast<std::uint8_t>(b * shade), p[3] = 255;
        }
    return makeTexture(w, h, std::move(px), "tile");
}

TexturePtr box(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x < 8 || x >= w - 8 || y < 6) continue;
            std::uint8_t* p = &px[static_cast<std::size_t>(y * w + x) * 4];
            const bool left = x < w / 2, window = (x / 6) % 2 == 0 && (y / 8) % 2 == 1;
            const std::uint8_t v = window ? 230 : left ? 170 : 120;
            p[0] = v, p[1] = v, p[2] = static_cast<std::uint8_t>(window ? 140 : v + 20), p[3] = 255;
        }
    return makeTexture(w, h, std::move(px), "building");
}

struct Scene {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Renderer> renderer;
    GLRenderer* gl = nullptr;
    GroupPtr root;

    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings s;
        s.windowWidth = 540;
        s.windowHeight = 960;
        s.offscreen = true;
        platform = createWindowPlatform(s);
        if (!platform) return;
        renderer = platform->createRenderer();
        gl = asGL(renderer.get());
        root = std::make_shared<Group>();
        auto map = display::newGroup(root.get());
        auto land = display::newGroup(map.get());
        auto buildings = display::newGroup(map.get());
        auto tile = diamond(60, 30, 90, 170, 80), building = box(60, 70);
        for (int i = 1; i <= 200; ++i)
            for (int j = 1; j <= 200; ++j) {
                const double x = (i - j) * 30.0, y = (i + j) * 15.0;
                display::newImage(land.get(), tile, x, y);
            }
        // Buildings in depth order (back to front), anchored at their bottom centre.
        for (int d = 2; d <= 400; ++d)
            for (int i = std::max(1, d - 200); i <= std::min(200, d - 1); ++i) {
                const int j = d - i;
                if (((i - 1) * 200 + (j - 1)) % 5) continue;
                auto b = display::newImage(buildings.get(), building, (i - j) * 30.0, (i + j) * 15.0 + 15);
                b->setAnchor(0.5, 1);
            }
        // Zoom 1, the middle of the map in the middle of the screen.
        map->setPosition(270, 480 - 101 * 30.0);
        // A HUD over it: a translucent panel with two texts and a glow drawn additively.
        auto hud = display::newGroup(root.get());
        auto panel = display::newRoundedRect(hud.get(), 270, 60, 500, 90, 14);
        panel->setFillColor(0, 0, 0, 0.6f);
        panel->setStrokeWidth(2);
        panel->setStrokeColor(1, 1, 1, 0.8f);
        auto title = display::newText(hud.get(), "Gridmere 2", 270, 45, "native.systemFontBold", 30, 0,
                                      TextAlign::Center);
        title->setFillColor(1, 0.85f, 0.3f);
        auto info =
            display::newText(hud.get(), "population 12,480   money 55,000", 270, 82, "native.systemFont", 16);
        info->setFillColor(0.9f, 0.9f, 1);
        auto glow = display::newCircle(hud.get(), 470, 60, 30);
        glow->setGradient(Gradient{{1, 0.6f, 0.1f, 1}, {0.4f, 0.1f, 0, 1}, Gradient::Direction::Down});
        glow->setBlendMode(BlendMode::Add);
        if (const char* shot = std::getenv("GRIDMERE_BENCH_SHOT")) {
            for (int i = 0; i < 3; ++i) renderer->render(*root);  // past the first frames, as in play
            renderer->capture(shot);
        }
    }
    ~Scene() {
        root.reset();
        renderer.reset();
        platform.reset();
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

double gSubmitMs = 0;  // of the last frameMs call: building and submitting, without the GPU wait

double frameMs(Scene& s, int frames) {
    using C = std::chrono::steady_clock;
    const auto t0 = C::now();
    double submit = 0;
    for (int i = 0; i < frames; ++i) {
        const auto a = C::now();
        s.renderer->render(*s.root);
        submit += std::chrono::duration<double, std::milli>(C::now() - a).count();
        s.gl->finish();
    }
    gSubmitMs = submit / frames;
    return std::chrono::duration<double, std::milli>(C::now() - t0).count() / frames;
}

void report(benchmark::State& state, Scene& s) {
    const DrawStats& st = s.gl->stats();
    state.counters["drawCalls"] = static_cast<double>(st.drawCalls);
    state.counters["objects"] = static_cast<double>(st.objects);
    state.counters["culled"] = static_cast<double>(st.culled);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void run(benchmark::State& state, bool batching, bool culling) {
    Scene& s = scene();
    if (!s.gl) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    s.gl->setBatching(batching);
    s.gl->setCulling(culling);
    for (auto _ : state) {
        s.renderer->render(*s.root);
        s.gl->finish();
    }
    report(state, s);
    s.gl->setBatching(true);
    s.gl->setCulling(true);
}

void BM_MapBatched(benchmark::State& state) {
    run(state, true, true);
}
void BM_MapPerObject(benchmark::State& state) {
    run(state, false, false);
}
void BM_MapPerObjectCulled(benchmark::State& state) {
    run(state, false, true);
}

void BM_MapRatio(benchmark::State& state) {
    Scene& s = scene();
    if (!s.gl) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    double batched = 0, perObject = 0, perObjectCulled = 0;
    std::uint64_t calls = 0, callsPerObject = 0;
    for (auto _ : state) {
        s.gl->setBatching(true);
        s.gl->setCulling(true);
        batched += frameMs(s, 10);
        state.counters["batchedSubmitMs"] = gSubmitMs;
        calls = s.gl->stats().drawCalls;
        s.gl->setBatching(false);
        perObjectCulled += frameMs(s, 10);
        s.gl->setCulling(false);
        perObject += frameMs(s, 2);
        callsPerObject = s.gl->stats().drawCalls;
    }
    s.gl->setBatching(true);
    s.gl->setCulling(true);
    const double n = static_cast<double>(state.iterations());
    state.counters["batchedFps"] = 1000.0 * n / batched;
    state.counters["perObjectFps"] = 1000.0 * n / perObject;
    state.counters["ratio"] = perObject / batched;
    state.counters["ratioCulled"] = perObjectCulled / batched;
    state.counters["drawCalls"] = static_cast<double>(calls);
    state.counters["drawCallsPerObject"] = static_cast<double>(callsPerObject);
}

// The floor: a frame with nothing in it (clear, submit nothing, wait for the GPU).
void BM_EmptyFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.gl) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    Group empty;
    for (auto _ : state) {
        s.renderer->render(empty);
        s.gl->finish();
    }
}

// A screen of texts that fills more text atlas pages than the atlas keeps when idle (400 texts of
// some 400 x 36 pixels, about eight pages): the frames after the first should rasterise nothing.
void BM_ManyTextPages(benchmark::State& state) {
    Scene& s = scene();
    if (!s.gl) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    Group texts;
    for (int i = 0; i < 400; ++i)
        display::newText(&texts, "WWWWWWWWWWWW " + std::to_string(i), 270, 20 + i * 2.3, "", 30);
    s.renderer->render(texts);  // the first frame rasterises them all
    for (auto _ : state) {
        s.renderer->render(texts);
        s.gl->finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapBatched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapPerObject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapPerObjectCulled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapRatio)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Last: the pages it fills stay a frame after it, and would move the other figures.
BENCHMARK(BM_ManyTextPages)->Unit(benchmark::kMillisecond)->UseRealTime();

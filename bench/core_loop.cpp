// The engine core under load: 10,000 tweens and 10,000 timers through 300 frames, and a touch
// hit-tested against a grouped tree of 40,000 objects.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/runtime.hpp"

using namespace engine;

// Every iteration builds a fresh Runtime with its 10,000 objects while the benchmark's timing is
// paused, so only the 300 frames count and no tween or timer carries over from the pass before.
static void BM_TweensAndTimers300Frames(benchmark::State& state) {
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Runtime rt;
        auto layer = display::newGroup(&rt.stage());
        std::vector<std::shared_ptr<RectShape>> objs;
        objs.reserve(10000);
        long fired = 0;
        for (int i = 0; i < 10000; ++i) {
            // Integer division lays the objects out 500 to a row: i = 1234 lands at x 234, y 2.
            auto r = display::newRect(layer.get(), i % 500, i / 500, 4, 4);
            TweenParams p;
            p.values = {{"x", 500.0 - i % 500}, {"alpha", 0.5}};
            // Seven durations from 1000 to 2500 ms, so the tweens don't all end on the same frame.
            p.time = 1000 + (i % 7) * 250;
            p.iterations = 0;
            p.easing = easing::inOutQuad;
            rt.transitions().to(r, p);
            // Delays run from 50 to 449 ms, which spreads the firings over many frames.
            rt.timers().performWithDelay(
                50 + i % 400, [&fired](const TimerEvent&) { ++fired; }, 0);
            objs.push_back(r);
        }
        // One untimed frame first, keeping first-frame work out of the figure.
        rt.runFrames(1);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        rt.runFrames(300);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(fired);
    }
    // Three iterations make 900 frames to divide by.
    state.counters["ms_per_frame"] = totalMs / (300.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweensAndTimers300Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_HitTestGroupedTree(benchmark::State& state) {
    Runtime rt;
    // A 200 x 200 map of tiles in 200 column groups, every tile listening (the worst case).
    for (int col = 0; col < 200; ++col) {
        auto g = display::newGroup(&rt.stage());
        g->setPosition(col * 30.0, 0);
        for (int row = 0; row < 200; ++row) {
            auto t = display::newRect(g.get(), 15, row * 15.0 + 7.5, 30, 15);
            t->addTouchListener([](TouchEvent&) { return true; });
        }
    }
    rt.input().hitTest(0, 0);  // bounds cached
    double x = 0;
    std::size_t visited = 0;
    for (auto _ : state) {
        // A step just under the 30-unit column spacing moves the touch across the columns in turn;
        // once x passes 5990 it restarts at 3.
        x = x > 5990 ? 3 : x + 29.7;
        auto hits = rt.input().hitTest(x, 1503);
        visited = rt.input().lastVisited();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["objects"] = 40000;
    // The count from the last touch alone, not an average.
    state.counters["visited"] = static_cast<double>(visited);
}
BENCHMARK(BM_HitTestGroupedTree)->Unit(benchmark::kMicrosecond);

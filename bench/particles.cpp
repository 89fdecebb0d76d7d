// 2,000 live particles across 10 emitters, 300 frames headless: the particle update, the rebuild of
// each emitter's triangles and the null renderer's walk over them. The target: under 2 ms a frame.
#include "engine/particles.hpp"

#include <benchmark/benchmark.h>

#include "engine/renderer.hpp"
#include "engine/runtime.hpp"

namespace {

void BM_Particles2000(benchmark::State& state) {
    using namespace engine;
    runtime().reset();
    auto stage = display::newGroup(nullptr);
    std::vector<EmitterPtr> emitters;
    for (int i = 0; i < 10; ++i) {
        EmitterParams p;
        p.maxParticles = 200;
        p.emissionRate = 100;
        p.lifespan = 2;
        p.lifespanVariance = 0;
        p.angle = 90;
        p.angleVariance = 180;
        p.speed = 60;
        p.speedVariance = 20;
        p.gravityY = 30;
        p.radialAcceleration = 5;
        p.tangentialAcceleration = 10;
        p.startSize = 12;
        p.finishSize = 2;
        p.rotationEnd = 180;
        p.startColour = {1, 0.8f, 0.3f, 1};
        p.finishColour = {1, 0.1f, 0, 0};
        auto e = particles::newEmitter(stage.get(), p);
        e->setPosition(50.0 + 45 * i, 300);
        if (i % 2) e->setEmitInto(stage);  // half of them leave their particles in the group
        emitters.push_back(e);
    }
    NullRenderer renderer;
    const double dt = 1.0 / 30;
    for (int i = 0; i < 150; ++i) particles::updateAll(dt);  // up to 2,000 live particles
    std::size_t live = 0;
    for (auto _ : state) {
        for (int f = 0; f < 300; ++f) {
            particles::updateAll(dt);
            renderer.render(*stage);
        }
        live = particles::liveParticles();
        benchmark::DoNotOptimize(renderer.stats().triangles);
    }
    state.counters["live"] = static_cast<double>(live);
    // Shown as the time of one frame.
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 300,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    runtime().reset();
}
BENCHMARK(BM_Particles2000)->Unit(benchmark::kMillisecond);

}  // namespace

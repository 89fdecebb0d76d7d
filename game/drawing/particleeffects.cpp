/*
 * Makes emitters from effect settings cached by file name, and stops and removes them at once or
 * after a delay on the city timers.
 */
#include "drawing/particleeffects.hpp"

#include "engine/runtime.hpp"
#include "view/citytimers.hpp"

namespace gridmere {

EmitterPtr EngineParticleEffects::newEmitter(const std::string& effectFile, engine::Group* parent) {
    auto it = effects_.find(effectFile);
    // A failed load is cached too, as an empty entry, so the file is not tried again.
    if (it == effects_.end())
        it = effects_.emplace(effectFile, engine::particles::loadEffect(effectFile)).first;
    auto e = std::make_shared<ParticleEmitter>();
    if (it->second) {
        e->emitter = engine::particles::newEmitter(parent, *it->second);
        e->display = e->emitter;
        const engine::EmitterParams& p = e->emitter->params();
        e->startParticleSize = p.startSize;
        // A negative finish size means the particles keep their start size.
        e->finishParticleSize = p.finishSize < 0 ? p.startSize : p.finishSize;
        e->running = true;
    } else {
        auto g = std::make_shared<engine::Group>();
        if (parent) parent->insert(g);
        e->display = g;
    }
    return e;
}

void EngineParticleEffects::killEmitter(const EmitterPtr& e, double delayMs) {
    if (!e) return;
    // The copy held by the lambda keeps the emitter alive until the timer fires, even if the
    // caller lets go of it.
    EmitterPtr keep = e;
    auto drop = [keep] {
        keep->stop();
        if (keep->display) keep->display->removeSelf();
    };
    if (delayMs > 0)
        cityTimers().performWithDelay(delayMs, [drop](const engine::TimerEvent&) { drop(); });
    else
        drop();
}

}  // namespace gridmere

// The particle emitter record's own operations on the engine's emitter.
#include "engine/particles.hpp"
#include "ports/ports.hpp"

namespace gridmere {

void ParticleEmitter::start() {
    // Set even when the effect was unreadable and emitter is null, so it records the request, not
    // live particles.
    running = true;
    if (emitter) emitter->start();
}

void ParticleEmitter::stop() {
    running = false;
    if (emitter) emitter->stop();
}

void ParticleEmitter::pause() {
    // Same flag value as after stop(), so running alone can't tell the two apart.
    running = false;
    if (emitter) emitter->pause();
}

void ParticleEmitter::setParticleSizes(double start, double finish) {
    // The designed sizes, startSize and endSize, stay untouched as the base for zoom scaling.
    startParticleSize = start;
    finishParticleSize = finish;
    if (!emitter) return;
    emitter->params().startSize = start;
    emitter->params().finishSize = finish;
}

void ParticleEmitter::setEmitInto(engine::Group* group) {
    if (emitter) emitter->setEmitInto(group);
}

}  // namespace gridmere

#pragma once
// Particle emitters in the classic emitter model, built from effect files (engine/src/particles/README.md
// describes the format). An emitter is a display object: a Mesh whose triangles are its live particles,
// so every renderer draws it with no special case and it batches like any textured mesh.
//
// Emitters advance once a frame with the runtime's clock (a frame task). Particles live either in the
// emitter's own space (they move with it) or in another group's space (`setEmitInto`), where they stay
// where they were emitted while the emitter moves.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace engine {

struct EmitterParams {
    enum class Type { Gravity, Radial };
    Type type = Type::Gravity;
    int maxParticles = 100;
    double emissionRate = 0;  // per second; 0: maxParticles / lifespan
    double duration = -1;     // seconds; -1 without end
    double lifespan = 1, lifespanVariance = 0;
    double angle = 90, angleVariance = 0;  // degrees anticlockwise on screen, 0 = right
    double positionVarianceX = 0, positionVarianceY = 0;
    double startSize = 20, startSizeVariance = 0;
    double finishSize = -1, finishSizeVariance = 0;  // -1: the start size
    double rotationStart = 0, rotationStartVariance = 0;
    double rotationEnd = 0, rotationEndVariance = 0;
    Color startColour{1, 1, 1, 1}, startColourVariance{0, 0, 0, 0};
    Color finishColour{1, 1, 1, 0}, finishColourVariance{0, 0, 0, 0};
    BlendMode blendMode = BlendMode::Add;
    std::string textureFileName;
    bool absolutePosition = false;
    // gravity mode
    double speed = 100, speedVariance = 0;
    double gravityX = 0, gravityY = 0;  // units/s^2, positive y down
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    // radial mode
    double maxRadius = 100, maxRadiusVariance = 0;
    double minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;

    double effectiveRate() const;
};

namespace particles {
// Reads an effect from JSON text; nothing (with a reason in `error`) when it is not a JSON object or a
// field has the wrong kind of value.
std::optional<EmitterParams> parseEffect(std::string_view text, std::string* error = nullptr);
// Reads an effect file from the resource directory.
std::optional<EmitterParams> loadEffect(const std::string& path, std::string* error = nullptr);
}  // namespace particles

class Emitter : public Mesh {
  public:
    enum class State { Playing, Stopped, Paused };

    explicit Emitter(EmitterParams params);
    ~Emitter() override;

    // The effect's settings; changes apply to particles born afterwards.
    EmitterParams& params() { return params_; }
    const EmitterParams& params() const { return params_; }

    // Starts (or restarts after stop) emitting; resumes a paused emitter where it was.
    void start();
    // No new particles; the live ones finish their lives.
    void stop();
    // Freezes emission and every live particle until start().
    void pause();
    State state() const { return state_; }

    // Particles live in `group`'s space from now on (nullptr: in the emitter's own space).
    // Particles already alive keep their place on screen.
    void setEmitInto(const GroupPtr& group);
    void setEmitInto(Group* group);
    Group* emitInto() const;

    std::size_t particleCount() const { return particles_.size(); }
    // Seconds since start() (the emitter stops emitting at `duration`).
    double elapsed() const { return elapsed_; }
    // Reseeds the emitter's own random source (each emitter has one, so that particles never disturb
    // the game's random draws).
    void seed(std::uint64_t s) { rng_.seed(s); }

    // Advances by `dt` seconds and rebuilds the triangles (the particle system calls this each frame).
    void update(double dt);

    struct Particle {
        double x, y;    // position in the particle space
        double vx, vy;  // gravity mode: velocity
        double sx, sy;  // where it was born (the source, for radial and tangential acceleration)
        double radialAccel, tangentialAccel;
        double angle, degreesPerSecond, radius, deltaRadius;  // radial mode (angle in radians)
        double size, deltaSize;
        double rotation, deltaRotation;
        float r, g, b, a, dr, dg, db, da;
        double timeToLive, life;
    };
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    void emitOne(const Affine& toSpace);
    void rebuildMesh();
    double var(double v, double range);
    Affine spaceTransform() const;  // emitter space -> particle space

    EmitterParams params_;
    State state_ = State::Playing;
    std::vector<Particle> particles_;
    std::weak_ptr<DisplayObject> into_;
    bool intoSet_ = false;
    double emitCounter_ = 0;
    double elapsed_ = 0;
    bool emitting_ = true;
    std::mt19937_64 rng_;
};
using EmitterPtr = std::shared_ptr<Emitter>;

namespace particles {
// Makes an emitter from an effect file and inserts it into `parent` (nullptr: the stage); nullptr when
// the file cannot be read (with one console line). The emitter starts at once.
EmitterPtr newEmitter(Group* parent, const std::string& effectFile);
EmitterPtr newEmitter(Group* parent, const EmitterParams& params);
// The soft white dot used when an effect names no texture or an unreadable one.
TexturePtr defaultParticleTexture();
// Advances every live emitter by `dt` seconds (the frame task calls it; tests and benchmarks may too).
void updateAll(double dt);
// Live emitters (those not yet destroyed).
std::size_t liveEmitters();
// Particles alive across all emitters.
std::size_t liveParticles();
}  // namespace particles

}  // namespace engine

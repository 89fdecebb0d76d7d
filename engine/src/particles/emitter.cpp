/*
 * Simulates particle effects on the CPU and turns them into meshes of textured quads. A JSON
 * effect is parsed into parameters, an emitter is built from these and listed in a registry of
 * weak pointers, and one engine task updates the listed emitters. An update ages and moves the
 * live particles, emits new ones and rewrites the mesh. Particles live either in the emitter's own
 * space or in that of another group, and one transform between the two serves emitting, drawing
 * and a change of space. Steps are in seconds, while the runtime's clock counts milliseconds.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/files.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/particles.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace {
// Radians per degree. Effect angles are in degrees and are multiplied by this before they reach
// sin and cos: 90 * kDeg is about 1.571.
constexpr double kDeg = std::numbers::pi / 180.0;

// Every live emitter, for the frame task.
std::vector<std::weak_ptr<Emitter>>& registry() {
    // Weak pointers keep the registry from owning emitters: one dies with its last outside owner,
    // and updateAll then drops the expired entry.
    static std::vector<std::weak_ptr<Emitter>> list;
    return list;
}
// Added into each emitter's seed, so that two emitters given the same randomSeed() value still
// draw different numbers.
std::uint64_t gEmitterSerial = 0;

// The emitters advance in an engine task of the runtime (kept by its resets), put in place with
// the first emitter; it reads the time of the runtime that runs it.
EngineTask gTask;
// Clock reading of the last task run, in milliseconds. A negative value means there was none yet,
// so the first step is 0 and not the whole clock reading.
double gLastTaskTime = -1;

// Called for every new emitter. The active check keeps a second task from being added, which would
// advance the same emitters twice a frame.
void ensureFrameTask() {
    if (gTask.active()) return;
    gLastTaskTime = -1;
    gTask = runtime().addEngineTask([](Runtime& rt) {
        const double now = rt.now();
        // From a reading of 1000 to one of 1016 this gives 0.016 s. After a pause of 10 s it gives
        // 10, which the clamp below cuts to 0.25.
        const double dt = gLastTaskTime < 0 ? 0 : (now - gLastTaskTime) / 1000.0;
        gLastTaskTime = now;
        // A long pause (the app in the background) must not fast-forward effects by minutes.
        // A new clock (a reset in tests) may start earlier: no negative step.
        particles::updateAll(std::clamp(dt, 0.0, 0.25));
    });
}

float clamp01(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}
}  // namespace

// A positive emissionRate wins. Otherwise the rate is the one that keeps the emitter about full:
// 100 particles that live 2 s need 50 births a second. A lifespan of 0 or less gives 0 instead of
// a division by zero, and update then emits nothing.
double EmitterParams::effectiveRate() const {
    if (emissionRate > 0) return emissionRate;
    return lifespan > 0 ? maxParticles / lifespan : 0;
}

Emitter::Emitter(EmitterParams params) : params_(std::move(params)) {
    rng_.seed(randomSeed() * 6364136223846793005ull + (++gEmitterSerial));
    setBlendMode(params_.blendMode);
    // The built-in texture steps in both when no name is given and when the load returns null.
    if (!params_.textureFileName.empty()) texture = textures().load(params_.textureFileName);
    if (!texture) texture = particles::defaultParticleTexture();
    // Room for the full cap spares reallocations while particles are born. A negative cap counts
    // as 0, since the cast would turn it into a huge size.
    particles_.reserve(static_cast<std::size_t>(std::max(0, params_.maxParticles)));
}

Emitter::~Emitter() = default;

// From a pause the run goes on where it was, with elapsed_ and the fraction in emitCounter_ kept.
// From the other states a new run begins: the duration counts from zero again, and particles still
// alive stay.
void Emitter::start() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    state_ = State::Playing;
    emitting_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

// Ends the births but not the particles. Paused is the one state that update skips, so a stopped
// emitter goes on moving and ageing what is alive.
void Emitter::stop() {
    if (state_ == State::Paused) state_ = State::Playing;  // live particles go on dying out
    emitting_ = false;
    state_ = State::Stopped;
}

void Emitter::pause() {
    state_ = State::Paused;
}

void Emitter::setEmitInto(Group* group) {
    // A group that no shared pointer owns cannot be watched: the particles then stay in the emitter's space.
    auto owned = group ? group->weak_from_this().lock() : DisplayPtr{};
    // The downcast is valid because the pointer was taken from a Group. A null pointer passes
    // through and returns the particles to the emitter's space.
    setEmitInto(std::static_pointer_cast<Group>(owned));
}

// Both transforms start at the emitter, so going back through the old one and out through the new
// one maps old coordinates to new. For an unscaled emitter at (100, 50) that changes from its own
// space to a group at the origin, a particle at (10, 0) becomes (110, 50).
void Emitter::setEmitInto(const GroupPtr& group) {
    // Keep live particles where they are on screen: move them to the new space.
    const Affine before = spaceTransform();  // emitter -> old space
    // spaceTransform reads into_ and intoSet_, so `before` has to be taken ahead of these two
    // lines and `after` behind them.
    into_ = group;
    intoSet_ = static_cast<bool>(group);
    const Affine after = spaceTransform();
    const Affine m = after * before.inverse();  // old space -> new space
    for (auto& p : particles_) {
        const Point q = m.apply(p.x, p.y), s = m.apply(p.sx, p.sy);
        // A velocity has a direction but no place, so only the linear part of the transform
        // applies. Adding the translation too would send the particles flying.
        const double vx = m.a * p.vx + m.c * p.vy, vy = m.b * p.vx + m.d * p.vy;
        p.x = q.x, p.y = q.y, p.sx = s.x, p.sy = s.y, p.vx = vx, p.vy = vy;
    }
}

// intoSet_ stays true after the group has died, so the lock can still come back empty and the
// result is then null.
Group* Emitter::emitInto() const {
    if (!intoSet_) return nullptr;
    auto g = into_.lock();
    return g ? static_cast<Group*>(g.get()) : nullptr;
}

// Maps emitter space to particle space: out through the emitter's content transform, then in
// through the inverse of the group's. Without a group, or once it has died, the result is the
// identity, so particle coordinates count as the emitter's own.
Affine Emitter::spaceTransform() const {
    if (!intoSet_) return {};
    auto g = into_.lock();
    if (!g) return {};
    return g->contentTransform().inverse() * contentTransform();
}

// Spreads evenly around v: var(90, 10) lies between 80 and 100. A range of 0 returns v exactly and
// takes no number from the generator.
double Emitter::var(double v, double range) {
    if (range == 0) return v;
    return v + range * (std::uniform_real_distribution<double>(-1.0, 1.0)(rng_));
}

// Draws the start and end values of one particle and stores their differences as rates per second.
// update then needs no random numbers for it and just adds rate times dt. The caller checks the
// particle cap.
void Emitter::emitOne(const Affine& toSpace) {
    const EmitterParams& e = params_;
    Particle p{};
    p.timeToLive = std::max(0.0, var(e.lifespan, e.lifespanVariance));
    // A wide variance can bring the lifetime down to 0. No particle is born then, which also keeps
    // the divisions by timeToLive below from dividing by zero.
    if (p.timeToLive <= 0) return;
    p.life = p.timeToLive;
    // Source point and direction in emitter space, then into the particle space.
    const double ox = var(0, e.positionVarianceX), oy = var(0, e.positionVarianceY);
    // The source is stored apart from the position, because radial and tangential acceleration and
    // the orbit are measured from it. With another group as the space, it stays at the birthplace
    // when the emitter moves on.
    const Point src = toSpace.apply(0, 0);
    const Point pos = toSpace.apply(ox, oy);
    p.x = pos.x;
    p.y = pos.y;
    p.sx = src.x;
    p.sy = src.y;
    const double a = var(e.angle, e.angleVariance) * kDeg;
    // Anticlockwise on screen with y down: up is -y.
    double dx = std::cos(a), dy = -std::sin(a);
    {
        // The direction is turned by the linear part and brought back to length 1, so a scaled
        // emitter does not change the particle's speed. An angle of 90 starts as (0, -1), straight
        // up. A transform that squashes the vector to nothing leaves the direction as it was.
        const double tx = toSpace.a * dx + toSpace.c * dy, ty = toSpace.b * dx + toSpace.d * dy;
        const double len = std::hypot(tx, ty);
        if (len > 0) dx = tx / len, dy = ty / len;
    }
    if (e.type == EmitterParams::Type::Gravity) {
        const double sp = var(e.speed, e.speedVariance);
        p.vx = dx * sp;
        p.vy = dy * sp;
        p.radialAccel = var(e.radialAcceleration, e.radialAccelerationVariance);
        p.tangentialAccel = var(e.tangentialAcceleration, e.tangentialAccelerationVariance);
    } else {
        // Radial particles travel from maxRadius to minRadius over their life: 100 to 0 in 2 s is
        // a rate of -50 per second.
        const double r0 = var(e.maxRadius, e.maxRadiusVariance), r1 = var(e.minRadius, e.minRadiusVariance);
        p.radius = r0;
        p.deltaRadius = (r1 - r0) / p.timeToLive;
        // Reads the angle back from the transformed direction, so the orbit starts where the
        // emitter's turn or mirroring puts it. The minus undoes the y-down screen: (0, -1) gives
        // 90 degrees.
        p.angle = std::atan2(-dy, dx);
        p.degreesPerSecond = var(e.rotatePerSecond, e.rotatePerSecondVariance) * kDeg;
        // Replaces the position set above, so positionVarianceX and positionVarianceY have no
        // effect on radial particles.
        p.x = p.sx + std::cos(p.angle) * p.radius;
        p.y = p.sy - std::sin(p.angle) * p.radius;
    }
    const double s0 = std::max(0.0, var(e.startSize, e.startSizeVariance));
    // A negative finishSize means "keep the start size": s1 equals s0 and the rate becomes 0.
    // Other draws are cut off at 0.
    const double s1 = e.finishSize < 0 ? s0 : std::max(0.0, var(e.finishSize, e.finishSizeVariance));
    p.size = s0;
    p.deltaSize = (s1 - s0) / p.timeToLive;
    const double r0 = var(e.rotationStart, e.rotationStartVariance),
                 r1 = var(e.rotationEnd, e.rotationEndVariance);
    p.rotation = r0;
    p.deltaRotation = (r1 - r0) / p.timeToLive;
    const double c0[4] = {
        var(e.startColour.r, e.startColourVariance.r), var(e.startColour.g, e.startColourVariance.g),
        var(e.startColour.b, e.startColourVariance.b), var(e.startColour.a, e.startColourVariance.a)};
    const double c1[4] = {
        var(e.finishColour.r, e.finishColourVariance.r), var(e.finishColour.g, e.finishColourVariance.g),
        var(e.finishColour.b, e.finishColourVariance.b), var(e.finishColour.a, e.finishColourVariance.a)};
    // Both ends are clamped before the rates are taken. An alpha of 1.3 that ends at 0 after 2 s
    // starts at 1 and falls by 0.5 per second.
    p.r = clamp01(c0[0]), p.g = clamp01(c0[1]), p.b = clamp01(c0[2]), p.a = clamp01(c0[3]);
    p.dr = static_cast<float>((clamp01(c1[0]) - p.r) / p.timeToLive);
    p.dg = static_cast<float>((clamp01(c1[1]) - p.g) / p.timeToLive);
    p.db = static_cast<float>((clamp01(c1[2]) - p.b) / p.timeToLive);
    p.da = static_cast<float>((clamp01(c1[3]) - p.a) / p.timeToLive);
    particles_.push_back(p);
}

// Old particles advance before new ones are born, so a newborn is first drawn with its start
// values and its full lifetime. A paused emitter returns early and keeps its last mesh, while a dt
// of 0 still refreshes the mesh.
void Emitter::update(double dt) {
    if (state_ == State::Paused || dt < 0) return;
    const EmitterParams& e = params_;
    // Mirroring flips gravity with everything else when particles live in another space.
    const Affine toSpace = spaceTransform();
    double gx = e.gravityX, gy = e.gravityY;
    if (intoSet_) {
        const Affine self = localTransform();
        // The determinant's sign tells a mirrored transform from a turned one: a flip in x has -1
        // * 1 = -1, any rotation has a positive value.
        if (self.a * self.d - self.b * self.c < 0) gx = -gx;
    }

    // Age and move the live particles.
    std::size_t out = 0;
    // Survivors are packed to the front in place. `out` never gets ahead of `i`, so no unread
    // particle is overwritten, and the order is kept, which is also the order of the quads in the
    // mesh.
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (e.type == EmitterParams::Type::Gravity) {
            // The unit vector from the source. Without radial or tangential acceleration it only meets
            // zeros, so its length is not needed: the vector's signs give the products their signs.
            double rx = p.x - p.sx, ry = p.y - p.sy;
            if (p.radialAccel != 0 || p.tangentialAccel != 0) {
                const double len = std::hypot(rx, ry);
                if (len > 0)
                    rx /= len, ry /= len;
                else
                    rx = ry = 0;
            } else if (!std::isfinite(rx) || !std::isfinite(ry) || (rx == 0 && ry == 0)) {
                rx = ry = 0;
            }
            // Tangential: anticlockwise on screen (y down) is (ry, -rx).
            const double ax = gx + rx * p.radialAccel + ry * p.tangentialAccel;
            const double ay = gy + ry * p.radialAccel - rx * p.tangentialAccel;
            // The velocity changes first and the position then uses the new value, so the order of
            // these lines is part of the motion. From rest, with a gravity of 100 and a dt of 0.1,
            // the speed becomes 10 and the particle moves by 1 in the same step.
            p.vx += ax * dt;
            p.vy += ay * dt;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
        } else {
            // The position is worked out afresh from angle and radius each time, so vx and vy play
            // no part here.
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.x = p.sx + std::cos(p.angle) * p.radius;
            p.y = p.sy - std::sin(p.angle) * p.radius;
        }
        // Rounding near the end of life could push a shrinking size just below 0, which would turn
        // the quad inside out.
        p.size = std::max(0.0, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        // Colours may drift a little outside 0..1 here; rebuildMesh clamps them on their way to
        // the vertices.
        p.r += p.dr * static_cast<float>(dt);
        p.g += p.dg * static_cast<float>(dt);
        p.b += p.db * static_cast<float>(dt);
        p.a += p.da * static_cast<float>(dt);
        particles_[out++] = p;
    }
    particles_.resize(out);

    // Emit.
    if (emitting_ && state_ == State::Playing) {
        const double rate = e.effectiveRate();
        if (rate > 0) {
            double span = dt;
            // A negative duration never ends. Otherwise the last step counts only up to the end:
            // with a duration of 1, 0.95 elapsed and a dt of 0.1, the span is 0.05.
            if (e.duration >= 0) span = std::max(0.0, std::min(dt, e.duration - elapsed_));
            // Fractions of a particle carry over. At 50 per second and a dt of 0.016 each frame
            // adds 0.8: the first emits none, the second reaches 1.6, emits one and keeps 0.6.
            emitCounter_ += span * rate;
            const std::size_t cap = static_cast<std::size_t>(std::max(0, e.maxParticles));
            // The tolerance forgives rounding: ten additions of 0.1 give slightly less than 1 and
            // still count as one particle.
            while (emitCounter_ >= 1 - 1e-9) {
                // Counted down even when the emitter is full, so births that fall due at the cap
                // are dropped and do not pile up into a later burst.
                emitCounter_ -= 1;
                if (particles_.size() < cap) emitOne(toSpace);
            }
        }
        elapsed_ += dt;
        // Time runs on even at a rate of 0, so such an emitter still stops. A duration of 0 ends
        // at the first update without a birth.
        if (e.duration >= 0 && elapsed_ >= e.duration) {
            emitting_ = false;
            state_ = State::Stopped;
        }
    }
    rebuildMesh();
}

// Writes four vertices per particle, in the emitter's coordinates. It runs at the end of each
// update that is not skipped, because particles, and the emitter relative to the group, may have
// moved.
void Emitter::rebuildMesh() {
    const std::size_t n = particles_.size();
    vertices.resize(n * 4);
    // Particle k's two triangles are always (4k, 4k+1, 4k+2) and (4k, 4k+2, 4k+3): only a change of
    // count changes the list, and then only at its end.
    if (indices.size() > n * 6) indices.resize(n * 6);
    // Six indices and four vertices make one particle, so the next free vertex follows from the
    // list's length: 12 indices are 2 particles, and the next base is 8.
    for (auto base = static_cast<std::uint32_t>(indices.size() / 6 * 4); indices.size() < n * 6; base += 4)
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (n > 0) {
        // Particle space -> emitter space for drawing (the identity without another group).
        const Affine back = intoSet_ ? spaceTransform().inverse() : Affine{};
        MeshVertex* out = vertices.data();
        for (const auto& p : particles_) {
            const Point c = back.apply(p.x, p.y);
            const double h = p.size / 2;
            // An unturned particle (most effects) needs no sine: cos 0 and sin 0 are 1 and 0.
            double cs = h, sn = 0;
            if (p.rotation != 0) {
                // `cs` and `sn` already contain the half size. For size 10 and a turn of 90
                // degrees they are 0 and 5, so the first corner moves from (-5, -5) to (5, -5).
                const double rot = p.rotation * kDeg;
                cs = std::cos(rot) * h, sn = std::sin(rot) * h;
            }
            const Color col{std::clamp(p.r, 0.f, 1.f), std::clamp(p.g, 0.f, 1.f), std::clamp(p.b, 0.f, 1.f),
                            std::clamp(p.a, 0.f, 1.f)};
            // Corners (-h,-h) (h,-h) (h,h) (-h,h) turned clockwise on screen by `rotation`.
            const double cx = c.x, cy = c.y;
            *out++ = {static_cast<float>(cx - cs + sn), static_cast<float>(cy - sn - cs), 0, 0, col};
            *out++ = {static_cast<float>(cx + cs + sn), static_cast<float>(cy + sn - cs), 1, 0, col};
            *out++ = {static_cast<float>(cx + cs - sn), static_cast<float>(cy + sn + cs), 1, 1, col};
            *out++ = {static_cast<float>(cx - cs - sn), static_cast<float>(cy - sn + cs), 0, 1, col};
        }
    }
    changed();
}

// ---------------------------------------------------------------- effect files

namespace particles {
namespace {
// A missing or null key is a success and leaves `out` as it was, which is how defaults survive. A
// value of another type fails; `error` may be null.
bool readNumber(const json::Value& o, const char* key, double& out, std::string* error) {
    const json::Value* v = json::find(o, key);
    if (!v || v->is_null()) return true;
    if (!v->is_number()) {
        if (error) *error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = v->get<double>();
    return true;
}
bool readColour(const json::Value& o, const char* key, Color& out, std::string* error) {
    const json::Value* v = json::find(o, key);
    if (!v || v->is_null()) return true;
    // The whole array is checked before `out` is touched, so a rejected colour changes nothing.
    if (!v->is_array() || v->size() < 3 || v->size() > 4 ||
        !std::all_of(v->begin(), v->end(), [](const json::Value& x) { return x.is_number(); })) {
        if (error) *error = std::string("\"") + key + "\" is not a colour [r, g, b, a]";
        return false;
    }
    out.r = (*v)[0].get<float>();
    out.g = (*v)[1].get<float>();
    out.b = (*v)[2].get<float>();
    // With three numbers the alpha becomes 1, whatever `out` held before.
    out.a = v->size() == 4 ? (*v)[3].get<float>() : 1.f;
    return true;
}
}  // namespace

// Starts from the defaults of EmitterParams and overwrites what the text names. One bad value
// rejects the whole effect, so the caller never gets a half-read one.
std::optional<EmitterParams> parseEffect(std::string_view text, std::string* error) {
    auto doc = json::decode(text);
    if (!doc || !doc->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    const json::Value& o = *doc;
    EmitterParams e;
    if (const auto* t = json::find(o, "emitterType"); t && !t->is_null()) {
        // A value that is not a string becomes an empty one, matches no name and ends in the error
        // branch.
        const std::string s = t->is_string() ? t->get<std::string>() : "";
        if (s == "gravity")
            e.type = EmitterParams::Type::Gravity;
        else if (s == "radial")
            e.type = EmitterParams::Type::Radial;
        else {
            if (error) *error = "\"emitterType\" must be \"gravity\" or \"radial\"";
            return std::nullopt;
        }
    }
    double maxP = e.maxParticles;
    // `ok` chains the readers: after a failure the && skips those that follow, so `error` keeps
    // naming the first bad key.
    bool ok = readNumber(o, "maxParticles", maxP, error);
    // Clamped while still a double, because converting a value outside int's range is undefined.
    // 250000 becomes 100000, and -5 becomes 0.
    e.maxParticles = static_cast<int>(std::clamp(maxP, 0.0, 100000.0));
    struct {
        const char* key;
        double* field;
    } numbers[] = {{"emissionRate", &e.emissionRate},
                   {"duration", &e.duration},
                   {"lifespan", &e.lifespan},
                   {"lifespanVariance", &e.lifespanVariance},
                   {"angle", &e.angle},
                   {"angleVariance", &e.angleVariance},
                   {"positionVarianceX", &e.positionVarianceX},
                   {"positionVarianceY", &e.positionVarianceY},
                   {"startSize", &e.startSize},
                   {"startSizeVariance", &e.startSizeVariance},
                   {"finishSize", &e.finishSize},
                   {"finishSizeVariance", &e.finishSizeVariance},
                   {"rotationStart", &e.rotationStart},
                   {"rotationStartVariance", &e.rotationStartVariance},
                   {"rotationEnd", &e.rotationEnd},
                   {"rotationEndVariance", &e.rotationEndVariance},
                   {"speed", &e.speed},
                   {"speedVariance", &e.speedVariance},
                   {"gravityX", &e.gravityX},
                   {"gravityY", &e.gravityY},
                   {"radialAcceleration", &e.radialAcceleration},
                   {"radialAccelerationVariance", &e.radialAccelerationVariance},
                   {"tangentialAcceleration", &e.tangentialAcceleration},
                   {"tangentialAccelerationVariance", &e.tangentialAccelerationVariance},
                   {"maxRadius", &e.maxRadius},
                   {"maxRadiusVariance", &e.maxRadiusVariance},
                   {"minRadius", &e.minRadius},
                   {"minRadiusVariance", &e.minRadiusVariance},
                   {"rotatePerSecond", &e.rotatePerSecond},
                   {"rotatePerSecondVariance", &e.rotatePerSecondVariance}};
    // The designer-tool spelling of the same fields, read first so that our own names win.
    struct {
        const char* key;
        double* field;
    } designerNumbers[] = {{"particleLifespan", &e.lifespan},
                           {"particleLifespanVariance", &e.lifespanVariance},
                           {"sourcePositionVariancex", &e.positionVarianceX},
                           {"sourcePositionVariancey", &e.positionVarianceY},
                           {"startParticleSize", &e.startSize},
                           {"startParticleSizeVariance", &e.startSizeVariance},
                           {"finishParticleSize", &e.finishSize},
                           {"finishParticleSizeVariance", &e.finishSizeVariance},
                           {"gravityx", &e.gravityX},
                           {"gravityy", &e.gravityY},
                           {"radialAccelVariance", &e.radialAccelerationVariance},
                           {"tangentialAccelVariance", &e.tangentialAccelerationVariance}};
    // Both tables point at the same fields, so the later read decides: a file with
    // particleLifespan 2 and lifespan 3 ends up with 3.
    for (auto& n : designerNumbers) ok = ok && readNumber(o, n.key, *n.field, error);
    struct {
        const char* prefix;
        Color* colour;
    } designerColours[] = {{"startColor", &e.startColour},
                           {"startColorVariance", &e.startColourVariance},
                           {"finishColor", &e.finishColour},
                           {"finishColorVariance", &e.finishColourVariance}};
    for (auto& c : designerColours) {
        const std::string p = c.prefix;
        const std::pair<const char*, float*> parts[] = {
            {"Red", &c.colour->r}, {"Green", &c.colour->g}, {"Blue", &c.colour->b}, {"Alpha", &c.colour->a}};
        // Builds keys such as "startColorRed". `v` starts as the current channel, so a missing key
        // writes the same value back.
        for (const auto& [suffix, channel] : parts) {
            double v = *channel;
            ok = ok && readNumber(o, (p + suffix).c_str(), v, error);
            *channel = static_cast<float>(v);
        }
    }
    for (auto& n : numbers) ok = ok && readNumber(o, n.key, *n.field, error);
    ok = ok && readColour(o, "startColour", e.startColour, error) &&
         readColour(o, "startColourVariance", e.startColourVariance, error) &&
         readColour(o, "finishColour", e.finishColour, error) &&
         readColour(o, "finishColourVariance", e.finishColourVariance, error);
    if (!ok) return std::nullopt;
    // Left out or null, the mode keeps its default; an unknown name rejects the effect.
    if (const auto* b = json::find(o, "blendMode"); b && !b->is_null()) {
        const std::string s = b->is_string() ? b->get<std::string>() : "";
        if (s == "normal")
            e.blendMode = BlendMode::Normal;
        else if (s == "add")
            e.blendMode = BlendMode::Add;
        else if (s == "screen")
            e.blendMode = BlendMode::Screen;
        else if (s == "multiply")
            e.blendMode = BlendMode::Multiply;
        else {
            if (error) *error = "\"blendMode\" must be normal, add, screen or multiply";
            return std::nullopt;
        }
    }
    e.textureFileName = json::textOr(o, "textureFileName", "");
    e.absolutePosition = json::boolOr(o, "absolutePosition", false);
    return e;
}

std::optional<EmitterParams> loadEffect(const std::string& path, std::string* error) {
    auto text = files::read(path, files::Directory::Resource);
    if (!text) {
        if (error) *error = "cannot read the file";
        return std::nullopt;
    }
    return parseEffect(*text, error);
}

TexturePtr defaultParticleTexture() {
    static TexturePtr tex;
    // One texture is shared by all emitters that need it, and a new one is made once the old one
    // has been released.
    if (tex && !tex->released) return tex;
    constexpr int n = 32;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The 0.5 measures from the pixel's centre, and the result is a fraction of the half
            // width. The corner pixel is 21.9 / 16 = 1.37 away, so the clamp makes it fully
            // transparent.
            const double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0) / (n / 2.0);
            const double a = std::clamp(1.0 - d, 0.0, 1.0);
            const auto i = static_cast<std::size_t>((y * n + x) * 4);
            px[i] = px[i + 1] = px[i + 2] = 255;
            // The square root widens the bright middle: a fade value of 0.25 becomes 0.5 and is
            // stored as 128.
            px[i + 3] = static_cast<std::uint8_t>(std::lround(255 * std::sqrt(a)));
        }
    tex = makeTexture(n, n, std::move(px), "particle.default");
    return tex;
}

// Without a given or a default parent the emitter belongs to nobody but the caller, since the
// registry's entry is weak. absolutePosition then has no effect, as there is no group to emit
// into.
EmitterPtr newEmitter(Group* parent, const EmitterParams& params) {
    auto em = std::make_shared<Emitter>(params);
    if (!parent) parent = display::defaultParent();
    if (parent) {
        parent->insert(em);
        if (params.absolutePosition) em->setEmitInto(parent);
    }
    registry().push_back(em);
    ensureFrameTask();
    return em;
}

// A failed load is printed and gives a null pointer, so callers have to check the result. Nothing
// is registered in that case.
EmitterPtr newEmitter(Group* parent, const std::string& effectFile) {
    std::string error;
    auto params = loadEffect(effectFile, &error);
    if (!params) {
        console::print("Particles: cannot load effect \"" + effectFile + "\": " + error);
        return nullptr;
    }
    return newEmitter(parent, *params);
}

void updateAll(double dt) {
    auto& list = registry();
    // The loop goes by index because an emitter made during an update grows this vector, which
    // would invalidate iterators.
    const std::size_t n = list.size();  // emitters made during the update wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        // Holding the shared pointer keeps the emitter alive until its own update is over.
        auto em = list[i].lock();
        if (!em || em->isRemoved()) continue;
        if (em->animationTargetGone()) continue;
        em->update(dt);
    }
    // Expired entries go after the loop, so the indices below `n` stay valid while it runs.
    std::erase_if(list, [](const std::weak_ptr<Emitter>& w) { return w.expired(); });
}

// A removed emitter can still be held by other owners, so it is left out explicitly here and in
// liveParticles.
std::size_t liveEmitters() {
    std::size_t n = 0;
    for (auto& w : registry())
        if (auto e = w.lock(); e && !e->isRemoved()) ++n;
    return n;
}

std::size_t liveParticles() {
    std::size_t n = 0;
    for (auto& w : registry())
        if (auto e = w.lock(); e && !e->isRemoved()) n += e->particleCount();
    return n;
}
}  // namespace particles

}  // namespace engine

// Particle emitters headless: effect files, emission and life, motion, the space particles live in,
// start / stop / pause, and the per-frame task.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/particles.hpp"
#include "engine/runtime.hpp"

using namespace engine;

namespace {
struct ParticlesTest : ::testing::Test {
    void SetUp() override { runtime().reset(); }
    void TearDown() override { runtime().reset(); }

    // One particle a tenth of a second, flying straight up at 100 units/s for one second.
    static EmitterParams straightUp() {
        EmitterParams e;
        e.maxParticles = 50;
        e.emissionRate = 10;
        e.lifespan = 1;
        e.angle = 90;
        e.speed = 100;
        e.startSize = 10;
        return e;
    }
};
}  // namespace

TEST_F(ParticlesTest, EffectFileFieldsAndDefaults) {
    std::string err;
    auto e = particles::parseEffect(R"({"emitterType":"radial","maxParticles":7,"duration":0.5,
        "startColour":[1,0,0],"finishColour":[0,0,1,0.5],"blendMode":"screen","gravityY":-40,
        "maxRadius":30,"rotatePerSecond":90,"note":"ignored"})",
                                    &err);
    ASSERT_TRUE(e) << err;
    EXPECT_EQ(e->type, EmitterParams::Type::Radial);
    EXPECT_EQ(e->maxParticles, 7);
    EXPECT_DOUBLE_EQ(e->duration, 0.5);
    EXPECT_EQ(e->startColour, (Color{1, 0, 0, 1}));  // a missing alpha is 1
    EXPECT_EQ(e->finishColour, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(e->blendMode, BlendMode::Screen);
    EXPECT_DOUBLE_EQ(e->gravityY, -40);
    EXPECT_DOUBLE_EQ(e->speed, 100);            // default
    EXPECT_DOUBLE_EQ(e->effectiveRate(), 7.0);  // no rate: maxParticles / lifespan

    for (const char* bad : {"[1,2]", "not json", R"({"emitterType":"spiral"})", R"({"speed":"fast"})",
                            R"({"startColour":[1,2]})", R"({"blendMode":"xor"})"}) {
        err.clear();
        EXPECT_FALSE(particles::parseEffect(bad, &err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
    EXPECT_EQ(particles::newEmitter(nullptr, "effects/no-such-effect.json"), nullptr);
}

TEST_F(ParticlesTest, DesignerToolSpellingIsReadAndOurNamesWin) {
    std::string err;
    auto e = particles::parseEffect(R"({"particleLifespan":1.5,"startParticleSize":5,"finishParticleSize":3,
        "sourcePositionVariancex":2,"gravityy":110,"startColorRed":0.8,"startColorAlpha":0.9,
        "finishColorVarianceBlue":0.25,"startSize":6})",
                                    &err);
    ASSERT_TRUE(e) << err;
    EXPECT_DOUBLE_EQ(e->lifespan, 1.5);
    EXPECT_DOUBLE_EQ(e->startSize, 6);  // the file's own name wins
    EXPECT_DOUBLE_EQ(e->finishSize, 3);
    EXPECT_DOUBLE_EQ(e->positionVarianceX, 2);
    EXPECT_DOUBLE_EQ(e->gravityY, 110);
    EXPECT_EQ(e->startColour, (Color{0.8f, 1, 1, 0.9f}));
    EXPECT_FLOAT_EQ(e->finishColourVariance.b, 0.25f);
    EXPECT_FALSE(particles::parseEffect(R"({"startColorGreen":"green"})", &err));
}

TEST_F(ParticlesTest, EmissionRateCapLifeAndDuration) {
    auto p = straightUp();
    p.maxParticles = 5;
    auto em = particles::newEmitter(nullptr, p);
    for (int i = 0; i < 3; ++i) em->update(0.1);
    EXPECT_EQ(em->particleCount(), 3u);
    for (int i = 0; i < 5; ++i) em->update(0.1);
    EXPECT_EQ(em->particleCount(), 5u);  // capped by maxParticles
    EXPECT_EQ(em->indices.size(), 5u * 6);
    EXPECT_EQ(em->vertices.size(), 5u * 4);

    p.maxParticles = 100;
    p.duration = 0.5;
    auto timed = particles::newEmitter(nullptr, p);
    for (int i = 0; i < 10; ++i) timed->update(0.1);
    EXPECT_EQ(timed->state(), Emitter::State::Stopped);
    EXPECT_EQ(timed->particleCount(), 5u);  // 0.5 s at 10 per second; the first ones still alive
    timed->update(1.0);
    EXPECT_EQ(timed->particleCount(), 0u);  // all lives over, none born after the duration
    timed->start();                         // a restart emits again
    timed->update(0.2);
    EXPECT_EQ(timed->particleCount(), 2u);
}

TEST_F(ParticlesTest, GravityModeMotionSizeAndColour) {
    auto p = straightUp();
    p.gravityX = 200;  // pulls right
    p.finishSize = 30;
    p.startColour = {1, 0, 0, 1};
    p.finishColour = {0, 0, 1, 0};
    auto em = particles::newEmitter(nullptr, p);
    em->update(0.1);  // one particle born at the source
    ASSERT_EQ(em->particleCount(), 1u);
    em->params().emissionRate = 0.0001;  // no more births
    for (int i = 0; i < 5; ++i) em->update(0.1);
    const auto& q = em->particles()[0];
    // Up is -y; half a second of flight at 100 units/s; gravity x integrated step by step.
    EXPECT_NEAR(q.y, -50, 1e-6);
    EXPECT_NEAR(q.x, 0.5 * 200 * 0.5 * 0.5, 6);
    EXPECT_NEAR(q.size, 20, 1e-6);  // halfway from 10 to 30
    EXPECT_NEAR(q.r, 0.5, 1e-5);
    EXPECT_NEAR(q.b, 0.5, 1e-5);
    EXPECT_NEAR(q.a, 0.5, 1e-5);
    // The quad is centred on the particle and `size` wide.
    const auto& v = em->vertices;
    EXPECT_NEAR(v[1].x - v[0].x, 20, 1e-4);
    EXPECT_NEAR((v[0].y + v[2].y) / 2, q.y, 1e-4);
}

TEST_F(ParticlesTest, RadialModeCirclesTheSource) {
    EmitterParams p;
    p.type = EmitterParams::Type::Radial;
    p.emissionRate = 10;
    p.lifespan = 2;
    p.angle = 0;
    p.maxRadius = 50;
    p.minRadius = 10;
    p.rotatePerSecond = 90;
    auto em = particles::newEmitter(nullptr, p);
    em->update(0.1);
    em->params().emissionRate = 0.0001;
    for (int i = 0; i < 10; ++i) em->update(0.1);  // one second: a quarter turn, radius 50 -> 30
    const auto& q = em->particles()[0];
    EXPECT_NEAR(std::hypot(q.x, q.y), 30, 1e-6);
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.y, -30, 1e-6);  // anticlockwise from the right is up
}

TEST_F(ParticlesTest, ParticlesStayInTheGroupTheyAreEmittedInto) {
    auto world = display::newGroup(nullptr);
    world->setPosition(100, 0);
    auto relative = particles::newEmitter(world.get(), straightUp());
    auto absolute = particles::newEmitter(world.get(), straightUp());
    absolute->setEmitInto(world);
    relative->update(0.1);
    absolute->update(0.1);
    relative->params().emissionRate = absolute->params().emissionRate = 0.0001;
    relative->setPosition(40, 0);
    absolute->setPosition(40, 0);
    relative->update(0.1);
    absolute->update(0.1);
    // Drawn vertices are in the emitter's own space: the relative particle moved along with it,
    // the absolute one stayed at x 0 of the world (-40 in the emitter's space).
    auto centreX = [](const Emitter& e) { return (e.vertices[0].x + e.vertices[2].x) / 2; };
    EXPECT_NEAR(centreX(*relative), 0, 1e-4);
    EXPECT_NEAR(centreX(*absolute), -40, 1e-4);
    EXPECT_NEAR(absolute->particles()[0].x, 0, 1e-9);

    // Mirrored (x scale -1) and emitting into the world: angle 0 flies left, gravity x is mirrored too.
    auto p = straightUp();
    p.angle = 0;
    p.gravityX = 100;
    auto mirrored = particles::newEmitter(world.get(), p);
    mirrored->setEmitInto(world);
    mirrored->setXScale(-1);
    mirrored->update(0.1);
    mirrored->params().emissionRate = 0.0001;
    for (int i = 0; i < 3; ++i) mirrored->update(0.1);
    EXPECT_LT(mirrored->particles()[0].x, -30);
}

TEST_F(ParticlesTest, StopLetsParticlesDieOutPauseFreezesThem) {
    auto em = particles::newEmitter(nullptr, straightUp());
    for (int i = 0; i < 5; ++i) em->update(0.1);
    ASSERT_EQ(em->particleCount(), 5u);
    em->pause();
    const double y = em->particles()[0].y;
    em->update(0.5);
    EXPECT_EQ(em->particleCount(), 5u);
    EXPECT_DOUBLE_EQ(em->particles()[0].y, y);
    em->start();  // resumes
    em->update(0.1);
    EXPECT_EQ(em->particleCount(), 6u);
    em->stop();
    em->update(0.55);
    EXPECT_LT(em->particleCount(), 6u);
    em->update(1);
    EXPECT_EQ(em->particleCount(), 0u);
    EXPECT_TRUE(em->indices.empty());
}

TEST_F(ParticlesTest, FrameTaskAdvancesEmittersAndSurvivesAReset) {
    auto em = particles::newEmitter(nullptr, straightUp());
    runtime().advance(1000);  // 31 frames over one second of engine time
    EXPECT_NEAR(static_cast<double>(em->particleCount()), 10, 1);
    em->removeSelf();  // removed emitters no longer advance
    runtime().advance(500);
    EXPECT_NEAR(static_cast<double>(em->particleCount()), 10, 1);

    runtime().reset();  // drops every frame task; a new emitter brings its task back
    auto again = particles::newEmitter(nullptr, straightUp());
    runtime().advance(500);
    EXPECT_GT(again->particleCount(), 3u);
    EXPECT_EQ(again->kind(), DisplayObject::Kind::Mesh);
    EXPECT_EQ(again->blendMode(), BlendMode::Add);
    ASSERT_TRUE(again->texture);
}

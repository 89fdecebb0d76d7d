// 2D physics tied to display objects: falling and landing, collision events on the loop, removal
// inside a listener, sensors, pause, time scale and determinism.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics.hpp"
#include "engine/runtime.hpp"

using namespace engine;
using namespace engine::physics;

namespace {
struct PhysicsTest : ::testing::Test {
    void SetUp() override { runtime().reset(); }
    void TearDown() override { runtime().reset(); }
};

struct Drop {
    GroupPtr group = display::newGroup(nullptr);
    World world;
    std::shared_ptr<Circle> ball;
    std::shared_ptr<RectShape> platform;
    BodyPtr ballBody, platformBody;
    std::vector<CollisionEvent::Phase> ballEvents;

    Drop() {
        world.setScale(200);
        world.setGravity(0, 10);
        ball = display::newCircle(group.get(), 100, 100, 25);
        platform = display::newRect(group.get(), 100, 500, 1000, 100);
        BodyDef ballDef;
        ballDef.shapes = {ShapeDef::circle(25).material(1, 1, 0)};
        ballDef.fixedRotation = true;
        ballBody = world.addBody(ball, ballDef);
        BodyDef platDef;
        platDef.type = BodyType::Static;
        platDef.shapes = {ShapeDef::box().material(1, 0, 0)};  // the rectangle's own size
        platformBody = world.addBody(platform, platDef);
        ballBody->collision.add([this](CollisionEvent& e) { ballEvents.push_back(e.phase); });
    }
};
}  // namespace

TEST_F(PhysicsTest, BallDropsOntoPlatformLandsAndReportsOneBegan) {
    Drop d;
    d.world.start();
    int inside = 0;
    d.ballBody->collision.add([&](CollisionEvent& e) {
        EXPECT_EQ(e.self, d.ballBody.get());
        EXPECT_EQ(e.other, d.platformBody.get());
        EXPECT_EQ(e.other->object(), d.platform.get());
        ++inside;
    });
    runtime().advance(3000);
    // Resting on the platform's top face (y 450) with its radius of 25.
    EXPECT_NEAR(d.ball->y(), 425, 1.0);
    EXPECT_NEAR(d.ball->x(), 100, 1e-3);
    EXPECT_EQ(d.ballEvents, std::vector<CollisionEvent::Phase>{CollisionEvent::Phase::Began});
    EXPECT_EQ(inside, 1);
    EXPECT_NEAR(d.ballBody->linearVelocity().y, 0, 1.0);
    // 60 steps a second of engine time.
    EXPECT_NEAR(static_cast<double>(d.world.stepCount()), 180, 2);

    // A triangle (polygon vertices in units around its position) lands on its flat base.
    auto tri = display::newPolygon(d.group.get(), 300, 300, {{-20, 20}, {20, 20}, {0, -20}});
    BodyDef td;
    td.shapes = {ShapeDef::polygon({{-20, 20}, {20, 20}, {0, -20}})};
    auto tb = d.world.addBody(tri, td);
    int pre = 0;
    tb->preCollision.add([&](CollisionEvent& e) {
        EXPECT_EQ(e.phase, CollisionEvent::Phase::PreSolve);
        ++pre;
    });
    runtime().advance(3000);
    EXPECT_NEAR(tri->y(), 430, 4.0);  // Box2D keeps polygons a skin of 0.01 m (2 units here) apart
    EXPECT_NEAR(tri->rotation(), 0, 0.5);
    EXPECT_GT(pre, 0);  // reported after the steps while it rests on the platform
}

TEST_F(PhysicsTest, SameInputsGiveTheSameRun) {
    // Driven by the world's own update with fixed frame times: the inputs are exactly the same.
    auto run = [] {
        Drop d;
        std::vector<double> trace;
        for (int i = 0; i < 60; ++i) {
            if (i == 20) d.ballBody->applyLinearImpulse(30, -40);
            d.world.update(1.0 / 30);
            trace.push_back(d.ball->x());
            trace.push_back(d.ball->y());
        }
        runtime().reset();
        return trace;
    };
    const auto a = run();
    const auto b = run();
    EXPECT_EQ(a, b);
}

TEST_F(PhysicsTest, RemovingABodyInsideItsCollisionIsSafe) {
    Drop d;
    auto sensorObj = display::newRect(d.group.get(), 100, 300, 40, 40);
    BodyDef sd;
    sd.type = BodyType::Kinematic;
    sd.shapes = {ShapeDef::box().asSensor()};
    auto sensor = d.world.addBody(sensorObj, sd);
    int hits = 0;
    sensor->collision.add([&](CollisionEvent& e) {
        if (e.phase != CollisionEvent::Phase::Began) return;
        ++hits;
        e.self->remove();  // during the delivery of the event
        sensorObj->removeSelf();
        d.world.setGravity(0, 12);  // and changing the world is allowed too
    });
    d.world.start();
    runtime().advance(3000);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(sensor->isRemoved());
    EXPECT_EQ(d.world.bodyCount(), 2u);
    // The sensor did not stop the ball: it went through and landed.
    EXPECT_NEAR(d.ball->y(), 425, 1.0);
    EXPECT_EQ(d.ballEvents.front(), CollisionEvent::Phase::Began);

    // A body whose display object leaves the scene goes with it.
    d.ball->removeSelf();
    runtime().advance(100);
    EXPECT_EQ(d.world.bodyCount(), 1u);
}

TEST_F(PhysicsTest, SensorFlagPauseTimeScaleAndHandMoves) {
    Drop d;
    d.platformBody->setSensor(true);
    EXPECT_TRUE(d.platformBody->isSensor());
    d.world.start();
    runtime().advance(1000);
    EXPECT_GT(d.ball->y(), 425 + 100);  // fell through the sensor platform
    d.platformBody->setSensor(false);

    // Paused: nothing moves; resumed: it goes on from where it was, with no catch-up.
    d.ball->setPosition(100, 100);  // moved by hand: the body follows
    d.ballBody->setLinearVelocity(0, 0);
    d.world.pause();
    runtime().advance(1000);
    EXPECT_DOUBLE_EQ(d.ball->y(), 100);
    const auto before = d.world.stepCount();
    d.world.setTimeScale(0.5);
    d.world.start();
    runtime().advance(1000);
    EXPECT_NEAR(static_cast<double>(d.world.stepCount() - before), 30, 2);
    EXPECT_GT(d.ball->y(), 100);  // fell from where it was put, onto the solid platform again
    EXPECT_NEAR(d.ballBody->y(), d.ball->y(), 1e-3);
    EXPECT_LT(d.ball->y(), 426);

    // Kinematic bodies move at their velocity, untouched by gravity.
    auto k = display::newRect(d.group.get(), 0, 0, 10, 10);
    BodyDef kd;
    kd.type = BodyType::Kinematic;
    auto kb = d.world.addBody(k, kd);
    kb->setLinearVelocity(60, 0);
    d.world.setTimeScale(1);
    runtime().advance(1000);
    EXPECT_NEAR(k->x(), 60, 3);
    EXPECT_NEAR(k->y(), 0, 1e-6);
}

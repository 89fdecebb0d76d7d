// The mini-game's world: platforms ahead of the ball, the jump, gravity flips on ceilings and
// floors, hazards and the shield, the star, the portal and the power-ups, the speed limit and
// the removal of what scrolled off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "minigame/world.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"

using namespace gridmere::minigame;
using Kind = MiniGameWorld::Piece::Kind;

namespace {
struct MiniGameWorldTest : ::testing::Test {
    engine::GroupPtr view;
    std::unique_ptr<MiniGameWorld> world;

    void SetUp() override {
        testsupport::resetGame();
        gridmere::assetsManager.init();
        // The world draws its platforms from a source seeded by the game's seed; other tests seed
        // that too, so each test here starts from the same one.
        engine::seedRandom(1);
        view = engine::display::newGroup(nullptr);
        world = std::make_unique<MiniGameWorld>(view.get(), ScreenMeasures{800, 600, 0, 0});
        world->restart(50);
    }
    void TearDown() override {
        world.reset();
        view.reset();
        testsupport::resetGame();
    }
    // One frame as the scene runs it: physics first, then the run step and the ball's own work.
    WorldEvents frames(int n) {
        WorldEvents all;
        for (int i = 0; i < n; ++i) {
            engine::runtime().runFrames(1);
            world->step();
            world->stepBall();
            auto e = world->takeEvents();
            all.score += e.score;
            all.seconds += e.seconds;
            all.died = all.died || e.died;
            all.fellOut = all.fellOut || e.fellOut;
            all.texts.insert(all.texts.end(), e.texts.begin(), e.texts.end());
            all.banners.insert(all.banners.end(), e.banners.begin(), e.banners.end());
            all.sounds.insert(all.sounds.end(), e.sounds.begin(), e.sounds.end());
            all.bursts.insert(all.bursts.end(), e.bursts.begin(), e.bursts.end());
        }
        return all;
    }
    void putBall(double x, double y) {
        world->ballBody().setPosition(x, y);
        world->ballBody().setLinearVelocity(0, 0);
    }
    std::vector<MiniGameWorld::Piece*> pieces(Kind kind) const {
        std::vector<MiniGameWorld::Piece*> out;
        for (auto& p : world->culling())
            if (p->kind == kind) out.push_back(p.get());
        return out;
    }
    // Lands the ball on the first platform.
    void land() {
        for (int i = 0; i < 120 && !world->onPlatform(); ++i) frames(1);
        ASSERT_TRUE(world->onPlatform());
    }
};
}  // namespace

TEST_F(MiniGameWorldTest, PlatformsAreMadeOneAFrameAheadAndTheBallLandsOnTheFirst) {
    frames(1);
    auto bottoms = pieces(Kind::Bottom);
    ASSERT_EQ(bottoms.size(), 1u);
    EXPECT_DOUBLE_EQ(bottoms[0]->object->width(), 1000);
    EXPECT_DOUBLE_EQ(bottoms[0]->object->x(), 500);
    EXPECT_TRUE(pieces(Kind::Top).empty());  // the first platform has no ceiling
    EXPECT_TRUE(pieces(Kind::Spike).empty());

    // One platform a frame at most, each after the first with its ceiling copy 600 above.
    for (int i = 0; i < 40; ++i) {
        const auto before = pieces(Kind::Bottom).size();
        frames(1);
        EXPECT_LE(pieces(Kind::Bottom).size(), before + 1);
    }
    EXPECT_EQ(pieces(Kind::Top).size(), pieces(Kind::Bottom).size() - 1);
    for (auto* top : pieces(Kind::Top)) {
        auto it = std::find_if(world->culling().begin(), world->culling().end(), [&](auto& p) {
            return p->kind == Kind::Bottom && p->object->x() == top->object->x();
        });
        ASSERT_NE(it, world->culling().end());
        EXPECT_DOUBLE_EQ((*it)->object->y() - top->object->y(), 600);
    }
    // Generation stops once the platforms reach two screens ahead of the camera.
    EXPECT_GE(world->mapX(), -world->worldGroup()->x() + 1600);
    const auto made = pieces(Kind::Bottom).size();
    frames(2);
    EXPECT_EQ(pieces(Kind::Bottom).size(), made);

    land();
    const double top = bottoms[0]->object->y() - bottoms[0]->object->height() / 2;
    EXPECT_NEAR(world->ballY(), top - 25, 2);
    EXPECT_GT(world->ballX(), 100);  // pushed to the right
}

TEST_F(MiniGameWorldTest, JumpRisesWhileHeldAndAirJumpsNeedThePowerUp) {
    land();
    const double y0 = world->ballY();
    world->pressJump();
    EXPECT_FALSE(world->onPlatform());
    auto e = frames(12);
    EXPECT_LT(world->ballY(), y0 - 40);
    EXPECT_EQ(std::count(e.sounds.begin(), e.sounds.end(), "jump"), 1);
    world->releaseJump();

    // In the air with no air jumps a press does nothing.
    world->pressJump();
    EXPECT_TRUE(world->takeEvents().sounds.empty());

    // With JUMP the landing refills one air jump; using it keeps the items counted.
    world->dealPowerUp(PowerUp::Jump);
    land();
    EXPECT_EQ(world->airJumps(), 1);
    world->pressJump();
    frames(3);
    world->releaseJump();
    world->pressJump();
    EXPECT_EQ(world->airJumps(), 0);
    EXPECT_EQ(world->takeEvents().sounds, std::vector<std::string>{"jump"});
}

TEST_F(MiniGameWorldTest, CeilingTurnsGravityUpAndAFloorTurnsItBack) {
    frames(6);
    auto tops = pieces(Kind::Top);
    ASSERT_FALSE(tops.empty());
    auto* top = tops.front();
    world->dealPowerUp(PowerUp::Gliding);
    world->dealPowerUp(PowerUp::Gliding);
    EXPECT_DOUBLE_EQ(world->gravityY(), 7);

    // Invert gravity: the ball falls up into the ceiling copy, which turns gravity "up".
    world->dealPowerUp(PowerUp::InvertGravity);
    EXPECT_DOUBLE_EQ(world->gravityY(), -7);
    EXPECT_FALSE(world->gravityUp());
    const double under = top->object->y() + top->object->height() / 2 + 40;
    putBall(top->object->x(), under);
    for (int i = 0; i < 60 && !world->gravityUp(); ++i) frames(1);
    EXPECT_TRUE(world->gravityUp());
    EXPECT_DOUBLE_EQ(world->gravityY(), -6);
    EXPECT_DOUBLE_EQ(world->physics().gravity().y, -6);

    // Falling up against the underside of the floor turns it back down.
    MiniGameWorld::Piece* floor = nullptr;
    for (auto* p : pieces(Kind::Bottom))
        if (p->object->x() == top->object->x()) floor = p;
    ASSERT_NE(floor, nullptr);
    putBall(floor->object->x(), floor->object->y() + floor->object->height() / 2 + 40);
    for (int i = 0; i < 60 && world->gravityUp(); ++i) frames(1);
    EXPECT_FALSE(world->gravityUp());
    EXPECT_DOUBLE_EQ(world->gravityY(), 6);
}

TEST_F(MiniGameWorldTest, SpikedBallKillsUnlessShieldedAndIsHarmlessOnceInactive) {
    putBall(30001, world->mapY() - 100);
    frames(1);
    auto& sb = world->spikedBall();
    ASSERT_TRUE(sb.active);
    EXPECT_DOUBLE_EQ(sb.object->x(), 30800);

    // Shielded: the hit costs the shield, the run goes on, the hazard is retired.
    world->dealPowerUp(PowerUp::Shield);
    putBall(sb.object->x(), sb.object->y());
    auto e = frames(2);
    EXPECT_FALSE(e.died);
    EXPECT_FALSE(world->ability().shield);
    EXPECT_FALSE(sb.active);
    EXPECT_TRUE(sb.body->isSensor());

    // Touching it again after it was hit does nothing, and it no longer drifts.
    const double restX = sb.object->x();
    putBall(sb.object->x(), sb.object->y());
    e = frames(10);
    EXPECT_FALSE(e.died);
    EXPECT_NEAR(sb.object->x(), restX, 1e-6);

    // The next placement, unshielded, ends the run and stops the physics.
    putBall(world->spikedBallX() + 1, world->mapY() - 100);
    frames(1);
    ASSERT_TRUE(sb.active);
    putBall(sb.object->x(), sb.object->y());
    e = frames(2);
    EXPECT_TRUE(e.died);
    EXPECT_FALSE(world->alive());
    EXPECT_FALSE(world->physics().isRunning());
}

TEST_F(MiniGameWorldTest, PlatformSpikeEndsTheRun) {
    putBall(90000, world->mapY() - 100);
    MiniGameWorld::Piece* spike = nullptr;
    for (int i = 0; i < 400 && !spike; ++i) {
        putBall(90000, world->mapY() - 100);
        frames(1);
        for (auto* p : pieces(Kind::Spike))
            if (p->object->rotation() == 0) spike = p;
    }
    ASSERT_NE(spike, nullptr);
    putBall(spike->object->x(), spike->object->y());
    auto e = frames(2);
    EXPECT_TRUE(e.died);
    ASSERT_EQ(e.bursts, std::vector<Burst>{Burst::Spike});
    // The burst shows over the scene for a second, then goes.
    auto above = engine::display::newGroup(nullptr);
    world->playBurst(Burst::Spike, above.get());
    EXPECT_EQ(above->numChildren(), 1u);
    engine::runtime().advance(1100);
    EXPECT_EQ(above->numChildren(), 0u);
}

TEST_F(MiniGameWorldTest, StarAddsTimeAndTheFirstIsTrailThenPortalAndLandingPayWhatTheyShow) {
    land();
    putBall(2001, world->ballY());
    frames(1);
    auto& star = world->star();
    ASSERT_TRUE(star.active);
    EXPECT_TRUE(world->starIsPowerUp());
    world->pressJump();
    putBall(star.object->x(), star.object->y());
    auto e = frames(2);
    EXPECT_EQ(e.seconds, 10);
    EXPECT_EQ(world->ability().trail, 1);
    EXPECT_TRUE(world->trailForced());
    ASSERT_EQ(e.banners.size(), 1u);
    EXPECT_EQ(e.banners[0].text, "TRAIL");
    ASSERT_EQ(e.texts.size(), 1u);
    EXPECT_EQ(e.texts[0].text, "+10");
    EXPECT_EQ(e.texts[0].target, FlyingText::Target::Time);

    putBall(5001, world->mapY() - 250);
    frames(1);
    auto& portal = world->portal();
    ASSERT_TRUE(portal.active);
    putBall(portal.object->x(), portal.object->y());
    e = frames(2);
    EXPECT_EQ(e.score, 50);
    EXPECT_EQ(e.seconds, 5);
    ASSERT_EQ(e.texts.size(), 2u);
    EXPECT_EQ(e.texts[0].text, "+50");
    EXPECT_EQ(e.texts[1].text, "+5");
    EXPECT_EQ(world->itemsCollectedInJump(), 2);

    // Landing after two items: 30 points, and the flying text says so.
    auto* floor = pieces(Kind::Bottom).back();
    putBall(floor->object->x(), floor->object->y() - floor->object->height() / 2 - 60);
    e = frames(60);
    EXPECT_EQ(e.score, 30);
    ASSERT_FALSE(e.texts.empty());
    EXPECT_EQ(e.texts.back().text, "+30");
    EXPECT_EQ(e.banners.back().text, "NICE MOVE");
    EXPECT_TRUE(e.banners.back().praise);
}

TEST_F(MiniGameWorldTest, PlainStarsTurnIntoAPowerUpAtTheFourth) {
    land();
    putBall(2001, world->ballY());
    frames(1);
    world->pressJump();
    putBall(world->star().object->x(), world->star().object->y());
    frames(2);
    ASSERT_TRUE(world->trailForced());
    int turned = 0, byChance = 0;
    for (int i = 0; i < 60; ++i) {
        const int before = world->plainStarCount();
        putBall(world->powerUpX() + 1, world->mapY() - 100);
        frames(1);
        if (!world->starIsPowerUp()) {
            EXPECT_EQ(world->plainStarCount(), before + 1);
        } else if (world->plainStarCount() == 0 && before == 3) {
            ++turned;
        } else {
            EXPECT_EQ(world->plainStarCount(), before);  // chance leaves the count alone
            ++byChance;
        }
        EXPECT_LE(world->plainStarCount(), 3);
    }
    EXPECT_GT(turned, 0);
    EXPECT_GT(byChance, 0);
}

TEST(MiniGamePowerUps, DealingFollowsLevelsHeldAndRunLevel) {
    std::mt19937_64 rng(7);
    auto offers = [&](Abilities a, int level) {
        std::set<PowerUp> seen;
        for (int i = 0; i < 400; ++i) seen.insert(choosePowerUp(a, level, rng));
        return seen;
    };
    using P = PowerUp;
    struct Case {
        Abilities a;
        int level;
        std::set<PowerUp> expect;
    };
    const Case cases[] = {
        {{0, 3, 3, false}, 9, {P::Trail}},
        {{1, 0, 0, false}, 4, {P::Trail}},
        {{2, 0, 0, false}, 7, {P::Trail}},
        {{1, 0, 0, false}, 3, {P::Trail, P::Jump, P::Gliding, P::InvertGravity, P::SlowMotion}},
        {{3, 3, 3, false}, 6, {P::Shield, P::InvertGravity, P::SlowMotion}},
        {{3, 3, 3, true}, 6, {P::InvertGravity, P::SlowMotion}},
        {{3, 2, 3, false}, 5, {P::Jump, P::InvertGravity, P::SlowMotion}},
    };
    for (const auto& c : cases) EXPECT_EQ(offers(c.a, c.level), c.expect) << "level " << c.level;
}

TEST_F(MiniGameWorldTest, SpeedLimitGrowsWithDistance) {
    const std::pair<double, double> table[] = {
        {500, 500}, {10000, 500}, {10499, 500}, {10500, 501}, {60000, 600}};
    for (auto [x, limit] : table) EXPECT_DOUBLE_EQ(speedLimitAt(x), limit) << x;
    putBall(20000, world->mapY() - 100);
    frames(1);
    EXPECT_NEAR(world->speedLimit(), 520, 1);
}

TEST_F(MiniGameWorldTest, WhatScrolledOffIsRemovedAndTheFallEndsTheRun) {
    frames(5);
    std::weak_ptr<engine::DisplayObject> first = pieces(Kind::Bottom).front()->object;
    auto firstBody = pieces(Kind::Bottom).front()->body;
    ASSERT_FALSE(first.expired());
    putBall(3000, world->mapY() - 100);
    auto e = frames(5);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(firstBody->isRemoved());
    for (auto& p : world->culling()) EXPECT_GE(p->object->localToContent(p->object->width(), 0).x, -100.0);
    EXPECT_FALSE(e.fellOut);

    putBall(world->ballX(), world->mapY() + 700);
    EXPECT_TRUE(frames(1).fellOut);
}

// The XP ring: its wedges follow the leader, goTo waits for a running move, goToEnd sweeps on to
// a full turn in time proportional to what is left of it.
#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "support/game/resetgame.hpp"
#include "utils/progressring.hpp"

using gridmere::progressring::ProgressRingPtr;

namespace {

struct RingTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    ProgressRingPtr ring;
    void SetUp() override {
        testsupport::resetGame();
        ring = gridmere::progressring::create(&rt.stage());
    }
    void TearDown() override {
        ring.reset();
        testsupport::resetGame();
    }
    int visibleWedges() const {
        int n = 0;
        for (const auto& w : ring->wedges()) n += w->isVisible();
        return n;
    }
};

}  // namespace

TEST_F(RingTest, NewRingIsEmptyWithOnlyTheLeaderShowing) {
    ASSERT_EQ(ring->wedges().size(), 73u);
    EXPECT_EQ(visibleWedges(), 1);
    EXPECT_TRUE(ring->leader()->isVisible());
    EXPECT_EQ(ring->leader()->rotation(), -5);
    EXPECT_EQ(ring->xScale(), 0.75);
}

TEST_F(RingTest, WedgesFanOutBehindTheLeaderToTheirOwnMarks) {
    ring->goTo(0.5, 1000);
    EXPECT_TRUE(ring->moving());
    rt.advance(1050);
    EXPECT_FALSE(ring->moving());
    EXPECT_NEAR(ring->leader()->rotation(), 175, 1e-9);
    const auto& w = ring->wedges();
    EXPECT_EQ(w[10]->rotation(), 50);  // stopped at its mark
    EXPECT_EQ(w[35]->rotation(), 175);
    EXPECT_EQ(w[50]->rotation(), 175);  // beyond the leader: under it
    // Turning back draws the wedges back; just above empty the second half stays hidden.
    ring->goTo(3.0 / 360, 500);
    rt.advance(550);
    EXPECT_NEAR(w[10]->rotation(), -2, 1e-9);
    EXPECT_TRUE(w[0]->isVisible());
    EXPECT_TRUE(w[35]->isVisible());
    EXPECT_FALSE(w[36]->isVisible());
    EXPECT_FALSE(w[71]->isVisible());
    // Clamped: past 1 fills the whole ring, below 0 empties it over the time given.
    ring->goTo(1.5, 1000);
    rt.advance(1050);
    EXPECT_NEAR(ring->leader()->rotation(), 355, 1e-9);
    EXPECT_EQ(visibleWedges(), 73);
    ring->goTo(-0.2, 1000);
    rt.advance(500);
    EXPECT_TRUE(ring->moving());
    rt.advance(550);
    for (const auto& wedge : w) EXPECT_NEAR(wedge->rotation(), -5, 1e-9);
}

TEST_F(RingTest, ZeroTimeEmptiesAtOnceAndHidesTheLeader) {
    ring->goTo(0.5, 1000);
    rt.advance(1050);
    ring->goTo(0.3, 0);
    EXPECT_EQ(visibleWedges(), 0);
    ring->goTo(0.2, 500);
    rt.advance(100);
    EXPECT_TRUE(ring->leader()->isVisible());
}

TEST_F(RingTest, ASecondGoToWaitsForTheRunningMoveAndIsRetriedEvery500ms) {
    ring->goTo(0.5, 1000);
    rt.advance(100);
    ring->goTo(0.25, 1000);
    rt.advance(550);  // 650 ms: the first retry finds the first move still running
    EXPECT_GT(ring->leader()->rotation(), 0.5 * 175);
    rt.advance(400);  // 1050 ms: the first move has ended at its target
    EXPECT_NEAR(ring->leader()->rotation(), 175, 1e-9);
    EXPECT_FALSE(ring->moving());
    rt.advance(150);  // 1200 ms: the second retry has started the second move
    EXPECT_TRUE(ring->moving());
    rt.advance(1100);
    EXPECT_NEAR(ring->leader()->rotation(), 0.25 * 360 - 5, 1e-9);
}

TEST_F(RingTest, GoToEndTakesTheTimeLeftOfAFullTurnThenEmpties) {
    struct Case {
        double fill, ms;
    };
    for (const Case& c : {Case{0.5, 1000 - 1000 * 175.0 / 360}, Case{0, 1000 + 1000 * 5.0 / 360}}) {
        SCOPED_TRACE(c.fill);
        SetUp();
        if (c.fill > 0) {
            ring->goTo(c.fill, 1000);
            rt.advance(1050);
        }
        ring->goToEnd();
        rt.advance(c.ms - 20);
        EXPECT_TRUE(ring->moving());
        EXPECT_GT(ring->leader()->rotation(), 330);
        rt.advance(80);
        EXPECT_FALSE(ring->moving());
        EXPECT_EQ(ring->leader()->rotation(), -5);
        EXPECT_EQ(visibleWedges(), 1);
    }
}

TEST_F(RingTest, GoToEndInterruptsAMoveWhereItIs) {
    ring->goTo(1, 1000);
    rt.advance(500);
    const double at = ring->leader()->rotation();
    ring->goToEnd();
    rt.advance(1);
    EXPECT_NEAR(ring->leader()->rotation(), at, 2);
    rt.advance(1000 - 1000 * at / 360 + 60);
    EXPECT_EQ(ring->leader()->rotation(), -5);
}

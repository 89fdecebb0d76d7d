// The seasonal present on a small hand-made map: where it may stand, its one payout, when the
// pop-up check makes one, and its removal.
#include "scenes/present.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

// A HUD double that keeps only the flying resource icons, in call order. The other overrides are
// empty because a test needs no bars or badges.
struct RecordingHud final : CityHud {
    std::vector<std::pair<std::string, double>> flown;
    void createHud() override {}
    void fadeInBars(bool, bool, double) override {}
    void showTakenOverLevel() override {}
    void placeBars() override {}
    void refreshNewBuildingsBadge() override {}
    void resetEyeButton() override {}
    void requestNotifications() override {}
    void show_saveIcon(bool) override {}
    void show_NewVisits(int) override {}
    void ensureHelpButton() override {}
    void animateResourcesIcon(const std::string& kind, double count) override {
        flown.emplace_back(kind, count);
    }
};

// Seconds for a local calendar time. std::tm counts years from 1900 and months from 0, so December
// 2031 is stored as 131 and 11. With tm_isdst at -1 mktime works out daylight saving itself, and
// the season limits hold in whatever time zone the tests run.
std::int64_t localTime(int year, int month, int day, int h = 0, int m = 0, int s = 0) {
    std::tm t{};
    t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
    t.tm_hour = h, t.tm_min = m, t.tm_sec = s, t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

struct PresentTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    RecordingHud hud;
    testsupport::FakeCityView view;
    // Members are destroyed in reverse order, so the bindings go before the hud and view they
    // refer to. Keep them declared after both.
    PortBinding hudBound;
    PortBinding viewBound;
    std::deque<long long> draws;  // scripted random draws; when they run out, the lowest value
    int drawCount = 0;

    void SetUp() override {
        testsupport::resetGame();
        hudBound = compositionRoot().cityHud.bind(hud);
        viewBound = compositionRoot().cityView.bind(view);
        createLayerStack(rt.stage());
        buildings.makeBorderRing();
        buildings.setBuilt(true);
        // The source ignores the upper bound and hands out scripted values unchecked, so a test
        // must script values that fit the range. It captures this fixture and must not be called
        // once the fixture is gone.
        present::setRandomSource([this](long long lo, long long) {
            ++drawCount;
            if (draws.empty()) return lo;
            const long long v = draws.front();
            draws.pop_front();
            return v;
        });
    }
    void TearDown() override { testsupport::resetGame(); }

    // An open, flat, empty tile of land of height 2.
    static void freeTile(int x, int y) {
        // Only these fields are set. Roads, paths, railways and tunnels stay as they were, so a
        // tile that carried one needs a fresh MapTile first.
        MapTile& t = buildings[x][y];
        t.isWater = false;
        t.isFlat = true;
        t.landHeight = 2;
        tileStats[x][y].isLocked = false;
        tileStats[x][y].isBuilding = false;
    }
    // The tile draws land on (x, y) after `misses` draws on the corner tile (1, 1).
    void drawTileAfter(int misses, int x, int y) {
        // A try takes two draws, x and then y. Tile (1, 1) is never freed in these tests, so each
        // such pair is a failed try.
        for (int i = 0; i < misses; ++i) draws.insert(draws.end(), {1, 1});
        draws.insert(draws.end(), {x, y});
    }
    static bool inBuildingLayer(const engine::DisplayPtr& o) {
        return o && !o->isRemoved() && o->parent() == display_buildingDisplayGroup.get();
    }
};

}  // namespace

TEST_F(PresentTest, OnlyAnOpenFlatEmptyTileWithoutNetworksOrWaterTakesAPresent) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(int x, int y);
        bool free;
    };
    const Case cases[] = {
        {"free", [](int, int) {}, true},
        {"road", [](int x, int y) { buildings[x][y].isRoad = true; }, false},
        {"path", [](int x, int y) { buildings[x][y].isPath = true; }, false},
        {"railway", [](int x, int y) { buildings[x][y].isRailway = true; }, false},
        {"water", [](int x, int y) { buildings[x][y].isWater = true; }, false},
        {"tunnel", [](int x, int y) { buildings[x][y].isTunnel = true; }, false},
        {"covered by a building or tree", [](int x, int y) { tileStats[x][y].isBuilding = true; }, false},
        {"locked land", [](int x, int y) { tileStats[x][y].isLocked = true; }, false},
        {"sloped", [](int x, int y) { buildings[x][y].isFlat = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fresh MapTile clears the previous case's network or water, and freeTile restores the
        // lock and building flags, which live in tileStats. The change must follow both or it
        // would be overwritten.
        buildings[10][12] = MapTile{};
        freeTile(10, 12);
        c.change(10, 12);
        EXPECT_EQ(present::isFreeTile(10, 12), c.free);
        draws.clear();
        drawTileAfter(0, 10, 12);
        // On a blocked tile the scripted pair fails and the script runs out. Further draws give
        // the lowest value, again the locked-out corner, until the search gives up and marks the
        // present invalid.
        EXPECT_EQ(!Present::make()->presentIsInvalid, c.free);
    }
    freeTile(10, 12);
    EXPECT_FALSE(present::isFreeTile(0, 12));    // the border ring is never a place
    EXPECT_FALSE(present::isFreeTile(10, 201));  // nor beyond the map
}

TEST_F(PresentTest, TheSearchTakesTheThousandthTryAndGivesUpAfterIt) {
    freeTile(10, 12);
    // One failure fewer than the limit, so the free tile comes up on the very last try allowed.
    drawTileAfter(present::maxTries - 1, 10, 12);
    auto found = Present::make();
    EXPECT_FALSE(found->presentIsInvalid);
    EXPECT_EQ(found->gridX, 10);
    EXPECT_EQ(found->gridY, 12);

    draws.clear();
    drawCount = 0;
    drawTileAfter(present::maxTries, 10, 12);  // the free tile comes one try too late
    // Taken before the failed attempt, to show that it leaves no picture behind in the layer.
    const std::size_t layerBefore = display_buildingDisplayGroup->numChildren();
    EXPECT_FALSE(present::makePresent());
    // Two draws a try, and not one more: the pair for the free tile is still in the script when
    // the search ends.
    EXPECT_EQ(drawCount, 2 * present::maxTries);
    EXPECT_FALSE(present::hasPresent());  // the next check tries again
    EXPECT_EQ(display_buildingDisplayGroup->numChildren(), layerBefore);
}

TEST_F(PresentTest, ATapPaysFiveToTwentyGoldOnceStampedWithTheGameTime) {
    const std::int64_t christmas = localTime(2031, 12, 26, 12);
    gameStats.gameTime = christmas;
    // The device clock is far from the game time (the server's clock).
    rt.deviceClock().anchor(rt.clock(), static_cast<double>(christmas + 5 * 86400));
    // A balance other than zero shows that the payout is added to it: 100 + 13 = 113.
    gameStats.setGold(100);
    freeTile(10, 12);
    drawTileAfter(3, 10, 12);
    ASSERT_TRUE(present::makePresent());
    auto p = present::placed();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->canTap);
    EXPECT_TRUE(inBuildingLayer(p->graphic));
    const MapPoint at = gridToScreenXY(10, 12);
    EXPECT_DOUBLE_EQ(p->graphic->x(), at.x);
    // The picture is raised by the tile's height, 2 from freeTile, times tileZ, and by another
    // half tile.
    EXPECT_DOUBLE_EQ(p->graphic->y(), at.y - (2 * tileZ + tileH / 2));

    // The script is replaced only after the tile has been drawn, and it holds a single payout. If
    // the second tap paid as well, it would draw the lowest value, 5, from the empty script and
    // the balance would be 118.
    draws = {13};
    p->onTap();
    p->onTap();
    EXPECT_EQ(gameStats.getGold(), 113);
    ASSERT_FALSE(gameStats.messageLog.empty());
    EXPECT_EQ(gameStats.messageLog.back().message, "reward: 13 gold");
    EXPECT_EQ(hud.flown, (std::vector<std::pair<std::string, double>>{{"gold", 13}}));
    // The device clock is five days ahead, so a stamp taken from it would differ by 432000
    // seconds.
    EXPECT_EQ(gameStats.timeLastPresentBonus, static_cast<double>(christmas));
    EXPECT_FALSE(present::isDue());  // a day of game time has not passed

    rt.advance(600);  // the fade is over
    // The collected present lets go of its picture and sparkle by itself once the fade ends,
    // without a call of destroy.
    EXPECT_FALSE(p->graphic);
    EXPECT_FALSE(p->emitter);
    EXPECT_TRUE(present::hasPresent());  // the run's slot stays taken

    // The payout is drawn from 5 to 20.
    std::vector<std::pair<long long, long long>> ranges;
    present::setRandomSource([&ranges](long long lo, long long hi) {
        ranges.emplace_back(lo, hi);
        return lo;
    });
    // This present was not made through the tile search, so canTap is set by hand to let the tap
    // count. The single recorded range also shows that a payout takes just one draw.
    Present q;
    q.canTap = true;
    q.onTap();
    EXPECT_EQ(ranges, (std::vector<std::pair<long long, long long>>{{5, 20}}));
}

TEST_F(PresentTest, ATapOnThePictureCollectsIt) {
    freeTile(100, 100);
    drawTileAfter(0, 100, 100);
    ASSERT_TRUE(present::makePresent());
    auto p = present::placed();
    // Scripted after makePresent, whose tile search would otherwise use up the 7 as a coordinate.
    draws = {7};
    engine::TouchEvent tap;
    // The tap goes in through the picture, so this covers the link from the graphic to the payout,
    // which the direct onTap calls above bypass.
    p->graphic->dispatchTap(tap);
    EXPECT_FALSE(p->canTap);
    EXPECT_EQ(gameStats.getGold(), 7);
}

TEST_F(PresentTest, APresentIsDueInTheSeasonADayAfterTheLastCollection) {
    const std::int64_t christmas = localTime(2031, 12, 25);
    struct Case {
        const char* what;
        std::int64_t gameTime;
        double lastCollected;
        int firstLoad;
        bool myMap, due;
    };
    // Both ends of the season are inclusive: 25 December 00:00:00 and 6 January 00:00:00 are due,
    // a second outside either is not. The wait after a collection is strict: 86400 seconds are too
    // few, 86401 are enough. A last collection of 0 lies so far back that it never blocks.
    const Case cases[] = {
        {"season's first second", christmas, 0, 0, true, true},
        {"the evening before", localTime(2031, 12, 24, 23, 59, 59), 0, 0, true, false},
        {"6 January midnight", localTime(2032, 1, 6), 0, 0, true, true},
        {"a second later", localTime(2032, 1, 6) + 1, 0, 0, true, false},
        {"collected a day ago exactly", christmas + 86400, double(christmas), 0, true, false},
        {"collected a day and a second ago", christmas + 86401, double(christmas), 0, true, true},
        {"the tutorial runs", christmas, 0, 1, true, false},
        {"a visited city", christmas, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets all four inputs, so no row depends on the one before it.
        gameStats.gameTime = c.gameTime;
        gameStats.timeLastPresentBonus = c.lastCollected;
        gameStats.firstLoad = c.firstLoad;
        gameStats.myMap = c.myMap;
        EXPECT_EQ(present::isDue(), c.due);
    }
}

TEST_F(PresentTest, TheSparkleFollowsTheZoomUntilDestroyRemovesThePresent) {
    freeTile(10, 12);
    drawTileAfter(0, 10, 12);
    ASSERT_TRUE(present::makePresent());
    auto p = present::placed();
    // The picture and the sparkle are held here as well, because destroy empties the present's own
    // pointers and both are still examined afterwards.
    const engine::GroupPtr graphic = p->graphic;
    ASSERT_TRUE(p->emitter);
    const EmitterPtr sparkle = p->emitter;
    view.zoomValue = 2;
    // The size is brought up to date as time passes, not when the zoom changes, so the clock has
    // to move before the check.
    rt.advance(20);
    EXPECT_DOUBLE_EQ(sparkle->startParticleSize, sparkle->startSize * 2);

    p->destroy();
    EXPECT_FALSE(inBuildingLayer(graphic));
    EXPECT_FALSE(p->graphic);
    EXPECT_FALSE(p->emitter);
    // Were the sparkle still followed, this zoom would make it three times its start size. It
    // stays at twice, so destroy has ended the updates.
    view.zoomValue = 3;
    rt.advance(20);
    EXPECT_DOUBLE_EQ(sparkle->startParticleSize, sparkle->startSize * 2);  // no longer sized
}

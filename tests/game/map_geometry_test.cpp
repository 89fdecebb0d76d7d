// Projection, inverse conversions, depth keys, insertion by depth, the camera move and the
// deferred vehicle loading.
#include <cmath>

#include "map_fixture.hpp"
#include "support/game/portdoubles.hpp"
#include "view/layers.hpp"

using namespace gridmere;
using maptest::MapTest;

TEST(MapProjection, KnownTilesAndRoundTripOverMapAndBorder) {
    struct Case {
        double gx, gy, wx, wy;
    } cases[] = {{1, 1, 0, -2970},   {100, 100, 0, 0},    {200, 200, 0, 3000},
                 {200, 1, 5970, 15}, {1, 200, -5970, 15}, {0, 0, 0, -3000}};
    for (const auto& c : cases) {
        const MapPoint p = gridToScreenXY(c.gx, c.gy);
        EXPECT_EQ(p.x, c.wx) << c.gx << "," << c.gy;
        EXPECT_EQ(p.y, c.wy) << c.gx << "," << c.gy;
    }
    // Every tile of the grid, the ring included, comes back from its projected point, and from
    // points up to just under half a tile (grid terms) away from it.
    for (int gx = 0; gx <= 201; ++gx)
        for (int gy = 0; gy <= 201; ++gy) {
            const MapPoint p = gridToScreenXY(gx, gy);
            ASSERT_EQ(worldXYToGrid(p.x, p.y), (GridPos{gx, gy}));
            const MapPoint q = gridToScreenXY(gx + 0.49, gy - 0.49);
            ASSERT_EQ(worldXYToGrid(q.x, q.y), (GridPos{gx, gy}));
            // The screen point of the projected point, at any camera, is the same tile.
            const double mx = 13 + gx, my = -40 - gy, s = 0.5 + (gx % 7) * 0.25;
            ASSERT_EQ(screenXYToGrid(mx + p.x * s, my + p.y * 0.9 * s, mx, my, s), (GridPos{gx, gy}));
        }
}

TEST(MapProjection, ScreenPointsAboveAndBelowATile) {
    EXPECT_EQ(screenXYToGrid(0, 0, 0, 0, 1), (GridPos{100, 100}));
    EXPECT_EQ(screenXYToGrid(0, -14, 0, 0, 1), (GridPos{99, 99}));
    EXPECT_EQ(screenXYToGrid(0, 14, 0, 0, 1), (GridPos{101, 101}));
    // Off the map the answer lies outside 1 .. 200.
    EXPECT_EQ(screenXYToGrid(0, -4000, 0, 0, 1), (GridPos{-48, -48}));
}

TEST(MapDepth, KeysOfBuildingsOfEverySizeAgainstTheirNeighbours) {
    EXPECT_DOUBLE_EQ(depthKey(100, 100), 0);
    EXPECT_DOUBLE_EQ(depthKey(101, 100), 15.0025);
    EXPECT_DOUBLE_EQ(depthKey(100, 101), 14.9975);
    EXPECT_DOUBLE_EQ(depthKey(100, 100, 2), -15);
    EXPECT_DOUBLE_EQ(depthKey(100, 100, 3), -30);
    EXPECT_DOUBLE_EQ(lockMarkerDepthKey(100, 100), -120);
    for (int n = 1; n <= 6; ++n) {
        const int x = 120, y = 80;
        const double k = depthKey(x, y, n);
        // In front of every footprint tile's own key and of the tiles behind the footprint ...
        for (int i = x - n + 1; i <= x; ++i) EXPECT_GT(k, depthKey(i, y - n, 1)) << n;
        for (int j = y - n + 1; j <= y; ++j) EXPECT_GT(k, depthKey(x - n, j, 1)) << n;
        // ... and behind the tiles in front of its front edges.
        for (int i = x - n + 1; i <= x; ++i) EXPECT_LT(k, depthKey(i, y + 1, 1)) << n;
        for (int j = y - n + 1; j <= y; ++j) EXPECT_LT(k, depthKey(x + 1, j, 1)) << n;
        // The key equals that of the row through the footprint's middle.
        EXPECT_NEAR(k, depthKey(x - (n - 1) / 2.0, y - (n - 1) / 2.0, 1), 1e-9) << n;
    }
}

TEST(MapDepth, FootprintOfASizeNBuilding) {
    for (int n = 1; n <= 6; ++n) {
        const Footprint f = buildingFootprint(120, 80, n);
        EXPECT_EQ(f.xMin, 120 - n + 1);
        EXPECT_EQ(f.yMin, 80 - n + 1);
        int tiles = 0;
        double frontKey = -1e9;
        GridPos front{};
        for (int x = 110; x <= 130; ++x)
            for (int y = 70; y <= 90; ++y)
                if (f.contains(x, y)) {
                    ++tiles;
                    if (depthKey(x, y) > frontKey) frontKey = depthKey(x, y), front = {x, y};
                }
        EXPECT_EQ(tiles, n * n);
        EXPECT_EQ(front, (GridPos{120, 80})) << "the anchor is the frontmost tile, size " << n;
    }
}

namespace {
engine::DisplayPtr keyed(double z, const std::string& name) {
    auto o = std::make_shared<engine::RectShape>(1, 1);
    setDepthKeyOf(*o, z);
    o->setName(name);
    return o;
}
std::string order(const engine::Group& g) {
    std::string s;
    for (const auto& c : g.children()) s += c->name() + " ";
    return s;
}
}  // namespace

TEST_F(MapTest, InsertionByDepthKeepsTheLayerOrdered) {
    auto object = keyed(5, "o");
    // No visible layer content: nothing moves.
    display_buildingDisplayGroup = std::make_shared<engine::Group>();
    planeDisplayGroup = std::make_shared<engine::Group>();
    insertIntoBuildingsGroup(object);
    EXPECT_EQ(object->parent(), nullptr);

    for (double z : {0.0, 10.0, 20.0, 30.0, 40.0})
        display_buildingDisplayGroup->insert(keyed(z, std::to_string(int(z))));
    struct Case {
        double z;
        const char* expected;
    } cases[] = {
        {0, "o s 0 10 20 30 40 "},  {-5, "o s 0 10 20 30 40 "}, {40, "0 10 20 30 40 o s "},
        {99, "0 10 20 30 40 o s "}, {25, "0 10 20 o s 30 40 "}, {20, "0 10 o s 20 30 40 "},
        {11, "0 10 o s 20 30 40 "},
    };
    for (const auto& c : cases) {
        auto o = keyed(c.z, "o");
        auto s = keyed(c.z, "s");
        insertIntoBuildingsGroup(o, s);
        EXPECT_EQ(order(*display_buildingDisplayGroup), c.expected) << c.z;
        o->removeSelf();
        s->removeSelf();
    }
    // An object already in the layer is moved, not doubled; a missing key counts as 0.
    auto moving = keyed(35, "m");
    display_buildingDisplayGroup->insert(0, moving);
    insertIntoBuildingsGroup(moving);
    EXPECT_EQ(order(*display_buildingDisplayGroup), "0 10 20 30 m 40 ");
    auto bare = std::make_shared<engine::RectShape>(1, 1);
    bare->setName("b");
    insertIntoBuildingsGroup(bare);
    EXPECT_EQ(order(*display_buildingDisplayGroup).substr(0, 4), "b 0 ");
}

TEST(MapCamera, CentreOnMovesOnlyForLargeShifts) {
    // Camera at the origin, zoom 1, the screen centre at (0, 0): tile (100, 100) is under it.
    struct Case {
        double gx, gy, sx, sy;
        bool moves;
    } cases[] = {{100, 100, 0, 27, false}, {102, 100, -60, 0, false}, {103, 100, -90, -13.5, true}};
    for (const auto& c : cases) {
        const CameraShift s = centreOnShift(c.gx, c.gy, 0, false, 0, 0, 1, 0, 0);
        EXPECT_DOUBLE_EQ(s.x, c.sx);
        EXPECT_DOUBLE_EQ(s.y, c.sy);
        EXPECT_EQ(s.moves, c.moves);
    }
    // The extra shift counts only above 15 (buildings of size 2 and more).
    EXPECT_DOUBLE_EQ(centreOnShift(100, 100, 15, true, 0, 0, 1, 0, 0).y, 27);
    EXPECT_DOUBLE_EQ(centreOnShift(100, 100, 30, true, 0, 0, 1, 0, 0).y, 57);
}

TEST_F(MapTest, CentreOnMovesTheMapGroup) {
    masterDisplayGroup = std::make_shared<engine::Group>();
    masterDisplayGroup->setPosition(originX + centreX, originY + centreY);
    centreOn(110, 100);
    EXPECT_DOUBLE_EQ(masterDisplayGroup->x(), originX + centreX - 300);
    EXPECT_DOUBLE_EQ(masterDisplayGroup->y(), originY + centreY - 135 + 27);
}

TEST_F(MapTest, VehicleModulesLoadOnceWhenTheLookIsChosen) {
    resetDayOrNightForTests();
    int loads = 0;
    std::string look;
    gameStats.dayOrNight.clear();  // not chosen yet
    testsupport::FakeTraffic traffic;
    auto bound = testsupport::bindPort(traffic);
    traffic.vehicleModules = [&](const std::string& l) {
        ++loads;
        look = l;
    };
    setDayOrNight();
    setDayOrNight();  // a second call while polling starts no second chain
    engine::runtime().advance(200);
    EXPECT_EQ(loads, 0);
    gameStats.dayOrNight = "night";
    engine::runtime().advance(100);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(look, "night");
    setDayOrNight();
    engine::runtime().advance(100);
    EXPECT_EQ(loads, 1);
    resetDayOrNightForTests();
}

// Coast frames, ship water and berths; service coverage by reach, sums, kinds and footprints.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/config.hpp"
#include "support/game/portdoubles.hpp"
#include "tiles_fixture.hpp"

using namespace gridmere;

namespace tilestest {
namespace {

TEST_F(TilesTest, CoastFramesAndShipWater) {
    struct Case {
        const char* name;
        int ox, oy;
        std::vector<std::string> rows;
        int px, py;  // the probed tile, relative to (ox, oy)
        std::optional<int> frame;
        bool ship;
    };
    const std::vector<Case> cases = {
        {"lone water tile", 50, 50, {"...", ".~.", "..."}, 1, 1, 0, true},
        {"open water", 50, 50, {"~~~", "~~~", "~~~"}, 1, 1, 15, true},
        {"land only towards x - 1", 50, 50, {".~~", ".~~", ".~~"}, 1, 1, 9, true},
        {"land only towards y - 1", 50, 50, {"...", "~~~", "~~~"}, 1, 1, 10, true},
        {"water on the map edge", 1, 50, {"~~", "~~", "~~"}, 0, 1, 9, true},
        {"a tree neighbour is no water", 50, 50, {"~t~", "~~~", "~~~"}, 1, 1, 10, true},
        {"water under a tree", 50, 50, {"~t~", "~~~", "~~~"}, 1, 0, std::nullopt, false},
        {"a steep neighbour is no water", 50, 50, {"~^~", "~~~", "~~~"}, 1, 1, 10, true},
        {"a neighbour with one corner up is water", 50, 50, {"~/~", "~~~", "~~~"}, 1, 1, 15, true},
        {"one corner up is framed", 50, 50, {"~~~", "~/~", "~~~"}, 1, 1, 15, true},
        {"two corners up", 50, 50, {"~~~", "~^~", "~~~"}, 1, 1, std::nullopt, false},
        {"road across water without a bridge", 50, 50, {"~~~", "~w~", "~~~"}, 1, 1, 15, false},
        {"road bridge", 50, 50, {"~~~", "~b~", "~~~"}, 1, 1, 15, true},
        {"path bridge", 50, 50, {"~~~", "~q~", "~~~"}, 1, 1, 15, true},
        {"land", 50, 50, {"~~~", "~.~", "~~~"}, 1, 1, std::nullopt, false},
    };
    for (const Case& c : cases) {
        for (int x = 1; x <= 60; ++x)
            for (int y = 45; y <= 60; ++y) buildings[x][y] = landTile(x, y);
        draw(c.ox, c.oy, c.rows);
        rebuildBuildings();
        rebuildWater();
        const int x = c.ox + c.px, y = c.oy + c.py;
        EXPECT_EQ(getWaterIndex(x, y), c.frame) << c.name;
        EXPECT_EQ(cell(x, y).canShipBeHere, c.ship) << c.name;
    }
}

TEST_F(TilesTest, CoveredWaterIsShipWaterOnlyAsABerth) {
    draw(60, 59, {"~~~~", "~~~~", "~~~~"});
    for (auto [mirror, berth] : {std::pair{0, true}, {1, false}}) {
        place(61, 60, "m5", mirror);  // size 2: covers 60..61 x 59..60
        rebuildBuildings();
        rebuildWater();
        EXPECT_EQ(cell(60, 60).canShipBeHere, berth) << mirror;
        EXPECT_FALSE(getWaterIndex(60, 60).has_value());
        EXPECT_FALSE(cell(61, 60).canShipBeHere);
        EXPECT_EQ(getWaterIndex(62, 60), 9);  // the covered tile at x - 1 is no open water
    }
    // The same pier of mirror 1 makes the tile at y - 1 of its anchor a berth.
    place(61, 61, "m5", 1);
    rebuildBuildings();
    rebuildWater();
    EXPECT_TRUE(cell(61, 60).canShipBeHere);
}

TEST_F(TilesTest, WaterPassHandsTheGridToTheBoatsEvenWhenTheyFail) {
    int handed = 0;
    testsupport::FakeTraffic traffic;
    auto bound = testsupport::bindPort(traffic);
    traffic.boatsGrid = [&handed] { ++handed; };
    rebuildWater();
    EXPECT_EQ(handed, 1);
    _debug = true;  // the hand-over is protected in every build
    traffic.boatsGrid = [] { throw std::runtime_error("no boats"); };
    EXPECT_NO_THROW(rebuildWater());
}

double coverageAt(int x, int y) {
    return tileStats[x][y].police;
}

TEST_F(TilesTest, CoverageByDistanceFromOneSource) {
    // Reach 3, values by distance along x and y from the anchor, in all four directions.
    place(100, 100, "s1");
    rebuildAll();
    const double table[4][4] = {
        {1, 1, 0.833, 0.667}, {1, 1, 0.833, 0.613}, {0.833, 0.833, 0.833, 0.465}, {0.667, 0.613, 0.465, 0}};
    for (int dy = 0; dy <= 3; ++dy)
        for (int dx = 0; dx <= 3; ++dx)
            for (auto [sx, sy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
                EXPECT_NEAR(coverageAt(100 + sx * dx, 100 + sy * dy), table[dy][dx], 0.0005)
                    << dx << "," << dy;
    EXPECT_EQ(coverageAt(104, 100), 0);
    EXPECT_EQ(cell(101, 100).fire, 0);
}

TEST_F(TilesTest, CoverageReachGrowsWithUpgrades) {
    struct Case {
        const char* code;
        int upgrade, dx, dy;
        double expected;
    };
    // Reach = radius + floor(upgrade / 2).
    for (const Case& c : {Case{"s4", 0, 5, 0, 0.4},
                          {"s4", 1, 5, 0, 0.4},
                          {"s4", 0, 5, 4, 0},
                          {"s4", 0, 5, 5, 0},
                          {"s1", 4, 5, 0, 0.4},
                          {"s1", 4, 4, 0, 0.6},
                          {"s1", 3, 4, 0, 0.5},
                          {"s1", 1, 4, 0, 0}}) {
        for (int x = 90; x <= 110; ++x)
            for (int y = 90; y <= 110; ++y) buildings[x][y] = landTile(x, y);
        place(100, 100, c.code).upgrade = c.upgrade;
        rebuildAll();
        EXPECT_NEAR(coverageAt(100 + c.dx, 100 + c.dy), c.expected, 1e-9)
            << c.code << " upgrade " << c.upgrade << " at " << c.dx << "," << c.dy;
    }
}

TEST_F(TilesTest, CoverageSumsAreClampedAndKindsKeptApart) {
    place(100, 100, "s1");
    place(104, 100, "s1");
    place(100, 104, "s2");
    rebuildAll();
    EXPECT_EQ(coverageAt(102, 100), 1);                // 0.833 + 0.833
    EXPECT_NEAR(coverageAt(100, 102), 0.833, 0.0005);  // out of the second station's reach
    EXPECT_NEAR(cell(100, 102).fire, 0.833, 0.0005);
    EXPECT_EQ(cell(102, 100).fire, 0);
    for (int x = 95; x <= 110; ++x)
        for (int y = 95; y <= 110; ++y) ASSERT_LE(coverageAt(x, y), 1.0);
}

TEST_F(TilesTest, EmergencyCoversThreeKindsOnlyWhenNextToTransport) {
    place(50, 50, "s3");  // emergency, size 2, needs a road
    rebuildAll();
    EXPECT_EQ(cell(50, 50).police, 0);
    EXPECT_EQ(cell(49, 49).health, 0);

    buildings[48][48].isRoad = true;  // touches the footprint's corner diagonally
    rebuildAll();
    for (auto [x, y] : {std::pair{50, 50}, {49, 49}}) {
        const TileStatsCell& c = cell(x, y);
        EXPECT_EQ(c.police, 1);
        EXPECT_EQ(c.fire, 1);
        EXPECT_EQ(c.health, 1);
        EXPECT_EQ(c.education, 0);
    }
}

TEST_F(TilesTest, LargeBuildingsTakeTheBestCoverageOfTheirFootprint) {
    // Police of reach 3 at (10, 10); a size-3 building anchored at (14, 12) covers 12..14 x 10..12,
    // of which only x 12 and 13 lie within reach (0.833 at best), x 14 outside.
    place(10, 10, "s1");
    place(14, 12, "c2");
    rebuildAll();
    for (int x = 12; x <= 14; ++x)
        for (int y = 10; y <= 12; ++y) EXPECT_NEAR(coverageAt(x, y), 0.833, 0.0005) << x << "," << y;
    EXPECT_EQ(coverageAt(15, 12), 0);

    // A reach of 0 covers the source's own footprint only.
    place(70, 70, "s5");
    rebuildAll();
    for (auto [x, y, v] : {std::tuple{70, 70, 1.0}, {69, 69, 1.0}, {71, 70, 0.0}, {68, 70, 0.0}})
        EXPECT_EQ(coverageAt(x, y), v) << x << "," << y;
}

// The coverage worked out tile by tile from the rules, for comparison with the pass: the sources
// in map order, each adding its value to the tiles within its reach (its anchor set to 1), then
// every tile clamped and every large footprint given its best value.
std::array<std::vector<double>, 4> coverageByTheRules() {
    constexpr int side = TileStatsGrid::side;
    std::array<std::vector<double>, 4> out;
    for (auto& plane : out) plane.assign(static_cast<std::size_t>(side) * side, 0.0);
    auto at = [&](std::size_t kind, int x, int y) -> double& {
        return out[kind][static_cast<std::size_t>(x) * side + static_cast<std::size_t>(y)];
    };
    for (int cx = 1; cx <= 200; ++cx)
        for (int cy = 1; cy <= 200; ++cy) {
            const MapTile& t = buildings[cx][cy];
            if (t.cityService.empty() || (t.needsRoad && !isNextToTransport(cx, cy, t.size))) continue;
            const std::string service = t.cityService.str();
            const bool kinds[4] = {service == "police" || service == "emergency",
                                   service == "fire" || service == "emergency",
                                   service == "health" || service == "emergency", service == "education"};
            const double r = t.radius + std::floor(t.upgrade / 2.0);
            for (int x = 1; x <= 200; ++x)
                for (int y = 1; y <= 200; ++y) {
                    if (x < cx - r || x > cx + r || y < cy - r || y > cy + r) continue;
                    const double d = getRadius(cx, cy, x, y);
                    const double dd = d < 2 ? 0 : d < 3 ? 0.5 : d > r + 1 ? r : d - 2;
                    const double value = (r - dd) / r;
                    for (std::size_t k = 0; k < 4; ++k) {
                        if (!kinds[k]) continue;
                        if (x == cx && y == cy)
                            at(k, x, y) = 1;
                        else if (value > 0)
                            at(k, x, y) += value;
                    }
                }
        }
    for (auto& plane : out)
        for (double& v : plane) v = std::clamp(v, 0.0, 1.0);
    for (int ax = 1; ax <= 200; ++ax)
        for (int ay = 1; ay <= 200; ++ay) {
            const MapTile& t = buildings[ax][ay];
            if (t.building.empty() || t.building == "padlock" || t.size <= 1) continue;
            for (std::size_t k = 0; k < 4; ++k) {
                double best = 0;
                for (int x = std::max(1, ax - t.size + 1); x <= ax; ++x)
                    for (int y = std::max(1, ay - t.size + 1); y <= ay; ++y)
                        best = std::max(best, at(k, x, y));
                for (int x = std::max(1, ax - t.size + 1); x <= ax; ++x)
                    for (int y = std::max(1, ay - t.size + 1); y <= ay; ++y) at(k, x, y) = best;
            }
        }
    return out;
}

// A crowded map: services of every kind and reach (upgraded, some on the map's edge, some beside a
// road), large buildings overlapping their reach and each other, roads here and there. The pass
// must give every tile exactly the figures of the rules, also when it runs again on a changed map.
TEST_F(TilesTest, CoverageOfACrowdedMapIsExactlyThatOfTheRules) {
    std::mt19937 random(7);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* services[] = {"s1", "s2", "s3", "s4", "s5"};
    auto compare = [](const char* when) {
        const auto expected = coverageByTheRules();
        int wrong = 0;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                const TileStatsCell& c = cell(x, y);
                const double got[4] = {c.police, c.fire, c.health, c.education};
                for (std::size_t k = 0; k < 4; ++k) {
                    const double want = expected[k][static_cast<std::size_t>(x) * TileStatsGrid::side +
                                                    static_cast<std::size_t>(y)];
                    if (got[k] != want && ++wrong <= 5)
                        ADD_FAILURE() << when << ": kind " << k << " at " << x << "," << y << " is " << got[k]
                                      << ", the rules give " << want;
                }
            }
        EXPECT_EQ(wrong, 0) << when;
    };
    for (int i = 0; i < 2500; ++i) buildings[1 + pick(200)][1 + pick(200)].isRoad = true;
    for (int i = 0; i < 400; ++i) place(1 + pick(200), 1 + pick(200), pick(2) ? "c2" : "c3");
    for (int i = 0; i < 350; ++i) {
        MapTile& t = place(1 + pick(200), 1 + pick(200), services[pick(5)]);
        t.upgrade = pick(11);
    }
    place(1, 1, "s4").upgrade = 10;
    place(200, 200, "s3").upgrade = 9;
    rebuildAll();
    compare("first pass");

    // Half the services gone and others moved: nothing of the first pass may stay behind.
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (!buildings[x][y].cityService.empty() && pick(2)) buildings[x][y] = landTile(x, y);
    for (int i = 0; i < 60; ++i) place(1 + pick(200), 1 + pick(200), services[pick(5)]).upgrade = pick(11);
    rebuildAll();
    compare("second pass");

    // The same map on a fresh grid: the pass finds the sources of the last one and must still write
    // every cell.
    resetTileStats();
    rebuildAll();
    compare("same map, fresh grid");
    // A large building alone added, no source changed: its footprint takes its best value.
    place(120, 120, "c3");
    rebuildAll();
    compare("a large building added");
    // A service's reach alone changed.
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (!buildings[x][y].cityService.empty()) {
                buildings[x][y].upgrade = buildings[x][y].upgrade < 9 ? buildings[x][y].upgrade + 2 : 0;
                x = y = 201;
            }
    rebuildAll();
    compare("one reach changed");
}

}  // namespace
}  // namespace tilestest

// The shared tile-route engine on a small table: point lists, spawning, the update groups, culling
// to the screen and respawning.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime.hpp"
#include "engine/sheet.hpp"
#include "model/constants.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "vehicles/tileroute.hpp"

using namespace gridmere;

namespace {

struct TestAgent : trafficAgent {
    int respawns = 0, respawnFailures = 0;
};

// Code 1 runs along +x (entry 4, exit 4); code 2 has only a list for entry 0 (which spawning drops);
// code 3 has no table entry.
trafficConfig lineConfig(double baseSpeed = 1) {
    trafficConfig c;
    c.baseSpeed = baseSpeed;
    c.vertices = {{0, 18}, {72, 18}, {36, 18}, {72, 36}};
    RouteSpec along;
    along.exitPoint = 4;
    along.paths = {{1, 5}, {2, 5}};
    RouteSpec stay;
    stay.exitPoint = 0;
    stay.paths = {{3, 5}, {2, 5}};
    c.routes = {along, stay};
    TileSpec straight;
    straight.routes[4] = {1};
    TileSpec onlyZero;
    onlyZero.routes[0] = {2};
    TileSpec none;
    none.present = false;
    c.tiles = {straight, onlyZero, none};
    return c;
}

class LineEngine final : public TileRouteEngine<TestAgent> {
  public:
    explicit LineEngine(trafficConfig& c, engine::Group* layer) : TileRouteEngine(c), layer_(layer) {}
    int respawnTileX = 0;  // the respawn test passes only on this column (0: never)

  protected:
    int tileCode(const TestAgent&, int x, int y) const override { return (*map)[x][y].roadTile; }
    double originConstant() const override { return -3000; }
    bool isRespawnTile(int x, int) const override { return x == respawnTileX; }
    std::shared_ptr<engine::Sprite> makeSprite(TestAgent&, const SpawnRecord&) override {
        auto s = std::make_shared<engine::Sprite>(
            nullptr, std::vector<engine::SpriteSequence>{{"h", {0, 1, 2, 3, 4, 5, 6, 7}}});
        s->setVisible(false);
        layer_->insert(s);
        return s;
    }
    void onRespawned(TestAgent& a) override { ++a.respawns; }
    void onRespawnFailed(TestAgent& a, const RespawnTile&) override { ++a.respawnFailures; }

  private:
    engine::Group* layer_;
};

class TileRouteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetGame();
        layer = std::make_shared<engine::Group>();
    }
    void TearDown() override { testsupport::resetGame(); }
    // A row of code-1 tiles along x at y = 100 from x0 to x1.
    static void layRow(int x0, int x1, int code = 1) {
        for (int x = x0; x <= x1; ++x) tileStats[x][100].roadTile = code;
    }
    static void showWholeMap() {
        gameStats.xMinScreen = -100000;
        gameStats.yMinScreen = -100000;
        gameStats.xMaxScreen = 100000;
        gameStats.yMaxScreen = 100000;
    }
    std::shared_ptr<engine::Group> layer;
};

TEST_F(TileRouteTest, BuildingScalesVerticesAndSpacesPointsByBaseSpeed) {
    trafficConfig c = lineConfig(1);
    LineEngine e(c, layer.get());
    // The far corner of route space is the world offset (30, 30) from the tile's top corner, and the
    // configuration itself was scaled.
    EXPECT_NEAR(c.vertices[3].x, 30, 1e-4);
    EXPECT_NEAR(c.vertices[3].y, 30, 1e-4);
    // 72 units scale to 59.99998: 59 points, the start vertex excluded, the last on the end vertex.
    const PointList& path = e.tables().routes()[0].path;
    ASSERT_EQ(path.size(), 59u);
    EXPECT_NEAR(path.back().x, 72 * trafficScale - 30, 1e-9);
    EXPECT_GT(path.front().x, -30);
    EXPECT_EQ(path.front().heading, 5);

    // A segment shorter than the spacing gives one point, on its end vertex.
    trafficConfig wide = lineConfig(100);
    LineEngine w(wide, layer.get());
    ASSERT_EQ(w.tables().routes()[0].path.size(), 1u);
    EXPECT_NEAR(w.tables().routes()[0].path[0].x, 72 * trafficScale - 30, 1e-9);
    // Only entries with a list are entry points.
    EXPECT_EQ(w.tables().tile(1)->entryPoints, std::vector<int>{4});
    EXPECT_EQ(w.tables().tile(3), nullptr);
}

TEST_F(TileRouteTest, PauseRepeatsTheSegmentsLastPoint) {
    trafficConfig c = lineConfig(100);
    c.routes[0].paths = {{1, 5, 0, 0, true, false, 3}, {2, 5}};
    LineEngine e(c, layer.get());
    const PointList& path = e.tables().routes()[0].path;
    ASSERT_EQ(path.size(), 4u);
    for (const RoutePoint& p : path) {
        EXPECT_TRUE(p.pause);
        EXPECT_DOUBLE_EQ(p.x, path[0].x);
    }
}

TEST_F(TileRouteTest, SpawningDropsRecordsWithoutTableOrEntryAndRegistersTheHandler) {
    layRow(50, 60);
    tileStats[70][100].roadTile = 2;  // only entry 0
    tileStats[71][100].roadTile = 3;  // no table entry
    trafficConfig c = lineConfig();
    LineEngine e(c, layer.get());
    e.spawn({{70, 100}, {55, 100}, {71, 100}, {72, 100}, {56, 100}}, 2);
    EXPECT_EQ(e.agentCount(), 2u);
    EXPECT_EQ(layer->numChildren(), 2u);  // the dropped records' sprites went
    EXPECT_EQ(e.traffic[0].size(), 1u);
    EXPECT_EQ(e.traffic[1].size(), 1u);
    ASSERT_TRUE(e.handlerId());
    const auto id = *e.handlerId();
    EXPECT_TRUE(trafficFrameHandlerRegistered(id));
    e.destroyAllTraffic();
    EXPECT_FALSE(trafficFrameHandlerRegistered(id));
    EXPECT_EQ(layer->numChildren(), 0u);

    // An empty list registers nothing.
    e.spawn({}, 1);
    EXPECT_FALSE(e.hasHandler());
}

TEST_F(TileRouteTest, ReplacingAnEngineUnregistersItsHandlerAndRemovesItsSprites) {
    layRow(50, 60);
    trafficConfig c = lineConfig();
    auto first = std::make_unique<LineEngine>(c, layer.get());
    first->spawn({{55, 100}, {56, 100}}, 1);
    const auto id = *first->handlerId();
    trafficConfig c2 = lineConfig();
    first = std::make_unique<LineEngine>(c2, layer.get());
    EXPECT_FALSE(trafficFrameHandlerRegistered(id));
    EXPECT_EQ(layer->numChildren(), 0u);
}

TEST_F(TileRouteTest, GroupsRunInTurnStartingWithTheSecond) {
    layRow(1, 200);
    trafficConfig c = lineConfig();
    LineEngine e(c, layer.get());
    std::vector<SpawnRecord> recs;
    for (int i = 0; i < 8; ++i) recs.push_back({100 + i, 100});
    e.spawn(recs, 4);
    std::vector<int> order;
    for (int f = 0; f < 6; ++f) {
        e.onFrame();
        order.push_back(e.groupIndex);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 1, 2, 3}));
    // Every agent's speed is the group count: four points per update of its group.
    TestAgent& a = *e.traffic[1][0];
    a.point = 1;
    for (int f = 0; f < 4; ++f) e.onFrame();
    EXPECT_EQ(a.point, 5);
}

TEST_F(TileRouteTest, OffScreenAgentsMoveWithoutShowingTheirSprites) {
    layRow(1, 200);
    trafficConfig c = lineConfig();
    LineEngine e(c, layer.get());
    e.spawn({{100, 100}}, 1);
    TestAgent& a = *e.traffic[0][0];
    const double x0 = a.x, sx = a.image->x(), sy = a.image->y();
    // The rectangle is unset: nobody counts as on screen, no sprite is touched.
    e.onFrame();
    EXPECT_NE(a.x, x0);
    EXPECT_FALSE(a.image->isVisible());
    EXPECT_EQ(a.image->x(), sx);
    EXPECT_EQ(a.image->y(), sy);
    // On screen: the sprite follows and shows; on the rectangle's edge it counts as off screen.
    showWholeMap();
    e.onFrame();
    EXPECT_TRUE(a.image->isVisible());
    EXPECT_DOUBLE_EQ(a.image->x(), a.x);
    gameStats.xMaxScreen = a.x;
    e.onFrame();
    EXPECT_FALSE(a.image->isVisible());
}

TEST_F(TileRouteTest, ReachingTheNextTileOrLeavingTheMapRespawns) {
    layRow(198, 200);
    trafficConfig c = lineConfig();
    LineEngine e(c, layer.get());
    e.respawnTileX = 0;
    e.spawn({{199, 100}}, 1);
    TestAgent& a = *e.traffic[0][0];
    a.point = 59;
    e.onFrame();  // to tile 200 by exit 4
    EXPECT_EQ(a.xTile, 200);
    EXPECT_EQ(a.point, 1);
    EXPECT_EQ(a.respawns + a.respawnFailures, 0);
    // Off the map at x 201: no respawn tile passes, so it keeps its route and waits for the next change.
    a.point = 59;
    e.onFrame();
    EXPECT_EQ(a.respawnFailures, 1);
    EXPECT_EQ(a.exitPoint, 4);
    // With a respawn column, it takes a route there.
    for (int y = 1; y <= 200; ++y) tileStats[30][y].roadTile = 1;
    e.respawnTileX = 30;
    a.xTile = 200;
    a.point = 59;
    e.onFrame();
    EXPECT_EQ(a.respawns, 1);
    EXPECT_EQ(a.xTile, 30);
    const auto [ox, oy] = e.tileOrigin(30, a.yTile);
    EXPECT_DOUBLE_EQ(a.baseX, ox);
    EXPECT_DOUBLE_EQ(a.baseY, oy);
}

TEST_F(TileRouteTest, OriginFollowsTheTileAndItsHeight) {
    trafficConfig c = lineConfig();
    LineEngine e(c, layer.get());
    tileStats[10][20].height = 2 * tileZ;
    const auto [x, y] = e.tileOrigin(10, 20);
    EXPECT_DOUBLE_EQ(x, -300);
    EXPECT_DOUBLE_EQ(y, 28 * 15 - 3000 - 2 * tileZ);
}

}  // namespace

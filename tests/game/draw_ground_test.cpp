// A tile's ground drawn from its fields: land quad, walls, water and its mask, network pieces,
// bridges, lamps and props; the border ring draws nothing.
#include "draw_fixture.hpp"
#include "drawing/buildingpicture.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "drawing/tilesheets.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/tileref.hpp"
#include "model/tilestats.hpp"

using namespace gridmere;
using drawtest::DrawTest;

namespace {

void road(MapTile& t, int piece, bool dirt = false) {
    t.isRoad = true;
    t.isDirtRoad = dirt;
    t.indexRoad = piece;
}

TEST_F(DrawTest, LandQuadIsBentShadedKeyedAndInThePool) {
    MapTile& t = tile(100, 100);
    t.groundType = 7;
    tile(101, 100).landHeight = 2;  // raises the right and front vertices one step
    auto land = t.drawBackground();
    ASSERT_TRUE(land);
    EXPECT_EQ(land->parent(), pool.get());
    EXPECT_EQ(t.notDrawn, 1);
    EXPECT_FALSE(t.isVisible);
    EXPECT_TRUE(t.rightIsUp);
    EXPECT_DOUBLE_EQ(land->x(), 0);
    EXPECT_DOUBLE_EQ(land->y(), -tileZ);
    const auto& c = land->cornerOffsets();
    EXPECT_DOUBLE_EQ(c[1], 15);           // left vertex at the tile's own height
    EXPECT_DOUBLE_EQ(c[3], -tileZ);       // front raised one step
    EXPECT_DOUBLE_EQ(c[5], -15 - tileZ);  // right raised one step
    EXPECT_DOUBLE_EQ(land->xScale(), 0.996);
    EXPECT_DOUBLE_EQ(depthKeyOf(*land), depthKey(100, 100));
    ASSERT_TRUE(tileRefIfAny(*land));
    EXPECT_EQ(tileRefIfAny(*land)->gridX, 100);
    EXPECT_NEAR(land->fillColor().r, *tileShade(1, false, false, "texture7"), 1e-6);
    // Redrawing replaces every picture: nothing is drawn twice.
    t.drawBackground();
    EXPECT_EQ(pool->numChildren(), 1u);
}

TEST_F(DrawTest, FlatWaterHidesTheLandQuadButKeepsItsTouch) {
    MapTile& t = tile(50, 50);
    t.landHeight = 0;
    t.isWater = true;
    // The neighbours stay at height 1, so the tile would be a pit: give it a pond of its own.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            tile(50 + dx, 50 + dy).landHeight = 0, tile(50 + dx, 50 + dy).isWater = true;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) tile(50 + dx, 50 + dy).landHeight = 0;
    auto land = t.drawBackground();
    ASSERT_TRUE(land);
    EXPECT_TRUE(t.isFlat);
    EXPECT_FALSE(land->isVisible());
    EXPECT_TRUE(land->isHitTestable());
    EXPECT_TRUE(isLandHidden(*land));
    auto* water = dynamic_cast<engine::Sprite*>(g(50, 50).waterGraphic.get());
    ASSERT_TRUE(water);
    EXPECT_FALSE(water->hasMask());
    EXPECT_FALSE(water->isPlaying());
    EXPECT_DOUBLE_EQ(water->xScale(), 0.5);
    EXPECT_DOUBLE_EQ(water->y(), t.y - 4);

    // Land at height 1 still marked as water is drawn as land and stops being water.
    MapTile& wet = tile(20, 20);
    wet.isWater = true;
    wet.drawBackground();
    EXPECT_FALSE(wet.isWater);
    EXPECT_TRUE(g(20, 20).landGraphic->isVisible());
    EXPECT_FALSE(g(20, 20).waterGraphic);
}

TEST_F(DrawTest, WaterMaskAndBrightnessFollowSlopeLockAndNight) {
    // Water at height 0 whose x+1 side rises: mask 4, one-corner water at the diagonal: mask 11.
    for (int x = 58; x <= 72; ++x)
        for (int y = 58; y <= 72; ++y) tile(x, y).landHeight = 0, tile(x, y).isWater = true;
    tile(71, 64).landHeight = 1;  // x+1 of (70, 64) and the diagonal of (70, 63)
    tile(71, 64).isWater = false;
    tile(70, 64).drawBackground();
    EXPECT_EQ(g(70, 64).waterGraphic->component<WaterMaskRecord>().mask, 4);
    EXPECT_TRUE(g(70, 64).waterGraphic->hasMask());
    tile(70, 63).drawBackground();
    EXPECT_EQ(g(70, 63).waterGraphic->component<WaterMaskRecord>().mask, 11);

    // Brightness: 1 by day, less 0.15 on a locked tile of the own map; at night less 0.5, at most 0.75.
    gameStats.isNight = true;
    tile(65, 65).drawBackground();
    EXPECT_FLOAT_EQ(g(65, 65).waterGraphic->fillColor().r, 0.5f);
    tileStats[65][65].isLocked = true;
    tile(65, 65).drawBackground();
    EXPECT_FLOAT_EQ(g(65, 65).waterGraphic->fillColor().r, 0.35f);
    gameStats.myMap = false;
    tile(65, 65).drawBackground();
    EXPECT_FLOAT_EQ(g(65, 65).waterGraphic->fillColor().r, 0.5f);
}

TEST_F(DrawTest, WallsAlongTheTwoFarEdges) {
    MapTile& edge = tile(200, 100);
    edge.landHeight = 0;
    for (int y = 99; y <= 101; ++y) tile(199, y).landHeight = 0;
    tile(200, 99).landHeight = tile(200, 101).landHeight = 0;
    edge.drawBackground();
    EXPECT_FALSE(g(200, 100).landGraphicSide);  // height 0, no vertex raised

    edge.landHeight = 1;
    edge.drawBackground();
    auto side = std::dynamic_pointer_cast<engine::Group>(g(200, 100).landGraphicSide);
    ASSERT_TRUE(side);
    ASSERT_EQ(side->numChildren(), 1u);
    auto* face = dynamic_cast<engine::Polygon*>(side->child(0).get());
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->fillTexture);
    // From the surface down to 1 px below height 0: one step and a pixel at the front vertex.
    const auto& v = face->vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[2].y - v[1].y, tileZ + 1, 1e-9);
    EXPECT_NEAR(v[3].y - v[0].y, tileZ + 1, 1e-9);
    EXPECT_DOUBLE_EQ(face->xScale(), 0.99);

    MapTile& corner = tile(200, 200);
    corner.landHeight = 2;
    corner.drawBackground();
    auto both = std::dynamic_pointer_cast<engine::Group>(g(200, 200).landGraphicSide);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->numChildren(), 2u);
    EXPECT_FLOAT_EQ(both->child(1)->fillColor().r, 0.7f);  // the lower left face by day
}

TEST_F(DrawTest, RoadFramesDirtJoinsAndCodesWithoutPictures) {
    const engine::ImageSheet* roads = tileSheets().roads.get();
    struct Case {
        int north, south;  // road neighbours along y: 0 none, 1 dirt, 2 paved
        int frame;
    } straights[] = {{1, 2, 67}, {2, 1, 69}, {0, 0, 53}, {1, 1, 53}};
    for (const Case& c : straights) {
        road(tile(30, 30), 13, true);
        for (auto [y, kind] : {std::pair{29, c.north}, std::pair{31, c.south}}) {
            tile(30, y).isRoad = kind != 0;
            tile(30, y).isDirtRoad = kind == 1;
        }
        tile(30, 30).drawBackground();
        EXPECT_EQ(frameOf(g(30, 30).roadGraphic), c.frame) << c.north << c.south;
        EXPECT_EQ(sheetOf(g(30, 30).roadGraphic), roads);
    }
    road(tile(40, 40), 14, true);
    road(tile(41, 40), 14, true);
    road(tile(39, 40), 14);
    tile(40, 40).drawBackground();
    EXPECT_EQ(frameOf(g(40, 40).roadGraphic), 68);

    // Tunnel-mouth pieces 27 and 30 draw as straights; 28 and 29 draw no road, but railways keep them.
    for (auto [piece, frame] : {std::pair{27, 13}, std::pair{30, 14}, std::pair{28, 0}, std::pair{29, 0}}) {
        road(tile(50, 50), piece);
        tile(50, 50).drawBackground();
        EXPECT_EQ(frameOf(g(50, 50).roadGraphic), frame) << piece;
    }
    MapTile& rail = tile(60, 60);
    rail.isRailway = true;
    rail.indexRailway = 28;
    rail.drawBackground();
    EXPECT_EQ(frameOf(g(60, 60).trackGraphic), 28);
    EXPECT_FALSE(isBuildingPicture(*g(60, 60).trackGraphic));
}

TEST_F(DrawTest, BridgeArchesFromBothSheets) {
    const TileSheets& sheets = tileSheets();
    struct Case {
        int code;
        const engine::ImageSheet* sheet;
        int frame;
        double height, lower;
    } cases[] = {{5, sheets.bridges.get(), 5, 100, 0},
                 {18, sheets.bridges2.get(), 1, 150, -1},
                 {30, sheets.bridges2.get(), 13, 150, 2.5}};
    for (const Case& c : cases) {
        MapTile& t = tile(80, 80);
        t.landHeight = 0;
        road(t, 24);
        t.indexBridge = c.code;
        t.drawBackground();
        const auto& arch = g(80, 80).bridgeGraphic;
        ASSERT_TRUE(arch) << c.code;
        EXPECT_EQ(sheetOf(arch), c.sheet);
        EXPECT_EQ(frameOf(arch), c.frame);
        EXPECT_DOUBLE_EQ(arch->height(), c.height);
        EXPECT_DOUBLE_EQ(arch->y() - t.y, c.lower);
        EXPECT_DOUBLE_EQ(arch->xScale(), -1);  // along x
        EXPECT_DOUBLE_EQ(t.contentBounds().yMin, t.y - 150);
        EXPECT_FALSE(g(80, 80).streetLightGraphic);
    }
    // A dirt road bridge shows no arches; a plain span gets its one lamp.
    road(tile(80, 80), 21, true);
    tile(80, 80).drawBackground();
    EXPECT_FALSE(g(80, 80).bridgeGraphic);
    road(tile(80, 80), 21);
    tile(80, 80).indexBridge = -1;
    tile(80, 80).drawBackground();
    ASSERT_TRUE(g(80, 80).streetLightGraphic);
    EXPECT_DOUBLE_EQ(g(80, 80).streetLightGraphic->xScale(), 0.5);
}

TEST_F(DrawTest, CrossroadsHasATrafficLightUnlessUnderAnOverpass) {
    MapTile& t = tile(90, 90);
    road(t, 15);
    t.drawBackground();
    auto* light = dynamic_cast<engine::Sprite*>(g(90, 90).streetLightGraphic.get());
    ASSERT_TRUE(light);
    EXPECT_EQ(light->frameInSequence(), 0);
    EXPECT_FALSE(light->isPlaying());

    t.isOverpass = true;
    t.indexOverpass = 7;
    t.drawBackground();
    const auto& lamp = g(90, 90).streetLightGraphic;
    ASSERT_TRUE(lamp);
    EXPECT_FALSE(dynamic_cast<engine::Sprite*>(lamp.get()));
    EXPECT_DOUBLE_EQ(lamp->y(), t.y - tileZ - 24);
    EXPECT_EQ(frameOf(g(90, 90).overpassGraphic), 33);
    EXPECT_EQ(pool->numChildren(), 4u);  // land, road, deck, lamp: no traffic light left behind
}

TEST_F(DrawTest, StreetPropsSidesAvenueTreesAndStopMarks) {
    // An avenue along y whose partner lies at x+1: lamps on both sides, trees only towards x+1.
    MapTile& t = tile(110, 110);
    road(t, 13);
    t.roadLevel = 4;
    t.isAvenue = true;
    road(tile(111, 110), 13);
    tile(111, 110).isAvenue = true;
    t.drawBackground();
    ASSERT_TRUE(g(110, 110).streetLightGraphic);
    EXPECT_EQ(g(110, 110).streetLightGraphic->component<PropsKeyRecord>().key, "13~~4|11~15~road");

    // The road running into the middle of a T-junction gets the stop mark next to it.
    MapTile& s = tile(120, 120);
    road(s, 13);
    road(tile(120, 121), 12);
    s.drawBackground();
    EXPECT_EQ(g(120, 120).streetLightGraphic->component<PropsKeyRecord>().key, "13~~~15~road~stopup");
    s.isTunnel = true;  // ... but not in a tunnel, nor as a dirt road
    s.drawBackground();
    EXPECT_EQ(g(120, 120).streetLightGraphic->component<PropsKeyRecord>().key, "13~~~15~road");

    // A path with a prop style next to a road gets props; on a road tile none.
    MapTile& p = tile(130, 130);
    p.isPath = true;
    p.indexPath = 14;
    p.pathUpgrade = 3;
    road(tile(130, 131), 13);
    p.drawBackground();
    ASSERT_TRUE(g(130, 130).streetLightGraphic);
    EXPECT_EQ(g(130, 130).streetLightGraphic->component<PropsKeyRecord>().key, "14~~3|15");
    road(p, 14);
    p.drawBackground();
    EXPECT_NE(g(130, 130).streetLightGraphic->component<PropsKeyRecord>().key, "14~~3|15");
}

TEST_F(DrawTest, TunnelMouthsSubwayAndTheBorderRing) {
    for (auto [code, drawn] : {std::pair{1, true}, std::pair{2, false}, std::pair{6, true}}) {
        MapTile& t = tile(140, 140);
        t.isTunnel = true;
        t.indexTunnel = code;
        t.drawBackground();
        EXPECT_EQ(bool(g(140, 140).tunnelGraphic), drawn) << code;
    }
    MapTile& s = tile(150, 150);
    s.isSubway = true;
    s.indexSubway = 15;
    s.drawSubway();
    ASSERT_TRUE(g(150, 150).subwayGraphic);
    EXPECT_DOUBLE_EQ(g(150, 150).subwayGraphic->y(), s.y);  // never lifted by land height
    EXPECT_EQ(frameOf(g(150, 150).subwayGraphic), 15);
    s.isSubway = false;
    s.drawSubway();
    EXPECT_FALSE(g(150, 150).subwayGraphic);

    const std::size_t before = pool->numChildren();
    for (auto [x, y] : {std::pair{0, 5}, std::pair{201, 5}, std::pair{5, 0}, std::pair{5, 201}}) {
        MapTile& ring = tile(x, y);
        ring.isRoad = true;
        ring.indexRoad = 13;
        EXPECT_FALSE(ring.drawBackground());
        EXPECT_FALSE(ring.graphicsIfAny());
        EXPECT_EQ(ring.notDrawn, 2);
    }
    EXPECT_EQ(pool->numChildren(), before);
    tile(140, 140).removeBackground();
    EXPECT_FALSE(g(140, 140).landGraphic);

    // With no layers and no group to draw into, a redraw changes the tile's state only.
    setGroundDrawingFallback(nullptr);
    MapTile& wet = tile(160, 160);
    wet.isWater = true;
    EXPECT_FALSE(wet.drawBackground());
    EXPECT_FALSE(wet.isWater);
    EXPECT_EQ(wet.notDrawn, 1);
    EXPECT_FALSE(wet.graphicsIfAny() && wet.graphicsIfAny()->landGraphic);
}

}  // namespace

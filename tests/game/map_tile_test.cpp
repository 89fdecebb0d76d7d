// Construction of map tiles (new and from a saved record), the tile test of the transport tools,
// and the corner heights and slope classes.
#include <cmath>

#include "engine/noise.hpp"
#include "map_fixture.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"

using namespace gridmere;
using maptest::MapTest;

// A record is a comma-separated list in which empty or absent fields fall back to defaults. The
// cases use field 1 for the height, 2 for the building code, 3 for the road kind (1 gives a road,
// 5 a road that is also a path), 8 for the upgrade and 12 for the tunnel index. Of the tunnel
// values tried, 3 is kept and makes a tunnel, while 2 and 5 are read as 0.
TEST_F(MapTest, InitFromTileRecords) {
    gameStats.gameTime = 5000;
    struct Case {
        const char* record;
        int height;
        bool water;
        const char* code;
        bool road, path;
        int upgrade, tunnel;
        bool isTunnel;
    } cases[] = {
        {"2,,5", 2, false, "", true, true, 0, 0, false},
        {"0", 0, true, "", false, false, 0, 0, false},
        {"1,,,,,,,12", 1, false, "", false, false, 0, 0, false},  // no building: upgrade 0
        {"1,,1,,,,,,,,,2", 1, false, "", true, false, 0, 0, false},
        {"1,,1,,,,,,,,,5", 1, false, "", true, false, 0, 0, false},
        {"1,,1,,,,,,,,,3", 1, false, "", true, false, 0, 3, true},
        {"3,padlock,0", 3, false, "padlock", false, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        MapTile t = TileModule::init(7, 9, std::string_view(c.record));
        EXPECT_EQ(t.landHeight, c.height) << c.record;
        EXPECT_EQ(t.isWater, c.water) << c.record;
        EXPECT_EQ(t.building, c.code) << c.record;
        EXPECT_EQ(t.isRoad, c.road) << c.record;
        EXPECT_EQ(t.isPath, c.path) << c.record;
        EXPECT_EQ(t.upgrade, c.upgrade) << c.record;
        EXPECT_EQ(t.indexTunnel, c.tunnel) << c.record;
        EXPECT_EQ(t.isTunnel, c.isTunnel) << c.record;
        EXPECT_EQ(t.size, 1) << c.record;
        EXPECT_EQ(t.notDrawn, 2);
        EXPECT_EQ(t.x, gridToScreenXY(7, 9).x);
        EXPECT_EQ(t.y, gridToScreenXY(7, 9).y);
        // A tile of size 1 is 60 wide and 30 high on screen, with x and y at its centre.
        EXPECT_EQ(t.contentBounds(), (ContentBounds{t.x - 30, t.y - 15, t.x + 30, t.y + 15})) << c.record;
        // The padlock case has a building code too, yet it ends up with no price and no type.
        EXPECT_EQ(t.price, 0) << c.record;
        EXPECT_EQ(t.type, "") << c.record;
    }
    // No record at all: bare land of height 1.
    EXPECT_EQ(TileModule::init(7, 9, std::nullopt).landHeight, 1);
    // A building's upgrade above 10 is clamped.
    EXPECT_EQ(TileModule::init(7, 9, std::string_view("1,c1,,,,,,12")).upgrade, 10);
}

// The time fields of a record decide whether a building starts out earning, and the shop and the
// house differ when those fields are missing.
TEST_F(MapTest, InitCopiesTheCatalogueAndAppliesTheYieldTiming) {
    gameStats.gameTime = 5000;
    MapTile shop = TileModule::init(50, 60, std::string_view("1,c1,,1"));
    EXPECT_EQ(shop.type, "commercial");
    EXPECT_EQ(shop.details().displayName, "farm shop");
    EXPECT_EQ(shop.yield, 100);
    EXPECT_EQ(shop.timeToYield, 3600);
    EXPECT_EQ(shop.xp, 25);
    EXPECT_EQ(shop.mirrorBuilding, 1);
    EXPECT_TRUE(shop.needsPower);
    EXPECT_TRUE(shop.needsTrash);
    EXPECT_FALSE(shop.needsWater);
    EXPECT_EQ(shop.details().useEmitter, "smoke");
    EXPECT_EQ(shop.details().emitterX, 3);
    // Without a saved time the shop's clocks start one second before the game time of 5000.
    EXPECT_EQ(shop.timeLastYield, 4999);
    EXPECT_EQ(shop.timeLastXP, 4999);
    EXPECT_TRUE(shop.canYield);

    MapTile mall = TileModule::init(50, 60, std::string_view("1,c2"));
    EXPECT_EQ(mall.size, 3);
    // The half width is 3 * 30 = 90, while the lower edge stays at y + 15 as for a single tile,
    // because the anchor is the front tile of the footprint.
    EXPECT_EQ(mall.contentBounds(), (ContentBounds{mall.x - 90, mall.y - 150, mall.x + 90, mall.y + 15}));

    MapTile house = TileModule::init(50, 60, std::string_view("1,r1"));
    // A house without a saved yield time gets 0 and cannot yield. The next record carries 1234 in
    // field 9 and 77 in field 18, and with them the house can.
    EXPECT_EQ(house.timeLastYield, 0);
    EXPECT_FALSE(house.canYield);
    MapTile savedHouse = TileModule::init(50, 60, std::string_view("1,r1,,,,,,,1234,,,,,,,,,77"));
    EXPECT_EQ(savedHouse.timeLastYield, 1234);
    EXPECT_EQ(savedHouse.timeLastXP, 77);
    EXPECT_TRUE(savedHouse.canYield);
}

// The height of new land is ten times the prepared noise value, rounded down. Tiles on the border
// ring are water whatever the noise says.
TEST_F(MapTest, NewTilesTakeTheirLandFromNoise) {
    MapTile border = TileModule::newTile(0, 5, "");
    EXPECT_TRUE(border.isWater);
    EXPECT_EQ(border.landHeight, 0);
    EXPECT_EQ(border.pollution, -20);
    struct Case {
        double raw, noise;
        int height;
    } cases[] = {{0.37, 0.37, 3}, {0.09, 0.09, 0}, {0.5, 0.5, 5},
                 {0.9, 0.5, 5},   {-0.3, 0, 0},    {0.456, 0.46, 4}};
    // The raw value is rounded to two decimals and held between 0 and 0.5, so heights run from 0
    // to 5. For example 0.456 becomes 0.46 and gives height 4, 0.9 is cut to 0.5 and gives 5, and
    // 0.09 gives 0.9, which rounds down to 0.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(tileNoiseValue(c.raw), c.noise) << c.raw;
        EXPECT_EQ(static_cast<int>(std::floor(tileNoiseValue(c.raw) * 10)), c.height) << c.raw;
    }
    // A new map tile takes that value of the terrain noise at its position.
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{57, 3}, std::pair{120, 199}}) {
        MapTile t = TileModule::newTile(x, y, "");
        EXPECT_DOUBLE_EQ(t.noise, tileNoiseValue(engine::noise::at(x, y)));
        EXPECT_EQ(t.landHeight, static_cast<int>(std::floor(t.noise * 10)));
        // Height 0 and water go together on a new tile.
        EXPECT_EQ(t.isWater, t.landHeight == 0);
        EXPECT_EQ(t.pollution, 0);
        EXPECT_EQ(t.size, 1);
    }
}

// The ring is row and column 0 and 201, just outside the playable tiles 1 .. 200.
TEST_F(MapTest, TheBorderRingIsWaterAroundTheMap) {
    buildings.makeBorderRing();
    for (int i = 0; i < gridSize; ++i)
        for (const MapTile* t :
             {&buildings[i][0], &buildings[i][201], &buildings[0][i], &buildings[201][i]}) {
            ASSERT_TRUE(t->isWater);
            ASSERT_EQ(t->landHeight, 0);
            ASSERT_EQ(t->pollution, -20);
            // The screen position is worked out from the tile's own grid coordinates, so the ring
            // has to fill in both.
            ASSERT_EQ(t->x, gridToScreenXY(t->gridX, t->gridY).x);
        }
    EXPECT_EQ(buildings[1][1].landHeight, 1);  // the map is untouched
}

TEST_F(MapTest, TileIsClearUnderTreesButNotUnderBuildingsOrLocks) {
    // A locked tile is not clear, so all locks are lifted first and the later refusals come from
    // buildings and roads alone.
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) tileStats[x][y].isLocked = false;
    place(50, 50, "t1");
    place(60, 60, "c2");  // covers 58 .. 60
    // The footprints are derived from the placed anchors, so this must follow the place calls.
    rebuildBuildings();
    buildings[40][40].isRoad = true;
    buildings[41][40].isOverpass = true;
    EXPECT_TRUE(TileModule::isTileClear(50, 50));
    // The tile lies one step outside the 3 by 3 footprint, whose anchor is the corner with the
    // highest x and y.
    EXPECT_TRUE(TileModule::isTileClear(57, 58));
    EXPECT_FALSE(TileModule::isTileClear(58, 58));
    EXPECT_FALSE(TileModule::isTileClear(60, 59));
    EXPECT_FALSE(TileModule::isTileClear(40, 40));
    EXPECT_FALSE(TileModule::isTileClear(41, 40));
    for (int x = 91; x <= 95; ++x)
        for (int y = 91; y <= 95; ++y) tileStats[x][y].isLocked = true;
    EXPECT_FALSE(TileModule::isTileClear(93, 95));
    EXPECT_TRUE(TileModule::isTileClear(96, 95));
}

TEST_F(MapTest, TileClearReadsTheCoveringBuildingTheFootprintPassRecorded) {
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) tileStats[x][y].isLocked = false;
    place(60, 60, "c2");  // covers 58 .. 60
    rebuildBuildings();
    EXPECT_EQ(buildingCoveringTile(58, 59), "c2");
    EXPECT_EQ(buildingCoveringTile(57, 59), "");
    // Column 0 belongs to the border ring and is a valid question with an empty answer.
    EXPECT_EQ(buildingCoveringTile(0, 59), "");
    // The derived grid is what counts: a footprint recorded there without an anchor in reach still
    // covers the tile, and an anchor the pass has not seen yet covers nothing.
    tileStats[120][120].building = "c2";
    tileStats[120][120].isBuilding = true;
    // This anchor would cover 128 .. 130, but rebuildBuildings is not run again, so (129, 129)
    // still counts as clear.
    place(130, 130, "c2");
    EXPECT_FALSE(TileModule::isTileClear(120, 120));
    EXPECT_TRUE(TileModule::isTileClear(129, 129));
}

namespace {
// Lays heights around tile (50, 50) of a flat grid at `base`: offsets dx, dy -> height.
struct Around {
    // The value h is the absolute height the neighbour gets, not a step above the base.
    int dx, dy, h;
};
}  // namespace

// The corners run left, top, right, bottom. Each expected value is the highest of the three
// neighbours that touch the corner, less the tile's own height, times tileZ. With x + 1 at 3 and y
// + 1 at 2 around a tile of height 1, the left corner is z, the top 0, and the right and bottom 2
// * z.
TEST_F(MapTest, SlopeClassesFromCornerHeights) {
    constexpr double z = tileZ;
    struct Case {
        const char* name;
        int base;
        std::vector<Around> around;
        int height;  // after the call
        std::array<double, 4> corners;
        // When all four corners are raised the tile first rises one step. If it is then level with
        // its neighbours it is flat, and if they are still higher it is classed with three corners
        // up.
        char cls;          // f, 1, 2, 3
        const char* side;  // which side / diagonal flag, "" none
    } cases[] = {
        {"flat", 1, {}, 1, {0, 0, 0, 0}, 'f', ""},
        {"x+1 higher", 1, {{1, 0, 2}}, 1, {0, 0, z, z}, '2', "right"},
        {"x-1 higher", 1, {{-1, 0, 2}}, 1, {z, z, 0, 0}, '2', "left"},
        {"y-1 higher", 1, {{0, -1, 2}}, 1, {0, z, z, 0}, '2', "up"},
        {"y+1 higher", 1, {{0, 1, 2}}, 1, {z, 0, 0, z}, '2', "down"},
        {"diagonal front", 1, {{1, 1, 2}}, 1, {0, 0, 0, z}, '1', ""},
        {"diagonal back", 1, {{-1, -1, 2}}, 1, {0, z, 0, 0}, '1', ""},
        {"saddle top-front", 1, {{-1, -1, 2}, {1, 1, 2}}, 1, {0, z, 0, z}, '2', "topDown"},
        {"saddle left-right", 1, {{-1, 1, 2}, {1, -1, 2}}, 1, {z, 0, z, 0}, '2', "leftRight"},
        {"x+1 two up, y+1 one up", 1, {{1, 0, 3}, {0, 1, 2}}, 1, {z, 0, 2 * z, 2 * z}, '3', ""},
        {"pit one deep",
         2,
         {{-1, -1, 3}, {0, -1, 3}, {1, -1, 3}, {-1, 0, 3}, {1, 0, 3}, {-1, 1, 3}, {0, 1, 3}, {1, 1, 3}},
         3,
         {0, 0, 0, 0},
         'f',
         ""},
        {"pit two deep",
         1,
         {{-1, -1, 3}, {0, -1, 3}, {1, -1, 3}, {-1, 0, 3}, {1, 0, 3}, {-1, 1, 3}, {0, 1, 3}, {1, 1, 3}},
         2,
         {z, z, z, z},
         '3',
         ""},
    };
    for (const auto& c : cases) {
        // The whole grid is laid anew so that heights from the previous case cannot reach this
        // tile.
        flatGrid(c.base);
        for (const auto& a : c.around) buildings[50 + a.dx][50 + a.dy].landHeight = a.h;
        MapTile& t = buildings[50][50];
        t.setTileDimensions();
        EXPECT_EQ(t.landHeight, c.height) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(t.corners[i], c.corners[i], 1e-12) << c.name << " corner " << i;
        // The four class flags exclude each other, so each is checked against the one expected
        // letter.
        EXPECT_EQ(t.isFlat, c.cls == 'f') << c.name;
        EXPECT_EQ(t.isOneCornerUp, c.cls == '1') << c.name;
        EXPECT_EQ(t.isTwoCornersUp, c.cls == '2') << c.name;
        EXPECT_EQ(t.isThreeCornersUp, c.cls == '3') << c.name;
        // A std::string is needed here, since == on two char pointers would compare addresses and
        // not the text.
        const std::string side = c.side;
        EXPECT_EQ(t.rightIsUp, side == "right") << c.name;
        EXPECT_EQ(t.leftIsUp, side == "left") << c.name;
        EXPECT_EQ(t.upIsUp, side == "up") << c.name;
        EXPECT_EQ(t.downIsUp, side == "down") << c.name;
        EXPECT_EQ(t.topDown, side == "topDown") << c.name;
        EXPECT_EQ(t.leftRight, side == "leftRight") << c.name;
        // Neighbours are never changed.
        for (const auto& a : c.around) EXPECT_EQ(buildings[50 + a.dx][50 + a.dy].landHeight, a.h) << c.name;
    }
}

TEST_F(MapTest, WaterPitsAndTrenchesFillAndTheBorderRaisesNothing) {
    flatGrid(0);
    // The neighbour at y - 1 lifts the top and right corners and the one at y + 1 the left and
    // bottom, so two land tiles are enough to fill the water tile between them.
    buildings[50][49].landHeight = 1;  // y - 1 and y + 1 are land: every vertex touches one
    buildings[50][51].landHeight = 1;
    MapTile& w = buildings[50][50];
    w.isWater = true;
    w.setTileDimensions();
    EXPECT_EQ(w.landHeight, 1);
    // Rising to height 1 also has to clear the water flag that was set by hand above.
    EXPECT_FALSE(w.isWater);
    EXPECT_TRUE(w.isFlat);

    // A map edge tile at height 1 next to the ring of height 0.
    flatGrid(1);
    MapTile& edge = buildings[1][1];
    edge.setTileDimensions();
    EXPECT_TRUE(edge.isFlat);
    EXPECT_EQ(edge.landHeight, 1);
    // Lower neighbours leave a corner at 0 and never make it negative.
    EXPECT_EQ(edge.corners, (std::array<double, 4>{0, 0, 0, 0}));
}

// Moving and removing buildings, subway pieces.
#include "map_fixture.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"
#include "support/game/portdoubles.hpp"

using namespace gridmere;
using maptest::MapTest;

// Exercises moving, removing and subway laying on tiles of the global grid. A move is called on
// the destination with the source's coordinates: it takes over the building and its saved state,
// works out road, railway and water afresh for the new place, and leaves the source empty. Subway
// pieces depend on the neighbouring tiles, so the tests lay those flags before the call and, for
// roads and railways, rebuild the transport data first.
TEST_F(MapTest, MoveCarriesTheBuildingAndLeavesAnEmptyTile) {
    MapTile& src = place(50, 50, "i48", 4321);
    src.upgrade = 4;
    src.mirrorBuilding = 1;
    src.timeLastXP = 999;
    src.details().rt_power = 5;
    src.hasPower = true;
    src.graphics().buildingGraphic = std::make_shared<engine::Group>();
    // A second owner of the picture, needed to see that it was removed once the tile has dropped
    // it.
    engine::GroupPtr oldPicture = src.graphics().buildingGraphic;
    // The destination lies on a road next to a railway.
    MapTile& dst = buildings[70][70];
    dst.isRoad = true;
    // Beside the destination: the size 2 building anchored at (70, 70) covers x 69 to 70, so x 71
    // touches its front edge.
    buildings[71][70].isRailway = true;
    // Must come after both flags are set and before the move, so the rebuilt data includes them.
    rebuildTransportation();
    dst.moveBuildingFrom(50, 50);

    EXPECT_EQ(dst.building, "i48");
    EXPECT_EQ(dst.upgrade, 4);
    EXPECT_EQ(dst.timeLastYield, 4321);
    EXPECT_EQ(dst.timeLastXP, 999);
    EXPECT_EQ(dst.yieldGold, 1);
    EXPECT_EQ(dst.gold, 10);
    EXPECT_EQ(dst.size, 2);
    EXPECT_TRUE(dst.hasPower);
    EXPECT_EQ(dst.mirrorBuilding, 0);      // set by the move's commit
    EXPECT_EQ(dst.details().rt_power, 0);  // recomputed by the statistics
    EXPECT_TRUE(dst.isOnRoad);
    EXPECT_TRUE(dst.hasRoad);
    EXPECT_TRUE(dst.hasRailway);
    EXPECT_FALSE(dst.isOnWater);
    // The top edge is the catalogue height of "i48", 90, above the tile's point. The emptied
    // source below falls back to the bare diamond, 15 up and 15 down.
    EXPECT_EQ(dst.contentBounds(), (ContentBounds{dst.x - 30, dst.y - 90, dst.x + 30, dst.y + 15}));

    const MapTile& s = buildings[50][50];
    EXPECT_EQ(s.building, "");
    EXPECT_EQ(s.size, 1);
    EXPECT_EQ(s.upgrade, 0);
    EXPECT_EQ(s.gold, 0);
    EXPECT_EQ(s.yieldGold, 0);
    EXPECT_EQ(s.timeLastYield, 0);
    EXPECT_EQ(s.mirrorBuilding, 0);
    EXPECT_EQ(s.details().rt_power, 0);
    EXPECT_FALSE(s.canYield);
    // The land belongs to the place and not to the building, so its height stays.
    EXPECT_EQ(s.landHeight, 1);
    EXPECT_EQ(s.contentBounds(), (ContentBounds{s.x - 30, s.y - 15, s.x + 30, s.y + 15}));
    // Either form is accepted: no graphics block at all, or one without a building picture.
    EXPECT_TRUE(!s.graphicsIfAny() || !s.graphicsIfAny()->buildingGraphic);
    EXPECT_TRUE(oldPicture->isRemoved());
}

TEST_F(MapTest, MovingASubwayStationLeavesAPieceOnlyNextToALine) {
    place(50, 50, "m94");
    buildings[50][49].isSubway = true;  // a line ends next to it
    buildings[70][70].moveBuildingFrom(50, 50);
    EXPECT_TRUE(buildings[70][70].hasSubway);
    // hasSubway marks a station and isSubway a piece of line, so the tile changes from the first
    // to the second.
    EXPECT_FALSE(buildings[50][50].hasSubway);
    EXPECT_TRUE(buildings[50][50].isSubway);
    EXPECT_EQ(buildings[50][50].indexSubway, 1);  // joined towards y - 1

    // The same move with no line beside the station: nothing to join, so no piece is left and the
    // index is 0.
    place(60, 60, "m94");
    buildings[80][80].moveBuildingFrom(60, 60);
    EXPECT_FALSE(buildings[60][60].isSubway);
    EXPECT_FALSE(buildings[60][60].hasSubway);
    EXPECT_EQ(buildings[60][60].indexSubway, 0);
}

TEST_F(MapTest, RemoveClearsAtOnceAndThePictureGoesAfterTheDelay) {
    MapTile& t = place(50, 50, "c1", 777);
    t.graphics().buildingGraphic = std::make_shared<engine::Group>();
    engine::GroupPtr picture = t.graphics().buildingGraphic;
    // The picture needs a parent from the start, or the checks that it is not yet removed would
    // prove nothing.
    engine::runtime().stage().insert(picture);
    t.removeBuilding(300);
    EXPECT_EQ(t.building, "");
    EXPECT_EQ(t.yield, 0);
    EXPECT_EQ(t.timeLastYield, 0);
    EXPECT_EQ(t.details().useEmitter, "");
    EXPECT_EQ(t.size, 1);
    EXPECT_FALSE(picture->isRemoved());
    // 250 ms is short of the 300 ms delay, and the next 100 ms bring it to 350, past it.
    engine::runtime().advance(250);
    EXPECT_FALSE(picture->isRemoved());
    engine::runtime().advance(100);
    EXPECT_TRUE(picture->isRemoved());

    // A station removed beside a line becomes a piece of it.
    MapTile& st = place(60, 60, "m94");
    buildings[61][60].isSubway = true;
    st.removeBuilding();
    EXPECT_TRUE(st.isSubway);
    EXPECT_FALSE(st.hasSubway);
    EXPECT_EQ(st.indexSubway, 2);  // from getJoiningTiles: 8 (x + 1) -> piece 2
}

TEST_F(MapTest, AddSubwayTwiceAddsThenLifts) {
    std::vector<std::string> sounds;
    std::vector<std::pair<int, bool>> cached;
    testsupport::FakeFeedback feedback;
    testsupport::FakeCityView view;
    auto boundFeedback = testsupport::bindPort(feedback);
    auto boundView = testsupport::bindPort(view);
    feedback.sound = [&](const std::string& s) { sounds.push_back(s); };
    // Keeps only x and whether the piece was added, enough to tell the two calls apart.
    view.cache = [&](int x, int, bool added) { cached.emplace_back(x, added); };
    MapTile& t = buildings[50][50];
    EXPECT_TRUE(t.addSubway());
    // A lone piece has picture index 16, while 0 means no piece, as after the second call.
    EXPECT_EQ(t.indexSubway, 16);  // no neighbours
    // The result tells what happened, true for added and false for lifted; it is not a sign of
    // failure.
    EXPECT_FALSE(t.addSubway());
    EXPECT_EQ(t.indexSubway, 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"place", "place"}));
    EXPECT_EQ(cached, (std::vector<std::pair<int, bool>>{{50, true}, {50, false}}));
}

TEST_F(MapTest, MovedBuildingIsNextToARoadByTheSameRuleAsServiceCoverage) {
    // What lies beside the destination (71, 70) of a moved one-tile house at (70, 70).
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*lay)(MapTile&);
        bool hasRoad, hasRailway;
    };
    const Case cases[] = {
        {"road", [](MapTile& t) { t.isRoad = true; }, true, false},
        {"overpass", [](MapTile& t) { t.isOverpass = true; }, true, false},
        {"path", [](MapTile& t) { t.isPath = true; }, true, false},
        {"tunnel", [](MapTile& t) { t.isTunnel = true; }, true, false},
        {"subway", [](MapTile& t) { t.isSubway = true; }, true, false},
        {"railway", [](MapTile& t) { t.isRailway = true; }, false, true},
        {"nothing", [](MapTile&) {}, false, false},
    };
    for (const Case& c : cases) {
        // Wipes the neighbour flag and the moved house of the round before, which would otherwise
        // count in this one.
        flatGrid(1);
        place(50, 50, "r1");
        c.lay(buildings[71][70]);
        // Both rebuilds follow the placing and the laying, so the move and the coverage check see
        // this round's neighbour.
        rebuildBuildings();
        rebuildTransportation();
        buildings[70][70].moveBuildingFrom(50, 50);
        EXPECT_EQ(buildings[70][70].hasRoad, c.hasRoad) << c.name;
        EXPECT_EQ(buildings[70][70].hasRailway, c.hasRailway) << c.name;
        // Coverage takes any of them (railway included) as transport.
        EXPECT_EQ(isNextToTransport(70, 70, 1), c.hasRoad || c.hasRailway) << c.name;
    }
}

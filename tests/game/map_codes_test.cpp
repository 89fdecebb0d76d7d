// Interned building codes and the tile's blocks kept apart from its packed fields.
#include "map_fixture.hpp"
#include "model/levelconfig_persist.hpp"

using namespace gridmere;
using maptest::MapTest;

TEST_F(MapTest, CodesKeepTheirIdsAndTextsAcrossCatalogueLoads) {
    const BuildingCode shop{"c1"};
    const BuildingCode stranger{"zq918"};  // on no catalogue
    EXPECT_EQ(BuildingCode(std::string("c1")), shop);
    EXPECT_NE(stranger, shop);
    EXPECT_EQ(stranger.str(), "zq918");
    EXPECT_EQ(specOf(shop), getBuilding("c1"));
    EXPECT_EQ(specOf(stranger), nullptr);

    // A tile keeps its code through an emptied and a different catalogue; the record follows the
    // catalogue in force.
    MapTile& t = place(30, 30, "c1");
    clearBuildingCatalogue();
    EXPECT_EQ(t.building, "c1");
    EXPECT_EQ(specOf(t.building), nullptr);
    ASSERT_TRUE(loadBuildingCatalogueText(
                    R"([{"name": "zq918", "displayName": "x", "type": "farming", "width": 60, "height": 30},
                        {"name": "c1", "displayName": "y", "type": "industrial", "width": 60, "height": 30},
                        {"name": "c1", "displayName": "z", "type": "space", "width": 60, "height": 30}])")
                    .ok);
    EXPECT_EQ(t.building.id(), shop.id());
    ASSERT_NE(specOf(stranger), nullptr);
    EXPECT_EQ(specOf(stranger)->type, "farming");
    EXPECT_EQ(specOf(shop), getBuilding("c1"));  // a code listed twice: its later record
    EXPECT_EQ(specOf(shop)->type, "space");
}

TEST_F(MapTest, SavedTilesRoundTripWhateverTheirCodes) {
    // Known, unknown (a building of another catalogue) and odd codes come back as they were saved.
    for (const char* record : {"1,c1,,,,,,3,999000,,,,,,,,,999000", "2,zz77,1,1,14", "1,x,,,,,,,,,,,,7",
                               "1,averyveryverylongcode,4,,,9", "0"}) {
        const MapTile t = TileModule::init(12, 14, std::string_view(record));
        EXPECT_EQ(tileStringOf(t), record);
    }
}

TEST_F(MapTest, CopiedTilesOwnTheirDetailsAndPictures) {
    MapTile& t = place(40, 40, "c1");
    t.details().rt_power = 5;
    t.graphics().buildingGraphic = std::make_shared<engine::Group>();
    const MapTile copy = t;  // what the edit cache keeps
    t.details().rt_power = 7;
    t.setContentBounds({1, 2, 3, 4});
    t.graphics().buildingGraphic.reset();
    EXPECT_EQ(copy.details().rt_power, 5);
    EXPECT_EQ(copy.details().displayName, "farm shop");
    EXPECT_EQ(copy.contentBounds(), (ContentBounds{copy.x - 30, copy.y - 60, copy.x + 30, copy.y + 15}));
    ASSERT_NE(copy.graphicsIfAny(), nullptr);
    EXPECT_NE(copy.graphicsIfAny()->buildingGraphic, nullptr);

    // A tile never placed has empty bounds; a bare placed one the tile diamond, with no block made.
    EXPECT_EQ(MapTile{}.contentBounds(), ContentBounds{});
    const MapTile bare = TileModule::newTile(5, 6);
    EXPECT_EQ(bare.contentBounds(), (ContentBounds{bare.x - 30, bare.y - 15, bare.x + 30, bare.y + 15}));
    EXPECT_EQ(bare.detailsIfAny(), nullptr);
    EXPECT_EQ(bare.graphicsIfAny(), nullptr);
}

// The city reset: the terrain inputs, what each mode keeps, and the new landscape it plays on.
#include "persist_fixture.hpp"
#include "state/cityreset.hpp"

using namespace gridmere;
using persisttest::PersistTest;

TEST(ResetTerrain, DialogValuesGiveTheExponentAndTheDensity) {
    struct Case {
        std::optional<double> water, trees;
        double exponent, density;
    };
    // The exponent is 3 less a fiftieth of the water value: 10 gives 2.8. The density is a
    // hundredth of the tree value, held between 0.01 and 1, so 0 gives 0.01 and 250 gives 1.
    // Missing inputs act as water 0 and trees 50.
    for (const Case c : {Case{0.0, 0.0, 3, 0.01}, Case{100.0, 100.0, 1, 1}, Case{10.0, 50.0, 2.8, 0.5},
                         Case{1.0, 250.0, 2.98, 1}, Case{std::nullopt, std::nullopt, 3, 0.5}}) {
        const ResetTerrain t = resetTerrainInputs(c.water, c.trees);
        EXPECT_DOUBLE_EQ(t.edgeExponent, c.exponent);
        EXPECT_DOUBLE_EQ(t.treeDensity, c.density);
    }
}

namespace {

struct CityReset : PersistTest {
    // The new-install values come first and are then overwritten with others, so a test can tell a
    // kept value from a reset one. Setting them later would wipe the marks.
    void SetUp() override {
        PersistTest::SetUp();
        gameStats.setNewInstallValues();
        gameStats.firstLoad = 0;
        gameStats.level = 12;
        gameStats.xp = 5000;
        gameStats.setMoney(std::int64_t{123456});
        gameStats.setGold(std::int64_t{77});
        gameStats.cityName = "Hollow Ford";
        gameStats.gpId = "g-1";
        gameStats.residential = 900;
        gameStats.totalRoadsPlaced = 55;
        gameStats.totalBuildingsBuilt = 40;
        gameStats.setAreaUnlocked(1, 1, true);
        warehouse.capacity = 5;
        warehouse.addBuildingToWarehouse("r1", 2);
        gameStats.warehouseCapacity = 5;
        // A flat city of land at height 1 is loaded, so there is an existing map for the reset to
        // replace.
        gameStats.applySavedMap(encodeMapGrid(200, [](int, int) { return std::string("1"); }));
    }
    // Runs the reset to its start of play.
    void reset(const std::string& mode) {
        int played = 0;
        testsupport::FakeCityScene scene;
        scene.play = [&played](bool) {
            ++played;
            gameStats.loaded = true;
        };
        // Both bindings are held in named variables so that they last through the advance calls,
        // where the delayed part of the reset runs.
        auto bound = testsupport::bindPort(scene);
        testsupport::FakeSimulation instantRun;  // the new map's statistics end at once
        auto boundRun = testsupport::bindPort(instantRun);
        gameStats.resetMyMap(mode, 10, 50, true);
        // The old city is gone as soon as the call returns, while play starts only later: not yet
        // after 1400, and exactly once by 1700.
        EXPECT_FALSE(gameStats.loaded);
        EXPECT_EQ(gameStats.residential, 0);
        rt.advance(1400);
        EXPECT_EQ(played, 0);
        rt.advance(300);
        EXPECT_EQ(played, 1);
        EXPECT_TRUE(gameStats.loaded && gameStats.myMap);
    }
};

}  // namespace

TEST_F(CityReset, EasyResetKeepsProgressMoneyWarehouseAndLand) {
    reset("easy");
    EXPECT_EQ(gameStats.level, 12);
    EXPECT_EQ(gameStats.xp, 5000);
    EXPECT_EQ(gameStats.getMoney(), 123456);
    EXPECT_EQ(gameStats.getGold(), 77);
    // The 2 passed to addBuildingToWarehouse in SetUp is not a quantity: one r1 is stored.
    EXPECT_EQ(warehouse.getCountOfBuilding("r1"), 1);
    EXPECT_EQ(gameStats.totalRoadsPlaced, 55);
    EXPECT_EQ(gameStats.resetCount, 1);
    // With start position 0, rfind matches only at the beginning, so this tests that the log
    // starts with the mode.
    EXPECT_EQ(gameStats.resetLog.rfind("easy ", 0), 0u);
    EXPECT_TRUE(gameStats.isAreaUnlocked(1, 1));
    // The new landscape has padlocks where the land is still locked, and no starter city.
    EXPECT_NE(buildings[5][5].building, "padlock");
    EXPECT_EQ(buildings[10][5].building, "padlock");
    // Block (1, 1), opened in SetUp, is the one block that counts.
    EXPECT_EQ(gameStats.citySize, 1);
}

TEST_F(CityReset, HardResetReturnsANewInstallButKeepsNameAccountsAndCollectedGifts) {
    // An easy reset goes first, so the hard one meets a log and a counter already in use. It must
    // append to them: the count becomes 2 and the second log entry follows a comma.
    reset("easy");
    gameStats.notificationsCollected = "'12','15'";
    reset("hard");
    EXPECT_EQ(gameStats.level, 1);
    EXPECT_EQ(gameStats.xp, 0);
    EXPECT_EQ(gameStats.getMoney(), 2000000);
    EXPECT_EQ(gameStats.getGold(), 50);
    EXPECT_EQ(warehouse.getCountOfBuildings(), 0);
    EXPECT_EQ(gameStats.warehouseCapacity, 1);
    // The two totals part here: roads fall from 55 to 0, while the number of buildings ever built
    // stays at 40.
    EXPECT_EQ(gameStats.totalRoadsPlaced, 0);
    EXPECT_EQ(gameStats.totalBuildingsBuilt, 40);
    EXPECT_FALSE(gameStats.isAreaUnlocked(1, 1));
    EXPECT_TRUE(gameStats.isAreaUnlocked(20, 20));
    EXPECT_EQ(gameStats.cityName, "Hollow Ford");
    EXPECT_EQ(gameStats.gpId, "g-1");
    // Gifts already collected are not paid again.
    EXPECT_EQ(gameStats.notificationsCollected, "'12','15'");
    // A hard reset does not bring back the first play. With firstLoad at 0 the generator leaves
    // out the starter city, which the road count over tiles 91 to 110 confirms below.
    EXPECT_EQ(gameStats.firstLoad, 0);
    EXPECT_EQ(gameStats.resetCount, 2);
    EXPECT_NE(gameStats.resetLog.find(", hard "), std::string::npos);
    for (const auto& [group, progress] : gameStats.achievements) EXPECT_EQ(progress.star, 0) << group;
    int roads = 0;
    for (int x = 91; x <= 110; ++x)
        for (int y = 91; y <= 110; ++y) roads += buildings[x][y].isRoad;
    EXPECT_EQ(roads, 0);
}

// The inspector's count of city-service buildings that reach a building's footprint.
#include "tiles_fixture.hpp"

using namespace gridmere;
using tilestest::TilesTest;

namespace {

using Counts = std::array<int, 4>;  // police, fire, health, education

}  // namespace

TEST_F(TilesTest, ServiceReachIsASquareWithoutItsCorners) {
    // Police of reach 3 at (100, 100) and a one-tile building at each offset.
    place(100, 100, "s1");
    rebuildAll();
    struct Case {
        int dx, dy;
        int police;
    };
    for (const Case& c :
         {Case{3, 3, 0}, {3, 2, 1}, {-2, -3, 1}, {-3, 3, 0}, {4, 0, 0}, {0, -3, 1}, {0, 0, 1}})
        EXPECT_EQ(getCountOfCityServicesForBuilding(100 + c.dx, 100 + c.dy, 1)[0], c.police)
            << c.dx << "," << c.dy;
}

TEST_F(TilesTest, ServiceCountsOncePerBuildingWhateverItsFootprintTilesReached) {
    // A size-3 building anchored at (104, 103) covers 102..104 x 101..103: (102, 101) is within
    // reach 3 of both stations' anchors, as are several more of its tiles.
    place(100, 100, "s1");
    place(101, 100, "s1");
    place(100, 101, "s2");
    rebuildAll();
    EXPECT_EQ(getCountOfCityServicesForBuilding(104, 103, 3), (Counts{2, 1, 0, 0}));
    // Reach grows with every second upgrade: (100, 105) is 4 tiles from the fire station.
    EXPECT_EQ(getCountOfCityServicesForBuilding(100, 105, 1), (Counts{0, 0, 0, 0}));
    buildings[100][101].upgrade = 2;
    EXPECT_EQ(getCountOfCityServicesForBuilding(100, 105, 1), (Counts{0, 1, 0, 0}));
}

TEST_F(TilesTest, EmergencyCountsForThreeKindsOnlyWhenNextToTransport) {
    place(50, 50, "s3");  // emergency, size 2, needs a road
    rebuildAll();
    EXPECT_EQ(getCountOfCityServicesForBuilding(52, 52, 1), (Counts{0, 0, 0, 0}));
    buildings[48][48].isRoad = true;  // touches the footprint's corner diagonally
    rebuildAll();
    EXPECT_EQ(getCountOfCityServicesForBuilding(52, 52, 1), (Counts{1, 1, 1, 0}));
}

TEST_F(TilesTest, ServiceOfReachZeroAndServicesAtTheMapEdgeCountRight) {
    place(100, 100, "s5");  // police of radius 0, size 2
    place(1, 1, "s1");
    place(200, 200, "s2");
    rebuildAll();
    EXPECT_EQ(getCountOfCityServicesForBuilding(100, 100, 2), (Counts{0, 0, 0, 0}));
    EXPECT_EQ(getCountOfCityServicesForBuilding(2, 3, 2), (Counts{1, 0, 0, 0}));
    EXPECT_EQ(getCountOfCityServicesForBuilding(200, 198, 1), (Counts{0, 1, 0, 0}));
}

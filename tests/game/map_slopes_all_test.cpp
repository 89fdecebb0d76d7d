// The full-map slope pass must give exactly what the tile-by-tile pass gives, pits included
// (a pit that rises changes what its later neighbours see).
#include <random>

#include "map_fixture.hpp"

using namespace gridmere;
using maptest::MapTest;

// The slope step runs twice over the same heights, once tile by tile and once for the whole map,
// and the resulting tiles are compared field by field.
TEST_F(MapTest, FullMapSlopePassMatchesTheTileByTilePass) {
    // The fixed seed gives the same heights on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<int> heights(static_cast<std::size_t>(gridSize) * gridSize);
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            heights[static_cast<std::size_t>(x) * gridSize + y] = static_cast<int>(rng() % 4);
    heights[static_cast<std::size_t>(100) * gridSize + 100] = 0;  // a pit among raised land
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) heights[static_cast<std::size_t>(100 + dx) * gridSize + 100 + dy] = 2;
    // Both passes raise pits in landHeight itself, so the starting heights must be laid again
    // before each pass.
    auto lay = [&] {
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y)
                buildings[x][y].landHeight = heights[static_cast<std::size_t>(x) * gridSize + y];
    };

    lay();
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) buildings[x][y].setTileDimensions();
    // Copies are kept because the second pass overwrites the tiles in place.
    std::vector<MapTile> oneByOne;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) oneByOne.push_back(buildings[x][y]);

    lay();
    setAllTileDimensions(200);
    std::size_t i = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y, ++i) {
            const MapTile& a = oneByOne[i];
            const MapTile& b = buildings[x][y];
            ASSERT_EQ(a.landHeight, b.landHeight) << x << "," << y;
            // Corners are compared without a tolerance, so both passes must arrive at identical
            // doubles.
            ASSERT_EQ(a.corners, b.corners) << x << "," << y;
            ASSERT_EQ(a.isFlat, b.isFlat);
            ASSERT_EQ(a.isOneCornerUp, b.isOneCornerUp);
            ASSERT_EQ(a.isTwoCornersUp, b.isTwoCornersUp);
            ASSERT_EQ(a.isThreeCornersUp, b.isThreeCornersUp);
            ASSERT_EQ(a.leftIsUp, b.leftIsUp);
            ASSERT_EQ(a.upIsUp, b.upIsUp);
            ASSERT_EQ(a.rightIsUp, b.rightIsUp);
            ASSERT_EQ(a.downIsUp, b.downIsUp);
            ASSERT_EQ(a.topDown, b.topDown);
            ASSERT_EQ(a.leftRight, b.leftRight);
        }
    // It starts at 0 inside a ring of height 2 and ends at 1, not level with its neighbours.
    EXPECT_EQ(buildings[100][100].landHeight, 1);  // the pit rose one step
}

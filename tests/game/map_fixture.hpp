// A small catalogue and a flat grid for the map model tests.
#pragma once
#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/mapseams.hpp"
#include "model/warehouse.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"

namespace maptest {

// Gives each map test the same small catalogue and flat land, held in global state that the tests
// read and change directly. SetUp resets the game, loads the catalogue and then lays the grid, and
// TearDown empties the catalogue before it resets again. Tests then put buildings on single cells
// with place, which goes through the same record parser as saved tiles.
inline constexpr const char* catalogueJson = R"([
 {"name": "r1", "displayName": "Small House", "type": "residential", "width": 60, "height": 70, "price": 1000, "xp": 5, "residential": 4, "power": -1, "water": -2, "yield": 5},
 {"name": "c1", "displayName": "Farm Shop", "type": "commercial", "width": 60, "height": 60, "price": 2000, "xp": 25, "jobs": 3, "power": -2, "trash": -1, "yield": 100, "timeToYield": 3600, "emitter": "smoke", "emitterX": 3, "emitterY": -9},
 {"name": "c2", "displayName": "Big Mall", "type": "commercial", "width": 180, "height": 150, "price": 10000, "xp": 9, "yield": 100, "timeToYield": 3600, "isSpecial": true},
 {"name": "i48", "displayName": "Gold Mine", "type": "industrial", "width": 120, "height": 90, "gold": 10, "xp": 30, "yield": 1, "timeToYield": 600},
 {"name": "i49", "displayName": "Gem Mine", "type": "industrial", "width": 60, "height": 60, "gold": 8, "xp": 0, "yield": 1, "timeToYield": 600},
 {"name": "s1", "displayName": "Police Station", "type": "community", "width": 120, "height": 80, "price": 5000, "cityService": "police", "radius": 8},
 {"name": "s2", "displayName": "Police Hq", "type": "community", "width": 120, "height": 80, "price": 9000, "baseBuilding": "s1"},
 {"name": "t1", "displayName": "Oak", "type": "decorations", "width": 60, "height": 60, "price": 50},
 {"name": "u1", "displayName": "Wind Turbine", "type": "utilities", "width": 60, "height": 120, "price": 3000, "power": 10},
 {"name": "m24", "displayName": "Runway", "type": "transport", "width": 60, "height": 30, "price": 500},
 {"name": "m23", "displayName": "Runway End", "type": "transport", "width": 60, "height": 30, "price": 500},
 {"name": "m94", "displayName": "Subway Station", "type": "transport", "width": 60, "height": 60, "price": 4000, "hasSubway": true},
 {"name": "m96", "displayName": "Launch Pad", "type": "space", "width": 120, "height": 200, "gold": 20},
 {"name": "c173", "displayName": "Balloon Field", "type": "commercial", "width": 120, "height": 80, "gold": 20}
])";

// Fresh globals: catalogue above, flat land of height 1 on the map, water ring, no tiles drawn.
struct MapTest : ::testing::Test {
    // The ASSERT leaves only this function when it fails. gtest then skips the test body but still
    // runs TearDown, while a derived SetUp that called this one carries on with its own next
    // lines.
    void SetUp() override {
        testsupport::resetGame();
        gridmere::gameStats.gameTime = 1'000'000;
        ASSERT_TRUE(gridmere::loadBuildingCatalogueText(catalogueJson).ok);
        flatGrid(1);
    }
    void TearDown() override {
        gridmere::clearBuildingCatalogue();
        testsupport::resetGame();
    }
    static void flatGrid(int height) {
        using namespace gridmere;
        // Covers the whole array, so anything an earlier test or loop round left on a cell is
        // overwritten.
        for (int x = 0; x < gridSize; ++x)
            for (int y = 0; y < gridSize; ++y) {
                const bool ring = x == 0 || y == 0 || x == gridSize - 1 || y == gridSize - 1;
                buildings[x][y] =
                    ring ? TileModule::newTile(x, y, "") : TileModule::init(x, y, std::to_string(height));
                // Has to follow the assignment above, which replaces the whole tile and would drop
                // a flag set earlier.
                if (!ring) buildings[x][y].isFlat = true;
            }
    }
    // Places a catalogue building on anchor (x, y) as a saved record would bring it back.
    static gridmere::MapTile& place(int x, int y, const std::string& code, std::int64_t lastYield = 0) {
        // The yield time is the ninth field: place(50, 50, "c1", 777) builds "1,c1,,0,,,,0,777".
        // The leading 1 is the land height, the same as the flat grid's.
        std::string record = "1," + code + ",,0,,,,0," + std::to_string(lastYield);
        // Replaces the anchor cell as a whole, so flags or graphics a test wants on it must be set
        // after this call. Other cells of a larger footprint are not written.
        gridmere::buildings[x][y] = gridmere::TileModule::init(x, y, record);
        return gridmere::buildings[x][y];
    }
};

}  // namespace maptest

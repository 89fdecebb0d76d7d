// Small text-drawn maps for the derived tile grid tests: a map is drawn from rows of characters
// (row r is y = oy + r, column c is x = ox + c) on a grid of flat land of height 1.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/placebuilding.hpp"
#include "support/game/resetgame.hpp"

namespace tilestest {

inline constexpr const char* catalogueJson = R"([
 {"name": "r1", "displayName": "Small House", "type": "residential", "width": 60, "height": 70, "price": 1000},
 {"name": "c2", "displayName": "Big Mall", "type": "commercial", "width": 180, "height": 150, "price": 10000},
 {"name": "c3", "displayName": "Plaza", "type": "commercial", "width": 120, "height": 90, "price": 3000, "tile": "texture2"},
 {"name": "t1", "displayName": "Oak", "type": "decorations", "width": 60, "height": 60, "price": 50},
 {"name": "t2", "displayName": "Golden Oak", "type": "decorations", "width": 60, "height": 60, "gold": 5},
 {"name": "s1", "displayName": "Police Station", "type": "community", "width": 60, "height": 80, "price": 5000, "cityService": "police", "radius": 3},
 {"name": "s2", "displayName": "Fire Station", "type": "community", "width": 60, "height": 80, "price": 5000, "cityService": "fire", "radius": 3},
 {"name": "s3", "displayName": "Emergency Centre", "type": "community", "width": 120, "height": 80, "price": 9000, "cityService": "emergency", "radius": 3, "needsRoad": true},
 {"name": "s4", "displayName": "Police Tower", "type": "community", "width": 60, "height": 80, "price": 5000, "cityService": "police", "radius": 5},
 {"name": "s5", "displayName": "Watch Box", "type": "community", "width": 120, "height": 80, "price": 500, "cityService": "police", "radius": 0},
 {"name": "g33", "displayName": "Car Park", "type": "transport", "width": 60, "height": 40, "price": 800},
 {"name": "p3", "displayName": "Toll Booth", "type": "transport", "width": 60, "height": 40, "price": 800},
 {"name": "m2", "displayName": "Train Station", "type": "transport", "width": 60, "height": 60, "price": 4000},
 {"name": "m5", "displayName": "Pier", "type": "transport", "width": 120, "height": 60, "price": 4000}
])";

// What a character stands for: a change to a fresh tile of flat land of height 1.
using Legend = std::map<char, std::function<void(gridmere::MapTile&)>>;

inline void water(gridmere::MapTile& t) {
    t.isWater = true;
    t.landHeight = 0;
}

// '.' land, '~' flat water, '/' water with one corner up, '^' water with two corners up,
// '#' road, ':' path, 'b' road bridge over water, 'w' road over water without a bridge,
// 'q' path bridge over water, 't' tree over water.
inline const Legend& baseLegend() {
    static const Legend legend = {
        {'.', [](gridmere::MapTile&) {}},
        {'~', water},
        {'/',
         [](gridmere::MapTile& t) {
             water(t);
             t.isFlat = false;
             t.isOneCornerUp = true;
         }},
        {'^',
         [](gridmere::MapTile& t) {
             water(t);
             t.isFlat = false;
             t.isTwoCornersUp = true;
         }},
        {'#',
         [](gridmere::MapTile& t) {
             t.isRoad = true;
             t.indexRoad = 15;
         }},
        {':',
         [](gridmere::MapTile& t) {
             t.isPath = true;
             t.indexPath = 15;
         }},
        {'b',
         [](gridmere::MapTile& t) {
             water(t);
             t.isRoad = true;
             t.indexRoad = 25;
             t.indexBridge = 3;
         }},
        {'w',
         [](gridmere::MapTile& t) {
             water(t);
             t.isRoad = true;
             t.indexRoad = 14;
         }},
        {'q',
         [](gridmere::MapTile& t) {
             water(t);
             t.isPath = true;
             t.indexPath = 25;
             t.indexBridge = 1;
         }},
        {'t',
         [](gridmere::MapTile& t) {
             water(t);
             t.building = "t1";
             t.size = 1;
         }},
    };
    return legend;
}

struct TilesTest : ::testing::Test {
    void SetUp() override {
        using namespace gridmere;
        testsupport::resetGame();
        ASSERT_TRUE(loadBuildingCatalogueText(catalogueJson).ok);
        for (int x = 0; x < gridSize; ++x)
            for (int y = 0; y < gridSize; ++y) buildings[x][y] = landTile(x, y);
        initTileStats();
    }
    void TearDown() override {
        gridmere::clearBuildingCatalogue();
        testsupport::resetGame();
    }

    static gridmere::MapTile landTile(int x, int y) {
        gridmere::MapTile t;
        t.gridX = x;
        t.gridY = y;
        t.landHeight = 1;
        t.isFlat = true;
        return t;
    }

    // Draws rows of characters with the top-left character at (ox, oy).
    static void draw(int ox, int oy, const std::vector<std::string>& rows, const Legend& extra = {}) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const int x = ox + static_cast<int>(c), y = oy + static_cast<int>(r);
                const char ch = rows[r][c];
                gridmere::MapTile& t = gridmere::buildings[x][y];
                t = landTile(x, y);
                auto it = extra.find(ch);
                if (it != extra.end()) {
                    it->second(t);
                    continue;
                }
                auto base = baseLegend().find(ch);
                ASSERT_NE(base, baseLegend().end()) << "no legend for '" << ch << "'";
                base->second(t);
            }
    }

    // Puts a catalogue building on anchor (x, y) with its size, type, gold and service figures.
    static gridmere::MapTile& place(int x, int y, const std::string& code, int mirror = 0) {
        return testsupport::placeBuilding(x, y, code, mirror);
    }

    static void rebuildAll() {
        gridmere::rebuildBuildings();
        gridmere::rebuildTransportation();
        gridmere::rebuildWater();
        gridmere::rebuildTileStats();
    }

    static gridmere::TileStatsCell& cell(int x, int y) { return gridmere::tileStats[x][y]; }
};

}  // namespace tilestest

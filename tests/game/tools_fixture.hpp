// Text-drawn maps for the placement rules and the terrain tools: the tiles fixture's flat land of
// height 1 with digits for land heights, slopes derived from the heights, and a catalogue of the
// buildings whose rules differ.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "model/placement.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "tiles_fixture.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace toolstest {

inline constexpr const char* catalogueJson = R"([
 {"name": "r1", "displayName": "Small House", "type": "residential", "width": 60, "height": 70, "price": 1000},
 {"name": "r2", "displayName": "Villa", "type": "residential", "width": 120, "height": 70, "price": 2000},
 {"name": "r3", "displayName": "Tower", "type": "residential", "width": 180, "height": 200, "price": 9000},
 {"name": "t1", "displayName": "Oak", "type": "decorations", "width": 60, "height": 60, "price": 50},
 {"name": "p1", "displayName": "Bus Stop", "type": "transport", "width": 60, "height": 40, "price": 100, "onRoad": true},
 {"name": "d158", "displayName": "Crossing Station", "type": "transport", "width": 60, "height": 60, "price": 900, "canPlaceOnRoadRail": true},
 {"name": "w1", "displayName": "Pier", "type": "transport", "width": 120, "height": 60, "price": 4000, "onWater": true},
 {"name": "s1", "displayName": "Jetty", "type": "transport", "width": 60, "height": 40, "price": 400, "onShore": true},
 {"name": "s2", "displayName": "Boat House", "type": "transport", "width": 120, "height": 60, "price": 900, "onShore": true},
 {"name": "s4", "displayName": "Dock", "type": "transport", "width": 240, "height": 60, "price": 9000, "onShore": true}
])";

// Extra characters: '0' .. '5' land of that height (0 is water), 'h' a small house, 'H' a small
// house on land of height 3, 'T' a tree, 'X' a locked tile, 'o' an overpass; road pieces 'c'
// (corner 5), '|' (straight along y, 13), '-' (straight along x, 14); railway pieces '!' (13) and
// '=' (14).
struct ToolsTest : tilestest::TilesTest {
    void SetUp() override {
        TilesTest::SetUp();
        gridmere::clearBuildingCatalogue();
        ASSERT_TRUE(gridmere::loadBuildingCatalogueText(catalogueJson).ok);
        gridmere::setAllTileDimensions(200);
        openAllLand();
    }

    // The city scene's layers and HUD bars on the stage, over the player's own loaded city after
    // the first-run tutorial: what the tool bars build on.
    static void showCityScene() {
        using namespace gridmere;
        createLayerStack(engine::runtime().stage());
        uiBottomButtons = engine::display::newGroup(uiDisplayGroup.get());
        uiTopButtons = engine::display::newGroup(uiDisplayGroup.get());
        buildings.setBuilt(true);
        gameStats.loaded = true;
        gameStats.firstLoad = 0;
        gameStats.myMap = true;
    }

    // Every map tile open to building (the record's land blocks are left as they are).
    static void openAllLand() {
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) cell(x, y).isLocked = false;
    }

    // Draws the rows at (ox, oy), derives the slopes and rebuilds the derived grid.
    void drawMap(int ox, int oy, const std::vector<std::string>& rows) {
        std::vector<std::pair<int, int>> houses, trees, locks;
        tilestest::Legend extra;
        for (char h = '0'; h <= '5'; ++h)
            extra[h] = [h](gridmere::MapTile& t) {
                t.landHeight = h - '0';
                t.isWater = t.landHeight == 0;
            };
        extra['h'] = [&](gridmere::MapTile& t) { houses.emplace_back(t.gridX, t.gridY); };
        extra['T'] = [&](gridmere::MapTile& t) { trees.emplace_back(t.gridX, t.gridY); };
        extra['X'] = [&](gridmere::MapTile& t) { locks.emplace_back(t.gridX, t.gridY); };
        extra['H'] = [&](gridmere::MapTile& t) {
            t.landHeight = 3;
            houses.emplace_back(t.gridX, t.gridY);
        };
        auto road = [](int piece) {
            return [piece](gridmere::MapTile& t) {
                t.isRoad = true;
                t.indexRoad = piece;
            };
        };
        auto rail = [](int piece) {
            return [piece](gridmere::MapTile& t) {
                t.isRailway = true;
                t.indexRailway = piece;
            };
        };
        extra['c'] = road(5);
        extra['|'] = road(13);
        extra['-'] = road(14);
        extra['!'] = rail(13);
        extra['='] = rail(14);
        extra['o'] = [](gridmere::MapTile& t) { t.isOverpass = true; };
        draw(ox, oy, rows, extra);
        gridmere::setAllTileDimensions(200);
        for (auto [x, y] : houses) place(x, y, "r1");
        for (auto [x, y] : trees) place(x, y, "t1");
        rebuildAll();
        openAllLand();
        for (auto [x, y] : locks) cell(x, y).isLocked = true;
    }

    // The catalogue record of `code` as a placement starts with it.
    static gridmere::PlacementObject spec(const std::string& code, int mirror = 1) {
        gridmere::PlacementObject o = gridmere::placementObject(*gridmere::getBuilding(code));
        o.mirror = mirror;
        return o;
    }
    // The same as the picture of a building being placed or moved from (sx, sy).
    static gridmere::PlacementObject moving(const std::string& code, int sx, int sy, int mirror = 1) {
        gridmere::PlacementObject o = spec(code, mirror);
        o.startX = sx;
        o.startY = sy;
        return o;
    }
};

inline const char* refusalName(gridmere::PlacementRefusal r) {
    static const char* const names[] = {
        "None",   "OffMap", "Road",           "Overpass",   "Water",      "Railway",   "Path",     "Occupied",
        "Height", "Locked", "NotNextToWater", "NotOnWater", "NotOnShore", "NotOnRoad", "RoadPiece"};
    return names[static_cast<int>(r)];
}

}  // namespace toolstest

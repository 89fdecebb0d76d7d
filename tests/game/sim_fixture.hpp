// Small text-drawn cities for the statistics run: rows of characters (row r is y = oy + r,
// column c is x = ox + c) on flat open land of height 1, with the buildings of a small catalogue.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "simulation/steps.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"

namespace simtest {

// A tile is 60 wide, so a width of 360 makes a size-6 building and 420 a size-7 one. Positive
// power or water is supply, negative is need. The tests' expected figures are worked out from
// these entries, so changing one changes their results.
inline constexpr const char* catalogueJson = R"([
 {"name": "u1", "displayName": "Power Plant", "type": "utilities", "width": 60, "height": 60, "price": 100, "power": 10, "needsRoad": true},
 {"name": "u2", "displayName": "Water Pump", "type": "utilities", "width": 60, "height": 60, "price": 100, "water": 10, "needsRoad": true},
 {"name": "u3", "displayName": "Twin Plant", "type": "utilities", "width": 60, "height": 60, "price": 100, "power": 10, "water": 10, "needsRoad": true},
 {"name": "u4", "displayName": "Big Plant", "type": "utilities", "width": 60, "height": 60, "price": 100, "power": 40},
 {"name": "r1", "displayName": "House", "type": "residential", "width": 60, "height": 60, "price": 1000, "residential": 10, "power": -3, "water": -3, "needsRoad": true},
 {"name": "c1", "displayName": "Shop", "type": "commercial", "width": 60, "height": 60, "price": 2000, "jobs": 5, "power": -3, "needsRoad": true},
 {"name": "c8", "displayName": "Kiosk", "type": "commercial", "width": 60, "height": 60, "price": 100, "power": -5},
 {"name": "c9", "displayName": "Foundry", "type": "commercial", "width": 60, "height": 60, "price": 100, "power": -20},
 {"name": "c7", "displayName": "Warehouse", "type": "commercial", "width": 60, "height": 60, "price": 100, "power": -25},
 {"name": "i6", "displayName": "Smelter", "type": "industrial", "width": 360, "height": 200, "price": 100, "pollution": 50},
 {"name": "i7", "displayName": "Mega Smelter", "type": "industrial", "width": 420, "height": 200, "price": 100, "pollution": 50},
 {"name": "i1", "displayName": "Kiln", "type": "industrial", "width": 60, "height": 60, "price": 100, "pollution": 10},
 {"name": "d1", "displayName": "Grove", "type": "decorations", "width": 60, "height": 60, "price": 10, "pollution": -17.5},
 {"name": "c3", "displayName": "Plaza", "type": "commercial", "width": 180, "height": 90, "price": 3000},
 {"name": "m1", "displayName": "Bus Stop", "type": "transport", "width": 60, "height": 40, "price": 300, "needsRoad": true},
 {"name": "t1", "displayName": "Oak", "type": "decorations", "width": 60, "height": 60, "price": 50}
])";

// Tests also call SetUp themselves to start a fresh city halfway, without a TearDown in between,
// so it must work on top of a used game.
struct SimTest : ::testing::Test {
    void SetUp() override {
        using namespace gridmere;
        testsupport::resetGame();
        engine::console::setEnabled(false);
        // On a failed load this returns before the grid is filled. gtest then skips the test body,
        // but a test that called SetUp itself runs on.
        ASSERT_TRUE(loadBuildingCatalogueText(catalogueJson).ok);
        for (int x = 0; x < gridSize; ++x)
            for (int y = 0; y < gridSize; ++y) {
                // Each cell is replaced by a new tile, so no road, water or building of an earlier
                // city stays behind.
                MapTile t;
                t.gridX = x;
                t.gridY = y;
                t.landHeight = 1;
                t.isFlat = true;
                t.notDrawn = 0;
                buildings[x][y] = t;
            }
        initTileStats();
        gameStats.unlockedAreas.assign(40, std::vector<int>(40, 1));
    }
    void TearDown() override {
        gridmere::clearBuildingCatalogue();
        testsupport::resetGame();
    }

    // Places catalogue building `code` with its anchor on (x, y), as a saved map brings it back.
    static gridmere::MapTile& place(int x, int y, const std::string& code, int upgrade = 0) {
        // The reference is to the grid cell itself, so callers can go on changing it, as with
        // activeBuilding or details().power. The anchor is the footprint's highest corner: i6 on
        // (50, 50) covers 45..50 both ways.
        gridmere::MapTile& t = gridmere::buildings[x][y];
        // For "u4" the saved text is "1,u4". The view points into a temporary string that lives
        // only until this statement ends.
        gridmere::TileModule::initInto(t, x, y, std::optional<std::string_view>("1," + code));
        // Set after initInto, so these values hold whatever it wrote to the tile.
        t.isFlat = true;
        t.notDrawn = 0;
        t.upgrade = upgrade;
        return t;
    }

    // '.' land, '#' road, '~' water, '=' railway; any other character the building of `codes`
    // anchored there.
    static void draw(int ox, int oy, const std::vector<std::string>& rows,
                     const std::map<char, std::string>& codes = {}) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const int x = ox + static_cast<int>(c), y = oy + static_cast<int>(r);
                gridmere::MapTile& t = gridmere::buildings[x][y];
                switch (const char ch = rows[r][c]) {
                    // Land leaves the cell as it is; it does not clear what an earlier draw or
                    // place put there.
                    case '.':
                        break;
                    case '#':
                        t.isRoad = true;
                        t.indexRoad = 15;
                        break;
                    case '~':
                        // isFlat stays true from SetUp, so a test that wants sloped water must
                        // change the flags itself.
                        t.isWater = true;
                        t.landHeight = 0;
                        break;
                    case '=':
                        t.isRailway = true;
                        t.indexRailway = 13;
                        break;
                    default:
                        // A character missing from `codes` makes at() throw, so a typing slip
                        // fails the test instead of passing as land.
                        place(x, y, codes.at(ch));
                }
            }
    }

    // The derived grid as a load leaves it.
    static void derive() {
        // Call this after the last place or draw when roads or footprints matter. Some tests of
        // lone one-tile buildings without roads run the steps without it.
        gridmere::rebuildIsTileLocked();
        gridmere::rebuildBuildings();
        gridmere::rebuildTransportation();
    }

    // Steps `first` .. `last` at once, steps 5 to 7 in the drivers' chunks: one direct calculation.
    static void runSteps(int first = 1, int last = 11) {
        using namespace gridmere;
        recalcStep = first;
        // reCalculateStatistics moves recalcStep on itself; this loop only watches it, and would
        // not end if a step never advanced.
        while (recalcStep <= last) {
            const int step = recalcStep;
            if (step >= 5 && step <= 7) {
                const int width = step == 5 ? 10 : 20;
                // Ranges include both ends: step 5 gets 1..10, 11..20 and so on, steps 6 and 7 get
                // 1..20, 21..40. The chunks stop once the calculation has moved to another step.
                for (int from = 1; recalcStep == step; from += width)
                    reCalculateStatistics(from, from + width - 1);
            } else {
                // A failed step ends the helper here, with no retry as in the frame-driven runs,
                // and recalcStep is not set back.
                ASSERT_TRUE(reCalculateStatistics(0, 0));
            }
        }
        // Without this, a partial call such as runSteps(1, 3) would leave the shared step at 4.
        recalcStep = 1;
    }

    // This goes through details(), so it cannot show that a tile has no details block;
    // detailsIfAny() can.
    static const gridmere::TileDetails& rt(int x, int y) { return gridmere::buildings[x][y].details(); }
};

}  // namespace simtest

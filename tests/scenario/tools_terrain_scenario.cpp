// The terrain tool as a player uses it on the starter city: the build menu's terrain item opens the
// tool, taps on open land lower it, the close button ends the tool and saves, and the next start
// finds the land as it was left.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "city_scenario.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "state/levelconfig.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {

class TerrainScenario : public scenariotest::CityScenario {
  protected:
    void SetUp() override { useDocuments("tools-terrain"); }
    static void startAndPlay() { CityScenario::startAndPlay("terrain-city", 7); }
    // A tap on the land quad of tile (x, y), as the map delivers it.
    static void tapLand(int x, int y) { touch(buildings[x][y].graphics().landGraphic); }
    // Open flat land well inside the open block, away from the starter city's roads and buildings.
    static std::pair<int, int> openTile() {
        for (int x = 60; x <= 140; ++x)
            for (int y = 60; y <= 140; ++y) {
                bool clear = true;
                for (int dx = -3; dx <= 3 && clear; ++dx)
                    for (int dy = -3; dy <= 3 && clear; ++dy) {
                        const MapTile& t = buildings[x + dx][y + dy];
                        clear = !isTileLocked(x + dx, y + dy) && t.isFlat && t.landHeight >= 1 && !t.isRoad &&
                                !t.isPath && !t.isRailway && (t.building.empty() || t.building[0] == 't');
                    }
                if (clear && buildings[x][y].graphics().landGraphic) return {x, y};
            }
        return {0, 0};
    }
};

}  // namespace

TEST_F(TerrainScenario, LandLoweredWithTheTerrainToolIsThereOnTheNextStart) {
    startAndPlay();
    const auto [x, y] = openTile();
    ASSERT_NE(x, 0) << "no open flat land on the starter city";
    const int before = buildings[x][y].landHeight;

    // The HUD's bottom bar lies 35 above the bottom of the screen, the build menu's terrain item
    // 180 above it, the close button at the right end of the action bar.
    tapScreen(originX + 112, originY + H - 35);   // the build menu
    tapScreen(originX + 112, originY + H - 215);  // its terrain item
    ASSERT_EQ(uiMode, "landdown");
    tapLand(x, y);
    EXPECT_EQ(buildings[x][y].landHeight, before - 1);
    EXPECT_EQ(gameStats.totalLandDeformed, 1);

    tapScreen(originX + W / 2 + 415 + (W - 960) / 2, originY + H - 31);  // the close button
    EXPECT_EQ(uiMode, "");
    runtime().advance(4000);  // the forced save two seconds after closing has stepped
    ASSERT_FALSE(gameStats.saving);

    testsupport::resetGame();
    startAndPlay();
    EXPECT_EQ(buildings[x][y].landHeight, before - 1);
    EXPECT_EQ(gameStats.totalLandDeformed, 1);
}

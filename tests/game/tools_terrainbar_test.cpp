// The terrain tool as the player uses it: taps on open land raise or lower it and are counted,
// locked land is left alone, and closing the tool recalculates and saves.
#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "tools/actionbar.hpp"
#include "tools/landtouch.hpp"
#include "tools/maptools.hpp"
#include "tools/terraintool.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

namespace {

// Drives the terrain tool on a flat 200 by 200 map and checks tile heights, the count of changes
// and what closing leaves behind. SetUp builds the layers and bar groups, then the tiles and
// unlocked areas, and last binds the map tools. A test opens the tool with openTool, sends
// finished touches through tap and reads the results from the global map, gameStats and uiMode.
struct TerrainTool : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    MapToolsModule tools;
    // Declared after tools, so it is destroyed first and the binding cannot outlive the module it
    // refers to.
    PortBinding toolsBinding;

    void SetUp() override {
        testsupport::resetGame();
        createLayerStack(rt.stage());
        uiBottomButtons = engine::display::newGroup(uiDisplayGroup.get());
        uiTopButtons = engine::display::newGroup(uiDisplayGroup.get());
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                MapTile& t = buildings[x][y];
                t = TileModule::init(x, y, std::string("1"));
                t.landHeight = 2;
                t.isWater = false;
                t.isFlat = true;
            }
        buildings.setBuilt(true);
        gameStats.unlockedAreas.assign(40, std::vector<int>(40, 0));
        for (int a = 15; a < 25; ++a)
            for (int b = 15; b < 25; ++b) gameStats.unlockedAreas[a][b] = 1;  // open land round the centre
        // Runs after the areas are filled in, because the tests choose their open and locked tiles
        // through isTileLocked.
        rebuildIsTileLocked();
        gameStats.loaded = true;
        toolsBinding = compositionRoot().mapTools.bind(tools);
    }
    void TearDown() override {
        toolsBinding.release();
        testsupport::resetGame();
    }
    static bool tap(int x, int y) {
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        return landOnTouch(e, x, y);
    }
    void openTool(const char* mode) {
        setUiMode(mode);
        showActionBar();
        mapTools().addDeformLandOverlay(mode);
    }
};

TEST_F(TerrainTool, TapsOnOpenLandRaiseAndLowerAndOnlyChangesCount) {
    openTool("landdown");
    int openX = 0, openY = 0;
    // Zero means "not found yet", which works because the search starts at 10. The two diagonal
    // neighbours three tiles away must be open too, which keeps the tap off the edge of the
    // unlocked land.
    for (int x = 10; x <= 190 && !openX; ++x)
        for (int y = 10; y <= 190 && !openX; ++y)
            if (!isTileLocked(x, y) && !isTileLocked(x - 3, y - 3) && !isTileLocked(x + 3, y + 3))
                openX = x, openY = y;
    ASSERT_TRUE(openX) << "the fixture needs open land";
    EXPECT_TRUE(tap(openX, openY));
    EXPECT_EQ(buildings[openX][openY].landHeight, 1);
    // Switches direction with the tool still open: the tile went from 2 to 1, now returns to 2,
    // and both taps count.
    setTerrainMode("landup");
    EXPECT_EQ(uiMode, "landup");
    EXPECT_TRUE(tap(openX, openY));
    EXPECT_EQ(buildings[openX][openY].landHeight, 2);
    EXPECT_EQ(gameStats.totalLandDeformed, 2);
    // A refused tap is consumed but not counted.
    buildings[openX][openY].landHeight = 5;
    setTerrainMode("landup");
    EXPECT_TRUE(tap(openX, openY));
    EXPECT_EQ(buildings[openX][openY].landHeight, 5);
    EXPECT_EQ(gameStats.totalLandDeformed, 2);
}

TEST_F(TerrainTool, LockedLandAndMovingTouchesAreLeftAlone) {
    openTool("landup");
    int lx = 0, ly = 0;
    for (int x = 1; x <= 200 && !lx; ++x)
        for (int y = 1; y <= 200 && !lx; ++y)
            if (isTileLocked(x, y)) lx = x, ly = y;
    ASSERT_TRUE(lx) << "the fixture needs a locked tile";
    EXPECT_FALSE(tap(lx, ly));
    EXPECT_EQ(buildings[lx][ly].landHeight, 2);
    touchMode = "move";
    EXPECT_FALSE(tap(lx, ly));
    EXPECT_EQ(gameStats.totalLandDeformed, 0);
}

TEST_F(TerrainTool, ClosingEndsTheToolAndMakesTheBuildingsOpaque) {
    openTool("landdown");
    // Half transparency while the tool is open is the starting point that gives the later check
    // for 1 its meaning.
    EXPECT_EQ(gameStats.buildingAlpha, 0.5);
    closeTerrainTool();
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(gameStats.buildingAlpha, 1);
    EXPECT_FALSE(levelState.actionBar);
    // Passes both when the bar has no such component and when the component is there but holds no
    // saved y.
    const auto* saved = uiTopButtons->findComponent<TopBarSavedY>();
    EXPECT_FALSE(saved && saved->y);
}

}  // namespace

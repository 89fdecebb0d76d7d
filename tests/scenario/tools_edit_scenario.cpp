// The headless game on a scratch documents folder: ground painted through land taps and answered
// no leaves the city as it was; painted again and answered yes, it is there after a restart, and so
// is a block of land bought with a tap on locked ground.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "tools/actionbar.hpp"
#include "tools/landexpansion.hpp"
#include "tools/landtouch.hpp"
#include "tools/linebar.hpp"
#include "tools/toolaction.hpp"
#include "tools/toolswitch.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {

class ToolEdits : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("tool-edits");
        testsupport::resetGame();
    }
    void TearDown() override {
        testsupport::resetGame();
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    void startAndPlay() {
        testsupport::launchOfflineDebugGame("scenario-city", 42);
        for (int i = 0; i < 400 && !(gameStats.loaded && gameStats.canOnFrame); ++i) runtime().advance(50);
        ASSERT_TRUE(gameStats.loaded && gameStats.canOnFrame);
        runtime().advance(500);
    }
    static bool tap(int x, int y) {
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        return landOnTouch(e, x, y);
    }
    static void openTexture(int texture) {
        setUiMode("texture0");
        showActionBar();
        addRoadTrainRailwayOverlay();
        selectTexture(texture);
    }
    fs::path docs;
};

}  // namespace

TEST_F(ToolEdits, PaintedGroundAndBoughtLandOutliveARestartAndNoLeavesTheCityAsItWas) {
    startAndPlay();
    // Two open tiles of the starter block without a building.
    std::vector<std::pair<int, int>> spots;
    for (int x = 92; x <= 109 && spots.size() < 2; ++x)
        if (!isTileLocked(x, 93) && !isTileABuilding(x, 93) && buildings[x][93].groundType != 9)
            spots.emplace_back(x, 93);
    ASSERT_EQ(spots.size(), 2u);
    std::vector<int> before;
    for (auto [x, y] : spots) before.push_back(buildings[x][y].groundType);

    openTexture(9);
    for (auto [x, y] : spots) tap(x, y);
    for (auto [x, y] : spots) EXPECT_EQ(buildings[x][y].groundType, 9);
    cancelAction();
    for (std::size_t i = 0; i < spots.size(); ++i)
        EXPECT_EQ(buildings[spots[i].first][spots[i].second].groundType, before[i]);

    openTexture(9);
    for (auto [x, y] : spots) tap(x, y);
    confirmAction();
    EXPECT_EQ(uiMode, "");
    runtime().advance(3000);

    // A tap on locked land with no tool offers its block; yes buys it and saves.
    ASSERT_TRUE(isTileLocked(103, 47));
    ASSERT_TRUE(tap(103, 47));
    const auto money = gameStats.getMoney();
    const auto price = expansionPrice();
    ASSERT_TRUE(buyLandBlock(21, 10));
    EXPECT_EQ(gameStats.getMoney(), money - price);
    runtime().advance(1000);

    testsupport::resetGame();
    startAndPlay();
    for (auto [x, y] : spots) EXPECT_EQ(buildings[x][y].groundType, 9) << x << "," << y;
    EXPECT_TRUE(gameStats.isAreaUnlocked(21, 10));
    EXPECT_EQ(gameStats.citySize, 1);
    EXPECT_FALSE(isTileLocked(103, 47));
    EXPECT_NE(buildings[105][50].building, "padlock");
}

TEST_F(ToolEdits, ARoadLaidThroughLandTapsIsGoneAfterNoAndKeptAfterYesAndARestart) {
    startAndPlay();
    // Three open tiles in a row running off the end of one of the starter block's roads.
    auto open = [](int x, int y) {
        const MapTile& t = buildings[x][y];
        return !isTileLocked(x, y) && !isTileABuilding(x, y) && !t.isRoad && !t.isPath && !t.isRailway &&
               !t.isWater && t.isFlat;
    };
    std::vector<std::pair<int, int>> run;
    for (int x = 80; x <= 120 && run.empty(); ++x)
        for (int y = 80; y <= 120 && run.empty(); ++y)
            if (buildings[x][y].isRoad && open(x + 1, y) && open(x + 2, y) && open(x + 3, y) &&
                !buildings[x + 1][y - 1].isRoad && !buildings[x + 1][y + 1].isRoad)
                run = {{x + 1, y}, {x + 2, y}, {x + 3, y}};
    ASSERT_EQ(run.size(), 3u) << "no road end with open land beside it";
    const int roadsBefore = gameStats.totalRoadsPlaced;

    startTransportTool("road");
    for (auto [x, y] : run) tap(x, y);
    for (auto [x, y] : run) EXPECT_TRUE(buildings[x][y].isRoad) << x << "," << y;
    cancelAction();
    for (auto [x, y] : run) EXPECT_FALSE(buildings[x][y].isRoad) << x << "," << y;
    EXPECT_EQ(gameStats.totalRoadsPlaced, roadsBefore);

    startTransportTool("road");
    for (auto [x, y] : run) tap(x, y);
    confirmAction();
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(gameStats.totalRoadsPlaced, roadsBefore + 3);
    runtime().advance(3000);

    testsupport::resetGame();
    startAndPlay();
    for (auto [x, y] : run) EXPECT_TRUE(buildings[x][y].isRoad) << x << "," << y;
}

// The tutorial tasks as a new player meets them: the starter city already completes the first
// tasks, which are paid at once; the hint column shows the open ones; following the land task's
// hint starts the land tool, five lowered tiles complete it and pay it; and the next start finds
// every paid task still complete and pays nothing twice.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "hud/hints.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {

class HintScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("goal-hints");
        testsupport::resetGame();
    }
    void TearDown() override {
        testsupport::resetGame();
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    // Achievement rewards of the starter city may fall into a window the test counts money in: the
    // tick's reward slot pays nothing while `quiet` is bound.
    void startAndPlay(bool quietRewards = false) {
        composeGame();
        if (quietRewards) quiet = compositionRoot().goalRewards.bind(noRewards);
        testsupport::launchOfflineDebugGame("hints-city", 7);
        for (int i = 0; i < 400 && !(gameStats.loaded && gameStats.canOnFrame && levelState.hudReady); ++i)
            runtime().advance(50);
        ASSERT_TRUE(gameStats.loaded && gameStats.canOnFrame);
        runtime().advance(4000);  // the first play's save is over, the hint column has slid in
    }
    static bool complete(int task) { return gameStats.tutorials[std::to_string(task)].complete; }
    static void tapLand(int x, int y) {
        auto land = buildings[x][y].graphics().landGraphic;
        ASSERT_TRUE(land);
        for (auto phase : {engine::TouchEvent::Phase::Began, engine::TouchEvent::Phase::Ended}) {
            engine::TouchEvent e;
            e.phase = phase;
            land->dispatchTouch(e);
        }
        runtime().advance(100);
    }
    // Open land of the starter block without a building, a network or a neighbouring building.
    static std::vector<std::pair<int, int>> openTiles() {
        std::vector<std::pair<int, int>> found;
        for (int x = 92; x <= 109; x += 2)
            for (int y = 92; y <= 109; y += 2) {
                bool clear = true;
                for (int dx = -1; dx <= 1 && clear; ++dx)
                    for (int dy = -1; dy <= 1 && clear; ++dy) {
                        const MapTile& t = buildings[x + dx][y + dy];
                        clear = !isTileLocked(x + dx, y + dy) && t.landHeight >= 1 && !t.isRoad &&
                                !t.isPath && !t.isRailway &&
                                (t.building.empty() || (t.building[0] == 't' && (dx || dy)));
                    }
                if (clear && buildings[x][y].graphics().landGraphic) found.emplace_back(x, y);
            }
        return found;
    }
    fs::path docs;
    testsupport::QuietGoalRewards noRewards;
    PortBinding quiet;
};

}  // namespace

TEST_F(HintScenario, FollowingTheHintsCompletesAndPaysTasksThatStayPaidAfterARestart) {
    startAndPlay();
    // The starter city's houses, wind turbine, water pump, waste plant and wheat fields.
    for (int task : {1, 3, 5, 6, 7}) EXPECT_TRUE(complete(task)) << task;
    EXPECT_FALSE(complete(2));
    ASSERT_TRUE(levelState.tutorialHintList);
    EXPECT_FALSE(tutorialHintItem(1));
    ASSERT_TRUE(tutorialHintItem(2));
    ASSERT_TRUE(tutorialHintItem(10));

    // The land task's picture, then SHOW ME: the land tool starts, no overlay opens.
    engine::TouchEvent tap;
    tutorialHintItem(10)->dispatchTap(tap);
    auto popup = tutorialHintPopup();
    ASSERT_TRUE(popup);
    std::shared_ptr<UiPressable> showMe;
    for (std::size_t i = 0; i < popup->numChildren() && !showMe; ++i)
        if (popup->child(i)->name() == "showMe")
            showMe = std::dynamic_pointer_cast<UiPressable>(popup->child(i));
    ASSERT_TRUE(showMe);
    ButtonEvent release;
    release.phase = "release";
    showMe->onEvent(release);
    runtime().advance(400);
    ASSERT_EQ(uiMode, "landdown");
    EXPECT_FALSE(sceneManager.isOverlay);

    for (const auto& [x, y] : openTiles())
        if (gameStats.totalLandDeformed < 5) tapLand(x, y);
    EXPECT_EQ(gameStats.totalLandDeformed, 5);

    quiet = compositionRoot().goalRewards.bind(noRewards);
    const auto money = gameStats.getMoney();
    runtime().input().tap(originX + W / 2 + 415 + (W - 960) / 2, originY + H - 31);  // the tool's close
    runtime().advance(5000);  // the statistics run and the forced save
    ASSERT_EQ(uiMode, "");
    EXPECT_TRUE(complete(10));
    EXPECT_EQ(gameStats.getMoney() - money, 5 * 2500);
    ASSERT_FALSE(gameStats.saving);
    quiet.release();
    const auto saved = gameStats.getMoney();

    testsupport::resetGame();
    startAndPlay(true);
    for (int task : {1, 3, 5, 6, 7, 10}) EXPECT_TRUE(complete(task)) << task;
    EXPECT_FALSE(complete(2));
    EXPECT_EQ(gameStats.getMoney(), saved);
    EXPECT_FALSE(tutorialHintItem(10));
    EXPECT_TRUE(tutorialHintItem(2));
}

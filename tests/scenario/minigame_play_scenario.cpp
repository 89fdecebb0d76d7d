// The mini-game in the running game: an arcade kiosk's pop-up opens it over the city, a run is
// played with jumps until it ends, the best score is kept in the record, and CLOSE brings the
// city back with its listeners.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/runtime.hpp"
#include "minigame/play.hpp"
#include "model/building.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"
#include "persistence/documentstore.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/placebuilding.hpp"
#include "support/game/scenariogame.hpp"
#include "tools/infopopup.hpp"
#include "utils/scenemanager.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/screenoffset.hpp"

using namespace gridmere;
using engine::runtime;
using Phase = engine::TouchEvent::Phase;

namespace {

class MiniGamePlayScenario : public testsupport::ScenarioGame {
  protected:
    MiniGamePlayScenario() : ScenarioGame("minigame-play", "minigame-player", 12) {}

    // An open tile of the own land for a kiosk, nearest the map's centre.
    static std::pair<int, int> freeTile() {
        for (int r = 0; r < 20; ++r)
            for (int x = 100 - r; x <= 100 + r; ++x)
                for (int y = 100 - r; y <= 100 + r; ++y) {
                    const MapTile& t = buildings[x][y];
                    if (t.building.empty() && !isTileLocked(x, y) && !t.isWater) return {x, y};
                }
        return {0, 0};
    }
    static engine::DisplayPtr popupButton(double posX, double posY) {
        if (!uiOverlay) return nullptr;
        for (const engine::DisplayPtr& c : uiOverlay->children())
            if (hasScreenOffset(*c, posX, posY)) return c;
        return nullptr;
    }
    static void tapOn(const engine::DisplayObject& o) {
        const auto b = o.contentBounds();
        runtime().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        runtime().advance(300);
    }
};

TEST_F(MiniGamePlayScenario, AKioskOpensARunThatKeepsItsScoreAndCloseGivesTheCityBack) {
    startAndPlay(1500);
    const auto [x, y] = freeTile();
    ASSERT_GT(x, 0);
    testsupport::placeBuilding(x, y, "d30");
    rebuildBuildings();
    buildings[x][y].drawGraphic(true);
    addInfoOverlay(x, y);
    const engine::DisplayPtr playButton = popupButton(-75, 60);
    ASSERT_TRUE(playButton);
    tapOn(*playButton);

    auto play = std::dynamic_pointer_cast<MiniGamePlay>(sceneManager.shownOverlay());
    ASSERT_TRUE(play);
    EXPECT_FALSE(levelState.mapTouchListening);
    for (int i = 0; i < 20 && !play->runLive(); ++i) runtime().advance(50);
    ASSERT_TRUE(play->runLive());

    // Touches on the screen jump; the run goes on until its time or the ball is gone.
    const double startY = play->world().ballY();
    int jumps = 0;
    for (int i = 0; i < 60 && !play->isLost(); ++i) {
        if (play->world().onPlatform()) {
            runtime().input().touch(Phase::Began, 480, 300);
            runtime().advance(250);
            runtime().input().touch(Phase::Ended, 480, 300);
            ++jumps;
        }
        runtime().advance(500);
    }
    EXPECT_GT(jumps, 0);
    EXPECT_NE(play->world().ballY(), startY);
    ASSERT_TRUE(play->isLost());
    ASSERT_GT(play->runScore(), 0);
    EXPECT_EQ(gameStats.score, play->runScore());
    const auto saved = documents::load("config");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["score"], play->runScore());

    runtime().advance(400);
    tapOn(*play->closeButton());
    runtime().advance(500);
    EXPECT_EQ(sceneManager.shownOverlay(), nullptr);
    EXPECT_FALSE(sceneManager.isOverlay);
    EXPECT_TRUE(levelState.mapTouchListening);
    EXPECT_EQ(masterDisplayGroup->alpha(), 1);
    EXPECT_EQ(uiDisplayGroup->alpha(), 1);
    // The city's keys are its own again: the camera zooms on "+".
    const double zoom = masterDisplayGroup->xScale();
    engine::KeyEvent k;
    k.keyName = "+";
    runtime().key().emit(k);
    runtime().advance(300);
    EXPECT_NE(masterDisplayGroup->xScale(), zoom);
}

}  // namespace

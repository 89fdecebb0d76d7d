// The HUD built over the city scene's layer stack on a 960 x 540 screen, the own city live and
// the first-run tutorial over; taps land on the middle of an element.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime.hpp"
#include "hud/hud.hpp"
#include "hud/hudbuttons.hpp"
#include "model/mapseams.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/scenemanager.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace hudtest {

struct HudTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    engine::GroupPtr view;

    void SetUp() override {
        using namespace gridmere;
        testsupport::resetGame();
        loadLevelState();
        view = engine::display::newGroup(&rt.stage());
        createLayerStack(*view);
        gameStats.firstLoad = 0;
        gameStats.canOnFrame = true;
        gameStats.myMap = true;
    }
    void TearDown() override { testsupport::resetGame(); }

    void build() {
        gridmere::createHud();
        gridmere::uiBottomButtons->setAlpha(1);
    }
    void tapOn(const engine::DisplayPtr& o) {
        ASSERT_TRUE(o);
        const auto b = o->contentBounds();
        rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    // Registers an overlay that counts its showings.
    int& countOverlay(const std::string& name) {
        auto count = std::make_shared<int>(0);
        counts.push_back(count);
        gridmere::sceneManager.registerModule(name, [count] {
            ++*count;
            return std::make_shared<gridmere::Scene>();
        });
        return *count;
    }
    std::vector<std::shared_ptr<int>> counts;
};

}  // namespace hudtest

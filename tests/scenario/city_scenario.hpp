// The headless game on a scratch documents folder, driven as a player drives it: started as the
// program starts on a device, played until the HUD takes taps, and touched on the screen or on one
// display object of the map.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/display.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "view/levelstate.hpp"

namespace scenariotest {

class CityScenario : public ::testing::Test {
  protected:
    // The documents folder `name` made afresh, and the game reset.
    void useDocuments(const std::string& name) {
        docs = testsupport::useFreshDocuments(name);
        testsupport::resetGame();
    }
    void TearDown() override {
        testsupport::resetGame();
        engine::files::resetDirectories();
        std::filesystem::remove_all(docs);
    }
    // Starts the game as device `deviceId` and plays until the HUD takes taps.
    static void startAndPlay(const std::string& deviceId, std::uint64_t seed) {
        using gridmere::gameStats;
        testsupport::launchOfflineDebugGame(deviceId, seed);
        for (int i = 0;
             i < 400 && !(gameStats.loaded && gameStats.canOnFrame && gridmere::levelState.hudReady); ++i)
            engine::runtime().advance(50);
        ASSERT_TRUE(gameStats.loaded && gameStats.canOnFrame);
        engine::runtime().advance(3000);  // the first play's save and the HUD's fade-in are over
    }
    static void tapScreen(double x, double y, double waitMs = 100) {
        engine::runtime().input().tap(x, y);
        engine::runtime().advance(waitMs);
    }
    // A touch that begins and ends on `target`, as the map delivers it to a tile's listener.
    static void touch(const engine::DisplayPtr& target) {
        ASSERT_TRUE(target);
        for (auto phase : {engine::TouchEvent::Phase::Began, engine::TouchEvent::Phase::Ended}) {
            engine::TouchEvent e;
            e.phase = phase;
            target->dispatchTouch(e);
        }
        engine::runtime().advance(100);
    }
    std::filesystem::path docs;
};

}  // namespace scenariotest

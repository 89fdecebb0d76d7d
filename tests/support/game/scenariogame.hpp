#pragma once
// The fixture of the headless game scenarios that play a city and start it again: a fresh
// documents directory for the test, the game started as the program starts it (the composition
// root, then the first frame) and run until the city is loaded and live.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"

namespace testsupport {

class ScenarioGame : public ::testing::Test {
  protected:
    ScenarioGame(std::string documents, std::string device, std::uint64_t seed)
        : documents_(std::move(documents)), device_(std::move(device)), seed_(seed) {}
    void SetUp() override {
        docs = useFreshDocuments(documents_);
        resetGame();
    }
    void TearDown() override {
        resetGame();
        engine::files::resetDirectories();
        std::filesystem::remove_all(docs);
    }
    // Starts the game and waits until the city is loaded and live, then `settleMs` more. A new
    // city shows the first-run tutorial when `withTutorial`; `whileLoading` runs once right after
    // the launch, while the loading screen is up.
    void startAndPlay(double settleMs = 500, bool withTutorial = false,
                      const std::function<void()>& whileLoading = {}) {
        gridmere::composeGame();
        if (quietGoalRewards) quiet_ = gridmere::compositionRoot().goalRewards.bind(noRewards_);
        launchOfflineDebugGame(device_, seed_, withTutorial);
        if (whileLoading) whileLoading();
        auto& g = gridmere::gameStats;
        for (int i = 0; i < 400 && !(g.loaded && g.canOnFrame); ++i) engine::runtime().advance(50);
        ASSERT_TRUE(g.loaded && g.canOnFrame);
        engine::runtime().advance(settleMs);
    }
    std::filesystem::path docs;
    // Set by scenarios that count money to the dollar: the tick's goal reward slot pays nothing.
    bool quietGoalRewards = false;

  private:
    QuietGoalRewards noRewards_;
    gridmere::PortBinding quiet_;
    std::string documents_, device_;
    std::uint64_t seed_;
};

}  // namespace testsupport

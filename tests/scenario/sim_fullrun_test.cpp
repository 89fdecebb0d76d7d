// The headless game after a load: the loading bar fills while the full statistics run steps, and
// the city's figures it leaves in gameStats are those of one direct calculation of the same map.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/levelfunctions_stats.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "utils/ui.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {

class FullRunInTheGame : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("sim-fullrun");
        testsupport::resetGame();
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        engine::console::setSink(previous);
        testsupport::resetGame();
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    // The loading bar of the full run on the stage, or nullptr.
    static std::shared_ptr<UiLoadingBar> loadingBar() {
        for (const auto& child : runtime().stage().children())
            if (auto bar = std::dynamic_pointer_cast<UiLoadingBar>(child)) return bar;
        return nullptr;
    }
    // The figures the run leaves in gameStats.
    static nlohmann::json figures() {
        const GameStats& g = gameStats;
        return {g.power,           g.water,           g.food,           g.trash,
                g.powerRequired,   g.waterRequired,   g.foodRequired,   g.trashRequired,
                g.powerRemainging, g.waterRemainging, g.foodRemainging, g.trashRemainging,
                g.residential,     g.commercial,      g.industrial,     g.happiness,
                g.netWorth,        g.pollution,       g.ecology,        g.incomeMulitplier,
                g.rt_Happiness,    g.ranking,         g.busStations,    g.buildingsWithoutRoads,
                *g.lastThirtyDays};
    }
    fs::path docs;
    std::vector<std::string> lines;
    engine::console::Sink previous;
};

TEST_F(FullRunInTheGame, BarFillsWhileTheRunStepsAndTheFiguresMatchADirectCalculation) {
    testsupport::launchOfflineDebugGame("scenario-stats", 7);
    // Frame by frame until play begins: the bar appears with the run and grows while it steps.
    double widest = 0;
    int framesWithBar = 0;
    for (int i = 0; i < 2000 && !(gameStats.loaded && gameStats.canOnFrame); ++i) {
        runtime().runFrames(1);
        if (auto bar = loadingBar(); bar && fullRecalcRunning) {
            ++framesWithBar;
            if (bar->bar->isVisible()) {
                EXPECT_GE(bar->bar->xScale(), widest);
                widest = bar->bar->xScale();
            }
        }
    }
    ASSERT_TRUE(gameStats.loaded);
    EXPECT_GE(framesWithBar, 48);
    EXPECT_GE(widest, 1.0);  // 48 of 48 in the frame of step 12
    for (const char* line : {"Start Full", "step 4 = ", "texture memory end: ", "step 12 = ", "Done full"})
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  lines.end())
            << line;
    // Any run the first play asks for ends; then the figures are those of the map as it stands.
    for (int i = 0; i < 200 && recalcRunning; ++i) runtime().runFrames(1);
    ASSERT_FALSE(recalcRunning);
    const nlohmann::json afterLoad = figures();
    EXPECT_GT(gameStats.residential, 0);
    EXPECT_GT(gameStats.powerRequired, 0);

    // One direct full calculation of the same map.
    fullRecalcRunning = true;
    recalcStep = 1;
    while (recalcStep <= 11) {
        const int step = recalcStep, width = step == 5 ? 10 : 20;
        if (step >= 5 && step <= 7)
            for (int from = 1; recalcStep == step; from += width)
                reCalculateStatistics(from, from + width - 1);
        else
            ASSERT_TRUE(reCalculateStatistics(0, 0));
    }
    recalcStep = 1;
    fullRecalcRunning = false;
    EXPECT_EQ(figures(), afterLoad);
}

}  // namespace

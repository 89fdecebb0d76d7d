// Ten game minutes of the headless game on the starter city under the virtual clock, with the game
// tick running as the city scene runs it: the money grows by what the buildings yield and what
// trade makes, trade settles at live seconds 0, 300 and 600, and the tick saves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/levelfunctions_stats.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/tick.hpp"
#include "simulation/trade.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "view/levelstate.hpp"
#include "view/messages.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {

// The documents directory as file names and contents.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        files[fs::relative(e.path(), dir).string()] = s.str();
    }
    return files;
}

class TenGameMinutes : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("sim-tick");
        testsupport::resetGame();
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        engine::console::setSink(previous);
        testsupport::resetGame();
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    fs::path docs;
    std::vector<std::string> lines;
    engine::console::Sink previous;
};

TEST_F(TenGameMinutes, MoneyFollowsTheYieldsTradeSettlesEveryFiveMinutesAndNothingIsSaved) {
    testsupport::launchOfflineDebugGame("scenario-tick", 11);
    for (int i = 0; i < 3000 && !(gameStats.loaded && gameStats.canOnFrame); ++i) runtime().runFrames(1);
    ASSERT_TRUE(gameStats.loaded && gameStats.canOnFrame);
    for (int i = 0; i < 300 && recalcRunning; ++i) runtime().runFrames(1);
    runtime().advance(3000);  // whatever the start of play saves is written by now
    const auto savedBefore = snapshot(docs);

    // The city scene ran the tick from its start; count the live seconds afresh from here, so that
    // this window opens on a live second 0. Income is in 2.5 s after play began.
    for (int i = 0; i < 100 && !gameStats.canCollectIncome; ++i) runtime().advance(100);
    ASSERT_TRUE(gameStats.canCollectIncome);
    tickState.tradeSeconds = 0;
    gameStats.powerSelling = 1;
    // The goals' rewards are counted elsewhere: here every dollar comes from trade and yields.
    testsupport::QuietGoalRewards noRewards;
    auto quiet = compositionRoot().goalRewards.bind(noRewards);
    const std::int64_t money0 = gameStats.getMoney();
    const std::int64_t gold0 = gameStats.getGold();
    const double income0 = todaysIncome().get<double>();
    const std::int64_t clock0 = gameStats.gameTime;
    // Each step of one second holds one tick second: a new sale in the message log belongs to the
    // game time after the step. The first sale shows on the scene's banner.
    const auto salesLogged = [] {
        return std::count_if(gameStats.messageLog.begin(), gameStats.messageLog.end(),
                             [](const auto& e) { return e.message.starts_with("resources sold:"); });
    };
    std::vector<std::int64_t> salesAt;
    for (int s = 0; s < 601; ++s) {
        const auto before = salesLogged();
        runtime().advance(1000);
        if (salesLogged() > before) salesAt.push_back(gameStats.gameTime);
        if (s == 0) {
            ASSERT_NE(messageBanner(), nullptr);
            EXPECT_EQ(messageBanner()->text.text->text(), "resources sold: $3");
        }
    }
    // Live tick seconds 0, 300 and 600: the first frame of the tick, then 300 and 600 game seconds on.
    EXPECT_EQ(salesAt, (std::vector<std::int64_t>{clock0 + 1, clock0 + 301, clock0 + 601}));
    EXPECT_EQ(gameStats.totalPowerSold, 3);
    // Every dollar came from the three sales and the buildings' yields, which the finished sweeps
    // booked as today's income and the sweep in hand still holds.
    const double earned = static_cast<double>(gameStats.getMoney() - money0);
    const double yields = todaysIncome().get<double>() - income0 - 3 * 3 + tickState.sweepMoney;
    EXPECT_EQ(gameStats.getGold(), gold0);
    EXPECT_GT(yields, 0);
    EXPECT_EQ(earned, 3 * 3 + yields);
    EXPECT_EQ(snapshot(docs), savedBefore);
}

}  // namespace

// The headless game on a scratch documents folder and the virtual clock: a first start makes a
// city and keeps it, the next start brings it back tile for tile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/startup.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "text/translate.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {

class PersistGame : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("persist-game");
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
        quit();
    }
    void TearDown() override {
        quit();
        engine::console::setSink(previous);
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    // Everything of a run goes; the documents stay.
    void quit() {
        testsupport::resetGame();
        lines.clear();
    }
    // A debug start (short waits), offline, played until the city is live.
    void startAndPlay() {
        // Goal rewards falling due would blur the money this test compares across starts.
        quiet = compositionRoot().goalRewards.bind(noRewards);
        testsupport::launchOfflineDebugGame("scenario-city", 42);
        for (int i = 0; i < 400 && !(gameStats.loaded && gameStats.canOnFrame); ++i) runtime().advance(50);
        ASSERT_TRUE(gameStats.loaded && gameStats.canOnFrame);
        runtime().advance(500);  // the save of the first play has stepped
    }
    bool printed(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static std::vector<std::string> tileTexts() {
        std::vector<std::string> out;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) out.push_back(tileStringOf(buildings[x][y]));
        return out;
    }
    fs::path docs;
    std::vector<std::string> lines;
    engine::console::Sink previous;
    testsupport::QuietGoalRewards noRewards;
    PortBinding quiet;
};

}  // namespace

TEST_F(PersistGame, OfflineFirstStartMakesANewCityWithTheStarterBlockAndKeepsIt) {
    const double t0 = testsupport::launchOfflineDebugGame("scenario-city", std::nullopt);
    runtime().advance(t0 + 520 - runtime().now());
    EXPECT_TRUE(gameStats.gotData);  // at once, offline
    EXPECT_TRUE(printed("New install"));
    EXPECT_EQ(gameStats.getMoney(), 2000000);
    EXPECT_EQ(gameStats.getGold(), 50);
    EXPECT_EQ(gameStats.firstLoad, 1);
    EXPECT_FALSE(documents::load("data"));

    // The scene polls, finds no map and shows the landscape message; the map follows.
    runtime().advance(t0 + 2800 - runtime().now());
    ASSERT_NE(loadingImage, nullptr);
    bool shown = false;
    for (const auto& child : loadingImage->children())
        if (auto text = std::dynamic_pointer_cast<engine::Text>(child))
            shown = shown || text->text() == "configuring dynamic landscape...";
    EXPECT_TRUE(shown);
    EXPECT_FALSE(gameStats.loaded);
    for (int i = 0; i < 100 && !gameStats.loaded; ++i) runtime().advance(50);
    ASSERT_TRUE(gameStats.loaded);

    // The starter block and its totals.
    EXPECT_EQ(gameStats.totalRoadsPlaced, 39);
    int roads = 0;
    for (int x = 91; x <= 110; ++x)
        for (int y = 91; y <= 110; ++y) roads += buildings[x][y].isRoad;
    EXPECT_GT(roads, 0);
    // The first play ends its (absent) tutorial with a forced save of both documents.
    runtime().advance(500);
    EXPECT_EQ(gameStats.firstLoad, 0);
    EXPECT_TRUE(documents::load("data"));
    EXPECT_TRUE(documents::load("config"));
    EXPECT_EQ(loadingImage, nullptr);
}

TEST_F(PersistGame, SavedCityComesBackTileForTileOnTheNextStart) {
    startAndPlay();
    // Play changes the city: a building with its timers, a road, a texture, each on its tile's height.
    auto put = [](int x, int y, const std::string& rest) {
        const std::string record = std::to_string(buildings[x][y].landHeight) + rest;
        TileModule::initInto(buildings[x][y], x, y, std::optional<std::string_view>(record));
    };
    put(101, 102, ",c1,,1,,,,3,1700000100,,,,4,,,,,1700000200");
    put(102, 103, ",,1,,14,,,,,,,,,,2");
    put(104, 104, ",,,,,,,,,,,,7");
    // XP short of the next level, so that no level reward changes the money on the second start.
    const double xp = xp_Levels[static_cast<std::size_t>(gameStats.level)] - 7;
    gameStats.xp = xp;
    gameStats.addMoney(std::int64_t{-5000});
    gameStats.saveMap(true, nullptr);
    const auto saved = tileTexts();
    const auto money = gameStats.getMoney();
    const double timePlayed = gameStats.timePlayed;

    quit();
    startAndPlay();
    EXPECT_TRUE(printed("local load ok"));
    EXPECT_FALSE(printed("New install"));
    EXPECT_EQ(gameStats.xp, xp);
    EXPECT_EQ(gameStats.getMoney(), money);
    // Read back, then counted on by the tick while the second start plays.
    EXPECT_GE(gameStats.timePlayed, timePlayed);
    EXPECT_LT(gameStats.timePlayed, timePlayed + 60);
    EXPECT_EQ(gameStats.firstLoad, 0);
    EXPECT_EQ(tileTexts(), saved);
    EXPECT_EQ(buildings[101][102].building, "c1");
    EXPECT_EQ(buildings[101][102].timeLastYield, 1700000100);
    EXPECT_EQ(buildings[101][102].upgrade, 3);
    EXPECT_EQ(buildings[104][104].groundType, 7);
}

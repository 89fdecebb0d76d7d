// A save killed at any point never loses the city: a child process saves the city over and over
// and is killed at a random moment; the documents it leaves always load as a whole city, the one
// before or the one after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "building.hpp"
#include "catalogue.hpp"
#include "constants.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "levelconfig.hpp"
#include "levelconfig_persist.hpp"
#include "mapgen.hpp"
#include "seams/mapseams.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "tilestats.hpp"
#include "utils/documentstore.hpp"

using namespace gridmere;
using nlohmann::json;
namespace fs = std::filesystem;

TEST(PersistCrash, SaveKilledAtARandomPointLeavesTheOldOrTheNewCity) {
    const fs::path dir = testsupport::useFreshDocuments("persist-crash");
    testsupport::resetGame();
    gameStats.init();
    _gameOnline = false;
    ASSERT_TRUE(loadBuildingCatalogue("data/buildings.json").ok);
    auto previous = engine::console::setSink([](std::string_view) {});
    gameStats.firstLoad = 0;
    engine::seedRandom(3);
    generateNewMap({});
    gameStats.myMap = true;
    // The cities the child writes differ in tile (150, 150) and in the record's XP, both set to
    // the save's number.
    auto city = [](int n) {
        TileModule::initInto(buildings[150][150], 150, 150,
                             std::optional<std::string_view>(std::to_string(n % 3 + 1)));
        gameStats.xp = n;
    };
    city(0);
    gameStats.saveMap(true, nullptr);
    const json base = *documents::load("data");

    std::mt19937 random(static_cast<unsigned>(::getpid()));
    int killedMidSave = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 1;; ++n) {
                city(n);
                gameStats.saveMap(true, nullptr);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 180));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        killedMidSave += fs::exists(dir / "datatmp") || fs::exists(dir / "configtmp");

        // The next start reads a whole city.
        documents::resetForTests();
        const auto data = documents::load("data");
        const auto config = documents::load("config");
        ASSERT_TRUE(data) << round;
        ASSERT_TRUE(config) << round;
        ASSERT_EQ(mapGridSide(*data), 200);
        ASSERT_TRUE(config->contains("xp"));
        const std::string tile = (*data)[149][149].get<std::string>();
        EXPECT_TRUE(tile == "1" || tile == "2" || tile == "3") << tile;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 200; ++y)
                if (x != 149 || y != 149) {
                    ASSERT_EQ((*data)[x][y], base[x][y]) << round;
                }
        // No document is ever left unreadable.
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
    }
    RecordProperty("killedMidSave", killedMidSave);
    engine::console::setSink(previous);
    testsupport::resetGame();
    engine::files::resetDirectories();
    fs::remove_all(dir);
}

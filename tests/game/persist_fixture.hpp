// Common ground of the tests of loading, saving and making maps: the shipped catalogue, the map
// model on a grid alone, documents in a scratch folder, the virtual clock.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "model/warehouse.hpp"
#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "text/translate.hpp"

namespace persisttest {

// Gives each test a fresh game with its own documents folder, a frozen clock and a fixed random
// seed, so that results repeat from run to run. Tests put documents in the folder, load or save
// through the game state, and then compare tile texts, files or the console lines gathered here.
struct PersistTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    std::filesystem::path dir;
    std::vector<std::string> lines;
    engine::console::Sink previous;

    void SetUp() override {
        static std::atomic<int> n{0};
        // The process number keeps test programs running side by side apart, the counter the tests
        // within one.
        dir = std::filesystem::temp_directory_path() /
              ("gm2-persist-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir);
        engine::files::setResourceDirectory(GRIDMERE_RUNTIME_DIR);
        engine::files::setDocumentsDirectory(dir);
        testsupport::resetGame();
        testsupport::freezeDeviceClock(std::int64_t{1700000000});
        gridmere::gameStats.init();
        // The same second as the frozen clock, so the two agree at the start.
        gridmere::gameStats.gameTime = 1700000000;
        gridmere::initTileStats();
        gridmere::_deviceID = "city-1";
        gridmere::_gameOnline = false;
        gridmere::_customerDebug = false;
        ASSERT_TRUE(gridmere::loadBuildingCatalogue("data/buildings.json").ok);
        engine::seedRandom(1234);
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        // The sink installed in SetUp writes into this fixture, so the earlier one must be back
        // before the fixture is gone.
        engine::console::setSink(previous);
        testsupport::resetGame();
        engine::files::resetDirectories();
        std::error_code ec;
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::filesystem::remove_all(dir, ec);
    }
    bool printed(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Every tile's saved text, column by column.
    static std::vector<std::string> tileTexts() {
        std::vector<std::string> out;
        // 200 columns of 200 tiles. Tile (x, y) counts from 1 and lands at (x - 1) * 200 + y - 1,
        // so (2, 1) is entry 200.
        out.reserve(40000);
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) out.push_back(gridmere::tileStringOf(gridmere::buildings[x][y]));
        return out;
    }
    // A saved grid of side n whose every tile holds `fill`.
    static nlohmann::json uniformGrid(int n, const std::string& fill) {
        return gridmere::encodeMapGrid(n, [&](int, int) { return fill; });
    }
};

}  // namespace persisttest

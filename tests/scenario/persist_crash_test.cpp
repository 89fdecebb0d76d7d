// A save killed at any point never loses the city, nor mixes two of its states: a child program
// saves the city over and over, with its disk calls slowed, and is killed (SIGKILL) at a seeded
// random moment; the documents it leaves always load as one whole pair, the one before the save
// that was cut or the one after it, never the new map beside the previous record.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "model/catalogue.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/mapgen.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "persistence/documentstore.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"

extern char** environ;

using namespace gridmere;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The child's output up to its kill: the numbers of the last save started and the last one done.
struct ChildRun {
    long started = 0, done = 0;
    std::string output;
};

// Starts the save loop on the documents, waits for its first save, kills it `delayMs` later.
ChildRun runAndKill(const fs::path& dir, int delayMs) {
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("LD_PRELOAD=" GRIDMERE_SLOW_DISK);
    env.emplace_back("GRIDMERE_SLOW_DISK_MS=40");
    env.emplace_back("ASAN_OPTIONS=verify_asan_link_order=0");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = GRIDMERE_SAVE_LOOP, documents = dir.string();
    char* argv[] = {program.data(), documents.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ChildRun run;
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    std::string text;
    char buffer[256];
    auto readSome = [&] {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        return n > 0;
    };
    while (text.find("start") == std::string::npos && readSome()) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (readSome()) {
    }
    ::close(out[0]);
    run.output = text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("start ", 0) == 0) run.started = std::stol(line.substr(6));
        if (line.rfind("done ", 0) == 0) run.done = std::stol(line.substr(5));
    }
    return run;
}

}  // namespace

TEST(PersistCrash, SaveKilledAtARandomPointLoadsTheWholeOldOrTheWholeNewPair) {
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
    gameStats.xp = 0;
    gameStats.saveMap(true, nullptr);
    const json base = *documents::load("data");

    std::mt19937 random(20261230);
    int insideSave = 0, loadedOld = 0, loadedNew = 0;
    std::optional<json> reference;
    for (int round = 0; round < 16; ++round) {
        const ChildRun run = runAndKill(dir, static_cast<int>(random() % 600));
        ASSERT_GT(run.started, 0) << "round " << round << ": the save loop did not start: " << run.output;
        const bool inside = run.done < run.started;
        insideSave += inside;

        // The next start reads one whole pair: the save cut short either entirely or not at all.
        documents::resetForTests();
        const auto data = documents::load("data");
        const auto config = documents::load("config");
        ASSERT_TRUE(data && config) << round;
        ASSERT_EQ(mapGridSide(*data), 200);
        const long xp = (*config)["xp"].get<long>();
        const std::string tile = (*data)[150][151].get<std::string>();
        ASSERT_EQ(tile, xp == 0 ? base[150][151].get<std::string>() : std::to_string(xp % 3 + 1))
            << "round " << round << ": the map of one save beside the record of another (xp " << xp << ")";
        if (inside) {
            EXPECT_TRUE(xp == run.started || xp == run.started - 1)
                << xp << " after a kill in save " << run.started;
            (xp == run.started ? loadedNew : loadedOld) += 1;
        } else {
            EXPECT_EQ(xp, run.done);
        }
        // Every other tile as the first save of the loop left it.
        if (!reference && xp > 0) reference = *data;
        for (int x = 0; reference && x < 200; ++x)
            for (int y = 0; y < 200; ++y)
                if (x != 150 || y != 151) {
                    ASSERT_EQ((*data)[x][y], (*reference)[x][y]) << round;
                }
        // No document is ever left unreadable, and nothing of the cut save is left beside them.
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
            EXPECT_TRUE(name == "data" || name == "config") << name;
        }
    }
    RecordProperty("killedInsideASave", insideSave);
    RecordProperty("loadedTheOldPair", loadedOld);
    RecordProperty("loadedTheNewPair", loadedNew);
    std::printf("kills inside a save: %d of 16 (the old pair loaded %d times, the new pair %d times)\n",
                insideSave, loadedOld, loadedNew);
    engine::console::setSink(previous);
    testsupport::resetGame();
    engine::files::resetDirectories();
    fs::remove_all(dir);
}

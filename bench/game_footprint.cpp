// The whole game on the dense city (densecity.hpp): its peak resident memory and its CPU time per
// frame, measured on the game's own executable as a player starts it.
//
// The dense city is saved once as the player's documents (the map grid "data" and a record of a
// city past its tutorial) in a scratch directory; the game then runs on it offline, on a virtual
// clock, as a child process, and its peak RSS and CPU time come from the kernel's account of the
// child (wait4).
//
// BM_DenseCityHeadless: `--headless` (null renderer, silent audio). BM_DenseCityWindow: a window on
// SDL's offscreen driver (GL on llvmpipe) with the audio driver the environment gives (dummy by
// default). "peakRssMB": the child's peak resident memory; targets 250 MB headless, 350 MB in a
// window. "cpuMsPerFrame": the CPU time of frames of the loaded city, from two runs of different
// lengths (the start-up and the city's load cancel out); target 1 ms headless.
//
// GRIDMERE_FOOTPRINT_VERBOSE=1 shows the game's output.
// GRIDMERE_GAME names another executable of the game to measure (a build of an older version, for
// a side-by-side figure); its resource directory must sit beside it as the build lays it out.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "densecity.hpp"
#include "model/levelconfig_persist.hpp"
#include "persistence/documentstore.hpp"

namespace fs = std::filesystem;
using namespace gridmere;

namespace {

fs::path scratch() {
    return fs::temp_directory_path() / ("gridmere-footprint-" + std::to_string(getpid()));
}

// The documents of the dense city, written once per run of this program: in a scratch directory
// removed at the end, or in GRIDMERE_FOOTPRINT_DOCS, kept (to run the game on the city by hand).
const fs::path& cityDocuments() {
    static const fs::path dir = [] {
        const char* keep = std::getenv("GRIDMERE_FOOTPRINT_DOCS");
        const fs::path d = keep && *keep ? fs::path(keep) : scratch();
        fs::remove_all(d);
        fs::create_directories(d);
        densecity::buildCity();
        engine::files::setDocumentsDirectory(d);
        documents::save("data",
                        encodeMapGrid(200, [](int x, int y) { return tileStringOf(buildings[x][y]); }));
        gameStats.firstLoad = 0;
        gameStats.myMap = true;
        gameStats.level = 30;
        gameStats.saveData();
        if (!keep || !*keep) std::atexit([] { fs::remove_all(scratch()); });
        return d;
    }();
    return dir;
}

std::string gameExecutable() {
    if (const char* g = std::getenv("GRIDMERE_GAME"); g && *g) return g;
    return GRIDMERE_RUNTIME_DIR "/gridmere";
}

struct ChildRun {
    bool ok = false;
    double peakRssMB = 0;
    double cpuMs = 0;
};

// Runs the game for `frames` frames on the dense city; a copy of the documents each time, so that
// every run starts from the same saved city.
ChildRun runGame(bool headless, int frames) {
    const fs::path docs = cityDocuments().string() + "-run";
    fs::remove_all(docs);
    fs::copy(cityDocuments(), docs, fs::copy_options::recursive);
    const std::string game = gameExecutable();
    std::vector<std::string> args = {
        game,          "--virtual-clock", "--offline",           "--seed", "1", "--documents",
        docs.string(), "--frames",        std::to_string(frames)};
    if (headless) args.push_back("--headless");
    ChildRun r;
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!std::getenv("GRIDMERE_FOOTPRINT_VERBOSE")) {
            if (FILE* f = freopen("/dev/null", "w", stdout)) (void)f;
            if (FILE* f = freopen("/dev/null", "w", stderr)) (void)f;
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        chdir(fs::path(game).parent_path().c_str());
        execv(game.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0) return r;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid) return r;
    fs::remove_all(docs);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.peakRssMB = static_cast<double>(use.ru_maxrss) / 1024.0;
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    r.cpuMs = ms(use.ru_utime) + ms(use.ru_stime);
    return r;
}

void measure(benchmark::State& state, bool headless) {
    const int shortRun = 600, longRun = headless ? 2400 : 1200;
    ChildRun a, b;
    for (auto _ : state) {
        a = runGame(headless, shortRun);
        b = runGame(headless, longRun);
    }
    if (!a.ok || !b.ok) {
        state.SkipWithError(
            "the game did not run to its last frame (GRIDMERE_FOOTPRINT_VERBOSE=1 shows why)");
        return;
    }
    state.counters["peakRssMB"] = std::max(a.peakRssMB, b.peakRssMB);
    state.counters["cpuMsPerFrame"] = (b.cpuMs - a.cpuMs) / (longRun - shortRun);
    state.counters["startupCpuMs"] = a.cpuMs;
}

void BM_DenseCityHeadless(benchmark::State& state) {
    measure(state, true);
}
void BM_DenseCityWindow(benchmark::State& state) {
    measure(state, false);
}

}  // namespace

BENCHMARK(BM_DenseCityHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DenseCityWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

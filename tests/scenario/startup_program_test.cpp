// The gridmere program itself, started as a player would: headless runs reach the city scene, a
// debug run on the GL renderer draws the frame-rate meter, and a run against the data server plays
// online when it can reach the server and offline when it cannot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "server/loopback_server.hpp"
#include "support/httpfixture.hpp"

namespace fs = std::filesystem;

namespace {
struct GameRun {
    int status = -1;
    std::string output;
};

GameRun runGame(const std::string& args) {
    const char* game = std::getenv("GRIDMERE_GAME");
    const std::string exe = game ? game : GRIDMERE_RUNTIME_DIR "/gridmere";
    const fs::path docs = fs::temp_directory_path() / ("gm2-program-" + std::to_string(::getpid()));
    fs::create_directories(docs);
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -s KILL 60 '" + exe +
                            "' --virtual-clock --documents '" + docs.string() + "' " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    fs::remove_all(docs);
    return r;
}
}  // namespace

TEST(StartupProgram, HeadlessDebugRunReachesTheCityScene) {
    const GameRun r = runGame("--headless --debug --offline --seconds 3");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("debug build = 1.38  1380 running on "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("playing offline"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("city scene entered"), std::string::npos) << r.output;
}

TEST(StartupProgram, ReleaseRunSilencesTheConsoleAfterTheBuildLine) {
    const GameRun r = runGame("--headless --offline --seconds 7");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("production build = 1.38  1380"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("playing offline"), std::string::npos) << r.output;
}

TEST(StartupProgram, DebugRunDrawsTheFrameRateMeterWithGL) {
    const fs::path shot = fs::temp_directory_path() / ("gm2-meter-" + std::to_string(::getpid()) + ".png");
    const GameRun r =
        runGame("--debug --offline --window 960x540 --screenshot '" + shot.string() + "' --after 12000");
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    ASSERT_EQ(w, 960);
    ASSERT_EQ(h, 540);
    // The meter: a black panel at 60 % over the city, 20 units in from the left and 140 above the
    // bottom edge, scaled 0.8 (240 x 84 units, y 400 .. 484), under the HUD layer (the first
    // tutorial step and the banner draw over it); a pixel at the right of its top row is darker than
    // one just above it.
    auto lum = [&](int x, int y) {
        const unsigned char* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
        return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    };
    const double inside = lum(240, 405), outside = lum(240, 394);
    EXPECT_LT(inside, outside * 0.6) << inside << " vs " << outside;
    // Its "FPS: " line puts light pixels in the top row of the panel (dimmed with it by what the
    // game shows over it, so measured against the panel).
    double brightest = 0;
    for (int y = 402; y < 425; ++y)
        for (int x = 24; x < 110; ++x) brightest = std::max(brightest, lum(x, y));
    EXPECT_GT(brightest, 2 * inside) << brightest << " vs " << inside;
    stbi_image_free(px);
    fs::remove(shot);
}

// A server address whose every request fails (here the TLS handshake with a plain-http server) is
// reported as it is: the game has no data server, whatever the device's network says.
TEST(StartupProgram, ServerThatCannotBeReachedIsReportedAsOffline) {
    testsupport::HttpFixture plain;
    plain.reply("GET", ".*", 200, "1700000000");
    ASSERT_TRUE(plain.start());
    const GameRun r =
        runGame("--headless --debug --seconds 10 --server https://127.0.0.1:" + std::to_string(plain.port()));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("playing online"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("playing offline (the data server cannot be reached"), std::string::npos)
        << r.output;
}

// The data server answering over HTTPS, its own certificate trusted through --ca-file: online.
TEST(StartupProgram, ServerThatAnswersIsPlayedOnline) {
    const fs::path dir = fs::temp_directory_path() / ("gm2-program-server-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    servertest::LoopbackServer server;
    std::string error;
    ASSERT_TRUE(server.start(dir, error)) << error;
    const GameRun r = runGame("--headless --debug --seconds 10 --server " + server.base() + " --ca-file '" +
                              server.certFile.string() + "'");
    server.stop();
    fs::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("playing online"), std::string::npos) << r.output;
}

// Numbers a flag cannot use stop the program before it starts, with the flag named.
TEST(StartupProgram, FlagWithAnUnusableNumberEndsWithStatus2) {
    for (const char* flags : {"--frames -1", "--frames nan", "--seed 1e30"}) {
        const GameRun r = runGame(std::string("--headless --offline ") + flags);
        EXPECT_EQ(r.status, 2) << flags << r.output;
        EXPECT_NE(r.output.find(std::string(flags).substr(0, std::string(flags).find(' '))),
                  std::string::npos)
            << r.output;
    }
}

// SIGTERM and SIGINT end a headless run as the quit box does: the city is saved whole and the
// program exits on its own. The documents are removed once the first play has saved them, so only
// the save on stopping can bring them back.
TEST(StartupProgram, StopSignalsSaveTheCityAndEndTheRun) {
    const char* game = std::getenv("GRIDMERE_GAME");
    const std::string exe = game ? game : GRIDMERE_RUNTIME_DIR "/gridmere";
    for (const int signal : {SIGTERM, SIGINT}) {
        const fs::path docs = fs::temp_directory_path() / ("gm2-stop-" + std::to_string(::getpid()));
        fs::remove_all(docs);
        fs::create_directories(docs);
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(out[0]);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execl(exe.c_str(), exe.c_str(), "--headless", "--virtual-clock", "--debug", "--offline",
                    "--skip-tutorial", "--documents", docs.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string output;
        std::array<char, 4096> buf{};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        ::fcntl(out[0], F_SETFL, O_NONBLOCK);
        bool signalled = false;
        while (std::chrono::steady_clock::now() < deadline) {
            const ssize_t n = ::read(out[0], buf.data(), buf.size());
            if (n > 0) output.append(buf.data(), static_cast<std::size_t>(n));
            if (n == 0) break;
            if (!signalled && output.find("\nsaved\n") != std::string::npos && fs::exists(docs / "config")) {
                fs::remove(docs / "config");
                fs::remove(docs / "data");
                ::kill(child, signal);
                signalled = true;
            }
            if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(out[0]);
        if (!signalled) ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(signalled) << output;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << signal << output;
        EXPECT_TRUE(fs::exists(docs / "config")) << output;
        EXPECT_TRUE(fs::exists(docs / "data")) << output;
        for (const auto& e : fs::directory_iterator(docs))
            EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
        fs::remove_all(docs);
    }
}

// The data server program killed outright (SIGKILL) at random moments while cities are being
// saved, twenty times over one database: after every restart the database opens and each city
// reads back as its last acknowledged save (or as the save that was in flight when the program
// died, never as anything else).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "server_fixture.hpp"

extern char** environ;

using json = nlohmann::json;
using gridmere::gameStats;

namespace {

// The built program, run as the operator runs it: `gridmere-server start` on loopback.
class ServerProcess {
  public:
    ~ServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            reap();
        }
    }

    // Starts the program on a port of the system's choosing; the port it serves, 0 on failure.
    int start(const std::string& db, const std::filesystem::path& cert, const std::filesystem::path& key,
              std::string& error) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            error = "pipe failed";
            return 0;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const std::vector<std::string> args = {
            GRIDMERE_SERVER_PROGRAM, "start",  "--db",        db,      "--listen",
            "127.0.0.1:0",           "--cert", cert.string(), "--key", key.string()};
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, GRIDMERE_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            pid_ = -1;
            error = "cannot run " + std::string(GRIDMERE_SERVER_PROGRAM);
            return 0;
        }
        output_ = out[0];
        // The program says where it serves once it has bound: "serving https://HOST:PORT (...".
        std::string said;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{output_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(output_, buf, sizeof buf);
            if (n <= 0) break;
            said.append(buf, static_cast<std::size_t>(n));
        }
        const std::string marker = "serving https://127.0.0.1:";
        const auto at = said.find(marker);
        if (at == std::string::npos) {
            error = "the program did not start: " + said;
            return 0;
        }
        return std::atoi(said.c_str() + at + marker.size());
    }

    void killHard() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        reap();
    }

    // Stops the program as the operator does; its exit status (-1 when it did not exit by itself).
    int stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        return reap();
    }

  private:
    int reap() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        if (output_ >= 0) ::close(output_);
        output_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    int output_ = -1;
};

struct ServerCrashes : onlinetest::OnlineTest {
    std::filesystem::path certFile, keyFile;
    std::string db;
    ServerProcess program;

    void SetUp() override {
        OnlineTest::SetUp();
        gridmere::onlineSettings.allowPlainHttpOnLoopback = false;
        certFile = dir / "cert.pem";
        keyFile = dir / "key.pem";
        db = servertest::testStorageSetting(dir);
        std::string error;
        ASSERT_TRUE(gmserver::makeSelfSignedPair(certFile, keyFile, error)) << error;
        engine::http::setTrustedCaFile(certFile.string());
    }
    void TearDown() override {
        engine::http::client().cancelAll();
        program.killHard();
        engine::http::setTrustedCaFile("");
        OnlineTest::TearDown();
    }

    void startProgram() {
        std::string error;
        const int port = program.start(db, certFile, keyFile, error);
        ASSERT_GT(port, 0) << error;
        gridmere::dataServerAddress = "https://127.0.0.1:" + std::to_string(port);
        gridmere::websiteAddress = gridmere::dataServerAddress;
    }

    // One save of a city: its record and its map both carry the save's number.
    struct Save {
        json record, map;
    };
    static Save saveNumber(const std::string& city, int n, std::size_t tiles) {
        Save s;
        s.record = json{{"xp", n}, {"cityName", city}, {"save", n}};
        std::vector<std::string> grid(tiles);
        for (std::size_t i = 0; i < tiles; ++i)
            grid[i] = "g|" + std::to_string(n) + "|" + std::to_string(i) + "|0|0|0|0|0|0|0|0|0";
        s.map = json(std::move(grid));
        return s;
    }

    // Sends the save as the game's forced save does; `answered` gets true for an acknowledged
    // save, false for a refused or failed one.
    using Answer = std::shared_ptr<std::optional<bool>>;
    bool send(const std::string& city, const Save& save, const Answer& answered) {
        gridmere::_deviceID = city;
        auto& s = gameStats;
        s.deviceID = city;
        s.cityName = city;
        s.level = 12;
        s.residential = 150;
        s.xp = save.record["xp"].get<int>();
        s.lastSavedRecord = save.record;
        return s.uploadCity(save.map, [answered](const gridmere::ServerAnswer& a) {
            *answered = !a.networkError && a.hasData() && *a.data == json(true);
        });
    }

    std::optional<json> read(bool map, const std::string& city) {
        std::optional<gridmere::ServerAnswer> got;
        auto keep = [&](const gridmere::ServerAnswer& a) { got = a; };
        EXPECT_TRUE(map ? gameStats.requestMap(city, keep) : gameStats.requestRecord(city, keep));
        EXPECT_TRUE(pumpUntil([&] { return got.has_value(); }, std::chrono::seconds(10))) << city;
        if (!got) return std::nullopt;
        EXPECT_FALSE(got->networkError) << city << ": " << got->errorText;
        if (got->networkError || !got->hasData()) return std::nullopt;
        return *got->data;
    }
};

}  // namespace

TEST_F(ServerCrashes, EveryCityReadsBackAsItsLastAcknowledgedSaveAfterEachKill) {
    const std::vector<std::string> cities = {"city-1", "city-2", "city-3", "city-4"};
    constexpr std::size_t kTiles = 3000;  // big enough that a save spends time in the server
    constexpr int kKills = 20;
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> killAfterMs(2, 250);
    std::uniform_int_distribution<std::size_t> pick(0, cities.size() - 1);

    // Per city: the last acknowledged save and the save whose answer did not come (none: -1).
    std::map<std::string, int> acknowledged, inFlight;
    for (const auto& c : cities) acknowledged[c] = inFlight[c] = -1;
    int saveCount = 0, killsDuringASave = 0;

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        startProgram();
        if (HasFatalFailure()) return;

        // The database opened again: every city is its last acknowledged save, or the one that
        // was in flight when the program died.
        for (const auto& c : cities) {
            const auto record = read(false, c);
            const auto map = read(true, c);
            const int saveOfRecord = record && record->contains("save") ? (*record)["save"].get<int>() : -1;
            EXPECT_TRUE(saveOfRecord == acknowledged[c] || (inFlight[c] >= 0 && saveOfRecord == inFlight[c]))
                << c << " reads back as save " << saveOfRecord << ", acknowledged " << acknowledged[c]
                << ", in flight " << inFlight[c];
            // Record and map are one save: never the record of one and the map of another.
            const json expectedMap = saveOfRecord < 0 ? json() : saveNumber(c, saveOfRecord, kTiles).map;
            EXPECT_EQ(map.value_or(json()), expectedMap)
                << c << " map against its record's save " << saveOfRecord;
            // What reads back is now durable: the next kill must keep it.
            acknowledged[c] = saveOfRecord;
            inFlight[c] = -1;
        }

        // Saves back to back until the program is killed at a random moment.
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
        // Each save has its own answer slot: a late answer of a killed save fills nothing else.
        Answer answered;
        std::string city;
        int number = -1;
        bool waiting = false;
        while (true) {
            if (waiting && answered->has_value()) {
                EXPECT_TRUE(**answered) << city << " save " << number << " was refused by a running server";
                if (**answered) acknowledged[city] = number;
                waiting = false;
            }
            if (std::chrono::steady_clock::now() >= killAt) break;
            if (!waiting) {
                city = cities[pick(random)];
                number = ++saveCount;
                answered = std::make_shared<std::optional<bool>>();
                ASSERT_TRUE(send(city, saveNumber(city, number, kTiles), answered));
                waiting = true;
            }
            rt.advance(33);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        program.killHard();
        if (waiting) {
            inFlight[city] = number;
            ++killsDuringASave;
        }
        // The answer of the dead program's last save is lost with it.
        engine::http::client().cancelAll();
    }

    // A last start reads every city back, and the program then stops cleanly on SIGTERM.
    startProgram();
    if (HasFatalFailure()) return;
    for (const auto& c : cities) {
        const auto record = read(false, c);
        const int saveOfRecord = record && record->contains("save") ? (*record)["save"].get<int>() : -1;
        EXPECT_TRUE(saveOfRecord == acknowledged[c] || (inFlight[c] >= 0 && saveOfRecord == inFlight[c]))
            << c;
    }
    EXPECT_EQ(program.stop(), 0);
    std::cout << saveCount << " saves, " << killsDuringASave << " of " << kKills << " kills during a save\n";
}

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
#include "server_process.hpp"

using json = nlohmann::json;
using gridmere::gameStats;

namespace {

struct ServerCrashes : onlinetest::OnlineTest {
    std::filesystem::path certFile, keyFile;
    std::string db;
    servertest::ServerProcess program;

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
    static Save saveNumber(const std::string& city, int n, std::size_t side) {
        Save s;
        s.record = json{{"xp", n}, {"cityName", city}, {"save", n}};
        json grid = json::array();
        for (std::size_t x = 0; x < side; ++x) {
            std::vector<std::string> column(side);
            for (std::size_t y = 0; y < side; ++y)
                column[y] =
                    "g|" + std::to_string(n) + "|" + std::to_string(x * side + y) + "|0|0|0|0|0|0|0|0|0";
            grid.push_back(std::move(column));
        }
        s.map = std::move(grid);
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
    constexpr std::size_t kSide = 55;  // a grid big enough that a save spends time in the server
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
            const json expectedMap = saveOfRecord < 0 ? json() : saveNumber(c, saveOfRecord, kSide).map;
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
                ASSERT_TRUE(send(city, saveNumber(city, number, kSide), answered));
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

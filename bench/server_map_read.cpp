// Reading a city's map back from the data server through the game's HTTP client, against reading
// its record: the real server in this process over TLS on loopback, a 200 x 200 map with 6,000
// buildings stored beforehand. The client is polled as the game polls it, once a frame (every
// 16 ms), or flat out (frame 0). The answer is decoded as the game decodes it; "bytes" is the body.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "dataserver.hpp"
#include "engine/crypto.hpp"
#include "engine/http.hpp"
#include "engine/json.hpp"
#include "storage.hpp"
#include "tlspair.hpp"

namespace {

// A grown city's grid: bare land, roads every sixth row and 6,000 buildings with their yield
// times, each tile in its saved text form.
std::string mapText() {
    nlohmann::json grid = nlohmann::json::array();
    int placed = 0;
    for (int x = 0; x < 200; ++x) {
        nlohmann::json column = nlohmann::json::array();
        for (int y = 0; y < 200; ++y) {
            if (y % 6 == 0)
                column.push_back("1,,1,,1");
            else if ((x + y) % 5 == 0 && placed < 6000 && ++placed)
                column.push_back("2,c" + std::to_string(10 + (x * y) % 200) + ",,1,,,,3," +
                                 std::to_string(1800000000 - x * y) + ",,,,2,,,,," +
                                 std::to_string(1800000000 - x));
            else
                column.push_back("1");
        }
        grid.push_back(std::move(column));
    }
    return grid.dump();
}

struct Served {
    std::filesystem::path dir;
    std::unique_ptr<gmserver::Storage> storage;
    std::unique_ptr<gmserver::DataServer> server;
    std::size_t mapBytes = 0;

    Served() {
        dir = std::filesystem::temp_directory_path() / ("gridmere-mapread-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string error;
        gmserver::ServerOptions o;
        o.port = 0;
        o.certFile = dir / "cert.pem";
        o.keyFile = dir / "key.pem";
        o.ratePerSecond = 1e9;
        o.rateBurst = 1e9;
        if (!gmserver::makeSelfSignedPair(o.certFile, o.keyFile, error)) throw std::runtime_error(error);
        storage = gmserver::openStorage("sqlite:" + (dir / "server.db").string(), error);
        if (!storage) throw std::runtime_error(error);
        gmserver::CityUpload u;
        u.deviceId = "city-1";
        u.name = "Rivertown";
        u.level = 20;
        u.residential = 5000;
        u.record = R"({"cityName":"Rivertown","xp":90000,"level":20})";
        u.map = mapText();
        mapBytes = u.map->size();
        storage->saveCity(u);
        server = std::make_unique<gmserver::DataServer>(*storage, o);
        if (!server->start(error)) throw std::runtime_error(error);
        engine::http::setTrustedCaFile(o.certFile.string());
    }
    ~Served() {
        server.reset();
        storage.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Served& served() {
    static Served s;
    return s;
}

void read(benchmark::State& state, const std::string& script) {
    Served& s = served();
    const auto frame = std::chrono::milliseconds(state.range(0));
    engine::http::Client client;
    const std::string url = "https://127.0.0.1:" + std::to_string(s.server->port()) + "/gridmere2/php/" +
                            script + "?city-1" + std::to_string(1800000000);
    double bytes = 0;
    for (auto _ : state) {
        engine::http::Request r;
        r.url = url;
        r.headers = {{"device", "city-1"},
                     {"hash", engine::crypto::md5Hex("city-1")},
                     {"Content-Type", "application/x-www-form-urlencoded"}};
        bool done = false;
        std::size_t got = 0;
        client.request(std::move(r), [&](const engine::http::Response& res) {
            if (res.isError || res.status != 200) state.SkipWithError("the read failed");
            auto decoded = engine::json::decode(res.body);
            benchmark::DoNotOptimize(decoded);
            got = res.body.size();
            done = true;
        });
        while (!done) {
            client.poll();
            if (!done) std::this_thread::sleep_for(frame.count() ? frame : std::chrono::milliseconds(0));
        }
        bytes = static_cast<double>(got);
    }
    state.counters["bytes"] = bytes;
}

void BM_MapRead(benchmark::State& state) {
    read(state, "getmap.php");
}
void BM_RecordRead(benchmark::State& state) {
    read(state, "get.php");
}

}  // namespace

BENCHMARK(BM_MapRead)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecordRead)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

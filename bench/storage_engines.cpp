// The data server's storage on each engine: a forced save of a full 200 x 200 map, and the list
// queries on ten thousand cities. SQLite always (in a scratch folder); PostgreSQL when
// GRIDMERE_TEST_DB names a server (postgresql://USER@HOST:PORT/DBNAME, a user that may make
// databases: a scratch database is made there and dropped at the end).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "storage.hpp"

namespace {

constexpr int kCities = 10000;

// Runs one statement on a connection of its own. PGRES_COMMAND_OK is the status of a command that
// returns no rows, so a SELECT would give false here. PQfinish is called after a failed connection
// too, since libpq still hands back an object to free.
bool runOn(const std::string& server, const std::string& sql) {
    PGconn* c = PQconnectdb(server.c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    PQfinish(c);
    return ok;
}

// One engine's storage, seeded with the cities, kept for the whole program.
struct Seeded {
    // Null when the engine could not be opened; error then holds the text that the benchmarks
    // report when they skip.
    std::unique_ptr<gmserver::Storage> storage;
    std::string error, dropOn, dropSql;
    std::filesystem::path dir;

    explicit Seeded(bool postgresql) {
        const std::string stamp = std::to_string(::getpid());
        std::string setting;
        if (postgresql) {
            const char* server = std::getenv("GRIDMERE_TEST_DB");
            // Tests the start of the string only, so both the postgres and postgresql schemes
            // pass.
            if (!server || std::string(server).rfind("postgres", 0) != 0) {
                error = "GRIDMERE_TEST_DB names no PostgreSQL server";
                return;
            }
            const std::string name = "gm_bench_" + stamp;
            if (!runOn(server, "CREATE DATABASE " + name)) {
                error = "cannot make the scratch database";
                return;
            }
            // Set only once the database has been made, so the destructor drops nothing when
            // creation failed.
            dropOn = server;
            dropSql = "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)";
            std::string s = server;
            // The search for the slash starts past "://" so that the scheme's own slashes are not
            // found. The text is cut at the path or the query, whichever comes first, and the
            // scratch name put in: with process id 77, an ending of h:5432/main?x=1 becomes
            // h:5432/gm_bench_77?x=1. With neither present, both are npos and the whole string is
            // kept.
            const std::size_t slash = s.find('/', s.find("://") + 3), query = s.find('?');
            setting = s.substr(0, std::min(slash, query)) + "/" + name +
                      (query == std::string::npos ? std::string() : s.substr(query));
        } else {
            dir = std::filesystem::temp_directory_path() / ("gm2-bench-storage-" + stamp);
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            setting = "sqlite:" + (dir / "bench.db").string();
        }
        storage = gmserver::openStorage(setting, error);
        // The test of storage in the condition skips the seeding when opening failed.
        for (int i = 0; storage && i < kCities; ++i) {
            gmserver::CityUpload u;
            u.deviceId = "city-" + std::to_string(i);
            u.name = "City " + std::to_string(i);
            // 7919 and 5000 share no factor, so each value from 0 to 4999 occurs exactly twice:
            // cities 1 and 5001 both get 2919.
            u.xp = (i * 7919) % 5000;  // ties as well
            u.level = 12;
            u.residential = i % 900;
            storage->saveCity(u);
        }
    }
    ~Seeded() {
        // The storage is closed first, so its own connection or open file is gone before the
        // database or folder is removed.
        storage.reset();
        if (!dropOn.empty()) runOn(dropOn, dropSql);
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

// Each static is built on the first call that reaches it, so the server is not contacted until a
// PostgreSQL run asks for it. Later benchmarks reuse the same cities, and the destructors clean up
// at program exit.
Seeded& seeded(bool postgresql) {
    static Seeded sqlite(false);
    if (!postgresql) return sqlite;
    static Seeded pg(true);
    return pg;
}

void saveFullMap(benchmark::State& state) {
    Seeded& s = seeded(state.range(0) == 1);
    if (!s.storage) return state.SkipWithError(s.error.c_str());
    gmserver::CityUpload u;
    // The id of a seeded city, so the save meets one that is already stored.
    u.deviceId = "city-1";
    u.name = "City 1";
    u.level = 40;
    u.record = nlohmann::json{{"xp", 4000}, {"cityName", "City 1"}}.dump();
    u.map = nlohmann::json(std::vector<std::string>(40000, "g|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0")).dump();
    for (auto _ : state) {
        // Raises the value on each pass, so no two uploads are identical.
        ++u.at;
        s.storage->saveCity(u);
    }
    // Counts the map text alone; the record and the other fields are left out of the throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * u.map->size()));
}
BENCHMARK(saveFullMap)->ArgName("postgresql")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void leaderboard(benchmark::State& state) {
    Seeded& s = seeded(state.range(0) == 1);
    if (!s.storage) return state.SkipWithError(s.error.c_str());
    const auto ranking = state.range(1) == 0 ? gmserver::Ranking::Kz : gmserver::Ranking::Kz750;
    for (auto _ : state) benchmark::DoNotOptimize(s.storage->leaderboard(ranking, 250));
}
BENCHMARK(leaderboard)
    ->ArgNames({"postgresql", "from750"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// One iteration makes both queries, so the time is their sum. Apart from case, 111 seeded names
// begin with the search text (43, 430 to 439, 4300 to 4399), more than the 50 passed with it.
void rankAndSearch(benchmark::State& state) {
    Seeded& s = seeded(state.range(0) == 1);
    if (!s.storage) return state.SkipWithError(s.error.c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.storage->ownFigures("city-4321"));
        benchmark::DoNotOptimize(s.storage->searchByName("city 43", 50));
    }
}
BENCHMARK(rankAndSearch)->ArgName("postgresql")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

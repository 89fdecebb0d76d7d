// The storage as each engine gives it: the answers that lean on the engine's text order and
// concurrency, on the database the tests are pointed at (SQLite, or PostgreSQL with
// GRIDMERE_TEST_DB); and the PostgreSQL engine's own failures.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "server_fixture.hpp"
#include "sqlengine.hpp"

namespace {

using gmserver::CityUpload;
using gmserver::Ranking;

struct Storage : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<gmserver::Storage> storage;

    void SetUp() override {
        static int made = 0;
        dir = std::filesystem::temp_directory_path() /
              ("gm2-storage-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string error;
        storage = servertest::openTestStorage(dir, error);
        ASSERT_TRUE(storage) << error;
    }
    void TearDown() override {
        storage.reset();
        std::filesystem::remove_all(dir);
    }

    CityUpload city(const std::string& id, const std::string& name, double xp) const {
        CityUpload u;
        u.deviceId = id;
        u.name = name;
        u.xp = xp;
        u.level = 12;
        return u;
    }
    static std::vector<std::string> ids(const std::vector<gmserver::CityListRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.deviceId);
        return out;
    }
};

TEST_F(Storage, TiesAndNamesOrderByTheirBytesWhateverTheDatabasesLanguage) {
    // Byte order puts capitals before "_" before small letters; a language's order does not.
    for (const char* id : {"b", "_", "B", "a", "A"}) storage->saveCity(city(id, "Same", 50));
    storage->saveCity(city("top", "Top", 90));
    const std::vector<std::string> expected = {"top", "A", "B", "_", "a", "b"};
    EXPECT_EQ(ids(storage->leaderboard(Ranking::Kz, 10)), expected);
    for (std::size_t place = 0; place < expected.size(); ++place)
        EXPECT_EQ(storage->ownFigures(expected[place])->rank, static_cast<std::int64_t>(place + 1))
            << expected[place];
    EXPECT_EQ(ids(storage->searchByName("SAME", 10)), (std::vector<std::string>{"A", "B", "_", "a", "b"}));
    // The latest visitors first; those of the same second by their identifier.
    for (const auto& [visitor, at] :
         std::vector<std::pair<std::string, int>>{{"b", 5}, {"a", 5}, {"_", 5}, {"top", 9}})
        storage->logVisit("A", visitor, gmserver::VisitKind::View, at);
    EXPECT_EQ(ids(storage->visitors("A", gmserver::VisitKind::View, 10)),
              (std::vector<std::string>{"top", "_", "a", "b"}));
}

TEST_F(Storage, ANameSearchMatchesItsPrefixLiterallyInAnyScript) {
    const std::vector<std::pair<std::string, std::string>> cities = {{"c1", "Élan"},
                                                                     {"c2", "Éz"},
                                                                     {"c3", "Ea"},
                                                                     {"c4", "a_b"},
                                                                     {"c5", "axb"},
                                                                     {"c6", "100% green"},
                                                                     {"c7", "100 green"},
                                                                     {"c8",
                                                                      "\xf4\x8f\xbf\xbf"
                                                                      "x"},
                                                                     {"c9", "\xf4\x8f\xbf\xbf"},
                                                                     {"c10",
                                                                      "\x7f"
                                                                      "end"},
                                                                     {"c11", "zz"}};
    for (const auto& [id, name] : cities) storage->saveCity(city(id, name, 1));
    const struct {
        std::string prefix;
        std::vector<std::string> found;
    } cases[] = {
        {"É", {"c1", "c2"}},  // a two-byte letter: its bound is the next letter, not a broken byte
        {"Él", {"c1"}},
        {"e", {"c3"}},  // only ASCII letters change case
        {"a_", {"c4"}},
        {"100%", {"c6"}},
        {"\xf4\x8f\xbf\xbf", {"c9", "c8"}},  // the last code point: no bound above it
        {"\x7f", {"c10"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(storage->searchByName(c.prefix, 50)), c.found) << c.prefix;
}

TEST_F(Storage, SavesFromManyThreadsAtOnceLeaveEachCityAsItsLastSave) {
    constexpr int kThreads = 8, kSaves = 25;
    for (int t = 0; t < kThreads; ++t) storage->saveCity(city("city-" + std::to_string(t), "New", 0));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int n = 1; n <= kSaves; ++n) {
                CityUpload u = city("city-" + std::to_string(t), "City " + std::to_string(t), n);
                u.record = nlohmann::json{{"save", n}}.dump();
                u.map = nlohmann::json::array({"save", n}).dump();
                try {
                    storage->saveCity(u);
                    // Another city's visitor each time: likes and views go on meanwhile.
                    storage->logVisit("city-" + std::to_string((t + 1) % kThreads), "fan",
                                      gmserver::VisitKind::Like, n);
                    storage->logVisit("city-" + std::to_string((t + 1) % kThreads), "fan",
                                      gmserver::VisitKind::View, n);
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        const std::string id = "city-" + std::to_string(t);
        EXPECT_EQ(storage->cityRecord(id), nlohmann::json({{"save", kSaves}}).dump()) << id;
        EXPECT_EQ(storage->cityMap(id), nlohmann::json::array({"save", kSaves}).dump()) << id;
        const auto own = storage->ownFigures(id);
        ASSERT_TRUE(own) << id;
        EXPECT_EQ(own->likes, 1) << id;  // one visitor likes a city once, even when its likes race
        EXPECT_EQ(own->views, kSaves) << id;
    }
}

// SQLite gathers the writes of calls that meet at its writer into one commit: each call still
// returns only once its own writes are committed, and a call that fails takes back its writes
// alone, its failure thrown to it and to no other.
TEST(SqliteEngine, CallsThatShareACommitEachKeepTheirOwnOutcome) {
    const auto dir = std::filesystem::temp_directory_path() / ("gm2-batch-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        auto engine = gmserver::sql::openSqlite((dir / "batch.db").string());
        engine->session()->exec("CREATE TABLE rows (thread INTEGER, n INTEGER, UNIQUE (thread, n))");
        constexpr int kThreads = 12, kCalls = 40;
        std::atomic<int> thrown{0}, wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int n = 0; n < kCalls; ++n) {
                    // Every third call fails after its first row, every fifth within a transaction.
                    const bool fails = n % 3 == 0;
                    try {
                        engine->write([&](gmserver::sql::Session& db) {
                            auto insert = [&](int k) {
                                db.st("INSERT INTO rows (thread, n) VALUES (?1, ?2)")
                                    .with({std::int64_t{t}, std::int64_t{k}})
                                    .run();
                            };
                            insert(n * 2);
                            if (n % 5 == 0) {
                                db.begin();
                                insert(n * 2 + 1);
                                db.commit();
                            }
                            if (fails) insert(n * 2);  // the same row again: refused
                        });
                        wrong += fails;
                    } catch (const gmserver::sql::Error&) {
                        ++thrown;
                        wrong += !fails;
                    }
                }
            });
        for (auto& th : threads) th.join();
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_EQ(thrown.load(), kThreads * ((kCalls + 2) / 3));
        // Read on a connection of its own: what the calls were told is what was committed.
        auto again = gmserver::sql::openSqlite((dir / "batch.db").string());
        auto db = again->readSession();
        for (int t = 0; t < kThreads; ++t)
            for (int n = 0; n < kCalls; ++n) {
                auto& s = db->st("SELECT COUNT(*) FROM rows WHERE thread = ?1 AND n IN (?2, ?3)")
                              .with({std::int64_t{t}, std::int64_t{n * 2}, std::int64_t{n * 2 + 1}});
                ASSERT_TRUE(s.step());
                const int expected = n % 3 == 0 ? 0 : (n % 5 == 0 ? 2 : 1);
                EXPECT_EQ(s.integer(0), expected) << t << " " << n;
                s.run();
            }
    }
    std::filesystem::remove_all(dir);
}

// The PostgreSQL engine's failures: a server that is not there, an address it cannot read, a
// connection the server drops.
TEST(PostgresqlEngine, AnAddressThatFailsSaysWhyWithoutItsPassword) {
    const struct {
        std::string setting, why;
    } cases[] = {
        {"postgresql://gm:s3cr%65t@127.0.0.1:1/city", "refused"},
        {"postgresql://gm:s3cret@[::1/city", "address"},
        {"postgresql://gm@127.0.0.1/city?password=s3cret&nonsense=1", "nonsense"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(gmserver::openStorage(c.setting, error)) << c.setting;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cr%65t"), std::string::npos) << error;
    }
}

struct PostgresqlServer : servertest::ServerTest {
    void SetUp() override {
        if (servertest::testPostgresqlServer().empty())
            GTEST_SKIP() << "GRIDMERE_TEST_DB names no PostgreSQL server";
        ServerTest::SetUp();
    }
    // Ends every connection the server holds on its database, as a restart of PostgreSQL does;
    // with `settled`, returns once they are all gone.
    void dropConnections(bool settled) {
        const std::string setting = servertest::testStorageSetting(dir);
        PGconn* own = PQconnectdb(setting.c_str());
        ASSERT_EQ(PQstatus(own), CONNECTION_OK) << PQerrorMessage(own);
        const auto count = [own](const char* sql) {
            PGresult* r = PQexec(own, sql);
            EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
            const int n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
            PQclear(r);
            return n;
        };
        EXPECT_GE(count("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = "
                        "current_database() AND pid <> pg_backend_pid()"),
                  1);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (settled && std::chrono::steady_clock::now() < end &&
               count("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                     "pg_backend_pid()") > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        PQfinish(own);
    }
};

TEST_F(PostgresqlServer, DroppedConnectionsFailOneRequestAtMostAndTheNextWorks) {
    upload("city-1", "Rivertown", 12, 150, 800);
    for (int round = 0; round < 4; ++round) {
        // Connections the server has ended by the time a request comes are replaced unseen; one it
        // ends while a request is on its way may fail that request only.
        const bool settled = round % 2 == 1;
        dropConnections(settled);
        const int first = get("/gridmere2/php/getmyrank.php");
        if (settled)
            EXPECT_EQ(first, 200);
        else
            EXPECT_TRUE(first == 200 || first >= 500) << first;
        EXPECT_EQ(get("/gridmere2/php/getmyrank.php"), 200);
        EXPECT_EQ(get("/gridmere2/php/getleaderboard.php?sort=kz"), 200);
    }
    EXPECT_EQ(nlohmann::json::parse(*storage->cityRecord("city-1"))["cityName"], "Rivertown");
}

}  // namespace

#pragma once
// The real data server on loopback for any test program: HTTPS with a self-signed pair made in the
// test's scratch folder (the game's client trusts it by its CA-file setting), on the database the
// tests are pointed at (SQLite, or PostgreSQL with GRIDMERE_TEST_DB). Header-only; a program that
// includes it links gridmere_server_core and GoogleTest.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "dataserver.hpp"
#include "engine/http.hpp"
#include "storage.hpp"
#include "tlspair.hpp"

namespace servertest {

inline constexpr std::int64_t kServerNow = 1800000000;

namespace detail {

// `url` with its database name replaced by `name`.
inline std::string withDatabase(const std::string& url, const std::string& name) {
    const std::size_t scheme = url.find("://");
    const std::size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t query = url.find('?', from);
    const std::size_t path = url.find('/', from);
    const std::size_t end = query == std::string::npos ? url.size() : query;
    const std::size_t start = path < end ? path : end;
    return url.substr(0, start) + "/" + name + url.substr(end);
}

// The PostgreSQL databases of the running test: made on first use, one per scratch folder, and
// dropped (with any connection still open on them) when the test ends.
class TestDatabases final : public ::testing::EmptyTestEventListener {
  public:
    static TestDatabases& instance(const std::string& server) {
        static TestDatabases* made = [&] {
            auto* d = new TestDatabases(server);
            ::testing::UnitTest::GetInstance()->listeners().Append(d);  // owned by GoogleTest from here
            return d;
        }();
        return *made;
    }

    std::string settingFor(const std::filesystem::path& dir) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = byDir_.find(dir.string());
        if (it != byDir_.end()) return withDatabase(server_, it->second);
        static std::atomic<int> counter{0};
        const std::string name = "gm_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        std::string why;
        if (!run("CREATE DATABASE " + name, why)) ADD_FAILURE() << "cannot make the test database: " << why;
        byDir_.emplace(dir.string(), name);
        return withDatabase(server_, name);
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [dir, name] : byDir_) {
            std::string why;
            if (!run("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)", why))
                std::fprintf(stderr, "cannot drop the test database %s: %s\n", name.c_str(), why.c_str());
        }
        byDir_.clear();
    }

  private:
    explicit TestDatabases(std::string server) : server_(std::move(server)) {}

    // One statement on the server's own database (the names are made here, never from input).
    bool run(const std::string& sql, std::string& why) {
        PGconn* c = PQconnectdb(server_.c_str());
        bool ok = c && PQstatus(c) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(c, sql.c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok) why = PQresultErrorMessage(r);
            PQclear(r);
        } else {
            why = c ? PQerrorMessage(c) : "out of memory";
        }
        PQfinish(c);
        return ok;
    }

    std::string server_;
    std::mutex mutex_;
    std::map<std::string, std::string> byDir_;
};

}  // namespace detail

// The PostgreSQL server GRIDMERE_TEST_DB names (postgresql://USER@HOST:PORT/DBNAME, a user that
// may make databases), or "" to test on SQLite.
inline std::string testPostgresqlServer() {
    const char* server = std::getenv("GRIDMERE_TEST_DB");
    const std::string_view s = server ? server : "";
    return s.rfind("postgresql://", 0) == 0 || s.rfind("postgres://", 0) == 0 ? std::string(s)
                                                                              : std::string();
}

// The --db setting of one test's database: a file in `dir` for SQLite, a fresh database of its own
// on the PostgreSQL server. The same `dir` names the same database until the test ends.
inline std::string testStorageSetting(const std::filesystem::path& dir) {
    const std::string server = testPostgresqlServer();
    if (!server.empty()) return detail::TestDatabases::instance(server).settingFor(dir);
    return "sqlite:" + (dir / "server.db").string();
}

// A fresh, empty database for one test. The error text says why it failed.
inline std::unique_ptr<gmserver::Storage> openTestStorage(const std::filesystem::path& dir,
                                                          std::string& error) {
    return gmserver::openStorage(testStorageSetting(dir), error);
}

// One server with its storage and certificate pair. `start` binds a free port; the game's client
// trusts the pair from then on, until `stop`.
struct LoopbackServer {
    std::unique_ptr<gmserver::Storage> storage;
    std::unique_ptr<gmserver::DataServer> server;
    std::filesystem::path certFile, keyFile;

    // The options the tests serve with: a free port, the project's site pages, a fixed clock.
    gmserver::ServerOptions options() const {
        gmserver::ServerOptions o;
        o.port = 0;
        o.certFile = certFile;
        o.keyFile = keyFile;
        o.siteDir = std::filesystem::path(GRIDMERE_SOURCE_DIR) / "server" / "site";
        o.maxBodyBytes = 6u << 20;
        o.keepAliveSeconds = 1;
        o.clock = [] { return kServerNow; };
        return o;
    }

    // Makes the pair and the database in `dir` and serves them.
    bool start(const std::filesystem::path& dir, std::string& error) {
        certFile = dir / "cert.pem";
        keyFile = dir / "key.pem";
        if (!gmserver::makeSelfSignedPair(certFile, keyFile, error)) return false;
        storage = openTestStorage(dir, error);
        if (!storage) return false;
        if (!serve(options(), error)) return false;
        engine::http::setTrustedCaFile(certFile.string());
        return true;
    }
    // (Re)starts serving the same storage with other options.
    bool serve(const gmserver::ServerOptions& o, std::string& error) {
        server.reset();
        server = std::make_unique<gmserver::DataServer>(*storage, o);
        return server->start(error);
    }
    void stop() {
        server.reset();
        storage.reset();
        engine::http::setTrustedCaFile("");
    }
    int port() const { return server ? server->port() : 0; }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port()); }
};

}  // namespace servertest

#pragma once
// The real data server on loopback for any test program: HTTPS with a self-signed pair made in the
// test's scratch folder (the game's client trusts it by its CA-file setting), on the database the
// tests are pointed at. Header-only; a program that includes it links gridmere_server_core.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "dataserver.hpp"
#include "engine/http.hpp"
#include "storage.hpp"
#include "tlspair.hpp"

namespace servertest {

inline constexpr std::int64_t kServerNow = 1800000000;

// The --db setting of one test's database: a file in `dir` for SQLite.
inline std::string testStorageSetting(const std::filesystem::path& dir) {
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

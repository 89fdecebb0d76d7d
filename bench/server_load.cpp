// The data server under load on loopback: by default the real server in this process over TLS on a
// fresh SQLite file, its per-address limit raised (every simulated city comes from 127.0.0.1), and
// 200 cities for 60 s making the game's mix of requests. It prints requests per second, the 50th
// and 99th percentile latency overall and per kind of request, the failed requests and the lost
// writes, and exits non-zero on any of those. A fixed run reporting percentiles, so it does not use
// Google Benchmark.
//
//   bench_server_load [--db SETTING] [--clients N] [--seconds S] [--max-requests N] [--think-ms MS]
//                     [--seed N] [--connect HOST:PORT --ca CERT_FILE]
//
// --db names the database as the server's own --db does; --connect runs against a server already
// serving (such as `gridmere-server start --rate 1000000 --burst 1000000`) instead.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "dataserver.hpp"
#include "loadrun.hpp"
#include "storage.hpp"
#include "tlspair.hpp"

namespace {

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

int usage(const std::string& why) {
    std::cerr << why
              << "\nusage: bench_server_load [--db SETTING] [--clients N] [--seconds S] [--max-requests N]"
                 " [--think-ms MS] [--seed N] [--connect HOST:PORT --ca CERT_FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i < argc; i += 2) {
        const std::string key = argv[i];
        if (key.rfind("--", 0) != 0 || i + 1 >= argc) return usage("bad argument: " + key);
        args[key.substr(2)] = argv[i + 1];
    }
    auto number = [&](const char* key, double fallback) {
        auto it = args.find(key);
        return it == args.end() ? fallback : std::stod(it->second);
    };

    gmload::LoadOptions load;
    try {
        load.clients = static_cast<int>(number("clients", 200));
        load.duration = std::chrono::milliseconds(static_cast<long long>(number("seconds", 60) * 1000));
        load.maxRequests = static_cast<std::int64_t>(number("max-requests", 0));
        load.think = std::chrono::milliseconds(static_cast<long long>(number("think-ms", 0)));
        load.seed = static_cast<std::uint32_t>(number("seed", 1));
    } catch (const std::exception&) {
        return usage("the options take numbers");
    }

    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path() / ("gridmere-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    std::unique_ptr<gmserver::Storage> storage;
    std::unique_ptr<gmserver::DataServer> server;
    std::string setting = "in-process server";
    if (auto c = args.find("connect"); c != args.end()) {
        const auto colon = c->second.rfind(':');
        if (colon == std::string::npos || !args.count("ca"))
            return usage("--connect takes HOST:PORT with --ca");
        load.host = c->second.substr(0, colon);
        load.port = std::stoi(c->second.substr(colon + 1));
        load.caFile = args["ca"];
        setting = "server at " + c->second;
    } else {
        setting = args.count("db") ? args["db"] : "sqlite:" + (dir / "load.db").string();
        std::string error;
        gmserver::ServerOptions so;
        so.port = 0;
        so.certFile = dir / "cert.pem";
        so.keyFile = dir / "key.pem";
        so.ratePerSecond = 1e9;
        so.rateBurst = 1e9;
        if (!gmserver::makeSelfSignedPair(so.certFile, so.keyFile, error) ||
            !(storage = gmserver::openStorage(setting, error))) {
            std::cerr << "bench_server_load: " << error << "\n";
            return 1;
        }
        server = std::make_unique<gmserver::DataServer>(*storage, so);
        if (!server->start(error)) {
            std::cerr << "bench_server_load: " << error << "\n";
            return 1;
        }
        load.port = server->port();
        load.caFile = so.certFile;
    }

    std::cout << "data server load: " << setting << "; load average before " << loadAverage() << std::endl;
    const gmload::LoadReport report = gmload::runLoad(load);
    gmload::printReport(report, std::cout);
    std::cout << "load average after " << loadAverage() << std::endl;

    server.reset();
    storage.reset();
    std::filesystem::remove_all(dir, ec);
    return report.passed() ? 0 : 1;
}

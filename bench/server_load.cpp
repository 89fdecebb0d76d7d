// The data server under load on loopback: by default the real server in this process over TLS on a
// fresh SQLite file, its per-address limits raised (every simulated city comes from 127.0.0.1), and
// 200 cities for 60 s making the game's mix of requests. Before it, in the same run, the same HTTPS
// layer answering every request with a fixed answer (no storage) takes the same load: the ceiling
// the server is compared with. It prints requests per second, the 50th and 99th percentile latency
// overall and per kind of request, the failed requests and the lost writes, the ratios to the
// ceiling and the server's memory, and exits non-zero on any failure or lost write. A fixed run
// reporting percentiles, so it does not use Google Benchmark.
//
//   bench_server_load [--db SETTING] [--clients N] [--seconds S] [--max-requests N] [--think-ms MS]
//                     [--seed N] [--ceiling 0|1] [--connect HOST:PORT[,PORT...] --ca CERT_FILE
//                     [--server-pid PID[,PID...]]]
//
// --db names the database as the server's own --db does; --connect runs against a server already
// serving (such as `gridmere-server start --rate 1000000 --burst 1000000 --per-address 100000`)
// instead (several ports: servers on one database, the cities spread over them and each read back
// through the next), and --server-pid names their processes, whose memory is then reported apart
// from this one's.
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "dataserver.hpp"
#include "httpsserver.hpp"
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
                 " [--think-ms MS] [--seed N] [--ceiling 0|1] [--connect HOST:PORT --ca CERT_FILE"
                 " [--server-pid PID]]\n";
    return 2;
}

// The peak and the present resident memory of a process, in MB, from /proc.
std::string memoryOf(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/status");
    std::string line, peak = "?", now = "?";
    auto mb = [](const std::string& l) {
        return std::to_string(std::stoll(l.substr(l.find_first_of("0123456789"))) / 1024) + " MB";
    };
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) peak = mb(line);
        if (line.rfind("VmRSS:", 0) == 0) now = mb(line);
    }
    return "peak " + peak + ", now " + now;
}

const gmload::KindFigures* kindOf(const gmload::LoadReport& r, const std::string& kind) {
    for (const auto& k : r.kinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// The same HTTPS layer as the server's, answering every request with "true" at once.
struct FixedAnswer {
    gmserver::https::Server server;
    std::thread thread;
    FixedAnswer()
        : server(
              limits(),
              [](const gmserver::https::Request&, gmserver::https::Response& res) {
                  res.setContent("true", "application/json; charset=utf-8");
                  return gmserver::https::Server::Lane::Answered;
              },
              [](const gmserver::https::Request&, gmserver::https::Response&) {}) {}
    static gmserver::https::Limits limits() {
        gmserver::https::Limits l;
        l.connectionsPerAddress = 1000000;
        return l;
    }
    bool start(const std::filesystem::path& cert, const std::filesystem::path& key, std::string& error) {
        if (!server.bind(cert, key, "127.0.0.1", 0, error)) return false;
        thread = std::thread([this] { server.serve(); });
        for (int i = 0; i < 500 && !server.running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return server.running();
    }
    ~FixedAnswer() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
};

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

    // Each client is a connection, a descriptor at each end.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path() / ("gridmere-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    const auto certFile = dir / "cert.pem", keyFile = dir / "key.pem";
    {
        std::string error;
        if (!gmserver::makeSelfSignedPair(certFile, keyFile, error)) {
            std::cerr << "bench_server_load: " << error << "\n";
            return 1;
        }
    }

    std::cout << "load average at the start " << loadAverage() << std::endl;
    std::optional<gmload::LoadReport> ceiling;
    if (number("ceiling", 1) != 0) {
        FixedAnswer fixed;
        std::string error;
        if (!fixed.start(certFile, keyFile, error)) {
            std::cerr << "bench_server_load: the fixed-answer server: " << error << "\n";
            return 1;
        }
        gmload::LoadOptions c = load;
        c.port = fixed.server.port();
        c.caFile = certFile;
        c.readBack = false;
        std::cout << "ceiling: the same HTTPS layer answering every request at once with a fixed answer"
                  << std::endl;
        ceiling = gmload::runLoad(c);
        gmload::printReport(*ceiling, std::cout);
        std::cout << "load average after the ceiling " << loadAverage() << std::endl;
    }
    std::unique_ptr<gmserver::Storage> storage;
    std::unique_ptr<gmserver::DataServer> server;
    std::string setting = "in-process server";
    if (auto c = args.find("connect"); c != args.end()) {
        const auto colon = c->second.rfind(':');
        if (colon == std::string::npos || !args.count("ca"))
            return usage("--connect takes HOST:PORT with --ca");
        load.host = c->second.substr(0, colon);
        // HOST:PORT[,PORT...]: several servers on one database.
        std::string ports = c->second.substr(colon + 1);
        load.port = std::stoi(ports);
        for (std::size_t comma = ports.find(','); comma != std::string::npos;
             comma = ports.find(',', comma + 1))
            load.morePorts.push_back(std::stoi(ports.substr(comma + 1)));
        load.caFile = args["ca"];
        setting = "server at " + c->second;
    } else {
        setting = args.count("db") ? args["db"] : "sqlite:" + (dir / "load.db").string();
        std::string error;
        gmserver::ServerOptions so;
        so.port = 0;
        so.certFile = certFile;
        so.keyFile = keyFile;
        so.ratePerSecond = 1e9;
        so.rateBurst = 1e9;
        so.connectionsPerAddress = 1000000;
        if (!(storage = gmserver::openStorage(setting, error))) {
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
    if (auto pids = args.find("server-pid"); pids != args.end()) {
        std::string list = pids->second + ",";
        for (std::size_t at = 0, comma; (comma = list.find(',', at)) != std::string::npos; at = comma + 1)
            std::cout << "server memory (process " << list.substr(at, comma - at)
                      << "): " << memoryOf(list.substr(at, comma - at)) << std::endl;
    } else
        std::cout << "memory of this process (server and load program together): " << memoryOf("self")
                  << std::endl;
    if (ceiling) {
        std::cout << std::fixed << std::setprecision(1) << "against the ceiling: " << report.perSecond
                  << " / " << ceiling->perSecond
                  << " requests/s = " << 100.0 * report.perSecond / ceiling->perSecond << " %; p99 "
                  << report.p99Ms << " ms against " << ceiling->p99Ms << " ms";
        const auto* t = kindOf(report, "time");
        const auto* tc = kindOf(*ceiling, "time");
        if (t && tc)
            std::cout << "; the time request's p99 " << t->p99Ms << " ms against " << tc->p99Ms << " ms";
        std::cout << std::endl;
    }

    server.reset();
    storage.reset();
    std::filesystem::remove_all(dir, ec);
    return report.passed() ? 0 : 1;
}

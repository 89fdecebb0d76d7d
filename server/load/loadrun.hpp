#pragma once
// A load run against a data server: many simulated cities, each on a thread of its own over its own
// kept-alive HTTPS connection, making the requests a playing game makes (forced saves with their
// figures, saves carrying the record and a full 200 x 200 map grid, record and map reads, the lists,
// visits, likes and ratings of the other cities, notifications and logs). The run is bounded in time
// and in its number of requests. At the end every city is read back and compared with its last
// acknowledged save.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace gmload {

struct LoadOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    // More servers on the same database: the cities are spread over `port` and these, and each
    // city is read back through the next server of the list.
    std::vector<int> morePorts;
    std::filesystem::path caFile;  // the certificate the server is trusted by
    int clients = 200;
    std::chrono::milliseconds duration{60000};
    std::int64_t maxRequests = 0;  // 0: no bound but the time
    // A pause between two requests of one city; 0 runs every city flat out.
    std::chrono::milliseconds think{0};
    std::uint32_t seed = 1;
    std::chrono::seconds requestTimeout{60};
    // Reads every city back at the end (off for a server that answers everything alike).
    bool readBack = true;
    // Part of every city's identifier, so that runs on a kept database do not meet earlier cities;
    // made from the clock when empty.
    std::string runTag;
};

// The figures of one kind of request.
struct KindFigures {
    std::string kind;
    std::int64_t requests = 0, failed = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0;
    double sentBytes = 0, receivedBytes = 0;  // totals of the bodies
};

struct LoadReport {
    int clients = 0;
    double seconds = 0;  // of the timed part (the read-back excluded)
    std::int64_t requests = 0, failed = 0;
    double perSecond = 0, p50Ms = 0, p99Ms = 0;
    std::vector<KindFigures> kinds;  // in the order of the mix
    // Cities read back, those whose read-back failed (nothing to compare) and those that read back
    // as something else than their last acknowledged save.
    std::int64_t citiesChecked = 0, citiesUnread = 0, lostWrites = 0, mapSavesAcknowledged = 0;
    // Requests sent again on a fresh connection because the kept one had been closed by the server
    // as they left (as the game's libcurl does), each counted once in `requests`.
    std::int64_t retried = 0;
    std::vector<std::string> faults;  // the first few, as texts
    bool passed() const { return requests > 0 && failed == 0 && lostWrites == 0 && citiesUnread == 0; }
};

// The mix: each kind of request and its weight out of the sum of the weights.
struct MixEntry {
    const char* kind;
    int weight;
};
const std::vector<MixEntry>& requestMix();

LoadReport runLoad(const LoadOptions& options);
void printReport(const LoadReport& report, std::ostream& out);

// The p-th percentile (0 .. 100) of `values` by the nearest rank; 0 for none. Reorders `values`.
double percentile(std::vector<double>& values, double p);

}  // namespace gmload

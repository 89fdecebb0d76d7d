// A short load run on the loopback server: sixteen cities for three seconds making the game's mix
// of requests (full map saves included), each over its own connection. Every request must be
// answered with success and every city must read back as its last acknowledged save. No timing is
// checked here; the full run is bench_server_load.
#include <nlohmann/json.hpp>
#include <sstream>

#include "loadrun.hpp"
#include "server_fixture.hpp"

using namespace servertest;

TEST_F(ServerTest, ShortLoadRunFailsNoRequestAndLosesNoWrite) {
    gmserver::ServerOptions o = options();
    // Every simulated city comes from 127.0.0.1.
    o.ratePerSecond = 1e9;
    o.rateBurst = 1e9;
    startDataServer(o);

    gmload::LoadOptions load;
    load.port = loopback.port();
    load.caFile = loopback.certFile;
    load.clients = 16;
    load.duration = std::chrono::seconds(3);
    load.maxRequests = 4000;
    load.requestTimeout = std::chrono::seconds(30);
    const gmload::LoadReport report = gmload::runLoad(load);

    std::ostringstream text;
    gmload::printReport(report, text);
    EXPECT_GT(report.requests, 0) << text.str();
    EXPECT_EQ(report.failed, 0) << text.str();
    EXPECT_EQ(report.lostWrites, 0) << text.str();
    EXPECT_EQ(report.citiesUnread, 0) << text.str();
    EXPECT_EQ(report.citiesChecked, 16);
    // The run must have saved maps for the read-back to mean anything.
    EXPECT_GT(report.mapSavesAcknowledged, 0) << text.str();
    EXPECT_LE(report.requests, 4000);
}

TEST(LoadPercentile, NearestRank) {
    struct Case {
        std::vector<double> values;
        double p, expected;
    };
    const std::vector<Case> cases = {
        {{}, 50, 0},
        {{7}, 99, 7},
        {{5, 1, 4, 2, 3}, 50, 3},
        {{5, 1, 4, 2, 3}, 99, 5},
        {{5, 1, 4, 2, 3}, 0, 1},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9},
    };
    for (Case c : cases) EXPECT_EQ(gmload::percentile(c.values, c.p), c.expected) << c.p;
}

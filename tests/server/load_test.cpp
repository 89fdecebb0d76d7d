// A short load run on the loopback server: sixteen cities for three seconds making the game's mix
// of requests (full map saves included), each over its own connection. Every request must be
// answered with success and every city must read back as its last acknowledged save. No timing is
// checked here; the full run is bench_server_load.
#include <nlohmann/json.hpp>
#include <sstream>

#include "loadrun.hpp"
#include "server_fixture.hpp"

using namespace servertest;

namespace {

gmload::LoadOptions loadOn(int port, const std::filesystem::path& caFile, int clients, int seconds) {
    gmload::LoadOptions load;
    load.port = port;
    load.caFile = caFile;
    load.clients = clients;
    load.duration = std::chrono::seconds(seconds);
    load.maxRequests = 4000;
    load.requestTimeout = std::chrono::seconds(30);
    return load;
}

// A storage that answers every save as taken but keeps only each city's first record and map.
class ForgetfulStorage final : public gmserver::Storage {
  public:
    explicit ForgetfulStorage(gmserver::Storage& inner) : s_(inner) {}
    void saveCity(const gmserver::CityUpload& u) override {
        gmserver::CityUpload kept = u;
        if (kept.map && s_.cityMap(u.deviceId)) {
            kept.record.reset();
            kept.map.reset();
        }
        s_.saveCity(kept);
    }
    std::optional<std::string> cityRecord(const std::string& id) override { return s_.cityRecord(id); }
    std::optional<std::string> cityMap(const std::string& id) override { return s_.cityMap(id); }
    bool cityExists(const std::string& id) override { return s_.cityExists(id); }
    std::optional<OwnFigures> ownFigures(const std::string& id) override { return s_.ownFigures(id); }
    void setAccount(gmserver::Provider p, const std::string& id, const std::string& account) override {
        s_.setAccount(p, id, account);
    }
    std::optional<gmserver::AccountCity> findByAccount(gmserver::Provider p,
                                                       const std::string& account) override {
        return s_.findByAccount(p, account);
    }
    bool hasAnyAccount(const std::string& id) override { return s_.hasAnyAccount(id); }
    void linkGames(const std::string& from, const std::string& to, std::int64_t at) override {
        s_.linkGames(from, to, at);
    }
    void logVisit(const std::string& city, const std::string& visitor, gmserver::VisitKind k,
                  std::int64_t at) override {
        s_.logVisit(city, visitor, k, at);
    }
    void addRating(const std::string& city, int stars) override { s_.addRating(city, stars); }
    std::vector<std::pair<int, double>> ratings(const std::string& city) override { return s_.ratings(city); }
    std::vector<gmserver::CityListRow> visitors(const std::string& city, gmserver::VisitKind k,
                                                int limit) override {
        return s_.visitors(city, k, limit);
    }
    void setScore(const std::string& id, double score) override { s_.setScore(id, score); }
    std::vector<gmserver::CityListRow> leaderboard(gmserver::Ranking r, int limit) override {
        return s_.leaderboard(r, limit);
    }
    std::vector<gmserver::CityListRow> searchByName(const std::string& prefix, int limit) override {
        return s_.searchByName(prefix, limit);
    }
    std::vector<gmserver::CityListRow> friends(const std::vector<std::string>& ids) override {
        return s_.friends(ids);
    }
    std::int64_t addNotification(const gmserver::Notification& n) override { return s_.addNotification(n); }
    std::vector<gmserver::Notification> notifications(const std::string& language, std::int64_t now,
                                                      bool signedIn) override {
        return s_.notifications(language, now, signedIn);
    }
    void logBuilding(const std::string& id, const std::string& code, double money, double gold,
                     std::int64_t at) override {
        s_.logBuilding(id, code, money, gold, at);
    }
    void logEvent(const std::string& id, const std::string& model, const std::string& event,
                  std::int64_t at) override {
        s_.logEvent(id, model, event, at);
    }
    void logError(const std::string& id, const std::string& text, const std::string& version,
                  std::int64_t at) override {
        s_.logError(id, text, version, at);
    }
    std::optional<gmserver::CityExport> exportCity(const std::string& id) override {
        return s_.exportCity(id);
    }
    bool deleteCity(const std::string& id) override { return s_.deleteCity(id); }

  private:
    gmserver::Storage& s_;
};

gmserver::ServerOptions unlimited(gmserver::ServerOptions o) {
    // Every simulated city comes from 127.0.0.1.
    o.ratePerSecond = 1e9;
    o.rateBurst = 1e9;
    return o;
}

}  // namespace

TEST_F(ServerTest, ShortLoadRunFailsNoRequestAndLosesNoWrite) {
    startDataServer(unlimited(options()));
    const gmload::LoadReport report = gmload::runLoad(loadOn(loopback.port(), loopback.certFile, 16, 3));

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

TEST_F(ServerTest, LoadRunReportsTheWritesAServerLost) {
    ForgetfulStorage forgetful(*storage);
    gmserver::DataServer server(forgetful, unlimited(options()));
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    gmload::LoadOptions load = loadOn(server.port(), loopback.certFile, 4, 2);
    load.seed = 3;
    const gmload::LoadReport report = gmload::runLoad(load);

    std::ostringstream text;
    gmload::printReport(report, text);
    EXPECT_EQ(report.failed, 0) << text.str();
    EXPECT_GT(report.lostWrites, 0) << text.str();
    EXPECT_FALSE(report.passed());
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

#include "loadrun.hpp"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iomanip>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <thread>

#include "engine/crypto.hpp"
#include "engine/json.hpp"
#include "model/catalogue_codes.hpp"
#include "model/tilestring.hpp"
#include "utils/helper.hpp"

namespace gmload {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSide = 200;
constexpr const char* kPhp = "/gridmere2/php/";
// What the game's client (libcurl with every decoder it has) asks for.
constexpr const char* kAcceptEncoding = "deflate, gzip, br, zstd";
constexpr std::size_t kFaultsKept = 12;

// The kinds of request, in the order of the mix and of the report.
enum Kind {
    SaveWithMap,
    SaveFigures,
    OwnRecord,
    OwnMap,
    OwnRank,
    Leaderboard,
    Search,
    VisitMap,
    VisitLog,
    Like,
    Rate,
    Ratings,
    Visitors,
    Friends,
    Notifications,
    Score,
    LogBuilding,
    LogEvent,
    LogError,
    Time,
    KindCount
};

// Weights per hundred requests, as a city past level 10 makes them while played: a building
// placed every few seconds (each logged, many with an event), a forced save after each level-up,
// daily bonus, leaderboard visit or exchange (most of them with the record and map, some of a city
// still below level 10 with the figures alone), the leaderboard screen's lists and search,
// visits to other cities (their map, then the visit logged, sometimes a like and a rating), the own
// figures on every return home, and the start-up's time, record, map and notifications.
const std::vector<MixEntry> kMix = {
    {"save with map", 8}, {"save figures", 4},  {"own record", 3}, {"own map", 3},   {"own rank", 6},
    {"leaderboard", 10},  {"search", 3},        {"visit map", 6},  {"log visit", 6}, {"like", 2},
    {"rate", 2},          {"ratings", 2},       {"visitors", 3},   {"friends", 3},   {"notifications", 3},
    {"score", 2},         {"log building", 20}, {"log event", 10}, {"log error", 1}, {"time", 3}};

const char* const kSortKeys[] = {"kz",    "kz250", "kz500", "kz750",   "rating", "residential", "happiness",
                                 "views", "likes", "net",   "ecology", "score",  "random"};

const char* const kCodes[] = {"r1", "r4", "r9", "r15", "c2", "c7", "c12", "i3", "i8", "t1", "s2", "m24"};

// One tile of a city, with its value in the map grid's JSON text and that text form-encoded as it
// goes on the wire: made when the tile changes, so that a save's 40,000 tiles are copied rather
// than encoded again (the load program must not spend the machine's cores the server is given).
struct BaseTile {
    gridmere::TileRecord record;
    bool yieldTimes = false;
    std::string text, wire;
    void encode() {
        text = engine::json::encode(json(gridmere::encodeTileString(record, yieldTimes)));
        wire = gridmere::urlEncode(text);
    }
};

// The city every simulated city starts from: streets every sixth row, a railway every tenth
// column, lakes, raised land and blocks of buildings with their yield times; about what a grown
// city's grid weighs on the wire.
std::vector<BaseTile> baseCity() {
    std::vector<gridmere::BuildingCode> codes;
    for (const char* c : kCodes) codes.emplace_back(c);  // interned here, before any thread runs
    std::vector<BaseTile> tiles(kSide * kSide);
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) {
            BaseTile& b = tiles[x * kSide + y];
            gridmere::TileRecord& t = b.record;
            const int cx = 50 + (x / 67) * 60, cy = 40 + (y / 67) * 60;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 120) {
                t.landHeight = 0;
                continue;
            }
            t.landHeight = 1 + (x / 50 + y / 40) % 5;
            t.groundType = (x * 7 + y * 3) % 4;
            if (y % 6 == 0) {
                t.isRoad = true;
                t.indexRoad = 1 + (x % 3);
                t.roadLevel = (x / 40) % 3;
            } else if (x % 10 == 0) {
                t.isRailway = true;
                t.indexRailway = 2;
            } else if ((x * 31 + y * 17) % 5 != 0) {
                t.building = codes[(x * 13 + y * 5) % codes.size()];
                t.mirrorBuilding = (x + y) % 2;
                t.upgrade = (x * y) % 11;
                t.timeLastYield = 1800000000 - (x * 37 + y * 11) % 86400;
                t.timeLastXP = t.timeLastYield - 600;
                b.yieldTimes = t.building.initial() != 'r';
            }
        }
    for (BaseTile& b : tiles) b.encode();
    return tiles;
}

std::string formPairs(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) out += '&';
        out += key;
        out += '=';
        out += gridmere::urlEncode(value);
    }
    return out;
}

std::string unixSeconds() {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

struct Shared {
    Shared(const LoadOptions& o, const std::vector<BaseTile>& b) : options(o), base(b) {}
    const LoadOptions& options;
    const std::vector<BaseTile>& base;
    std::vector<std::string> ids;  // every city's identifier
    Clock::time_point deadline;
    std::atomic<std::int64_t> issued{0};
    std::mutex faultsMutex;
    std::vector<std::string> faults, readBackFaults;

    // The first few faults of the timed part and of the read-back, each kept apart.
    void fault(std::string text, bool readBack = false) {
        std::lock_guard lock(faultsMutex);
        auto& kept = readBack ? readBackFaults : faults;
        if (kept.size() < kFaultsKept) kept.push_back(std::move(text));
    }
    // Takes one request from the bound; false when the time or the count is used up.
    bool mayRequest() {
        if (Clock::now() >= deadline) return false;
        return options.maxRequests <= 0 || issued.fetch_add(1) < options.maxRequests;
    }
};

int portOf(const LoadOptions& o, int index) {
    const int n = 1 + static_cast<int>(o.morePorts.size());
    const int at = index % n;
    return at == 0 ? o.port : o.morePorts[static_cast<std::size_t>(at - 1)];
}

// One simulated city with its connection.
class City {
  public:
    City(Shared& shared, int index)
        : shared_(shared),
          index_(index),
          id_(shared.ids[index]),
          name_("Loadtown " + std::to_string(index)),
          rng_(shared.options.seed * 7919u + static_cast<std::uint32_t>(index)),
          client_(shared.options.host, portOf(shared.options, index)),
          back_(shared.options.host, portOf(shared.options, index + 1)) {
        for (httplib::SSLClient* c : {&client_, &back_}) {
            c->set_ca_cert_path(shared.options.caFile.c_str());
            c->enable_server_certificate_verification(true);
            c->set_keep_alive(true);
            // As the game's libcurl does: a request's header and body go out apart, and without
            // this each post waits for the server's delayed acknowledgement (about 40 ms).
            c->set_tcp_nodelay(true);
            const auto t = shared.options.requestTimeout;
            c->set_connection_timeout(t);
            c->set_read_timeout(t);
            c->set_write_timeout(t);
        }
        level_ = 10 + index % 30;
    }

    // The timed part: requests drawn from the mix until the bound is reached.
    void play() {
        int total = 0;
        for (const MixEntry& m : kMix) total += m.weight;
        std::uniform_int_distribution<int> pick(0, total - 1);
        while (shared_.mayRequest()) {
            int r = pick(rng_), kind = 0;
            while (r >= kMix[kind].weight) r -= kMix[kind++].weight;
            one(static_cast<Kind>(kind));
            if (shared_.options.think.count() > 0) std::this_thread::sleep_for(shared_.options.think);
        }
    }

    // Reads the city back: its record and map must be those of its last acknowledged save.
    enum class Check { Same, Lost, Unread };
    Check check() {
        // On a connection of its own, to the next server when there are several.
        client_.stop();
        std::string why;
        auto record = read("get.php?" + id_ + unixSeconds(), why);
        auto map = record ? read("getmap.php?" + id_ + unixSeconds(), why) : std::nullopt;
        back_.stop();
        if (!record || !map) {
            shared_.fault(id_ + ": the read-back failed: " + why, true);
            return Check::Unread;
        }
        auto same = [](const std::string& got, const std::optional<std::string>& sent,
                       const std::optional<std::string>& pending) {
            const json g = json::parse(got, nullptr, false);
            if (g.is_discarded()) return false;
            if (!sent) return g.is_null() || (pending && g == json::parse(*pending));
            return g == json::parse(*sent) || (pending && g == json::parse(*pending));
        };
        // A save whose answer never came may or may not have been taken: either state is kept.
        if (same(*record, ackedRecord_, pendingRecord_) && same(*map, ackedMap_, pendingMap_))
            return Check::Same;
        shared_.fault(id_ + ": the city read back differs from its last acknowledged save (serial " +
                          std::to_string(ackedSerial_) + ")",
                      true);
        return Check::Lost;
    }

    bool savedMap() const { return ackedRecord_.has_value(); }
    std::vector<double> latencies[KindCount];
    std::int64_t failed[KindCount] = {};
    std::int64_t retried = 0;
    double sent[KindCount] = {}, received[KindCount] = {};

  private:
    httplib::Headers headersOf(const std::string& device) const {
        return {{"device", device},
                {"hash", engine::crypto::md5Hex(device)},
                {"Accept-Encoding", kAcceptEncoding}};
    }

    // One request; the answer's body when it is 2xx.
    std::optional<std::string> call(Kind kind, bool post, const std::string& pathAndQuery,
                                    const std::string& body, const std::string& device) {
        const std::string target = kPhp + pathAndQuery;
        const auto start = Clock::now();
        auto send = [&] {
            return post ? client_.Post(target.c_str(), headersOf(device), body,
                                       "application/x-www-form-urlencoded")
                        : client_.Get(target.c_str(), headersOf(device));
        };
        const bool reused = client_.is_socket_open();
        httplib::Result res = send();
        // A kept connection that the server closed (idle too long) just as the request left: the
        // request never reached it, and it goes again once on a fresh connection.
        if (!res && reused && res.error() != httplib::Error::Connection) {
            ++retried;
            client_.stop();
            res = send();
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        latencies[kind].push_back(ms);
        sent[kind] += static_cast<double>(body.size());
        if (!res) {
            ++failed[kind];
            shared_.fault(std::string(kMix[kind].kind) + " " + target.substr(0, 60) + ": no answer (" +
                          httplib::to_string(res.error()) + ")");
            return std::nullopt;
        }
        received[kind] += static_cast<double>(res->body.size());
        if (res->status < 200 || res->status >= 300) {
            ++failed[kind];
            shared_.fault(std::string(kMix[kind].kind) + " " + target.substr(0, 60) + ": HTTP " +
                          std::to_string(res->status) + " " + res->body.substr(0, 80));
            return std::nullopt;
        }
        return std::move(res->body);
    }

    std::optional<std::string> read(const std::string& pathAndQuery, std::string& why) {
        auto res = back_.Get((kPhp + pathAndQuery).c_str(), headersOf(id_));
        if (!res)
            why = "no answer (" + httplib::to_string(res.error()) + ")";
        else if (res->status != 200)
            why = "HTTP " + std::to_string(res->status) + " " + res->body.substr(0, 80);
        else
            return std::move(res->body);
        return std::nullopt;
    }

    const std::string& other() {
        if (shared_.ids.size() < 2) return id_;
        std::uniform_int_distribution<std::size_t> pick(0, shared_.ids.size() - 2);
        std::size_t i = pick(rng_);
        if (i >= static_cast<std::size_t>(index_)) ++i;
        return shared_.ids[i];
    }

    // The city grows between saves: a few tiles change and the yields are collected again.
    void grow() {
        std::uniform_int_distribution<int> tile(0, kSide * kSide - 1);
        for (int i = 0; i < 24; ++i) {
            const int at = tile(rng_);
            auto [it, fresh] = changed_.try_emplace(at, shared_.base[at]);
            if (fresh) {
                if (tiles_.empty())
                    for (const BaseTile& b : shared_.base) tiles_.push_back(&b);
                tiles_[at] = &it->second;
            }
            gridmere::TileRecord& t = it->second.record;
            if (t.landHeight == 0) continue;
            if (t.building.empty() && !t.isRoad && !t.isRailway) {
                t.building = shared_.base[(at * 7) % (kSide * kSide)].record.building;
                it->second.yieldTimes = !t.building.empty() && t.building.initial() != 'r';
            }
            t.upgrade = std::min(10, t.upgrade + 1);
            t.timeLastYield = 1800000000 + serial_;
            if (it->second.yieldTimes) t.timeLastXP = t.timeLastYield;
            it->second.encode();
        }
        xp_ += 37;
        if (serial_ % 9 == 8) ++level_;
    }

    // The map grid's JSON text as the game writes it (a list of columns, each a list of tile
    // texts), and the same form-encoded.
    std::string gridText(bool wire) const {
        const std::string open = wire ? "%5B" : "[", close = wire ? "%5D" : "]", comma = wire ? "%2C" : ",";
        std::string out;
        out.reserve(wire ? 3u << 20 : 2u << 20);
        out += open;
        for (int x = 0; x < kSide; ++x) {
            if (x > 0) out += comma;
            out += open;
            for (int y = 0; y < kSide; ++y) {
                if (y > 0) out += comma;
                const int at = x * kSide + y;
                const BaseTile& b = tiles_.empty() ? shared_.base[at] : *tiles_[at];
                out += wire ? b.wire : b.text;
            }
            out += close;
        }
        out += close;
        return out;
    }

    // About what the game's record holds: some 150 figures and settings, the goals and the
    // message log.
    std::string recordText() const {
        json r = {{"cityName", name_}, {"xp", xp_},
                  {"level", level_},   {"saveSerial", serial_},
                  {"deviceID", id_},   {"money", std::to_string(250000 + serial_ * 1000)},
                  {"gold", "120"}};
        for (int i = 0; i < 140; ++i) r["figure" + std::to_string(i)] = (i * 97 + serial_) % 5000;
        r["achievements"] = json::array();
        for (int i = 0; i < 40; ++i) r["achievements"].push_back(i % 3 == 0 ? 1 : 0);
        std::string log;
        for (int i = 0; i < 60; ++i) log += "collected $" + std::to_string(100 + i * 7) + " from taxes|";
        r["messageLog"] = log;
        return engine::json::encode(r);
    }

    std::string figures() const {
        return formPairs({{"did", id_},
                          {"fbid", "0"},
                          {"name", name_},
                          {"res", std::to_string(1200 + serial_)},
                          {"com", "340"},
                          {"xp", std::to_string(xp_)},
                          {"lev", std::to_string(level_)},
                          {"hap", "71.5"},
                          {"net", "1250000"},
                          {"mon", std::to_string(250000 + serial_ * 1000)},
                          {"gol", "120"},
                          {"eco", "64"},
                          {"ind", "410"},
                          {"ver", "1042"},
                          {"gpid", "0"},
                          {"appleid", "0"},
                          {"rating", "0"}}) +
               "&rank1=3&rank2=1&rank3=0&rank4=0&rank5=2&rank6=0&pla=" + gridmere::urlEncode("Google Play");
    }

    void save(bool withMap) {
        ++serial_;
        grow();
        std::string body = figures();
        if (!withMap) {
            call(SaveFigures, true, "set.php", body, id_);
            return;
        }
        pendingRecord_ = recordText();
        pendingMap_ = gridText(false);
        body += "&data=" + gridmere::urlEncode(*pendingRecord_);
        body += "&map=";
        body += gridText(true);
        if (call(SaveWithMap, true, "set.php", body, id_)) {
            ackedRecord_ = std::move(pendingRecord_);
            ackedMap_ = std::move(pendingMap_);
            ackedSerial_ = serial_;
            pendingRecord_.reset();
            pendingMap_.reset();
        }
    }

    void one(Kind kind) {
        switch (kind) {
            case SaveWithMap:
                return save(true);
            case SaveFigures:
                return save(false);
            case OwnRecord:
                call(kind, false, "get.php?" + id_ + unixSeconds(), {}, id_);
                return;
            case OwnMap:
                call(kind, false, "getmap.php?" + id_ + unixSeconds(), {}, id_);
                return;
            case OwnRank:
                call(kind, false, "getmyrank.php", {}, id_);
                return;
            case Leaderboard: {
                std::uniform_int_distribution<std::size_t> key(0, std::size(kSortKeys) - 1);
                call(kind, false, "getleaderboard.php?" + formPairs({{"sort", kSortKeys[key(rng_)]}}), {},
                     id_);
                return;
            }
            case Search:
                call(kind, false,
                     "searchleaderboard.php?" +
                         formPairs({{"name", "loadtown " + std::to_string(index_ % 10)}}),
                     {}, id_);
                return;
            case VisitMap: {
                const std::string& o = other();
                call(kind, false, "getmap.php?" + o + unixSeconds(), {}, o);
                return;
            }
            case VisitLog:
            case Like:
                // The headers name the visited city, "did" the visitor.
                call(kind, false,
                     "logvisitlike.php?" +
                         formPairs({{"action", kind == Like ? "like" : "view"}, {"did", id_}}),
                     {}, other());
                return;
            case Rate: {
                const std::string& o = other();
                std::uniform_int_distribution<int> stars(1, 5);
                call(kind, false,
                     "lograting.php?" + formPairs({{"rating", std::to_string(stars(rng_))}, {"did", o}}), {},
                     o);
                return;
            }
            case Ratings:
                call(kind, false, "getrating.php?" + formPairs({{"did", other()}}), {}, id_);
                return;
            case Visitors:
                call(kind, false,
                     "getvisitlike.php?" + formPairs({{"action", serial_ % 2 ? "view" : "likes"}}), {}, id_);
                return;
            case Friends: {
                std::string ids;
                for (int i = 0; i < 10; ++i) ids += (i ? ",'" : "'") + other() + "'";
                call(kind, true, "getfriends.php", "&t=" + unixSeconds() + "&ids=" + gridmere::urlEncode(ids),
                     id_);
                return;
            }
            case Notifications:
                call(kind, false, "getsystemnotifications.php?lan=en", {}, id_);
                return;
            case Score:
                call(kind, false, "setscore.php?" + formPairs({{"score", std::to_string(xp_ % 900)}}), {},
                     id_);
                return;
            case LogBuilding: {
                std::uniform_int_distribution<std::size_t> code(0, std::size(kCodes) - 1);
                call(kind, false,
                     "logbuilding.php?" + formPairs({{"did", id_},
                                                     {"building", kCodes[code(rng_)]},
                                                     {"money", "2500"},
                                                     {"gold", "0"}}),
                     {}, id_);
                return;
            }
            case LogEvent:
                call(kind, true, "logevent.php",
                     formPairs({{"device", "Pixel 7"},
                                {"event", "built a house on tile " + std::to_string(xp_ % 200)}}),
                     id_);
                return;
            case LogError:
                call(kind, true, "logerror.php",
                     formPairs({{"errortext", "stack traceback:\n\tlevel.lua:120: attempt to index nil"},
                                {"ver", "1042"}}),
                     id_);
                return;
            case Time:
                call(kind, false, "gettime.php", {}, id_);
                return;
            case KindCount:
                return;
        }
    }

    Shared& shared_;
    int index_;
    std::string id_, name_;
    std::mt19937 rng_;
    httplib::SSLClient client_, back_;
    std::map<int, BaseTile> changed_;  // the tiles that differ from the starting city
    // Each tile of the city as it stands (the starting city's or a changed one), so that a save's
    // 40,000 tiles are read without a look-up each; empty until the first change.
    std::vector<const BaseTile*> tiles_;
    std::int64_t serial_ = 0, xp_ = 50000, ackedSerial_ = 0;
    int level_ = 10;
    std::optional<std::string> ackedRecord_, ackedMap_, pendingRecord_, pendingMap_;
};

}  // namespace

const std::vector<MixEntry>& requestMix() {
    return kMix;
}

double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    const auto n = values.size();
    auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(n)));
    rank = std::clamp<std::size_t>(rank, 1, n) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(rank), values.end());
    return values[rank];
}

LoadReport runLoad(const LoadOptions& options) {
    const std::vector<BaseTile> base = baseCity();
    Shared shared(options, base);
    std::string tag = options.runTag;
    if (tag.empty())
        tag = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count() %
                             100000000);
    const int n = std::max(1, options.clients);
    for (int i = 0; i < n; ++i) shared.ids.push_back("load-" + tag + "-" + std::to_string(i));

    std::vector<std::unique_ptr<City>> cities;
    for (int i = 0; i < n; ++i) cities.push_back(std::make_unique<City>(shared, i));

    auto eachCity = [&](auto&& work) {
        std::vector<std::thread> threads;
        threads.reserve(cities.size());
        for (auto& c : cities) threads.emplace_back([&work, &c] { work(*c); });
        for (auto& t : threads) t.join();
    };
    const auto start = Clock::now();
    shared.deadline = start + options.duration;
    eachCity([](City& c) { c.play(); });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::atomic<std::int64_t> lost{0}, unread{0};
    if (options.readBack)
        eachCity([&](City& c) {
            const City::Check r = c.check();
            lost += r == City::Check::Lost;
            unread += r == City::Check::Unread;
        });

    LoadReport report;
    report.clients = n;
    report.seconds = seconds;
    std::vector<double> all;
    for (int k = 0; k < KindCount; ++k) {
        KindFigures f;
        f.kind = kMix[k].kind;
        std::vector<double> ms;
        for (const auto& c : cities) {
            ms.insert(ms.end(), c->latencies[k].begin(), c->latencies[k].end());
            f.failed += c->failed[k];
            f.sentBytes += c->sent[k];
            f.receivedBytes += c->received[k];
        }
        f.requests = static_cast<std::int64_t>(ms.size());
        all.insert(all.end(), ms.begin(), ms.end());
        f.p50Ms = percentile(ms, 50);
        f.p99Ms = percentile(ms, 99);
        f.maxMs = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
        report.requests += f.requests;
        report.failed += f.failed;
        report.kinds.push_back(f);
    }
    report.perSecond = seconds > 0 ? static_cast<double>(report.requests) / seconds : 0;
    report.p50Ms = percentile(all, 50);
    report.p99Ms = percentile(all, 99);
    report.citiesChecked = options.readBack ? n : 0;
    for (const auto& c : cities) report.retried += c->retried;
    report.lostWrites = lost.load();
    report.citiesUnread = unread.load();
    for (const auto& c : cities) report.mapSavesAcknowledged += c->savedMap() ? 1 : 0;
    report.faults = shared.faults;
    report.faults.insert(report.faults.end(), shared.readBackFaults.begin(), shared.readBackFaults.end());
    return report;
}

void printReport(const LoadReport& r, std::ostream& out) {
    const auto flags = out.flags();
    out << std::fixed << std::setprecision(1);
    out << r.clients << " clients, " << r.seconds << " s: " << r.requests << " requests, " << r.perSecond
        << " req/s, p50 " << r.p50Ms << " ms, p99 " << r.p99Ms << " ms\n";
    out << std::left << std::setw(16) << "kind" << std::right << std::setw(9) << "requests" << std::setw(8)
        << "failed" << std::setw(10) << "p50 ms" << std::setw(10) << "p99 ms" << std::setw(10) << "max ms"
        << std::setw(12) << "sent kB" << std::setw(12) << "recv kB"
        << "\n";
    for (const KindFigures& k : r.kinds) {
        const double per = k.requests ? 1.0 / (1024.0 * static_cast<double>(k.requests)) : 0;
        out << std::left << std::setw(16) << k.kind << std::right << std::setw(9) << k.requests
            << std::setw(8) << k.failed << std::setw(10) << k.p50Ms << std::setw(10) << k.p99Ms
            << std::setw(10) << k.maxMs << std::setw(12) << k.sentBytes * per << std::setw(12)
            << k.receivedBytes * per << "\n";
    }
    out << "(sent and recv: the mean body of one request, as sent and as decoded)\n";
    out << "failed requests: " << r.failed << " (sent again on a fresh connection: " << r.retried << ")\n";
    out << "cities read back: " << r.citiesChecked << " (" << r.mapSavesAcknowledged
        << " with an acknowledged map), not read: " << r.citiesUnread << ", lost writes: " << r.lostWrites
        << "\n";
    for (const std::string& f : r.faults) out << "  " << f << "\n";
    out.flags(flags);
}

}  // namespace gmload

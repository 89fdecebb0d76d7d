#include "dataserver.hpp"

#include <openssl/evp.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "form.hpp"
#include "gzip.hpp"
#include "httpsserver.hpp"

namespace gmserver {

using json = nlohmann::json;

namespace {

constexpr const char* kPhp = "/gridmere2/php/";
// Sizes of what a field may carry: a record is at most what the game reads back (256 kB), a map
// grid 4 MB; texts are cut well above what the game writes.
constexpr std::size_t kIdBytes = 128;
constexpr std::size_t kNumberBytes = 32;
constexpr std::size_t kNameBytes = 200;
constexpr std::size_t kRecordBytes = 256u << 10;
constexpr std::size_t kMapBytes = 4u << 20;
constexpr int kListRows = 500;
constexpr int kVisitorRows = 100;
constexpr int kSearchRows = 100;
constexpr std::size_t kMaxFriends = 200;
constexpr std::size_t kSiteFileBytes = 8u << 20;

}  // namespace

std::string cityHash(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

namespace {

std::string regexOf(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '.') out += '\\';
        out += c;
    }
    return out;
}

// A whole number goes out as an integer ("12", not "12.0").
json number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e15) return json(static_cast<std::int64_t>(v));
    return json(v);
}
json orNull(const std::optional<double>& v) {
    return v ? number(*v) : json(nullptr);
}
json orNull(const std::optional<std::string>& v) {
    return v ? json(*v) : json(nullptr);
}

json rowJson(const CityListRow& r) {
    return {{"deviceid", r.deviceId},
            {"name", orNull(r.name)},
            {"value", orNull(r.value)},
            {"level", orNull(r.level)},
            {"residential", orNull(r.residential)},
            {"likes", orNull(r.likes)},
            {"views", orNull(r.views)},
            {"version", orNull(r.version)},
            {"cityrating", orNull(r.cityRating)}};
}

json rowsJson(const std::vector<CityListRow>& rows) {
    json out = json::array();
    for (const auto& r : rows) {
        out.push_back(rowJson(r));
        if (r.action) out.back()["action"] = number(*r.action);
    }
    return out;
}

void refuse(https::Response& res, int status, const std::string& why) {
    res.status = status;
    res.setContent(why, "text/plain");
}

std::string mimeOf(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".htm" || ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".png") return "image/png";
    if (ext == ".css") return "text/css";
    return "application/octet-stream";
}

// The friends text: quoted identifiers joined by commas ("'a','b'").
std::vector<std::string> friendIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size() && ids.size() < kMaxFriends) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string id = text.substr(start, comma - start);
        if (id.size() >= 2 && id.front() == '\'' && id.back() == '\'') id = id.substr(1, id.size() - 2);
        if (isIdentifier(id)) ids.push_back(id);
        start = comma + 1;
    }
    return ids;
}

// One request, its fields checked.
struct Call {
    const https::Request& req;
    https::Response& res;
    std::map<std::string, std::string> form;
    std::string device;  // the "device" header
    std::string rawQuery;
    const std::string& field(const char* key) const {
        static const std::string none;
        auto it = form.find(key);
        return it == form.end() ? none : it->second;
    }
    double number(const char* key, double fallback = 0) const {
        auto it = form.find(key);
        return it == form.end() ? fallback : readNumber(it->second).value_or(fallback);
    }
};

// The type of every JSON answer. Large answers are gzipped when the client takes it, at zlib's
// fastest level: a map of 450 kB becomes 66 kB in about 6 ms (brotli at its slowest setting took
// about a second of the server's time for it).
constexpr const char* kJsonType = "application/json; charset=utf-8";
// Smaller answers go as they are: compressing them saves less than it costs.
constexpr std::size_t kGzipFromBytes = 1024;

// Whether the request's Accept-Encoding takes gzip ("gzip", "x-gzip" or "*", not at q=0).
bool acceptsGzip(const https::Request& req) {
    const std::string header = req.header("Accept-Encoding");
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(',', start);
        if (end == std::string::npos) end = header.size();
        std::string item;
        for (char ch : header.substr(start, end - start))
            if (ch != ' ' && ch != '\t')
                item += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        start = end + 1;
        const std::size_t semi = item.find(';');
        const std::string name = item.substr(0, semi);
        if (name != "gzip" && name != "x-gzip" && name != "*") continue;
        const std::size_t q = semi == std::string::npos ? std::string::npos : item.find("q=", semi);
        if (q == std::string::npos) return true;
        const std::string value = item.substr(q + 2);
        if (value.find_first_not_of("0.") != std::string::npos) return true;
    }
    return false;
}

// A text answer, gzipped when it is large and the client takes it.
void answerText(const https::Request& req, https::Response& res, const std::string& text,
                const std::string& type) {
    res.setHeader("Vary", "Accept-Encoding");
    if (text.size() >= kGzipFromBytes && acceptsGzip(req)) {
        if (auto packed = gzipped(text)) {
            res.setHeader("Content-Encoding", "gzip");
            res.setContent(std::move(*packed), type);
            return;
        }
    }
    res.setContent(text, type);
}
void answerJsonText(Call& c, const std::string& text) {
    answerText(c.req, c.res, text, kJsonType);
}
void answerJson(Call& c, const json& j) {
    answerJsonText(c, j.dump());
}

}  // namespace

bool RateLimiter::allow(const std::string& address) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    if (buckets_.size() > 100000) {
        // Forget addresses whose buckets have filled up again.
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            const double secs = std::chrono::duration<double>(now - it->second.last).count();
            it = it->second.tokens + secs * perSecond_ >= burst_ ? buckets_.erase(it) : std::next(it);
        }
        // Still too many (addresses spread wide): start afresh rather than walk them at every call.
        if (buckets_.size() > 100000) buckets_.clear();
    }
    auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double secs = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(burst_, b.tokens + secs * perSecond_);
        b.last = now;
    }
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

DataServer::DataServer(Storage& storage, ServerOptions options)
    : storage_(storage), options_(std::move(options)), limiter_(options_.ratePerSecond, options_.rateBurst) {
    routes();
}

DataServer::~DataServer() {
    stop();
}

std::int64_t DataServer::now() const {
    return options_.clock ? options_.clock() : static_cast<std::int64_t>(std::time(nullptr));
}

bool DataServer::bind(std::string& error) {
    site_.clear();
    if (!options_.siteDir.empty()) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(options_.siteDir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->file_size(ec) > kSiteFileBytes) continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            const std::string key =
                "/" + std::filesystem::relative(it->path(), options_.siteDir).generic_string();
            site_[key] = content.str();
        }
        if (ec) {
            error = "cannot read the site folder " + options_.siteDir.string() + ": " + ec.message();
            return false;
        }
    }
    https::Limits limits;
    limits.maxBodyBytes = options_.maxBodyBytes;
    limits.headTimeout = std::chrono::seconds(std::max(1, options_.headSeconds));
    limits.bodyTimeout = std::chrono::seconds(std::max(1, options_.bodySeconds));
    limits.idleTimeout = std::chrono::seconds(std::max(1, options_.keepAliveSeconds));
    limits.connectionsPerAddress = std::max(1, options_.connectionsPerAddress);
    limits.connections = std::max(1, options_.connections);
    limits.writeThreads = std::max(1, options_.workerThreads / 2);
    limits.readThreads = std::max(1, options_.workerThreads - limits.writeThreads);
    server_ = std::make_unique<https::Server>(
        limits, [this](const https::Request& req, https::Response& res) { return front(req, res, true); },
        [this](const https::Request& req, https::Response& res) { work(req, res); });
    if (!server_->bind(options_.certFile, options_.keyFile, options_.host, options_.port, error)) {
        server_.reset();
        return false;
    }
    port_ = server_->port();
    return true;
}

void DataServer::serve() {
    if (server_) server_->serve();
}

bool DataServer::start(std::string& error) {
    if (!bind(error)) return false;
    thread_ = std::thread([this] { serve(); });
    // Bounded wait until the event loop runs.
    for (int i = 0; i < 500 && !server_->running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!server_->running()) {
        error = "the server did not start";
        stop();
        return false;
    }
    return true;
}

void DataServer::stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

void DataServer::routes() {
    using https::Request;
    using https::Response;
    using Handler = std::function<void(Call&)>;

    // Every data-server path: the fields of the query (and of a POST's body) checked by the rules,
    // the "device" and "hash" headers checked as naming a city, then the handler.
    // The paths whose requests write.
    static const std::set<std::string> kWriting = {"set.php",       "setfb.php",     "setgp.php",
                                                   "setapple.php",  "linkgames.php", "logvisitlike.php",
                                                   "lograting.php", "setscore.php",  "logbuilding.php",
                                                   "logevent.php",  "logerror.php"};
    auto add = [this](bool post, const std::string& script, std::vector<FieldRule> rules, Handler handler) {
        auto wrapped = [rules = std::move(rules), handler = std::move(handler)](const Request& req,
                                                                                Response& res) {
            Call c{req, res, {}, {}, {}};
            const std::size_t q = req.target.find('?');
            c.rawQuery = q == std::string::npos ? std::string() : req.target.substr(q + 1);
            auto form = parseForm(c.rawQuery);
            auto body = parseForm(req.body);
            if (!form || !body) return refuse(res, 400, "malformed form");
            for (auto& [k, v] : *body)
                if (!form->emplace(k, std::move(v)).second)
                    return refuse(res, 400, "field given twice: " + k);
            c.form = std::move(*form);
            c.device = req.header("device");
            if (!isIdentifier(c.device)) return refuse(res, 400, "device: not a city identifier");
            if (req.header("hash") != cityHash(c.device)) return refuse(res, 400, "hash: does not match");
            if (const std::string fault = checkFields(c.form, rules); !fault.empty())
                return refuse(res, 400, fault);
            try {
                handler(c);
            } catch (const std::exception& e) {
                std::cerr << "gridmere-server: " << req.path << ": " << e.what() << "\n";
                refuse(res, 500, "storage failure");
            }
        };
        phpRoutes_[kPhp + script] = PhpRoute{post, kWriting.count(script) > 0, std::move(wrapped)};
    };
    using K = FieldKind;

    // Record and map: the query is the city's identifier directly followed by the Unix seconds.
    auto cacheBroken = [](const Call& c) {
        const std::string& q = c.rawQuery;
        if (q.size() <= c.device.size() || q.compare(0, c.device.size(), c.device) != 0) return false;
        return isDigits(std::string_view(q).substr(c.device.size()));
    };
    add(false, "get.php", {}, [this, cacheBroken](Call& c) {
        if (!cacheBroken(c)) return refuse(c.res, 400, "the address does not name the city of the headers");
        const auto record = storage_.cityRecord(c.device);
        answerJsonText(c, record ? *record : "null");
    });
    add(false, "getmap.php", {}, [this, cacheBroken](Call& c) {
        if (!cacheBroken(c)) return refuse(c.res, 400, "the address does not name the city of the headers");
        // A map is kept gzipped: it goes out as it is kept where the client takes gzip.
        if (acceptsGzip(c.req)) {
            if (auto packed = storage_.cityMapGzipped(c.device)) {
                c.res.setHeader("Vary", "Accept-Encoding");
                c.res.setHeader("Content-Encoding", "gzip");
                c.res.setContent(std::move(*packed), kJsonType);
                return;
            }
        }
        const auto map = storage_.cityMap(c.device);
        answerJsonText(c, map ? *map : "null");
    });
    add(false, "getmyrank.php", {}, [this](Call& c) {
        const auto own = storage_.ownFigures(c.device).value_or(Storage::OwnFigures{});
        answerJson(
            c,
            json::array({{{"views", number(own.views)}, {"likes", number(own.likes)}, {"rank", own.rank}}}));
    });

    // The forced save's upload.
    std::vector<FieldRule> upload = {{"did", K::Identifier, kIdBytes, true},
                                     {"fbid", K::Identifier, kIdBytes, false},
                                     {"name", K::Text, kNameBytes, true},
                                     {"res", K::Number, kNumberBytes, true},
                                     {"com", K::Number, kNumberBytes, false},
                                     {"xp", K::Number, kNumberBytes, true},
                                     {"lev", K::Number, kNumberBytes, true},
                                     {"hap", K::Number, kNumberBytes, false},
                                     {"net", K::Number, kNumberBytes, false},
                                     {"mon", K::Digits, 40, false},
                                     {"gol", K::Digits, 40, false},
                                     {"eco", K::Number, kNumberBytes, false},
                                     {"ind", K::Number, kNumberBytes, false},
                                     {"ver", K::Text, kNumberBytes, false},
                                     {"gpid", K::Identifier, kIdBytes, false},
                                     {"appleid", K::Identifier, kIdBytes, false},
                                     {"rating", K::Number, kNumberBytes, false},
                                     {"pla", K::Text, 64, false},
                                     {"data", K::JsonObject, kRecordBytes, false},
                                     {"map", K::MapGrid, kMapBytes, false}};
    for (int i = 1; i <= 6; ++i) {
        static const char* ranks[] = {"rank1", "rank2", "rank3", "rank4", "rank5", "rank6"};
        upload.push_back({ranks[i - 1], K::Number, kNumberBytes, false});
    }
    add(true, "set.php", upload, [this](Call& c) {
        if (c.field("did") != c.device)
            return refuse(c.res, 403, "a city is written only under its own identifier");
        if (c.form.count("data") != c.form.count("map"))
            return refuse(c.res, 400, "data and map go together");
        CityUpload u;
        u.deviceId = c.device;
        u.name = c.field("name");
        // Sign-in accounts, money and gold: "0" when not sent.
        auto orZero = [&](const char* key) { return c.form.count(key) ? c.field(key) : std::string("0"); };
        u.fbId = orZero("fbid");
        u.gpId = orZero("gpid");
        u.appleId = orZero("appleid");
        u.residential = c.number("res");
        u.commercial = c.number("com");
        u.industrial = c.number("ind");
        u.xp = c.number("xp");
        u.level = c.number("lev");
        u.happiness = c.number("hap");
        u.netWorth = c.number("net");
        u.ecology = c.number("eco");
        u.money = orZero("mon");
        u.gold = orZero("gol");
        u.version = c.field("ver");
        u.appRating = c.number("rating");
        if (c.form.count("rank1") + c.form.count("rank2") + c.form.count("rank3") + c.form.count("rank4") +
                c.form.count("rank5") + c.form.count("rank6") ==
            6)
            u.ranks = std::vector<double>{c.number("rank1"), c.number("rank2"), c.number("rank3"),
                                          c.number("rank4"), c.number("rank5"), c.number("rank6")};
        u.platform = c.field("pla");
        if (c.form.count("data")) {
            u.record = std::move(c.form["data"]);
            u.map = std::move(c.form["map"]);
        }
        u.at = now();
        storage_.saveCity(u);
        answerJson(c, true);
    });

    // Sign-in links and look-ups.
    struct ProviderPaths {
        Provider provider;
        const char* key;
        const char* set;
        const char* get;
    };
    for (const ProviderPaths& p :
         {ProviderPaths{Provider::Facebook, "fbid", "setfb.php", "getfb.php"},
          ProviderPaths{Provider::Google, "gpid", "setgp.php", "getgp.php"},
          ProviderPaths{Provider::Apple, "appleid", "setapple.php", "getapple.php"}}) {
        add(true, p.set, {{p.key, K::Identifier, kIdBytes, true}, {"id", K::Identifier, kIdBytes, true}},
            [this, p](Call& c) {
                if (c.field("id") != c.device)
                    return refuse(c.res, 403, "a city is linked only under its own identifier");
                storage_.setAccount(p.provider, c.device, c.field(p.key));
                answerJson(c, true);
            });
        add(false, p.get, {{p.key, K::Identifier, kIdBytes, true}}, [this, p](Call& c) {
            json out = json::array();
            if (auto found = storage_.findByAccount(p.provider, c.field(p.key)))
                out.push_back({{"deviceid", found->deviceId},
                               {p.key, found->accountId},
                               {"name", found->name},
                               {"level", number(found->level)},
                               {"residential", number(found->residential)},
                               {"likes", number(found->likes)}});
            answerJson(c, out);
        });
    }
    add(false, "linkgames.php", {{"linkdid", K::Identifier, kIdBytes, true}}, [this](Call& c) {
        storage_.linkGames(c.device, c.field("linkdid"), now());
        answerJson(c, true);
    });

    // Other cities: the headers name the visited or rated city, "did" the visitor or the rated one.
    add(false, "logvisitlike.php", {{"action", K::Text, 8, true}, {"did", K::Identifier, kIdBytes, true}},
        [this](Call& c) {
            const std::string& action = c.field("action");
            if (action != "view" && action != "like") return refuse(c.res, 400, "action: not valid");
            if (c.field("did") == c.device) return refuse(c.res, 400, "a city does not visit itself");
            storage_.logVisit(c.device, c.field("did"), action == "view" ? VisitKind::View : VisitKind::Like,
                              now());
            answerJson(c, true);
        });
    add(false, "lograting.php", {{"rating", K::Number, 1, true}, {"did", K::Identifier, kIdBytes, true}},
        [this](Call& c) {
            const double stars = c.number("rating");
            if (stars < 1 || stars > 5) return refuse(c.res, 400, "rating: not valid");
            if (c.field("did") != c.device)
                return refuse(c.res, 403, "the rated city names itself in the headers");
            storage_.addRating(c.device, static_cast<int>(stars));
            answerJson(c, true);
        });
    add(false, "getrating.php", {{"did", K::Identifier, kIdBytes, true}}, [this](Call& c) {
        json out = json::array();
        for (const auto& [stars, count] : storage_.ratings(c.field("did")))
            out.push_back({{"rating", stars}, {"number", gmserver::number(count)}});
        answerJson(c, out);
    });
    add(false, "getvisitlike.php", {{"action", K::Text, 8, true}}, [this](Call& c) {
        const std::string& action = c.field("action");
        if (action != "view" && action != "likes") return refuse(c.res, 400, "action: not valid");
        answerJson(c, rowsJson(storage_.visitors(
                          c.device, action == "view" ? VisitKind::View : VisitKind::Like, kVisitorRows)));
    });
    add(false, "getleaderboard.php", {{"sort", K::Text, 16, true}}, [this](Call& c) {
        const auto ranking = rankingFromKey(c.field("sort"));
        if (!ranking) return refuse(c.res, 400, "sort: not valid");
        answerJson(c, rowsJson(storage_.leaderboard(*ranking, kListRows)));
    });
    add(false, "searchleaderboard.php", {{"name", K::Text, 160, true}},
        [this](Call& c) { answerJson(c, rowsJson(storage_.searchByName(c.field("name"), kSearchRows))); });
    add(true, "getfriends.php",
        {{"t", K::Number, kNumberBytes, false}, {"ids", K::Text, kMaxFriends * 140, false}},
        [this](Call& c) { answerJson(c, rowsJson(storage_.friends(friendIds(c.field("ids"))))); });
    add(false, "setscore.php", {{"score", K::Number, kNumberBytes, true}}, [this](Call& c) {
        storage_.setScore(c.device, c.number("score"));
        answerJson(c, true);
    });

    // Notifications and logs.
    add(false, "getsystemnotifications.php", {{"lan", K::Identifier, 8, true}}, [this](Call& c) {
        json out = json::array();
        for (const Notification& n :
             storage_.notifications(c.field("lan"), now(), storage_.hasAnyAccount(c.device)))
            out.push_back({{"id", n.id},
                           {"header", n.header},
                           {"text", n.text},
                           {"url", n.url},
                           {"imageurl", n.imageUrl},
                           {"fbonly", n.signedInOnly ? "1" : "0"},
                           {"notificationdate", n.date},
                           {"expirydate", n.expiry},
                           {"money", number(n.money)},
                           {"gold", number(n.gold)},
                           {"building", n.building}});
        answerJson(c, out);
    });
    add(false, "logbuilding.php",
        {{"did", K::Identifier, kIdBytes, true},
         {"building", K::Text, 64, true},
         {"money", K::Number, kNumberBytes, false},
         {"gold", K::Number, kNumberBytes, false}},
        [this](Call& c) {
            if (c.field("did") != c.device)
                return refuse(c.res, 403, "a city logs only under its own identifier");
            storage_.logBuilding(c.device, c.field("building"), c.number("money"), c.number("gold"), now());
            answerJson(c, true);
        });
    add(true, "logevent.php", {{"device", K::Text, 200, false}, {"event", K::Text, 4000, true}},
        [this](Call& c) {
            storage_.logEvent(c.device, c.field("device"), c.field("event"), now());
            answerJson(c, true);
        });
    add(true, "logerror.php", {{"errortext", K::Text, 16384, true}, {"ver", K::Text, kNumberBytes, false}},
        [this](Call& c) {
            storage_.logError(c.device, c.field("errortext"), c.field("ver"), now());
            answerJson(c, true);
        });
    // The headers authenticate nothing, so a request cannot delete a city: the operator does.
    add(false, "delete.php", {}, [](Call& c) { refuse(c.res, 403, "cities are deleted by the operator"); });
}

https::Server::Lane DataServer::front(const https::Request& req, https::Response& res, bool limited) {
    using Lane = https::Server::Lane;
    if (limited && !limiter_.allow(req.remoteAddr)) {
        refuse(res, 429, "too many requests");
        return Lane::Answered;
    }
    const bool get = req.method == "GET" || req.method == "HEAD";
    // The time request carries no city headers.
    if (req.path == std::string(kPhp) + "gettime.php" && get) {
        res.setContent(std::to_string(now()), "text/plain");
        return Lane::Answered;
    }
    auto route = phpRoutes_.find(req.path);
    if (route != phpRoutes_.end() && (req.method == "POST") == route->second.post &&
        (route->second.post || get))
        return route->second.writes ? Lane::Write : Lane::Read;
    // The web site's pages, read once at start.
    auto page = route == phpRoutes_.end() && get ? site_.find(req.path) : site_.end();
    if (page == site_.end()) {
        refuse(res, 404, "not found");
        return Lane::Answered;
    }
    const std::string type = mimeOf(req.path);
    if (type.rfind("text/", 0) == 0)
        answerText(req, res, page->second, type);
    else
        res.setContent(page->second, type);
    return Lane::Answered;
}

void DataServer::work(const https::Request& req, https::Response& res) {
    phpRoutes_.at(req.path).run(req, res);
}

DataServer::Answer DataServer::answer(const std::string& method, const std::string& target,
                                      const std::vector<std::pair<std::string, std::string>>& headers,
                                      const std::string& body) {
    https::Request req;
    https::Response res;
    req.method = method;
    req.target = target;
    req.path = target.substr(0, target.find('?'));
    req.remoteAddr = "127.0.0.1";
    req.headers = headers;
    req.body = body;
    if (body.size() > options_.maxBodyBytes)
        refuse(res, 413, "request body too large");
    else if (front(req, res, false) != https::Server::Lane::Answered)
        work(req, res);
    return {res.status, res.body, res.contentType};
}

}  // namespace gmserver

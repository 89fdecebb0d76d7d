#pragma once
// The data server's storage: one interface, one schema, one engine per database (SQLite or
// PostgreSQL).
// Every operation takes checked values; an engine binds them to prepared statements and never
// puts them into SQL text. Operations are safe to call from several request threads at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gmserver {

// The figures a forced save posts with every upload, and the record and map it carries from
// level 10 on.
struct CityUpload {
    std::string deviceId;
    std::string name;
    std::string fbId = "0", gpId = "0", appleId = "0";
    double residential = 0, commercial = 0, industrial = 0;
    double xp = 0, level = 0, happiness = 0, netWorth = 0, ecology = 0;
    std::string money = "0", gold = "0";  // digit texts: they outgrow a double
    std::string version;                  // the build number that saved the city
    double appRating = 0;
    std::optional<std::vector<double>> ranks;  // six values when sent
    std::string platform;
    std::optional<std::string> record;  // JSON text of the saved record (an object)
    std::optional<std::string> map;     // JSON text of the map grid (a list)
    std::int64_t at = 0;                // server time of the upload
};

// A city in a list answer. Values that the city has never sent stay absent.
struct CityListRow {
    std::string deviceId;
    std::optional<std::string> name;
    std::optional<double> value, level, residential, likes, views, cityRating;
    std::optional<std::string> version;
    // In the visitors lists: 1 when the city asking has visited (or liked) that visitor in turn.
    std::optional<double> action;
};

// The city found under a sign-in account.
struct AccountCity {
    std::string deviceId, accountId, name;
    double level = 0, residential = 0, likes = 0;
};

struct Notification {
    std::int64_t id = 0;   // given by the storage
    std::string language;  // a two-letter code; "" for every language
    std::string header, text, url, imageUrl, building;
    bool signedInOnly = false;
    std::int64_t date = 0;    // when it was published, Unix seconds
    std::int64_t expiry = 0;  // Unix seconds; 0: never expires
    double money = 0, gold = 0;
};

enum class Provider { Facebook, Google, Apple };
// "view" or "like" as stored; the visitors lists are asked for as "view" and "likes".
enum class VisitKind { View, Like };

// The leaderboard lists: each key of the leaderboard screen names one.
enum class Ranking {
    Kz,
    Kz250,
    Kz500,
    Kz750,
    Rating,
    Residential,
    Happiness,
    Views,
    Likes,
    Net,
    Ecology,
    Score,
    Random
};
std::optional<Ranking> rankingFromKey(const std::string& key);

// Everything the server holds about one city, for the operator's export.
struct CityExport {
    std::string json;  // one JSON object
};

class Storage {
  public:
    virtual ~Storage() = default;

    // Cities. An upload creates the city or replaces its figures; its record and map only when it
    // carries them.
    virtual void saveCity(const CityUpload& upload) = 0;
    virtual std::optional<std::string> cityRecord(const std::string& deviceId) = 0;
    virtual std::optional<std::string> cityMap(const std::string& deviceId) = 0;
    // The map's JSON text gzipped, as an answer carries it (nothing without a map).
    virtual std::optional<std::string> cityMapGzipped(const std::string& deviceId);
    virtual bool cityExists(const std::string& deviceId) = 0;
    // Views, likes and the city's place on the game's own rank list (1 = first).
    struct OwnFigures {
        double views = 0, likes = 0;
        std::int64_t rank = 0;
    };
    virtual std::optional<OwnFigures> ownFigures(const std::string& deviceId) = 0;

    // Sign-in links: accountId "0" removes the link. A look-up finds the highest level city
    // carrying the account (the most recently saved among equals).
    virtual void setAccount(Provider provider, const std::string& deviceId, const std::string& accountId) = 0;
    virtual std::optional<AccountCity> findByAccount(Provider provider, const std::string& accountId) = 0;
    virtual bool hasAnyAccount(const std::string& deviceId) = 0;
    // A device that takes over a found city: from one identifier to the other.
    virtual void linkGames(const std::string& fromId, const std::string& toId, std::int64_t at) = 0;

    // Visits, likes (one per visitor), ratings (1 to 5 stars) and scores (the best one kept).
    virtual void logVisit(const std::string& cityId, const std::string& visitorId, VisitKind kind,
                          std::int64_t at) = 0;
    virtual void addRating(const std::string& cityId, int stars) = 0;
    // (stars, number) for each star count that has ratings.
    virtual std::vector<std::pair<int, double>> ratings(const std::string& cityId) = 0;
    virtual std::vector<CityListRow> visitors(const std::string& cityId, VisitKind kind, int limit) = 0;
    virtual void setScore(const std::string& deviceId, double score) = 0;

    // Lists.
    virtual std::vector<CityListRow> leaderboard(Ranking ranking, int limit) = 0;
    // Cities whose name starts with `prefix` (compared in lower case).
    virtual std::vector<CityListRow> searchByName(const std::string& prefix, int limit) = 0;
    // The given cities, most populated first; `value` is the population.
    virtual std::vector<CityListRow> friends(const std::vector<std::string>& ids) = 0;

    // Notifications live at `now`, in `language` (or for every language), the sign-in-only ones
    // only when `signedIn`.
    virtual std::int64_t addNotification(const Notification& n) = 0;
    virtual std::vector<Notification> notifications(const std::string& language, std::int64_t now,
                                                    bool signedIn) = 0;

    // The three logs.
    virtual void logBuilding(const std::string& deviceId, const std::string& code, double money, double gold,
                             std::int64_t at) = 0;
    virtual void logEvent(const std::string& deviceId, const std::string& model, const std::string& event,
                          std::int64_t at) = 0;
    virtual void logError(const std::string& deviceId, const std::string& text, const std::string& version,
                          std::int64_t at) = 0;

    // Operator commands: everything kept about a city, and its removal (its figures, record, map,
    // links, visits given and received, ratings and logs). False when the city is unknown.
    virtual std::optional<CityExport> exportCity(const std::string& deviceId) = 0;
    virtual bool deleteCity(const std::string& deviceId) = 0;
};

// Opens the storage a --db setting names: "sqlite:FILE" or "postgresql://USER@HOST[:PORT]/DBNAME"
// (any libpq address). The error text says why it failed, without the address's password.
std::unique_ptr<Storage> openStorage(const std::string& setting, std::string& error);

}  // namespace gmserver

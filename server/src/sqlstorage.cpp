// The storage's rules in SQL, once for every engine: each call takes a session of the engine, and
// every statement is a constant text with its values bound.
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "gzip.hpp"
#include "schema.hpp"
#include "sqlengine.hpp"
#include "storage.hpp"

namespace gmserver {
namespace {

// The links one city may make (a take-over links the city given up to the one taken over).
constexpr std::int64_t kMaxLinks = 16;

using json = nlohmann::json;
using Value = sql::Value;

// Both texts for a provider bind ?1 first, but it is the city's id when setting and the account
// when looking up. The lookup lists its columns in the order findByAccount reads them. When
// several cities carry the same account, the highest level wins, then the one updated last.
const char* accountColumnQuery(Provider p, bool set) {
    // Constant texts per provider: the column name never comes from a request.
    switch (p) {
        case Provider::Facebook:
            return set ? "UPDATE cities SET fbid = ?2 WHERE device_id = ?1"
                       : "SELECT device_id, fbid, name, level, residential, likes FROM cities "
                         "WHERE fbid = ?1 ORDER BY level DESC, updated_at DESC LIMIT 1";
        case Provider::Google:
            return set ? "UPDATE cities SET gpid = ?2 WHERE device_id = ?1"
                       : "SELECT device_id, gpid, name, level, residential, likes FROM cities "
                         "WHERE gpid = ?1 ORDER BY level DESC, updated_at DESC LIMIT 1";
        case Provider::Apple:
            return set ? "UPDATE cities SET appleid = ?2 WHERE device_id = ?1"
                       : "SELECT device_id, appleid, name, level, residential, likes FROM cities "
                         "WHERE appleid = ?1 ORDER BY level DESC, updated_at DESC LIMIT 1";
    }
    // Reached only by a value outside the three cases. The switch has no default, so a compiler
    // that checks enum switches can point out a provider added without its texts.
    return "";
}

// The list statement of each ranking: the column it ranks by (each has an index), which is also
// the row's value, and where the list starts. Column names are this table's constants.
struct RankingQuery {
    // Takes two values: ?1 is the number of rows and ?2 the offset.
    std::string sql;
    std::int64_t offset;
};
// Starts from the plain xp ranking, and each case changes only what differs from it. Kz250 keeps
// the xp column and skips 250 rows, so with a limit of 50 it lists places 251 to 300.
RankingQuery rankingQuery(Ranking r) {
    const char* column = "xp";
    std::int64_t offset = 0;
    const char* where = "";
    switch (r) {
        case Ranking::Kz:
            break;
        case Ranking::Kz250:
            offset = 250;
            break;
        case Ranking::Kz500:
            offset = 500;
            break;
        case Ranking::Kz750:
            offset = 750;
            break;
        case Ranking::Rating:
            column = "city_rating";
            break;
        case Ranking::Residential:
            column = "residential";
            break;
        case Ranking::Happiness:
            column = "happiness";
            break;
        case Ranking::Views:
            column = "views";
            break;
        case Ranking::Likes:
            column = "likes";
            break;
        case Ranking::Net:
            column = "net_worth";
            break;
        case Ranking::Ecology:
            column = "ecology";
            break;
        case Ranking::Score:
            column = "score";
            break;
        // The column stays xp, so a random row still carries xp as its value.
        case Ranking::Random:
            where = " WHERE level >= 10";
            break;
    }
    // The device_id settles ties, which makes the order total: lists that start at different
    // offsets agree on where equal cities stand. ownFigures counts places by the same order for
    // xp, so the two must change together.
    const std::string order = r == Ranking::Random ? "random()" : std::string(column) + " DESC, device_id";
    // The column order is the one readRow expects, with the ranked column third. A column may
    // therefore appear twice: the likes ranking selects likes as the value and again in its usual
    // place.
    return {std::string("SELECT device_id, name, ") + column +
                ", level, residential, likes, views, version, city_rating FROM cities" + where +
                " ORDER BY " + order + " LIMIT ?1 OFFSET ?2",
            offset};
}

// Reads by position, so every SELECT that feeds it must list these nine columns in this order;
// further columns may follow. All but the id may be null, as for a visitor that has no row in
// cities.
CityListRow readRow(const sql::Statement& s) {
    CityListRow r;
    r.deviceId = s.text(0);
    r.name = s.optText(1);
    r.value = s.optNumber(2);
    r.level = s.optNumber(3);
    r.residential = s.optNumber(4);
    r.likes = s.optNumber(5);
    r.views = s.optNumber(6);
    r.version = s.optText(7);
    r.cityRating = s.optNumber(8);
    return r;
}

// The length of the UTF-8 sequence at `at` and its code point; 0 when it is not UTF-8 (overlong
// forms, surrogates and values beyond Unicode included).
std::size_t utf8At(const std::string& s, std::size_t at, char32_t& cp) {
    // Read as unsigned because char may be signed: the shifts and comparisons below would go wrong
    // on a negative value. The caller must pass an `at` below the size.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(at);
    // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte (0x80 to
    // 0xBF) matches no case and gives 0, so a sequence cannot start in the middle of a character.
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    // Tested before the loop, which would otherwise read past the end of a text cut off inside a
    // character.
    if (n == 0 || at + n > s.size()) return 0;
    // Drops the length bits and keeps the payload of the first byte. Each further byte then adds
    // six bits: for 0xC3 0xA9, 3 becomes 0xC0 after the shift, and with 0x29 the code point is
    // 0xE9.
    cp = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3f);
    }
    // The smallest code point that needs each length, indexed by n; entry 0 only fills the place,
    // as n is at least 1 here. The bytes 0xC0 0x80 decode to 0, which is below 0x80, so that
    // overlong form is refused.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

// The reverse of utf8At: 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, the bytes 0xC3 0xA9. It checks
// nothing, so the caller must pass a code point that is neither a surrogate nor above 0x10FFFF;
// prefixEnd sees to both.
std::string utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

// Where each code point of `s` starts; nothing when `s` is not UTF-8.
std::optional<std::vector<std::size_t>> codePointStarts(const std::string& s) {
    // An empty text gives an empty list, which is not the same as nothing: the list says the text
    // is UTF-8, nothing says it is not.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < s.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8At(s, at, cp);
        // One bad sequence rejects the whole text. It also keeps the loop from standing still,
        // since a length of 0 would never move `at`.
        if (n == 0) return std::nullopt;
        starts.push_back(at);
        at += n;
    }
    return starts;
}

// The smallest text above every text that starts with `prefix`, or nothing when there is none (a
// prefix of bytes 0xff only, or of U+10FFFF only: every text from the prefix on starts with it).
// Where texts are UTF-8 the bound is UTF-8 too, for a prefix that is UTF-8: the prefix with its
// last code point raised by one (UTF-8 orders as its code points do).
std::optional<std::string> prefixEnd(std::string prefix, bool utf8) {
    if (utf8) {
        // A prefix that is not UTF-8 becomes an empty list here and so ends as nothing, the same
        // answer as "no upper bound". The caller has to turn such a prefix away first, as
        // searchByName does.
        std::vector<std::size_t> starts = codePointStarts(prefix).value_or(std::vector<std::size_t>{});
        while (!starts.empty()) {
            char32_t cp = 0;
            utf8At(prefix, starts.back(), cp);
            // The last code point is cut off before it is known whether it can be raised. If it is
            // already U+10FFFF, the loop goes on to the one before: "a" followed by U+10FFFF gives
            // "b".
            prefix.resize(starts.back());
            starts.pop_back();
            // After U+D7FF come the surrogates, which UTF-8 cannot hold, so the next usable code
            // point is U+E000.
            if (cp < 0x10ffff) return prefix + utf8Of(cp == 0xd7ff ? 0xe000 : cp + 1);
        }
        return std::nullopt;
    }
    // The same idea on bytes: trailing 0xff bytes are dropped and the last byte below 0xff is
    // raised, so "ab" followed by 0xff gives "ac".
    while (!prefix.empty()) {
        // The reference is unsigned so that the comparison with 0xff and the increment work on the
        // byte's value, also where char is signed.
        auto& last = reinterpret_cast<unsigned char&>(prefix.back());
        if (last < 0xff) {
            ++last;
            return prefix;
        }
        prefix.pop_back();
    }
    return std::nullopt;
}

// Changes only A to Z, whatever the locale, and leaves the bytes of multi-byte characters alone,
// so UTF-8 stays UTF-8. saveCity stores names through it and searchByName folds the prefix through
// it; both sides must use the same folding or names stop matching.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Keeps no state between calls except the engine: each method takes its own session and lets it go
// on return. Most changes go through Engine::write, and lookups use a read session. Changes that
// belong together are wrapped in a Transaction.
class SqlStorage final : public Storage {
  public:
    // The schema is brought up to date before the object exists for anyone else, so no method
    // meets old tables. If migrate throws, no storage is made, and openStorage turns the exception
    // into its error text.
    explicit SqlStorage(std::unique_ptr<sql::Engine> engine) : engine_(std::move(engine)) { migrate(); }

    void saveCity(const CityUpload& u) override {
        // Packed before the write begins, beside the other saves rather than in their way.
        const std::optional<std::string> map =
            u.map ? std::optional<std::string>(packedMap(*u.map)) : std::nullopt;
        // The city's row and its saved data share one transaction, so a failure in the second
        // statement undoes the first as well.
        engine_->write([&](sql::Session& db) {
            Transaction t(db);
            // Ranks are taken only as a full set of six. A missing list, or one of another length,
            // gives the empty value for all six, and the upsert then writes that over the ranks
            // stored before.
            auto rank = [&](std::size_t i) -> Value {
                if (!u.ranks || u.ranks->size() != 6) return std::monostate{};
                return (*u.ranks)[i];
            };
            // ?26 fills both times on insert, but created_at is absent from the update list, so a
            // later save moves only updated_at. Views, likes, ratings and score are absent too: an
            // upload cannot reset what the server counts. A column added here needs its place in
            // the column list, the values, the update list and the bound values.
            db.st("INSERT INTO cities (device_id, name, name_lower, fbid, gpid, appleid, residential, "
                  "commercial, "
                  "industrial, xp, level, happiness, net_worth, ecology, money, gold, version, app_rating, "
                  "rank1, "
                  "rank2, "
                  "rank3, rank4, rank5, rank6, platform, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, "
                  "?6, "
                  "?7, ?8, "
                  "?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, "
                  "?26) "
                  "ON CONFLICT (device_id) DO UPDATE SET name = excluded.name, name_lower = "
                  "excluded.name_lower, "
                  "fbid = excluded.fbid, gpid = excluded.gpid, appleid = excluded.appleid, residential = "
                  "excluded.residential, commercial = excluded.commercial, industrial = excluded.industrial, "
                  "xp "
                  "= "
                  "excluded.xp, level = excluded.level, happiness = excluded.happiness, net_worth = "
                  "excluded.net_worth, "
                  "ecology = excluded.ecology, money = excluded.money, gold = excluded.gold, version = "
                  "excluded.version, "
                  "app_rating = excluded.app_rating, rank1 = excluded.rank1, rank2 = excluded.rank2, rank3 = "
                  "excluded.rank3, rank4 = excluded.rank4, rank5 = excluded.rank5, rank6 = excluded.rank6, "
                  "platform "
                  "= "
                  "excluded.platform, updated_at = excluded.updated_at")
                .with({u.deviceId,    u.name,       lowerAscii(u.name),
                       u.fbId,        u.gpId,       u.appleId,
                       u.residential, u.commercial, u.industrial,
                       u.xp,          u.level,      u.happiness,
                       u.netWorth,    u.ecology,    u.money,
                       u.gold,        u.version,    u.appRating,
                       rank(0),       rank(1),      rank(2),
                       rank(3),       rank(4),      rank(5),
                       u.platform,    u.at})
                .run();
            // Record and map are replaced only as a pair. An upload with just one of them leaves
            // the earlier pair in place, so a stored record is never matched with a map from
            // another save.
            if (u.record && map) {
                db.st("INSERT INTO city_data (device_id, record, map, saved_at) VALUES (?1, ?2, ?3, ?4) "
                      "ON CONFLICT (device_id) DO UPDATE SET record = excluded.record, map = excluded.map, "
                      "saved_at = excluded.saved_at")
                    .with({u.deviceId, *u.record, *map, u.at})
                    .run();
            }
            t.commit();
        });
    }

    std::optional<std::string> cityRecord(const std::string& id) override {
        auto db = engine_->readSession();
        auto& s = db->st("SELECT record FROM city_data WHERE device_id = ?1").with({id});
        return s.step() ? std::optional<std::string>(s.text(0)) : std::nullopt;
    }
    // Gives nothing when the city has no saved data, and also when unpackedMap returns nothing for
    // the bytes kept.
    std::optional<std::string> cityMap(const std::string& id) override {
        const auto kept = keptMap(id);
        return kept ? unpackedMap(*kept) : std::nullopt;
    }
    // Works from the kept bytes directly, where the base class version would take the unpacked
    // text from cityMap and gzip that.
    std::optional<std::string> cityMapGzipped(const std::string& id) override {
        const auto kept = keptMap(id);
        return kept ? gzippedMap(*kept) : std::nullopt;
    }
    // The map as the database keeps it, read before it is unpacked so that the read ends first.
    std::optional<std::string> keptMap(const std::string& id) {
        auto db = engine_->readSession();
        auto& s = db->st("SELECT map FROM city_data WHERE device_id = ?1").with({id});
        return s.step() ? std::optional<std::string>(s.text(0)) : std::nullopt;
    }
    bool cityExists(const std::string& id) override {
        auto db = engine_->readSession();
        return exists(*db, id);
    }
    std::optional<OwnFigures> ownFigures(const std::string& id) override {
        auto db = engine_->readSession();
        auto& s = db->st("SELECT views, likes, xp FROM cities WHERE device_id = ?1").with({id});
        if (!s.step()) return std::nullopt;
        // The rank is 0 until the count below fills it in.
        OwnFigures own{s.number(0), s.number(1), 0};
        // Copied out of the row before the next statement runs, which needs it as a bound value.
        const double xp = s.number(2);
        // Two range counts on the rank list's index: the cities above, and those level with it
        // that the list puts first.
        auto& r = db->st(
                        "SELECT (SELECT COUNT(*) FROM cities WHERE xp > ?1) + (SELECT COUNT(*) FROM cities "
                        "WHERE xp = ?1 "
                        "AND device_id < ?2)")
                      .with({xp, id});
        // The place is the number of cities ahead plus one. With two cities above in xp and one
        // level with it that has a smaller device_id, the count is 3 and the rank 4. This is the
        // place the city takes in the Kz list.
        own.rank = r.step() ? r.integer(0) + 1 : 0;
        return own;
    }

    // An account may be set before the city was ever saved. The insert makes a bare row with both
    // times 0 for the update to act on, and DO NOTHING leaves a row that exists as it is.
    void setAccount(Provider p, const std::string& id, const std::string& account) override {
        engine_->write([&](sql::Session& db) {
            db.st("INSERT INTO cities (device_id, created_at, updated_at) VALUES (?1, 0, 0) ON CONFLICT "
                  "(device_id) DO "
                  "NOTHING")
                .with({id})
                .run();
            db.st(accountColumnQuery(p, true)).with({id, account}).run();
        });
    }
    std::optional<AccountCity> findByAccount(Provider p, const std::string& account) override {
        // "0" stands for no account in these columns, as hasAnyAccount shows. Looking it up would
        // find some city that has no account at all, so it is answered before the query.
        if (account == "0" || account.empty()) return std::nullopt;
        auto db = engine_->readSession();
        auto& s = db->st(accountColumnQuery(p, false)).with({account});
        if (!s.step()) return std::nullopt;
        return AccountCity{s.text(0), s.text(1), s.text(2), s.number(3), s.number(4), s.number(5)};
    }
    // A column that is null counts as no account: in SQL, null compared with '0' is not true, so
    // it cannot satisfy the condition.
    bool hasAnyAccount(const std::string& id) override {
        auto db = engine_->readSession();
        auto& s = db->st(
                        "SELECT 1 FROM cities WHERE device_id = ?1 AND (fbid <> '0' OR gpid <> '0' OR "
                        "appleid <> '0')")
                      .with({id});
        return s.step();
    }
    // A city's own links: to cities that exist, each once, at most kMaxLinks of them.
    void linkGames(const std::string& from, const std::string& to, std::int64_t at) override {
        engine_->write([&](sql::Session& db) {
            // A link to itself or to an unknown city is dropped without a word; the caller is not
            // told.
            if (from == to || !exists(db, to)) return;
            Transaction t(db);
            // One row answers both questions: how many links the city has, and how many of them go
            // to this target. SUM over no rows is null, hence the COALESCE for a city without
            // links.
            auto& n =
                db.st("SELECT COUNT(*), COALESCE(SUM(CASE WHEN to_id = ?2 THEN 1 ELSE 0 END), 0) FROM links "
                      "WHERE from_id = ?1")
                    .with({from, to});
            // With 15 links and none to the target, the new one becomes the 16th; with 16, or with
            // the target already linked, there is no room.
            const bool room = n.step() && n.integer(0) < kMaxLinks && n.integer(1) == 0;
            // Leaving here without a commit makes the Transaction roll back as it goes out of
            // scope.
            if (!room) return;
            db.st("INSERT INTO links (from_id, to_id, at) VALUES (?1, ?2, ?3)").with({from, to, at}).run();
            t.commit();
        });
    }

    // Views and likes are counted differently: every view raises the city's views, while a like
    // counts only the first time a visitor gives it. A visit to a city that has no row is ignored.
    void logVisit(const std::string& city, const std::string& visitor, VisitKind kind,
                  std::int64_t at) override {
        engine_->write([&](sql::Session& db) {
            if (!exists(db, city)) return;
            Transaction t(db);
            // These words are stored in the visits table, and visitors and deleteCity search by
            // the same ones, so they must stay equal in all three.
            const std::string k = kind == VisitKind::View ? "view" : "like";
            // The count the upsert leaves tells a first visit (or like) from a repeated one, also when two
            // come at once.
            auto& up = db.st("INSERT INTO visits (city_id, visitor_id, kind, times, last_at) VALUES (?1, ?2, "
                             "?3, 1, ?4) "
                             "ON CONFLICT (city_id, visitor_id, kind) DO UPDATE SET times = visits.times + "
                             "1, last_at = "
                             "excluded.last_at RETURNING times")
                           .with({city, visitor, k, at});
            // A new row returns times 1, so `before` is false; the same visitor's next visit of
            // that kind returns 2, and `before` is true.
            const bool before = up.step() && up.integer(0) > 1;
            // Ends the upsert, whose RETURNING row has been read, before the next statement and
            // the commit.
            up.run();
            if (kind == VisitKind::View)
                db.st("UPDATE cities SET views = views + 1 WHERE device_id = ?1").with({city}).run();
            else if (!before)  // a visitor likes a city once
                db.st("UPDATE cities SET likes = likes + 1 WHERE device_id = ?1").with({city}).run();
            t.commit();
        });
    }
    // Keeps two records in one transaction: the number of votes per star value, which ratings
    // reads, and the running sum and count behind city_rating. Stars outside 1 to 5 and unknown
    // cities change nothing.
    void addRating(const std::string& city, int stars) override {
        engine_->write([&](sql::Session& db) {
            if (!exists(db, city) || stars < 1 || stars > 5) return;
            Transaction t(db);
            db.st("INSERT INTO ratings (city_id, stars, number) VALUES (?1, ?2, 1) ON CONFLICT (city_id, "
                  "stars) "
                  "DO "
                  "UPDATE SET number = ratings.number + 1")
                .with({city, std::int64_t{stars}})
                .run();
            // The right-hand sides of an SQL update see the old values, so the new vote is added
            // again inside the division. With a sum of 9 from 2 votes, 3 stars give 12 / 3, a
            // rating of 4.
            db.st("UPDATE cities SET rating_sum = rating_sum + ?2, rating_count = rating_count + 1, "
                  "city_rating "
                  "= "
                  "(rating_sum + ?2) / (rating_count + 1) WHERE device_id = ?1")
                .with({city, double(stars)})
                .run();
            t.commit();
        });
    }
    // Only star values that got a vote have a row, so the list can be shorter than five, and it is
    // empty for a city nobody rated.
    std::vector<std::pair<int, double>> ratings(const std::string& city) override {
        auto db = engine_->readSession();
        std::vector<std::pair<int, double>> out;
        auto& s =
            db->st("SELECT stars, number FROM ratings WHERE city_id = ?1 ORDER BY stars DESC").with({city});
        while (s.step()) out.emplace_back(static_cast<int>(s.integer(0)), s.number(1));
        return out;
    }
    std::vector<CityListRow> visitors(const std::string& city, VisitKind kind, int limit) override {
        auto db = engine_->readSession();
        // The NULL holds the place of the value so that readRow's positions still fit. The tenth
        // column is 1 when the listed visitor's city has in turn been visited, or liked, by this
        // one. The left join keeps visitors that have no city row; their city fields come back
        // empty.
        auto& s =
            db->st(
                  "SELECT v.visitor_id, c.name, NULL, c.level, c.residential, c.likes, c.views, c.version, "
                  "c.city_rating, CASE WHEN EXISTS (SELECT 1 FROM visits b WHERE b.city_id = v.visitor_id "
                  "AND "
                  "b.visitor_id = ?1 AND b.kind = ?2) THEN 1 ELSE 0 END FROM visits v LEFT JOIN cities c ON "
                  "c.device_id = v.visitor_id WHERE "
                  "v.city_id = ?1 AND v.kind = ?2 ORDER BY v.last_at DESC, v.visitor_id LIMIT ?3")
                .with({city, std::string(kind == VisitKind::View ? "view" : "like"), std::int64_t{limit}});
        std::vector<CityListRow> out;
        while (s.step()) {
            out.push_back(readRow(s));
            // The column after readRow's nine, read before the next step moves the statement on.
            out.back().action = s.number(9);
        }
        return out;
    }
    // Keeps the best score: a stored 50 stays when 40 arrives. The comparison is part of the
    // update itself, so no other write can slip in between reading the score and setting it. A
    // city without a row is left out silently.
    void setScore(const std::string& id, double score) override {
        engine_->write([&](sql::Session& db) {
            db.st("UPDATE cities SET score = ?2 WHERE device_id = ?1 AND score < ?2").with({id, score}).run();
        });
    }

    std::vector<CityListRow> leaderboard(Ranking r, int limit) override {
        auto db = engine_->readSession();
        const RankingQuery q = rankingQuery(r);
        // The limit is the caller's, the offset the ranking's: Kz500 with a limit of 100 gives
        // places 501 to 600, or fewer rows when there are not that many cities.
        auto& s = db->st(q.sql).with({std::int64_t{limit}, q.offset});
        std::vector<CityListRow> out;
        while (s.step()) out.push_back(readRow(s));
        return out;
    }
    // Searches a range instead of a pattern: "Par" becomes every name_lower from "par" up to, but
    // not including, "pas". Characters such as % and _ therefore stand for themselves. The range
    // holds only while name_lower is compared in the byte order that prefixEnd counts on.
    std::vector<CityListRow> searchByName(const std::string& prefix, int limit) override {
        const std::string from = lowerAscii(prefix);
        const bool utf8 = engine_->dialect().textIsUtf8;
        // No stored text starts with a prefix that is not UTF-8 where every text is.
        if (from.empty() || (utf8 && !codePointStarts(from))) return {};
        // Nothing means that every text from the prefix on starts with it. The second statement
        // then has no upper bound, and its limit moves from ?3 to ?2.
        const std::optional<std::string> to = prefixEnd(from, utf8);
        auto db = engine_->readSession();
        auto& s = to ? db->st(
                             "SELECT device_id, name, xp, level, residential, likes, views, version, "
                             "city_rating FROM "
                             "cities WHERE name_lower >= ?1 AND name_lower < ?2 ORDER BY name_lower, "
                             "device_id LIMIT ?3")
                           .with({from, *to, std::int64_t{limit}})
                     : db->st(
                             "SELECT device_id, name, xp, level, residential, likes, views, version, "
                             "city_rating FROM "
                             "cities WHERE name_lower >= ?1 ORDER BY name_lower, device_id LIMIT ?2")
                           .with({from, std::int64_t{limit}});
        std::vector<CityListRow> out;
        while (s.step()) out.push_back(readRow(s));
        return out;
    }
    // Asks for one city at a time. Ids without a city are left out, and an id given twice gives
    // two rows. The value column is the residential figure, the same one the list is sorted by.
    std::vector<CityListRow> friends(const std::vector<std::string>& ids) override {
        auto db = engine_->readSession();
        std::vector<CityListRow> out;
        for (const std::string& id : ids) {
            auto& s = db->st(
                            "SELECT device_id, name, residential, level, residential, likes, views, version, "
                            "city_rating FROM cities WHERE device_id = ?1")
                          .with({id});
            // One step is enough, since device_id identifies a single row.
            if (s.step()) out.push_back(readRow(s));
        }
        // Most residents first, with a missing figure counted as 0. The sort is stable, so cities
        // with equal figures keep the order in which the caller named them.
        std::stable_sort(out.begin(), out.end(), [](const CityListRow& a, const CityListRow& b) {
            return a.residential.value_or(0) > b.residential.value_or(0);
        });
        return out;
    }

    std::int64_t addNotification(const Notification& n) override {
        auto db = engine_->session();
        auto& s = db->st(
                        "INSERT INTO notifications (language, header, text, url, imageurl, building, "
                        "signed_in_only, "
                        "published_at, expires_at, money, gold) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                        "?10, ?11) RETURNING id")
                      .with({n.language, n.header, n.text, n.url, n.imageUrl, n.building,
                             std::int64_t{n.signedInOnly ? 1 : 0}, n.date, n.expiry, n.money, n.gold});
        // The new id comes from the RETURNING row; 0 tells the caller that no row came back.
        const std::int64_t id = s.step() ? s.integer(0) : 0;
        // Runs the insert to its end, as only its first row has been taken so far.
        s.run();
        return id;
    }
    std::vector<Notification> notifications(const std::string& language, std::int64_t now,
                                            bool signedIn) override {
        auto db = engine_->readSession();
        // A notification shows from its publishing time on and stops at its expiry: at time 100,
        // one published at 100 is listed and one expiring at 100 is not. An expiry of 0 means it
        // does not run out. One for signed-in players needs ?3 to be 1. The list runs from the
        // lowest id and ends after 200 rows.
        auto& s =
            db->st(
                  "SELECT id, language, header, text, url, imageurl, building, signed_in_only, published_at, "
                  "expires_at, money, gold FROM notifications WHERE (language = ?1 OR language = '') AND "
                  "(expires_at = 0 OR expires_at > ?2) AND (signed_in_only = 0 OR ?3 = 1) AND published_at "
                  "<= "
                  "?2 "
                  "ORDER BY id LIMIT 200")
                .with({language, now, std::int64_t{signedIn ? 1 : 0}});
        std::vector<Notification> out;
        while (s.step()) {
            Notification n;
            n.id = s.integer(0);
            n.language = s.text(1);
            n.header = s.text(2);
            n.text = s.text(3);
            n.url = s.text(4);
            n.imageUrl = s.text(5);
            n.building = s.text(6);
            n.signedInOnly = s.integer(7) != 0;
            n.date = s.integer(8);
            n.expiry = s.integer(9);
            n.money = s.number(10);
            n.gold = s.number(11);
            out.push_back(std::move(n));
        }
        return out;
    }

    void logBuilding(const std::string& id, const std::string& code, double money, double gold,
                     std::int64_t at) override {
        // The three log methods only append and do not look whether the city exists. exportCity
        // reads the rows back by id, and deleteCity removes them by device_id.
        engine_->write([&](sql::Session& db) {
            db.st("INSERT INTO building_log (device_id, code, money, gold, at) VALUES (?1, ?2, ?3, ?4, ?5)")
                .with({id, code, money, gold, at})
                .run();
        });
    }
    void logEvent(const std::string& id, const std::string& model, const std::string& event,
                  std::int64_t at) override {
        engine_->write([&](sql::Session& db) {
            db.st("INSERT INTO event_log (device_id, model, event, at) VALUES (?1, ?2, ?3, ?4)")
                .with({id, model, event, at})
                .run();
        });
    }
    void logError(const std::string& id, const std::string& text, const std::string& version,
                  std::int64_t at) override {
        engine_->write([&](sql::Session& db) {
            db.st("INSERT INTO error_log (device_id, text, version, at) VALUES (?1, ?2, ?3, ?4)")
                .with({id, text, version, at})
                .run();
        });
    }

    std::optional<CityExport> exportCity(const std::string& id) override;
    bool deleteCity(const std::string& id) override;

  private:
    // Rolls back unless commit has finished, so an early return or an exception undoes the work
    // without further code. It holds a reference to the session, which must outlive it.
    struct Transaction {
        sql::Session& s;
        bool done = false;
        // If begin throws, the object was never built and its destructor does not run, so nothing
        // is rolled back that was not begun.
        explicit Transaction(sql::Session& session) : s(session) { s.begin(); }
        void commit() {
            s.commit();
            // Set only after the session's commit returns; if that throws, the destructor still
            // asks for a rollback.
            done = true;
        }
        ~Transaction() {
            // This can run while an exception is on its way out, and a destructor is noexcept by
            // default, so a rollback that threw would end the program.
            if (!done) s.rollback();
        }
    };

    // Runs its statement to the end, so that no read is left open in the session: a write begun
    // after it must not start from that read's snapshot (SQLite refuses it once another connection
    // has checkpointed in between).
    static bool exists(sql::Session& db, const std::string& id) {
        auto& s = db.st("SELECT 1 FROM cities WHERE device_id = ?1").with({id});
        const bool found = s.step();
        s.run();
        return found;
    }

    void migrate() {
        const sql::Dialect& dialect = engine_->dialect();
        auto db = engine_->session();
        // An engine that needs no lock has an empty text here, hence the test of the first
        // character; the pointer itself must not be null. The lock comes before the version is
        // read, so that what is read still holds when the migrations run.
        if (*dialect.lockMigrations) db->st(dialect.lockMigrations).with({}).run();
        try {
            db->exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            auto& s = db->st("SELECT MAX(version) FROM schema_version").with({});
            // MAX over an empty table still gives one row, but with a null in it; a new database
            // therefore counts as version 0.
            const int current = s.step() && !s.isNull(0) ? static_cast<int>(s.integer(0)) : 0;
            // Closes the read before the first migration begins its transaction.
            s.run();
            for (const Migration& m : migrations()) {
                // `current` is not raised in the loop, so each migration is compared with the
                // version found at the start: from 3, versions 1 to 3 are skipped and 4 and 5 run,
                // in the order the list gives them.
                if (m.version <= current) continue;
                // One transaction per migration, holding both the change and its version row. If 5
                // fails after 4, version 4 stays recorded, and the next start goes on from 5.
                Transaction t(*db);
                db->exec(migrationSql(m, dialect.serial, dialect.bytewise));
                db->st("INSERT INTO schema_version (version) VALUES (?1)")
                    .with({std::int64_t{m.version}})
                    .run();
                t.commit();
            }
        } catch (...) {
            // By now the failed migration's Transaction has been destroyed and rolled back, so the
            // unlock runs outside it. PostgreSQL refuses further statements inside a failed
            // transaction, which would leave the lock held by this session.
            if (*dialect.unlockMigrations) db->st(dialect.unlockMigrations).with({}).run();
            throw;
        }
        if (*dialect.unlockMigrations) db->st(dialect.unlockMigrations).with({}).run();
    }

    std::unique_ptr<sql::Engine> engine_;
};

// Writes a missing number as JSON null, so that the six ranks keep their places in the exported
// array.
json optional(const std::optional<double>& v) {
    return v ? json(*v) : json(nullptr);
}

// Gathers what the tables hold about one city into a single JSON text, all through one session. A
// city without a row gives nothing, even if logs carry its id.
std::optional<CityExport> SqlStorage::exportCity(const std::string& id) {
    auto db = engine_->session();
    auto& c =
        db->st(
              "SELECT device_id, name, fbid, gpid, appleid, residential, commercial, industrial, xp, level, "
              "happiness, net_worth, ecology, money, gold, version, app_rating, platform, views, likes, "
              "city_rating, score, created_at, updated_at, rank1, rank2, rank3, rank4, rank5, rank6 FROM "
              "cities "
              "WHERE device_id = ?1")
            .with({id});
    if (!c.step()) return std::nullopt;
    // The numbers are positions in the SELECT above, so adding a column in its middle shifts all
    // that follow, including the ranks. Money and gold are exported as text, unlike the other
    // figures.
    json out = {{"deviceid", c.text(0)},     {"name", c.text(1)},         {"fbid", c.text(2)},
                {"gpid", c.text(3)},         {"appleid", c.text(4)},      {"residential", c.number(5)},
                {"commercial", c.number(6)}, {"industrial", c.number(7)}, {"xp", c.number(8)},
                {"level", c.number(9)},      {"happiness", c.number(10)}, {"net", c.number(11)},
                {"ecology", c.number(12)},   {"money", c.text(13)},       {"gold", c.text(14)},
                {"version", c.text(15)},     {"apprating", c.number(16)}, {"platform", c.text(17)},
                {"views", c.number(18)},     {"likes", c.number(19)},     {"cityrating", c.number(20)},
                {"score", c.number(21)},     {"created", c.integer(22)},  {"updated", c.integer(23)}};
    json ranks = json::array();
    // Positions 24 to 29 are rank1 to rank6, right after the 24 fields above.
    for (int i = 24; i < 30; ++i) ranks.push_back(optional(c.optNumber(i)));
    out["ranks"] = ranks;

    auto& d = db->st("SELECT record, map FROM city_data WHERE device_id = ?1").with({id});
    if (d.step()) {
        out["record"] = json::parse(d.text(0), nullptr, false);
        out["map"] = json::parse(unpackedMap(d.text(1)).value_or(""), nullptr, false);
    } else {
        // Both keys are present even when the city has no saved data, so a reader need not test
        // for them.
        out["record"] = nullptr;
        out["map"] = nullptr;
    }
    json visits = json::array();
    // Takes visits in both directions, those made to the city and those it made to others; the
    // "city" and "visitor" fields tell which is which.
    auto& v = db->st(
                    "SELECT city_id, visitor_id, kind, times, last_at FROM visits WHERE city_id = ?1 OR "
                    "visitor_id = "
                    "?1 ORDER BY last_at, city_id, visitor_id, kind")
                  .with({id});
    while (v.step())
        visits.push_back({{"city", v.text(0)},
                          {"visitor", v.text(1)},
                          {"kind", v.text(2)},
                          {"times", v.integer(3)},
                          {"last", v.integer(4)}});
    out["visits"] = visits;
    json ratingList = json::array();
    auto& r = db->st("SELECT stars, number FROM ratings WHERE city_id = ?1 ORDER BY stars DESC").with({id});
    while (r.step()) ratingList.push_back({{"rating", r.integer(0)}, {"number", r.integer(1)}});
    out["ratings"] = ratingList;
    json links = json::array();
    // Only the links the city made itself: another city cannot write into this one's export.
    auto& l = db->st("SELECT from_id, to_id, at FROM links WHERE from_id = ?1 ORDER BY id").with({id});
    while (l.step()) links.push_back({{"from", l.text(0)}, {"to", l.text(1)}, {"at", l.integer(2)}});
    out["links"] = links;
    // Three log tables go into one array, told apart by "kind". Each keeps its own id order and
    // they follow one another, buildings, events, then errors; they are not merged by time.
    json logs = json::array();
    auto& b =
        db->st("SELECT code, money, gold, at FROM building_log WHERE device_id = ?1 ORDER BY id").with({id});
    while (b.step())
        logs.push_back({{"kind", "building"},
                        {"building", b.text(0)},
                        {"money", b.number(1)},
                        {"gold", b.number(2)},
                        {"at", b.integer(3)}});
    auto& e = db->st("SELECT model, event, at FROM event_log WHERE device_id = ?1 ORDER BY id").with({id});
    while (e.step())
        logs.push_back(
            {{"kind", "event"}, {"device", e.text(0)}, {"event", e.text(1)}, {"at", e.integer(2)}});
    auto& x = db->st("SELECT text, version, at FROM error_log WHERE device_id = ?1 ORDER BY id").with({id});
    while (x.step())
        logs.push_back(
            {{"kind", "error"}, {"errortext", x.text(0)}, {"ver", x.text(1)}, {"at", x.integer(2)}});
    out["logs"] = logs;
    return CityExport{out.dump(2)};
}

bool SqlStorage::deleteCity(const std::string& id) {
    auto db = engine_->session();
    if (!exists(*db, id)) return false;
    // The order inside matters: the likes are taken back by looking up this city's rows in visits,
    // so that update must run before the loop deletes them. The test for likes above 0 keeps a
    // count from going negative.
    Transaction t(*db);
    // The likes this city gave come off the cities it liked; views stay counted.
    db->st(
          "UPDATE cities SET likes = likes - 1 WHERE likes > 0 AND device_id IN (SELECT city_id FROM visits "
          "WHERE "
          "visitor_id = ?1 AND kind = 'like')")
        .with({id})
        .run();
    // Each text needs only the id as ?1, so one loop serves them all. Visits and links go in both
    // directions, so no other city keeps a row that names this one. The row in cities goes last.
    for (const char* sql :
         {"DELETE FROM city_data WHERE device_id = ?1",
          "DELETE FROM visits WHERE city_id = ?1 OR visitor_id = ?1",
          "DELETE FROM ratings WHERE city_id = ?1", "DELETE FROM links WHERE from_id = ?1 OR to_id = ?1",
          "DELETE FROM building_log WHERE device_id = ?1", "DELETE FROM event_log WHERE device_id = ?1",
          "DELETE FROM error_log WHERE device_id = ?1", "DELETE FROM cities WHERE device_id = ?1"})
        db->st(sql).with({id}).run();
    // Until this point a failure brings everything back, the likes of the other cities included.
    t.commit();
    return true;
}

}  // namespace

namespace sql {
// Takes over the engine and is the way in from outside, since SqlStorage itself is visible only in
// this unit.
std::unique_ptr<Storage> makeStorage(std::unique_ptr<Engine> engine) {
    return std::make_unique<SqlStorage>(std::move(engine));
}
}  // namespace sql

// Returns null with `error` filled when the setting is unknown or opening fails; on success
// `error` is left as it was.
std::unique_ptr<Storage> openStorage(const std::string& setting, std::string& error) {
    try {
        // rfind from position 0 tests only whether the setting starts with the text. The prefix is
        // 7 characters long, so "sqlite:city.db" opens "city.db", while "sqlite:" alone has no
        // file and falls through to the error.
        if (setting.rfind("sqlite:", 0) == 0 && setting.size() > 7)
            return sql::makeStorage(sql::openSqlite(setting.substr(7)));
        // Here the whole setting is handed on, prefix included, unlike the SQLite case.
        if (setting.rfind("postgresql://", 0) == 0 || setting.rfind("postgres://", 0) == 0)
            return sql::makeStorage(sql::openPostgresql(setting));
        error = "unknown database setting (sqlite:FILE or postgresql://USER@HOST/DBNAME)";
    } catch (const std::exception& e) {
        // Catches failures from opening the database and also from the migrations, which run while
        // the storage is constructed.
        error = e.what();
    }
    return nullptr;
}

// Keys must match exactly, case included; an unknown one gives nothing, so the caller decides what
// to do. The map is built once, on the first call. A new ranking needs an entry here and a case in
// rankingQuery.
std::optional<Ranking> rankingFromKey(const std::string& key) {
    static const std::map<std::string, Ranking> keys = {{"kz", Ranking::Kz},
                                                        {"kz250", Ranking::Kz250},
                                                        {"kz500", Ranking::Kz500},
                                                        {"kz750", Ranking::Kz750},
                                                        {"rating", Ranking::Rating},
                                                        {"residential", Ranking::Residential},
                                                        {"happiness", Ranking::Happiness},
                                                        {"views", Ranking::Views},
                                                        {"likes", Ranking::Likes},
                                                        {"net", Ranking::Net},
                                                        {"ecology", Ranking::Ecology},
                                                        {"score", Ranking::Score},
                                                        {"random", Ranking::Random}};
    auto it = keys.find(key);
    return it == keys.end() ? std::nullopt : std::optional<Ranking>(it->second);
}

// The fallback for a storage that does not override it: it gzips the text from cityMap. SqlStorage
// has its own version, which starts from the kept bytes.
std::optional<std::string> Storage::cityMapGzipped(const std::string& deviceId) {
    const auto map = cityMap(deviceId);
    return map ? gzipped(*map) : std::nullopt;
}

}  // namespace gmserver

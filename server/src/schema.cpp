/*
 * Holds the database's tables and indexes as SQL text with placeholders, and turns that text into
 * the words of one engine. migrations() hands out the shared, read-only list; migrationSql() takes
 * one entry of it together with the two engine-specific clauses and returns a finished copy.
 * Nothing here touches a database: running the statements and recording the version reached are
 * the caller's part.
 */
#include "schema.hpp"

namespace gmserver {

// The list is built on the first call, which C++ makes safe between threads, and the reference
// stays good until the program ends. A database that already records version 1 does not run that
// entry again, so a change to its text reaches new databases only; a later change to the schema
// needs an entry of its own with a higher number, placed after the others.
const std::vector<Migration>& migrations() {
    // The indexes that end in device_id give cities with equal values a fixed order. rank1 to
    // rank6 may be NULL, unlike the other columns of cities, so a reader has to test for it.
    // Deleting a city takes its city_data row along, which SQLite does only on connections with
    // foreign_keys switched on; visits, ratings, links and the logs have no such reference and
    // keep their rows.
    static const std::vector<Migration> all = {
        {1, R"sql(
CREATE TABLE cities (
    device_id TEXT@BYTES@ PRIMARY KEY,
    name TEXT NOT NULL DEFAULT '',
    name_lower TEXT@BYTES@ NOT NULL DEFAULT '',
    fbid TEXT NOT NULL DEFAULT '0',
    gpid TEXT NOT NULL DEFAULT '0',
    appleid TEXT NOT NULL DEFAULT '0',
    residential DOUBLE PRECISION NOT NULL DEFAULT 0,
    commercial DOUBLE PRECISION NOT NULL DEFAULT 0,
    industrial DOUBLE PRECISION NOT NULL DEFAULT 0,
    xp DOUBLE PRECISION NOT NULL DEFAULT 0,
    level DOUBLE PRECISION NOT NULL DEFAULT 0,
    happiness DOUBLE PRECISION NOT NULL DEFAULT 0,
    net_worth DOUBLE PRECISION NOT NULL DEFAULT 0,
    ecology DOUBLE PRECISION NOT NULL DEFAULT 0,
    money TEXT NOT NULL DEFAULT '0',
    gold TEXT NOT NULL DEFAULT '0',
    version TEXT NOT NULL DEFAULT '',
    app_rating DOUBLE PRECISION NOT NULL DEFAULT 0,
    rank1 DOUBLE PRECISION, rank2 DOUBLE PRECISION, rank3 DOUBLE PRECISION,
    rank4 DOUBLE PRECISION, rank5 DOUBLE PRECISION, rank6 DOUBLE PRECISION,
    platform TEXT NOT NULL DEFAULT '',
    views DOUBLE PRECISION NOT NULL DEFAULT 0,
    likes DOUBLE PRECISION NOT NULL DEFAULT 0,
    rating_sum DOUBLE PRECISION NOT NULL DEFAULT 0,
    rating_count DOUBLE PRECISION NOT NULL DEFAULT 0,
    city_rating DOUBLE PRECISION NOT NULL DEFAULT 0,
    score DOUBLE PRECISION NOT NULL DEFAULT 0,
    created_at BIGINT NOT NULL DEFAULT 0,
    updated_at BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX cities_xp ON cities (xp DESC, device_id);
CREATE INDEX cities_rating ON cities (city_rating DESC, device_id);
CREATE INDEX cities_residential ON cities (residential DESC, device_id);
CREATE INDEX cities_happiness ON cities (happiness DESC, device_id);
CREATE INDEX cities_views ON cities (views DESC, device_id);
CREATE INDEX cities_likes ON cities (likes DESC, device_id);
CREATE INDEX cities_net ON cities (net_worth DESC, device_id);
CREATE INDEX cities_ecology ON cities (ecology DESC, device_id);
CREATE INDEX cities_score ON cities (score DESC, device_id);
CREATE INDEX cities_name ON cities (name_lower);
CREATE INDEX cities_fbid ON cities (fbid);
CREATE INDEX cities_gpid ON cities (gpid);
CREATE INDEX cities_appleid ON cities (appleid);
CREATE TABLE city_data (
    device_id TEXT PRIMARY KEY REFERENCES cities (device_id) ON DELETE CASCADE,
    record TEXT NOT NULL,
    map TEXT NOT NULL,
    saved_at BIGINT NOT NULL
);
CREATE TABLE visits (
    city_id TEXT NOT NULL,
    visitor_id TEXT NOT NULL,
    kind TEXT NOT NULL,
    times BIGINT NOT NULL,
    last_at BIGINT NOT NULL,
    PRIMARY KEY (city_id, visitor_id, kind)
);
CREATE INDEX visits_recent ON visits (city_id, kind, last_at DESC);
CREATE INDEX visits_visitor ON visits (visitor_id);
CREATE TABLE ratings (
    city_id TEXT NOT NULL,
    stars INTEGER NOT NULL,
    number BIGINT NOT NULL,
    PRIMARY KEY (city_id, stars)
);
CREATE TABLE links (
    id @SERIAL@,
    from_id TEXT NOT NULL,
    to_id TEXT NOT NULL,
    at BIGINT NOT NULL
);
CREATE INDEX links_from ON links (from_id);
CREATE INDEX links_to ON links (to_id);
CREATE TABLE notifications (
    id @SERIAL@,
    language TEXT NOT NULL,
    header TEXT NOT NULL,
    text TEXT NOT NULL,
    url TEXT NOT NULL,
    imageurl TEXT NOT NULL,
    building TEXT NOT NULL,
    signed_in_only INTEGER NOT NULL,
    published_at BIGINT NOT NULL,
    expires_at BIGINT NOT NULL,
    money DOUBLE PRECISION NOT NULL,
    gold DOUBLE PRECISION NOT NULL
);
CREATE TABLE building_log (
    id @SERIAL@,
    device_id TEXT NOT NULL,
    code TEXT NOT NULL,
    money DOUBLE PRECISION NOT NULL,
    gold DOUBLE PRECISION NOT NULL,
    at BIGINT NOT NULL
);
CREATE INDEX building_log_city ON building_log (device_id);
CREATE TABLE event_log (
    id @SERIAL@,
    device_id TEXT NOT NULL,
    model TEXT NOT NULL,
    event TEXT NOT NULL,
    at BIGINT NOT NULL
);
CREATE INDEX event_log_city ON event_log (device_id);
CREATE TABLE error_log (
    id @SERIAL@,
    device_id TEXT NOT NULL,
    text TEXT NOT NULL,
    version TEXT NOT NULL,
    at BIGINT NOT NULL
);
CREATE INDEX error_log_city ON error_log (device_id)
)sql"},
    };
    return all;
}

std::string migrationSql(const Migration& m, const std::string& serial, const std::string& bytewise) {
    std::string sql = m.sql;
    const auto put = [&sql](const std::string& mark, const std::string& text) {
        // The search goes on behind the inserted text, so a replacement is never scanned for its
        // own mark. An empty one works too: the mark is cut out and the search resumes at the same
        // place.
        for (std::size_t at = 0; (at = sql.find(mark, at)) != std::string::npos; at += text.size())
            sql.replace(at, mark.size(), text);
    };
    put("@SERIAL@", serial);
    // This mark follows TEXT without a space, so the clause must bring its own: " COLLATE \"C\""
    // gives TEXT COLLATE "C" PRIMARY KEY, and "" leaves TEXT PRIMARY KEY.
    put("@BYTES@", bytewise);
    return sql;
}

}  // namespace gmserver

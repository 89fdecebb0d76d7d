/*
 * Copies decoded JSON answers into plain records, one field at a time, so that callers handle
 * typed values and no raw JSON. The list readers share one loop that decides whether the answer is
 * a list, which rows count and when to stop; each passes it a function that fills one record.
 * Every field goes through a single reader that turns anything unusable into an absent value, so a
 * bad field costs that field and not its row. Nothing here keeps state between calls.
 */
#include "online/serverrecords.hpp"

#include <cmath>

#include "engine/json.hpp"
#include "engine/log.hpp"
#include "model/mapgridshape.hpp"

namespace gridmere {

using json = nlohmann::json;

// A stored number is returned as it is. A text is wrapped in a JSON value first so that the
// engine's own conversion judges it, which keeps one rule for texts such as "10".
std::optional<double> ServerValue::number() const {
    if (const double* d = std::get_if<double>(&value_)) return *d;
    if (const std::string* s = std::get_if<std::string>(&value_)) return engine::json::toNumber(json(*s));
    return std::nullopt;
}

std::string ServerValue::text() const {
    if (const std::string* s = std::get_if<std::string>(&value_)) return *s;
    if (const double* d = std::get_if<double>(&value_)) return engine::json::numberText(*d);
    return {};
}

// A missing key and a value of the wrong kind give the same absent result, so callers cannot tell
// them apart.
ServerValue readServerValue(const json& object, std::string_view key) {
    const json* v = engine::json::find(object, key);
    if (!v) return {};
    if (v->is_number()) {
        const double d = v->get<double>();
        // Infinity and NaN become absent here, so later comparisons and conversions to text do not
        // meet them.
        return std::isfinite(d) ? ServerValue(d) : ServerValue();
    }
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        // The limit counts bytes, not characters: 4096 bytes are kept, 4097 make the value absent.
        // The text is never cut, which could split a character.
        if (s.size() > maxServerText) return {};
        return ServerValue(s);
    }
    return {};
}

namespace {

std::string readText(const json& object, std::string_view key) {
    return readServerValue(object, key).text();
}

// Calls `each` for every object of a list answer, in order, up to maxServerRows; false when the
// answer is not a list.
template <class F>
bool forEachObject(const json& answer, F&& each) {
    if (!answer.is_array()) return false;
    std::size_t n = 0;
    for (const json& row : answer) {
        // Only objects count towards the limit, because entries skipped below do not raise n.
        if (n == maxServerRows) break;
        if (!row.is_object()) continue;
        each(row);
        ++n;
    }
    return true;
}

}  // namespace

std::optional<std::vector<CityRow>> readCityRows(const json& answer, CityRowSource source) {
    std::vector<CityRow> rows;
    const bool ok = forEachObject(answer, [&](const json& o) {
        CityRow r;
        r.deviceID = readServerValue(o, "deviceid");
        r.name = readServerValue(o, "name");
        r.level = readServerValue(o, "level");
        r.residential = readServerValue(o, "residential");
        r.likes = readServerValue(o, "likes");
        r.version = readServerValue(o, "version");
        r.cityRating = readServerValue(o, "cityrating");
        switch (source) {
            case CityRowSource::Leaderboard:
                r.value = readServerValue(o, "value");
                r.views = readServerValue(o, "views");
                break;
            case CityRowSource::Friends:
                // Friends rows take their value from the residential figure read above, so this
                // has to stay after that read.
                r.value = r.residential;
                break;
            case CityRowSource::Visitors:
                r.views = readServerValue(o, "views");
                r.action = readServerValue(o, "action");
                break;
        }
        rows.push_back(std::move(r));
    });
    if (!ok) return std::nullopt;
    return rows;
}

std::vector<RatingCount> readRatings(const json* answer) {
    std::vector<RatingCount> counts(5);
    // Index and stars run opposite ways: index 0 is 5 stars, index 4 is 1 star.
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i].rating = 5 - static_cast<int>(i);
    if (!answer) return counts;
    forEachObject(*answer, [&](const json& o) {
        const std::optional<double> rating = readServerValue(o, "rating").number();
        // This check keeps the index below within 0 to 4. A rating of 4, or the text "4", gives
        // index 1; 4.5, 0 and 6 are ignored. If a rating occurs twice, the later row replaces the
        // earlier one.
        if (!rating || *rating < 1 || *rating > 5 || *rating != std::floor(*rating)) return;
        ServerValue number = readServerValue(o, "number");
        // A count that is neither a number nor a text is no count.
        counts[static_cast<std::size_t>(5 - static_cast<int>(*rating))].number =
            number.isAbsent() ? ServerValue(0.0) : number;
    });
    return counts;
}

std::optional<std::vector<NotificationRow>> readNotifications(const json& answer) {
    std::vector<NotificationRow> rows;
    const bool ok = forEachObject(answer, [&](const json& o) {
        NotificationRow r;
        r.id = readServerValue(o, "id").number();
        r.header = readServerValue(o, "header");
        r.text = readServerValue(o, "text");
        r.url = readServerValue(o, "url");
        r.imageurl = readServerValue(o, "imageurl");
        const ServerValue fbonly = readServerValue(o, "fbonly");
        // The number 1 does not set the flag; only the text does.
        r.fbOnly = fbonly.isText() && fbonly.text() == "1";
        r.notificationdate = readServerValue(o, "notificationdate");
        r.expirydate = readServerValue(o, "expirydate");
        r.money = readServerValue(o, "money").number();
        r.gold = readServerValue(o, "gold").number();
        r.building = readServerValue(o, "building");
        rows.push_back(std::move(r));
    });
    if (!ok) return std::nullopt;
    return rows;
}

std::optional<std::vector<GameListEntry>> readGames(const json& answer) {
    std::vector<GameListEntry> entries;
    const bool ok = forEachObject(answer, [&](const json& o) {
        GameListEntry e;
        e.name = readText(o, "name");
        // Leaves only this row out; the loop goes on and the row still counts towards the row
        // limit.
        if (e.name == "Gridmere 2") return;
        e.graphic = readText(o, "graphic");
        e.google = readText(o, "google");
        e.ios = readText(o, "ios");
        e.amazon = readText(o, "amazon");
        entries.push_back(std::move(e));
    });
    if (!ok) return std::nullopt;
    return entries;
}

std::optional<ExistingCityRecord> readExistingCity(const json& answer) {
    // The order matters: front() may only be called on an array that has an entry.
    if (!answer.is_array() || answer.empty() || !answer.front().is_object()) return std::nullopt;
    const json& o = answer.front();
    ExistingCityRecord r;
    r.deviceID = readServerValue(o, "deviceid");
    r.fbID = readServerValue(o, "fbid");
    r.gpID = readServerValue(o, "gpid");
    r.appleID = readServerValue(o, "appleid");
    r.name = readServerValue(o, "name");
    r.level = readServerValue(o, "level");
    r.residential = readServerValue(o, "residential");
    r.likes = readServerValue(o, "likes");
    return r;
}

bool holdsCityMap(const ServerAnswer& a) {
    // The data pointer is tested before it is dereferenced below, and a network error refuses the
    // map even when data came with it.
    if (a.networkError || !a.hasData()) return false;
    if (isSquareTextMapGrid(*a.data)) return true;
    // A grid of other values would be built as bare land and saved over a city.
    engine::console::print("map refused: the server's map is no square grid of tile texts");
    return false;
}

}  // namespace gridmere

// The saved city record: one table maps every field of gameStats to its JSON key, with the way it
// is written, its default when a record lacks it, and how it is read. Values from outside (a
// server copy can be adopted) are checked: a value of the wrong type or shape takes the key's
// default with one console line. Keys this build does not know are kept and written back.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/checkednumber.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/goaltables.hpp"
#include "model/warehouse.hpp"
#include "persistence/documentstore.hpp"
#include "persistence/saveformat.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"

namespace gridmere {

namespace {

using json = nlohmann::json;

// ---------------------------------------------------------------------- small helpers

// Whole values are written as JSON integers (1, not 1.0).
json numberValue(double v) {
    // The limit lies just under 2^53 (about 9.007e15), up to which a double holds every whole
    // number, so the cast is exact and inside the 64-bit range. 250.0 is written as 250, while 0.5
    // and larger values stay doubles.
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 9.0e15)
        return json(static_cast<std::int64_t>(v));
    // JSON has no NaN or infinity; the library would write null, which Reader::get counts as
    // absent, so the key would come back as its default instead of 0.
    if (!std::isfinite(v)) return json(0);
    return json(v);
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. NaN and infinity pass through unchanged; numberValue deals with them when the value is
// written.
double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

// "" for a value that is no time at all (not finite, or beyond the clock's range).
std::string localTimeText(double unixSeconds) {
    const std::optional<std::time_t> t = engine::toInteger<std::time_t>(unixSeconds);
    std::tm local{};
    // localtime_r fills the local struct instead of the buffer that localtime shares between
    // callers, and returns null when the year does not fit.
    if (!t || !localtime_r(&*t, &local)) return "";
    char buffer[128];
    // strftime returns 0 when the text does not fit the buffer, which gives an empty string here.
    // The form of "%c" depends on the C locale, so the result is for display; nothing in the key
    // table turns such a text back into a time.
    std::size_t n = std::strftime(buffer, sizeof buffer, "%c", &local);
    return std::string(buffer, n);
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty text is found at every position.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

// Returns at least one piece, and keeps empty ones: "" gives one empty piece, "a,,b" gives three
// and "a," gives two. Callers for which an empty list matters therefore test for an empty text
// before splitting.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            pieces.push_back(s.substr(start));
            return pieces;
        }
        pieces.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

void trimTrailingCommas(std::string& s) {
    while (!s.empty() && s.back() == ',') s.pop_back();
}

// The first `limit` UTF-8 characters of a text.
std::string firstCharacters(const std::string& s, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A byte of the form 10xxxxxx continues a character, so only the other bytes are counted.
        // The cut is made where the next character starts and cannot split one: "aéb" has four
        // bytes, and a limit of 2 stops at the "b" and returns the three bytes of "aé".
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == limit) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

// Goal groups: the names (task ids) in saved order.
const std::vector<std::string>& achievementGroups() {
    return achievementNames();
}
const std::vector<std::string>& challengeGroups() {
    return challengeNames();
}
const std::vector<std::string>& tutorialGroups() {
    // The list is fetched again on each call, and the static gives the returned reference
    // something to refer to. A later call refills the same vector, so a reference kept across
    // calls sees the new content.
    static std::vector<std::string> groups;
    groups = tutorialIds();
    return groups;
}

// ---------------------------------------------------------------------- reading values

struct Reader {
    // Held by reference: the record must outlive the Reader and the pointers that `get` returns
    // into it.
    const json& record;

    // The value of a key, or nullptr when it is absent (a JSON null counts as absent).
    const json* get(std::string_view key) const {
        const json* v = engine::json::find(record, key);
        return (v && !v->is_null()) ? v : nullptr;
    }
    // Static, so that checks made outside the Reader, such as those in the key table, report a bad
    // value in the same form.
    static void wrong(std::string_view key, std::string_view expected) {
        engine::console::print("record: " + std::string(key) + " is not " + std::string(expected) +
                               "; the default is used");
    }
    // A number, the fallback when absent, the fallback and a console line when of another type.
    double number(std::string_view key, double fallback) const {
        const json* v = get(key);
        if (!v) return fallback;
        if (!v->is_number()) {
            wrong(key, "a number");
            return fallback;
        }
        double d = v->get<double>();
        if (!std::isfinite(d)) {
            wrong(key, "a finite number");
            return fallback;
        }
        return d;
    }
    int integer(std::string_view key, int fallback) const {
        // `number` has already dealt with a wrong type and a value that is not finite. The range
        // is tested before the cast because converting a double that does not fit an int is
        // undefined. Fractions go down, not towards zero: 2.7 gives 2 and -0.5 gives -1.
        double d = number(key, fallback);
        if (d < -2147483648.0 || d > 2147483647.0) {
            wrong(key, "a whole number in range");
            return fallback;
        }
        return static_cast<int>(std::floor(d));
    }
    std::string text(std::string_view key, const std::string& fallback) const {
        const json* v = get(key);
        if (!v) return fallback;
        if (!v->is_string()) {
            wrong(key, "a text");
            return fallback;
        }
        return v->get<std::string>();
    }
    // A text, also from a number (account identifiers stored as numbers).
    std::string identifier(std::string_view key) const {
        const json* v = get(key);
        if (!v) return "0";
        if (v->is_string()) return v->get<std::string>();
        // A stored number 12345 becomes the text "12345". As identifierKey writes the held text,
        // an identifier that came in as a number is stored as a text from the next record on.
        if (v->is_number()) return engine::json::numberText(v->get<double>());
        wrong(key, "a text");
        return "0";
    }
};

// A whole amount from a record, clamped to 0 .. limit (exact for integers).
std::int64_t clampedAmount(const Reader& r, std::string_view key, std::int64_t fallback, std::int64_t limit) {
    const json* v = r.get(key);
    if (!v) return fallback;
    if (!v->is_number()) {
        Reader::wrong(key, "a number");
        return fallback;
    }
    // Unsigned values are handled first because is_number_integer is true for them as well. Read
    // as a signed integer, a value above the signed range would turn negative and be clamped to 0
    // instead of `limit`.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(limit) ? limit : static_cast<std::int64_t>(u);
    }
    if (v->is_number_integer()) return std::clamp<std::int64_t>(v->get<std::int64_t>(), 0, limit);
    double d = v->get<double>();
    // Only NaN is refused among the floating-point values; the infinities fall to the two bounds
    // below. Both bounds are tested before the cast, so what is cast fits: 1999.9 becomes 1999.
    if (std::isnan(d)) {
        Reader::wrong(key, "a number");
        return fallback;
    }
    if (d <= 0) return 0;
    if (d >= static_cast<double>(limit)) return limit;
    return static_cast<std::int64_t>(std::floor(d));
}

// ---------------------------------------------------------------------- the key table

enum class Write { AsHeld, Rounded };

// One row of the key table. Both functions are given the GameStats to work on, so a row holds no
// city data itself. `write` adds the key to the object on its own, which lets a row leave its key
// out, as "appRatedValue" does while it has no value. An empty function means that direction is
// skipped.
struct Key {
    const char* name;
    std::function<void(GameStats&, json&)> write;         // empty: read only
    std::function<void(GameStats&, const Reader&)> read;  // empty: written only
};

// `absent` is used both for a missing key and for a value of the wrong type. Rounding applies to
// the written number only; the field keeps its fraction until a record is read again. The lambdas
// copy the `name` pointer, not the characters, so the name must live as long as the table, as a
// string literal does.
Key numberKey(const char* name, double GameStats::*field, double absent, Write mode = Write::AsHeld) {
    return Key{name,
               [=](GameStats& s, json& out) {
                   double v = s.*field;
                   out[name] = numberValue(mode == Write::Rounded ? roundHalfUp(v) : v);
               },
               [=](GameStats& s, const Reader& r) { s.*field = r.number(name, absent); }};
}

Key integerKey(const char* name, int GameStats::*field, int absent) {
    return Key{name, [=](GameStats& s, json& out) { out[name] = s.*field; },
               [=](GameStats& s, const Reader& r) { s.*field = r.integer(name, absent); }};
}

// Like `name`, `absent` is captured as a pointer and turned into a string at each read, so it too
// must be a literal or live as long as the table.
Key textKey(const char* name, std::string GameStats::*field, const char* absent) {
    return Key{name, [=](GameStats& s, json& out) { out[name] = s.*field; },
               [=](GameStats& s, const Reader& r) { s.*field = r.text(name, absent); }};
}

Key identifierKey(const char* name, std::string GameStats::*field) {
    return Key{name, [=](GameStats& s, json& out) { out[name] = s.*field; },
               [=](GameStats& s, const Reader& r) { s.*field = r.identifier(name); }};
}

std::int64_t deviceNow(const GameStats&) {
    return engine::deviceUnixTime();
}

// Goal texts: one character per group.
template <typename Map, typename Char>
std::string goalText(const std::vector<std::string>& groups, const Map& map, Char character) {
    // The position in the text is the only link between a character and its goal, so a group
    // missing from the map still writes a '0' to hold its place. Putting a new group in the middle
    // of a list would shift the later goals of records already saved; one added at the end is read
    // from them as '0'.
    std::string text;
    for (const auto& group : groups) {
        auto it = map.find(group);
        text.push_back(it == map.end() ? '0' : character(it->second));
    }
    return text;
}

std::string paddedGoalText(const Reader& r, const char* key, std::size_t groups) {
    std::string text = r.text(key, "");
    // A text shorter than the list, as from a record with fewer goals, is filled up: "101" for
    // five groups becomes "10100". This makes text[g] valid for each group. A longer text is not
    // cut; the readers stop at the number of groups.
    if (text.size() < groups) text.append(groups - text.size(), '0');
    return text;
}

bool readAreaGrid(const json& v, std::vector<std::vector<int>>& grid) {
    if (!v.is_array() || v.size() != static_cast<std::size_t>(areaBlocks)) return false;
    // The grid is built aside and moved over at the end, so a bad row or cell leaves the caller's
    // grid as it was. One wrong cell, such as 0.5 or a text, refuses the whole grid.
    std::vector<std::vector<int>> result(areaBlocks, std::vector<int>(areaBlocks, 0));
    for (int ax = 0; ax < areaBlocks; ++ax) {
        const json& column = v[static_cast<std::size_t>(ax)];
        if (!column.is_array() || column.size() != static_cast<std::size_t>(areaBlocks)) return false;
        for (int ay = 0; ay < areaBlocks; ++ay) {
            const json& cell = column[static_cast<std::size_t>(ay)];
            if (!cell.is_number()) return false;
            double d = cell.get<double>();
            if (d != 0 && d != 1) return false;
            result[ax][ay] = static_cast<int>(d);
        }
    }
    grid = std::move(result);
    return true;
}

std::string messageLogText(const std::vector<MessageLogEntry>& log) {
    std::string text;
    for (std::size_t i = 0; i < log.size(); ++i) {
        // The comma separates messages in the stored text, so none may remain inside one. ", "
        // becomes " - ", which reading turns back, and a comma without a space is dropped: "Fire,
        // mill,barn" is stored as "Fire - millbarn".
        std::string m = replaceAll(log[i].message, ", ", " - ");
        m.erase(std::remove(m.begin(), m.end(), ','), m.end());
        if (i > 0) text += ',';
        text += m;
    }
    // The limit counts characters, not bytes, and applies to the joined text, so the last message
    // kept may be cut short.
    return firstCharacters(text, 15000);
}

// Turns the stored list round and keeps at most 100 entries, taken from its end: "a,b,c" becomes
// "c,b,a", and of 101 entries the first stored one is dropped. Commas at the end are trimmed
// first, or the result would begin with an empty entry. The second trim is for commas at the front
// of the stored text: ",a" turns into "a," and then "a".
std::string friendsText(std::string text) {
    trimTrailingCommas(text);
    if (text.empty()) return text;
    auto entries = split(text, ',');
    std::string result;
    std::size_t taken = 0;
    for (auto it = entries.rbegin(); it != entries.rend() && taken < 100; ++it, ++taken) {
        if (taken > 0) result += ',';
        result += *it;
    }
    trimTrailingCommas(result);
    return result;
}

// The stored form of the list held: its entries in the opposite order, since reading turns them
// round, so that a record read and written again keeps its friends in their order.
std::string storedFriendsText(const std::string& held) {
    if (held.empty()) return held;
    auto entries = split(held, ',');
    std::string result;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it != entries.rbegin()) result += ',';
        result += *it;
    }
    return result;
}

// The table is built on the first call and shared by buildRecord, applySavedStats and knownKeys.
// Its order matters for reading: "achievementsWaiting" must follow "achievements",
// "challengesWaiting" must follow "challenges", and "unlockedBuildingsCount" must follow
// "unlockedBuildings", as each uses what the earlier row has just set. The order does not show in
// the saved record, because nlohmann::json keeps an object's keys sorted by name.
const std::vector<Key>& recordKeys() {
    using S = GameStats;
    static const std::vector<Key> keys = [] {
        std::vector<Key> k;
        k.push_back({"deviceID", [](S& s, json& o) { o["deviceID"] = s.deviceID; }, {}});  // read by getData
        k.push_back(numberKey("score", &S::score, 0));
        // Money and gold are whole amounts, clamped in both directions. An amount above the limit
        // is written as the limit, and a negative stored one is read as 0. The default is taken
        // when the key is missing or is not a number.
        k.push_back(
            {"money",
             [](S& s, json& o) { o["money"] = std::clamp<std::int64_t>(s.getMoney(), 0, maxRecordMoney); },
             [](S& s, const Reader& r) { s.setMoney(clampedAmount(r, "money", 2000000, maxRecordMoney)); }});
        k.push_back(
            {"gold",
             [](S& s, json& o) { o["gold"] = std::clamp<std::int64_t>(s.getGold(), 0, maxRecordGold); },
             [](S& s, const Reader& r) { s.setGold(clampedAmount(r, "gold", 50, maxRecordGold)); }});
        k.push_back(numberKey("residential", &S::residential, 0));
        k.push_back(numberKey("commercial", &S::commercial, 0));
        k.push_back(numberKey("industrial", &S::industrial, 0));
        // Derived on writing and not read back. buildRecord has rounded the three fields by then,
        // so the difference agrees with the numbers stored beside it: 10.4, 3.6 and 2.2 are
        // written as 10, 4 and 2, with a balance of 4.
        k.push_back(
            {"balance",
             [](S& s, json& o) { o["balance"] = numberValue(s.residential - s.commercial - s.industrial); },
             {}});
        k.push_back(numberKey("startHappiness", &S::startHappiness, 100));
        k.push_back(numberKey("happiness", &S::happiness, 100));
        k.push_back(numberKey("timePlayed", &S::timePlayed, 0));
        k.push_back(integerKey("firstLoad", &S::firstLoad, 1));
        k.push_back(numberKey("daysPlayed", &S::daysPlayed, 0));
        k.push_back({"timeLastDailyBonus",
                     [](S& s, json& o) { o["timeLastDailyBonus"] = numberValue(s.timeLastDailyBonus); },
                     [](S& s, const Reader& r) {
                         // The game's own time is preferred as the default; the device clock
                         // stands in while gameTime is still 0.
                         double fallback = s.gameTime != 0 ? static_cast<double>(s.gameTime)
                                                           : static_cast<double>(deviceNow(s));
                         s.timeLastDailyBonus = r.number("timeLastDailyBonus", fallback);
                         // `number` lets any finite value through, but 1e300 fits no 64-bit
                         // integer, so such a value is reported and replaced by the same default
                         // as a missing one.
                         if (!engine::toInteger<std::int64_t>(s.timeLastDailyBonus)) {
                             Reader::wrong("timeLastDailyBonus", "a time");
                             s.timeLastDailyBonus = fallback;
                         }
                     }});
        // A readable copy of the time stored in the row before. It has no read function, so
        // changing this text in a record has no effect on the game; the number decides.
        k.push_back({"lastDailyBonus",
                     [](S& s, json& o) { o["lastDailyBonus"] = localTimeText(s.timeLastDailyBonus); },
                     {}});
        k.push_back(
            {"currentGameTime",
             [](S& s, json& o) { o["currentGameTime"] = localTimeText(static_cast<double>(s.gameTime)); },
             {}});
        k.push_back(numberKey("xp", &S::xp, 0));
        // Each '&' is replaced in the written copy only: the held name keeps it until a record is
        // read again, when "Mill&Co" comes back as "Mill Co".
        k.push_back({"cityName", [](S& s, json& o) { o["cityName"] = replaceAll(s.cityName, "&", " "); },
                     [](S& s, const Reader& r) { s.cityName = r.text("cityName", ""); }});
        k.push_back(integerKey("citySize", &S::citySize, 1));
        k.push_back(integerKey("cityAdvisor", &S::cityAdvisor, 1));
        k.push_back(integerKey("level", &S::level, 1));
        k.push_back(numberKey("pollution", &S::pollution, 0));
        k.push_back(numberKey("ecology", &S::ecology, 0));
        k.push_back(integerKey("detail", &S::detail, 1));

        for (auto [name, field] : std::initializer_list<std::pair<const char*, double S::*>>{
                 {"totalMoneySpent", &S::totalMoneySpent},
                 {"totalGoldSpent", &S::totalGoldSpent},
                 {"totalBuildingsBuilt", &S::totalBuildingsBuilt},
                 {"totalBuildingsMoved", &S::totalBuildingsMoved},
                 {"totalLandDeformed", &S::totalLandDeformed},
                 {"totalBuildingSpedUp", &S::totalBuildingSpedUp},
                 {"totalBuildingsUpgraded", &S::totalBuildingsUpgraded},
                 {"totalBuildingsDestroyed", &S::totalBuildingsDestroyed},
                 {"totalRoadsPlaced", &S::totalRoadsPlaced},
                 {"totalRoadsUpgraded", &S::totalRoadsUpgraded},
                 {"totalPathsPlaced", &S::totalPathsPlaced},
                 {"totalRailwayPlaced", &S::totalRailwayPlaced},
                 {"totalSubwayPlaced", &S::totalSubwayPlaced}})
            k.push_back(numberKey(name, field, 0));
        // These sums may carry fractions while the game runs and are stored as whole numbers:
        // 1234.5 is written as 1235, and the next start goes on from there.
        for (auto [name, field] : std::initializer_list<std::pair<const char*, double S::*>>{
                 {"totalSpentOnResidential", &S::totalSpentOnResidential},
                 {"totalSpentOnCommercial", &S::totalSpentOnCommercial},
                 {"totalSpentOnIndustrial", &S::totalSpentOnIndustrial},
                 {"totalSpentOnCommunity", &S::totalSpentOnCommunity},
                 {"totalSpentOnUtilities", &S::totalSpentOnUtilities},
                 {"totalSpentOnDecorations", &S::totalSpentOnDecorations},
                 {"totalSpentOnTransport", &S::totalSpentOnTransport},
                 {"totalSpentOnFarming", &S::totalSpentOnFarming},
                 {"totalSpentOnMilitary", &S::totalSpentOnMilitary},
                 {"totalSpentOnSpace", &S::totalSpentOnSpace},
                 {"totalSpentOnSpecial", &S::totalSpentOnSpecial},
                 {"totalSpentOnArcology", &S::totalSpentOnArcology}})
            k.push_back(numberKey(name, field, 0, Write::Rounded));
        for (auto [name, field] : std::initializer_list<std::pair<const char*, double S::*>>{
                 {"totalBuildingsResidential", &S::totalBuildingsResidential},
                 {"totalBuildingsCommercial", &S::totalBuildingsCommercial},
                 {"totalBuildingsIndustrial", &S::totalBuildingsIndustrial},
                 {"totalBuildingsCommunity", &S::totalBuildingsCommunity},
                 {"totalBuildingsUtilities", &S::totalBuildingsUtilities},
                 {"totalBuildingsDecorations", &S::totalBuildingsDecorations},
                 {"totalBuildingsTransport", &S::totalBuildingsTransport},
                 {"totalBuildingsMilitary", &S::totalBuildingsMilitary},
                 {"totalBuildingsSpace", &S::totalBuildingsSpace},
                 {"totalBuildingsFarming", &S::totalBuildingsFarming},
                 {"totalBuildingsSpecial", &S::totalBuildingsSpecial},
                 {"totalBuildingsArcology", &S::totalBuildingsArcology},
                 {"totalUpgradesToLevelTen", &S::totalUpgradesToLevelTen}})
            k.push_back(numberKey(name, field, 0));
        // settleTrade adds its unrounded takings to the utilities and farming values in this
        // group, so their fractions last until the record is written and read again.
        for (auto [name, field] : std::initializer_list<std::pair<const char*, double S::*>>{
                 {"totalCollectFromCommercial", &S::totalCollectFromCommercial},
                 {"totalCollectFromIndustrial", &S::totalCollectFromIndustrial},
                 {"totalCollectFromTransport", &S::totalCollectFromTransport},
                 {"totalCollectFromMilitary", &S::totalCollectFromMilitary},
                 {"totalCollectFromSpace", &S::totalCollectFromSpace},
                 {"totalCollectFromSpecial", &S::totalCollectFromSpecial},
                 {"totalCollectFromResidential", &S::totalCollectFromResidential},
                 {"totalCollectFromArcology", &S::totalCollectFromArcology},
                 {"totalValueCollectFromResidential", &S::totalValueCollectFromResidential},
                 {"totalValueCollectFromArcology", &S::totalValueCollectFromArcology},
                 {"totalValueCollectFromCommercial", &S::totalValueCollectFromCommercial},
                 {"totalValueCollectFromIndustrial", &S::totalValueCollectFromIndustrial},
                 {"totalValueCollectFromTransport", &S::totalValueCollectFromTransport},
                 {"totalValueCollectFromMilitary", &S::totalValueCollectFromMilitary},
                 {"totalValueCollectFromSpace", &S::totalValueCollectFromSpace},
                 {"totalValueCollectFromSpecial", &S::totalValueCollectFromSpecial},
                 {"totalValueCollectFromUtilities", &S::totalValueCollectFromUtilities},
                 {"totalValueCollectFromFarming", &S::totalValueCollectFromFarming}})
            k.push_back(numberKey(name, field, 0, Write::Rounded));
        for (auto [name, field] : std::initializer_list<std::pair<const char*, double S::*>>{
                 {"totalGoldCollected", &S::totalGoldCollected},
                 {"totalGoldSpentOnUnlocking", &S::totalGoldSpentOnUnlocking},
                 {"totalMoneySpentOnUnlocking", &S::totalMoneySpentOnUnlocking},
                 {"adsShown", &S::adsShown},
                 {"adsShown_Today", &S::adsShown_Today},
                 {"rewardGold", &S::rewardGold},
                 {"totalTexturesChanged", &S::totalTexturesChanged}})
            k.push_back(numberKey(name, field, 0));

        k.push_back({"achievements",
                     [](S& s, json& o) {
                         o["achievements"] =
                             goalText(achievementGroups(), s.achievements, [](const AchievementProgress& p) {
                                 // Each achievement has a single character, so the star is held to
                                 // 0..9; without the clamp a larger one would write a character
                                 // beyond '9', which reading takes as 0.
                                 return static_cast<char>('0' + std::clamp(p.star, 0, 9));
                             });
                     },
                     [](S& s, const Reader& r) {
                         const auto& groups = achievementGroups();
                         std::string text = paddedGoalText(r, "achievements", groups.size());
                         // Clearing also drops the `active` marks left from the city held before.
                         // "achievementsWaiting" sets them again, which is why its row has to come
                         // later.
                         s.achievements.clear();
                         for (std::size_t g = 0; g < groups.size(); ++g) {
                             char c = text[g];
                             // operator[] creates an entry for each group, so the map is complete
                             // after a read even when the stored text was short or empty. A
                             // character that is not a digit counts as no star.
                             s.achievements[groups[g]].star = (c >= '0' && c <= '9') ? c - '0' : 0;
                         }
                     }});
        // Challenges and tutorials share one pair of functions. The captures are written as `name
        // = name` because C++17 does not let a lambda capture a structured binding directly. The
        // group list is passed as a function and asked for at each read or write, so the tutorial
        // ids are those of that moment, not of when the table was built.
        for (auto [name, member, groupsFn] :
             std::initializer_list<std::tuple<const char*, std::map<std::string, GoalProgress> S::*,
                                              const std::vector<std::string>&(*)()>>{
                 {"challenges", &S::challenges, &challengeGroups},
                 {"tutorials", &S::tutorials, &tutorialGroups}}) {
            k.push_back({name,
                         [name = name, member = member, groupsFn = groupsFn](S& s, json& o) {
                             o[name] = goalText(groupsFn(), s.*member,
                                                [](const GoalProgress& p) { return p.complete ? '1' : '0'; });
                         },
                         [name = name, member = member, groupsFn = groupsFn](S& s, const Reader& r) {
                             const auto& groups = groupsFn();
                             std::string text = paddedGoalText(r, name, groups.size());
                             (s.*member).clear();
                             // Only a '1' marks the goal complete; any other character leaves it
                             // open.
                             for (std::size_t g = 0; g < groups.size(); ++g)
                                 (s.*member)[groups[g]].complete = text[g] == '1';
                         }});
        }
        // Rewards reached but not yet paid when the record was written: one "1" per waiting goal,
        // in saved order, so that the tick still pays them after a restart. Older records without
        // these keys are given empty ones by the format step (saveformat.cpp): they owe nothing.
        k.push_back({"achievementsWaiting",
                     [](S& s, json& o) {
                         o["achievementsWaiting"] =
                             goalText(achievementGroups(), s.achievements,
                                      [](const AchievementProgress& p) { return p.active == 1 ? '1' : '0'; });
                     },
                     [](S& s, const Reader& r) {
                         const auto& groups = achievementGroups();
                         const std::string text = paddedGoalText(r, "achievementsWaiting", groups.size());
                         int waiting = 0;
                         for (std::size_t g = 0; g < groups.size(); ++g) {
                             AchievementProgress& p = s.achievements[groups[g]];
                             // A waiting mark counts only where a star was read, so a record
                             // cannot ask for a reward that was not reached. With "0200" under
                             // "achievements" and "1100" here, the first mark is skipped and the
                             // second is set.
                             if (text[g] != '1' || p.star < 1) continue;
                             p.active = 1;
                             // The challenge master's reward is paid like an achievement's but not
                             // counted among the waiting ones.
                             if (groups[g] != challengeMaster) ++waiting;
                         }
                         // The count is assigned, not added to the old one, so reading a record
                         // twice does not double it.
                         s.achievementsActive = waiting;
                     }});
        k.push_back({"challengesWaiting",
                     [](S& s, json& o) {
                         o["challengesWaiting"] =
                             goalText(challengeGroups(), s.challenges,
                                      [](const GoalProgress& p) { return p.active == 1 ? '1' : '0'; });
                     },
                     [](S& s, const Reader& r) {
                         const auto& groups = challengeGroups();
                         const std::string text = paddedGoalText(r, "challengesWaiting", groups.size());
                         for (std::size_t g = 0; g < groups.size(); ++g) {
                             GoalProgress& p = s.challenges[groups[g]];
                             // Needs the `complete` flags that the "challenges" row has just read.
                             // Unlike the achievements, no count of waiting challenges is set
                             // here.
                             if (text[g] == '1' && p.complete) p.active = 1;
                         }
                     }});
        k.push_back({"tutorialsCompleted",
                     [](S& s, json& o) { o["tutorialsCompleted"] = numberValue(s.tutorialsCompleted); },
                     {}});  // recounted by the tutorial goals
        k.push_back({"friends", [](S& s, json& o) { o["friends"] = storedFriendsText(s.friends); },
                     [](S& s, const Reader& r) { s.friends = friendsText(r.text("friends", "")); }});
        k.push_back(numberKey("citiesVisited", &S::citiesVisited, 0));
        k.push_back(numberKey("citiesLiked", &S::citiesLiked, 0));
        k.push_back(identifierKey("fbId", &S::fbId));
        k.push_back(identifierKey("gpId", &S::gpId));
        k.push_back(identifierKey("appleId", &S::appleId));
        k.push_back(numberKey("appRated", &S::appRated, 0));
        // The key is left out while there is no value. Reading an absent key sets the value to 0,
        // though, so a city that has been through a read writes it from then on.
        k.push_back({"appRatedValue",
                     [](S& s, json& o) {
                         if (s.appRatedValue) o["appRatedValue"] = numberValue(*s.appRatedValue);
                     },
                     [](S& s, const Reader& r) { s.appRatedValue = r.number("appRatedValue", 0); }});
        k.push_back({"notificationsCollected",
                     [](S& s, json& o) { o["notificationsCollected"] = s.notificationsCollected; },
                     [](S& s, const Reader& r) {
                         // Takes out each '0' entry that follows another one: "'12','0','7'"
                         // becomes "'12','7'". A '0' at the very front has no comma before it and
                         // stays.
                         s.notificationsCollected =
                             replaceAll(r.text("notificationsCollected", ""), ",'0'", "");
                     }});
        k.push_back(textKey("unlockedBuildings", &S::unlockedBuildings, ""));
        k.push_back(
            {"unlockedBuildingsCount",
             [](S& s, json& o) { o["unlockedBuildingsCount"] = numberValue(s.unlockedBuildingsCount); },
             [](S& s, const Reader& r) {
                 const auto& u = s.unlockedBuildings;  // read just before
                 // The count used when the record has none: the number of bars in the text, or 1
                 // for a text without a bar, or 0 for an empty one. A stored count wins over it,
                 // even if the two differ.
                 double bars = static_cast<double>(std::count(u.begin(), u.end(), '|'));
                 double counted = bars > 0 ? bars : (u.empty() ? 0 : 1);
                 s.unlockedBuildingsCount = r.number("unlockedBuildingsCount", counted);
             }});
        k.push_back({"tutorialStep",
                     [](S& s, json& o) {
                         // Once the first run is over, a step below 15 is written as 1: with
                         // firstLoad 0, step 7 is stored as 1 and step 15 as 15. The step held in
                         // memory is not changed.
                         o["tutorialStep"] = (s.firstLoad == 0 && s.tutorialStep < 15) ? 1 : s.tutorialStep;
                     },
                     [](S& s, const Reader& r) { s.tutorialStep = r.integer("tutorialStep", 1); }});
        k.push_back(numberKey("lastNotificationID", &S::lastNotificationID, 1000));
        k.push_back({"netWorth",
                     [](S& s, json& o) { o["netWorth"] = numberValue(s.netWorth); },
                     {}});  // recomputed by the statistics
        k.push_back(integerKey("sound", &S::sound, 1));
        k.push_back(integerKey("music", &S::music, 1));
        k.push_back(integerKey("dontShowRoadUpgradeWarning", &S::dontShowRoadUpgradeWarning, 0));
        k.push_back(integerKey("dayNight", &S::dayNight, 1));
        // The running build's number as a text; "currentVersion" stores the same number as a JSON
        // number. Neither is taken from the city being written.
        k.push_back({"version",
                     [](S&, json& o) { o["version"] = engine::json::numberText(runningBuildNumber()); },
                     {}});
        k.push_back({"language", [](S& s, json& o) { o["language"] = s.language; },
                     [](S& s, const Reader& r) {
                         // No fixed language serves as the default: a missing key leaves the row
                         // here, and a value of the wrong type falls back to the text already
                         // held.
                         if (!r.get("language")) return;  // the language in use stays
                         s.language = r.text("language", s.language);
                         // The game's own record sets the translation's language.
                         if (&s == &gameStats) gridmere::language.setLanguage(s.language);
                     }});
        k.push_back(numberKey("resetCount", &S::resetCount, 0));
        k.push_back(textKey("resetLog", &S::resetLog, ""));
        k.push_back({"firstInstall",
                     [](S& s, json& o) {
                         // An empty text is stored as the number 0, and reading turns 0 back into
                         // an empty text. Any other number is taken as its text, so the field is a
                         // string whatever kind the record held.
                         if (s.firstInstall.empty()) {
                             o["firstInstall"] = 0;
                         } else {
                             o["firstInstall"] = s.firstInstall;
                         }
                     },
                     [](S& s, const Reader& r) {
                         const json* v = r.get("firstInstall");
                         if (!v) {
                             s.firstInstall.clear();
                         } else if (v->is_string()) {
                             s.firstInstall = v->get<std::string>();
                         } else if (v->is_number()) {
                             double d = v->get<double>();
                             s.firstInstall = d == 0 ? "" : engine::json::numberText(d);
                         } else {
                             Reader::wrong("firstInstall", "a text");
                             s.firstInstall.clear();
                         }
                     }});
        k.push_back(integerKey("weather", &S::weather, 1));
        // The list comes from the shared `warehouse` object and not from a field of GameStats,
        // which is why the writer does not use its first argument.
        k.push_back({"warehouse",
                     [](S&, json& o) { o["warehouse"] = warehouse.toJson(); },
                     {}});  // read with warehouseCapacity once both are in (see applySavedStats)
        k.push_back(integerKey("warehouseCapacity", &S::warehouseCapacity, 1));
        k.push_back(
            {"startVersion", [](S& s, json& o) { o["startVersion"] = numberValue(s.startVersion); },
             [](S& s, const Reader& r) { s.startVersion = r.number("startVersion", runningBuildNumber()); }});
        k.push_back({"currentVersion",
                     [](S&, json& o) { o["currentVersion"] = numberValue(runningBuildNumber()); },
                     [](S& s, const Reader& r) {
                         // Keeps the number found in the record, while the writer stores the
                         // running build's. The gap between them is how applySavedStats notices an
                         // update: a record saying 10 under build 12 is reported, and the next one
                         // written says 12.
                         s.currentVersion = r.number("currentVersion", runningBuildNumber());
                     }});
        k.push_back({saveformat::versionKey,
                     [](S&, json& o) { o[saveformat::versionKey] = saveformat::current; },
                     {}});  // read by the format step before the keys (applySavedStats)
        k.push_back(numberKey("otherCityFires", &S::otherCityFires, 0));
        k.push_back(numberKey("otherCityFires_Today", &S::otherCityFires_Today, 0));
        k.push_back(numberKey("rotationAngle", &S::rotationAngle, 0));
        k.push_back({"lastThirtyDays",
                     [](S& s, json& o) {
                         // Both shapes are accepted because both occur: the default is an empty
                         // array, and todaysIncome replaces an array by an object with an "income"
                         // list. Anything else is written as an empty array.
                         o["lastThirtyDays"] = (s.lastThirtyDays->is_array() || s.lastThirtyDays->is_object())
                                                   ? *s.lastThirtyDays
                                                   : json::array();
                     },
                     [](S& s, const Reader& r) {
                         const json* v = r.get("lastThirtyDays");
                         if (v && !v->is_array() && !v->is_object())
                             Reader::wrong("lastThirtyDays", "a list");
                         s.lastThirtyDays = (v && (v->is_array() || v->is_object())) ? *v : json::array();
                     }});
        k.push_back(integerKey("showAoE", &S::showAoE, 0));
        k.push_back({"unlockedAreas",
                     [](S& s, json& o) {
                         // An empty grid is left out because readAreaGrid would refuse an empty
                         // list on the next read, whereas a missing key is accepted quietly.
                         if (!s.unlockedAreas.empty()) o["unlockedAreas"] = s.unlockedAreas;
                     },
                     [](S& s, const Reader& r) {
                         const json* v = r.get("unlockedAreas");
                         if (!v) return;  // taken as stored: absent leaves the open land as it is
                         if (!readAreaGrid(*v, s.unlockedAreas)) {
                             Reader::wrong("unlockedAreas", "a 40 x 40 grid of 0 and 1");
                             // A refused grid has not touched the held one, which therefore stays
                             // in use; the starting areas are set only when there is no grid to
                             // fall back on.
                             if (!s.hasAreaGrid()) s.resetUnlockedAreas();
                         }
                     }});
        // The selling and buying amounts are read without a range check. A negative one does no
        // trade, since `sell` and `buy` skip amounts of 0 or less.
        for (auto [name, field] : std::initializer_list<std::pair<const char*, double S::*>>{
                 {"goldExchangedForMoney", &S::goldExchangedForMoney},
                 {"moneyExchangedForGold", &S::moneyExchangedForGold},
                 {"powerSelling", &S::powerSelling},
                 {"waterSelling", &S::waterSelling},
                 {"foodSelling", &S::foodSelling},
                 {"trashSelling", &S::trashSelling},
                 {"totalPowerSold", &S::totalPowerSold},
                 {"totalWaterSold", &S::totalWaterSold},
                 {"totalFoodSold", &S::totalFoodSold},
                 {"totalTrashSold", &S::totalTrashSold},
                 {"powerBuying", &S::powerBuying},
                 {"waterBuying", &S::waterBuying},
                 {"foodBuying", &S::foodBuying},
                 {"trashBuying", &S::trashBuying}})
            k.push_back(numberKey(name, field, 0));
        for (auto [name, field] : std::initializer_list<std::pair<const char*, double S::*>>{
                 {"totalPowerPurchased", &S::totalPowerPurchased},
                 {"totalWaterPurchased", &S::totalWaterPurchased},
                 {"totalFoodPurchased", &S::totalFoodPurchased},
                 {"totalTrashPurchased", &S::totalTrashPurchased}})
            k.push_back(numberKey(name, field, 0, Write::Rounded));
        k.push_back(numberKey("collectFromBalloon", &S::collectFromBalloon, 0));
        k.push_back(integerKey("rapidBuild", &S::rapidBuild, 0));
        k.push_back(integerKey("enhancedEyeTool", &S::enhancedEyeTool, 0));
        k.push_back(integerKey("advancedMode", &S::advancedMode, 0));
        k.push_back(integerKey("gridTool", &S::gridTool, 0));
        k.push_back(integerKey("texturingMode", &S::texturingMode, 0));
        k.push_back({"timeLastPresentBonus",
                     [](S& s, json& o) { o["timeLastPresentBonus"] = numberValue(s.timeLastPresentBonus); },
                     [](S& s, const Reader& r) {
                         // The default lies one day (86400 seconds) before the device's present
                         // time, so a record without the key reads as if the last bonus was taken
                         // a day ago.
                         s.timeLastPresentBonus =
                             r.number("timeLastPresentBonus", static_cast<double>(deviceNow(s) - 86400));
                     }});
        k.push_back(numberKey("lowMemoryCount", &S::lowMemoryCount, 0));
        k.push_back({"device",
                     [](S& s, json& o) { o["device"] = s.deviceModel; },
                     {}});  // read by getData from a server copy
        for (auto [name, field] : std::initializer_list<std::pair<const char*, std::optional<double> S::*>>{
                 {"myViews", &S::myViews}, {"myLikes", &S::myLikes}}) {
            // These two are optional values. A missing key leaves what is held, and so does one of
            // the wrong type, after its console line. A value that was not set is written as 0.
            k.push_back({name,
                         [name = name, field = field](S& s, json& o) {
                             o[name] = numberValue((s.*field).value_or(0));
                         },
                         [name = name, field = field](S& s, const Reader& r) {
                             if (r.get(name)) s.*field = r.number(name, (s.*field).value_or(0));
                         }});
        }
        k.push_back({"cityAdvisorLog",
                     [](S& s, json& o) { o["cityAdvisorLog"] = messageLogText(s.messageLog); },
                     [](S& s, const Reader& r) {
                         const json* v = r.get("cityAdvisorLog");
                         if (!v) return;
                         if (!v->is_string()) {
                             Reader::wrong("cityAdvisorLog", "a text");  // the log stays as it was
                             return;
                         }
                         const auto& text = v->get_ref<const std::string&>();
                         if (text.empty()) return;
                         auto pieces = split(text, ',');
                         // The log only grows here: entries beyond the number of stored messages
                         // stay as they were. "Fire - mill,Rain" fills the first two entries with
                         // "Fire, mill" and "Rain", each with its second member empty.
                         if (s.messageLog.size() < pieces.size()) s.messageLog.resize(pieces.size());
                         for (std::size_t i = 0; i < pieces.size(); ++i)
                             s.messageLog[i] = MessageLogEntry{replaceAll(pieces[i], " - ", ", "), ""};
                     }});
        k.push_back(
            {"resumeCount", [](S& s, json& o) { o["resumeCount"] = numberValue(s.resumeCount); }, {}});
        // Read but not written. As the name still counts as known, the key is not carried along
        // with the unknown ones either, so the next record written no longer has it.
        k.push_back({"power", {}, [](S& s, const Reader& r) { s.power = r.number("power", 0); }});
        return k;
    }();
    return keys;
}

// Built from the table itself, so a new row is known without a second list to keep in step. Rows
// that only read or only write count as well; otherwise a derived key such as "balance" would be
// carried along as unknown.
const std::set<std::string, std::less<>>& knownKeys() {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> n;
        for (const auto& key : recordKeys()) n.insert(key.name);
        return n;
    }();
    return names;
}

}  // namespace

// Changes the city as well as describing it: the five fields below are rounded and kept at 0 or
// above in memory, so that the game goes on with the same values the record holds.
json GameStats::buildRecord() {
    for (double* field : {&score, &residential, &commercial, &industrial, &xp}) {
        *field = roundHalfUp(*field);
        // Written as a negated test so that NaN is caught too: every comparison with NaN is false,
        // and `*field < 0` would let it pass.
        if (!(*field >= 0)) *field = 0;
    }
    deviceID = _deviceID;

    // Keys from a newer build first, so that every key this build writes takes its own value.
    json record = unknownKeys->is_object() ? *unknownKeys : json::object();
    // Calling an empty std::function throws, so rows without a write function must be passed over.
    for (const auto& key : recordKeys())
        if (key.write) key.write(*this, record);
    return record;
}

bool GameStats::recordIsSaved() const {
    // Only the own city is saved, and not while the first-run tutorial runs.
    return myMap && firstLoad == 0;
}

void GameStats::saveData() {
    // Tested before buildRecord, so a city that is not to be saved does not have its fields
    // rounded either.
    if (!recordIsSaved()) return;
    json record = buildRecord();
    // A failed write is reported only while _customerDebug is off. That flag is also set when the
    // game's own record has a newer format, and the player is then not told of each failure.
    if (!documents::save("config", record) && !_customerDebug) {
        engine::console::print("save failed: the record could not be written");
        documents::tellPlayer("Your city could not be saved. Its last saved state is kept.");
    }
    lastSavedRecord = std::move(record);
}

void GameStats::applySavedStats(const json& record) {
    applySavedStats(record, true);
}

// Reads each row that has a read function, so a missing key resets its field to the default
// instead of keeping the old value. The exceptions are "language", "unlockedAreas", "myViews",
// "myLikes" and "cityAdvisorLog", which keep what is held. Fields whose rows only write are not
// touched by the table.
void GameStats::applySavedStats(const json& record, bool reportUpdate) {
    static const json empty = json::object();
    if (!record.is_object()) engine::console::print("record: not an object; every key takes its default");
    // An older format is first brought up to this build's; a newer one is read as it stands and,
    // as a record of a newer build, the game's own record turns saving off for the run.
    json migrated = record.is_object() ? record : empty;
    // The format step works on the copy, so the caller's record stays as it was. It must come
    // before the Reader is used, because the rows expect the keys of this build's format.
    if (saveformat::migrate(migrated) == saveformat::Migration::Newer) {
        engine::console::print("record: format " + std::to_string(saveformat::versionOf(migrated)) +
                               " is newer than this build's " + std::to_string(saveformat::current) +
                               "; nothing is saved");
        if (this == &gameStats) _customerDebug = true;
    }
    Reader reader{migrated};

    for (const auto& key : recordKeys())
        if (key.read) key.read(*this, reader);

    // The warehouse from its list and its capacity.
    const json* list = reader.get("warehouse");
    if (list && !list->is_array()) Reader::wrong("warehouse", "a list");
    // Done after the loop because it needs warehouseCapacity, which one of the rows reads. A
    // missing or wrong list gives an empty warehouse, so nothing of the city held before remains
    // in it.
    warehouse.init(list && list->is_array() ? *list : json::array(), warehouseCapacity);

    // During the first run the stored step is overruled, and the tutorial starts from the
    // beginning.
    if (firstLoad == 1) tutorialStep = 1;

    const double running = runningBuildNumber();
    // A record without "currentVersion" has just been given the running number, so it does not
    // count as an update.
    if (reportUpdate && currentVersion < running) {
        const std::string event = "game was updated from " + engine::json::numberText(currentVersion) +
                                  " to " + engine::json::numberText(running);
        logEvent(event);
    }

    // Keep what this build does not know.
    json unknown = json::object();
    for (auto it = reader.record.begin(); it != reader.record.end(); ++it)
        if (knownKeys().find(it.key()) == knownKeys().end()) unknown[it.key()] = it.value();
    // The whole set is replaced, so unknown keys of a record read earlier do not end up in this
    // city. buildRecord puts these back before it writes its own keys.
    unknownKeys = std::move(unknown);
}

void GameStats::setNewInstallValues() {
    // The defaults of an empty record, then the values in which a new install differs from them.
    const double running = runningBuildNumber();
    // Must come first: it sets nearly every field, and the values assigned below would be lost if
    // it ran after them.
    applySavedStats(json::object(), false);  // nothing was updated
    currentVersion = startVersion = running;
    // Here the new city differs from the table's default of 1; lastNotificationID likewise starts
    // at 0 instead of 1000.
    citySize = 0;
    lastNotificationID = 0;
    // The namespace is spelled out because inside a member function plain `language` means the
    // text field of GameStats, not the translation object.
    cityName = gridmere::language.translate("New City");
    firstInstall = localTimeText(static_cast<double>(deviceNow(*this)));
    // The empty record has no "unlockedAreas" key, and its row leaves the grid alone in that case,
    // so a city without a grid gets one here. A grid already held is kept.
    if (!hasAreaGrid()) resetUnlockedAreas();
}

}  // namespace gridmere

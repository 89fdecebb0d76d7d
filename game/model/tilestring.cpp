// The saved text form of one map tile.
#include "model/tilestring.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

namespace gridmere {

namespace {

// A record holds the land height, the building code and the transport flags, then the fifteen
// numbers listed in numberFields. The decoder stops splitting once it has this many fields, so
// text after the eighteenth comma is ignored.
constexpr std::size_t fieldCount = 18;

// The number of a field that is not a plain whole number: spaces around it allowed, read by strtod.
[[gnu::noinline]] std::optional<double> fieldNumberSlow(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    if (field.empty() || field.size() > 64) return std::nullopt;
    // strtod needs a terminated string and a string_view has no terminator, so the field is
    // copied. The limit of 64 characters leaves room for the closing zero.
    char buffer[65];
    field.copy(buffer, field.size());
    buffer[field.size()] = '\0';
    char* end = nullptr;
    double v = std::strtod(buffer, &end);
    // Refuses trailing characters, as in "12abc", and also "inf", "nan" and overflowing values
    // such as "1e999", which strtod itself accepts.
    if (end != buffer + field.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The number a field holds, or nothing when it is empty or not a number. Plain whole numbers (the
// form the writer uses) take a fast path; anything else goes through strtod.
inline std::optional<double> fieldNumber(std::string_view field) {
    if (field.empty()) return std::nullopt;
    std::size_t i = field[0] == '-' ? 1 : 0;
    // Fifteen digits cannot overflow v and convert to double exactly. A lone "-" has no digits
    // left, skips this path and ends as no number.
    if (i < field.size() && field.size() - i <= 15) {
        long long v = 0;
        std::size_t j = i;
        for (; j < field.size() && field[j] >= '0' && field[j] <= '9'; ++j) v = v * 10 + (field[j] - '0');
        // Taken only when the digits reach the end of the field: "12.5" stops at the point and
        // goes to strtod.
        if (j == field.size()) return static_cast<double>(i ? -v : v);
    }
    return fieldNumberSlow(field);
}

// Rounds down, so "-1.5" gives -2. The range is tested before the cast because converting an
// out-of-range double is undefined; "3000000000" gives 0, as an empty field does.
int fieldInt(std::string_view field) {
    auto v = fieldNumber(field);
    if (!v) return 0;
    double f = std::floor(*v);
    if (f < -2147483648.0 || f > 2147483647.0) return 0;
    return static_cast<int>(f);
}

// As fieldInt, with bounds just inside the 64-bit range.
std::int64_t fieldTime(std::string_view field) {
    auto v = fieldNumber(field);
    if (!v) return 0;
    double f = std::floor(*v);
    if (f < -9.0e18 || f > 9.0e18) return 0;
    return static_cast<std::int64_t>(f);
}

// For these types the decoder starts a yield time when the record has none. Residential is left
// out here and added separately by tileWritesYieldTimes.
bool isTimedType(std::string_view type) {
    return type == "commercial" || type == "industrial" || type == "transport" || type == "military" ||
           type == "space" || type == "arcology";
}

// Zero becomes an empty field, which fieldInt and fieldTime read back as 0.
void appendNumber(std::string& out, long long v) {
    if (v != 0) out += std::to_string(v);
}

// Fields 4 .. 18, the numbers of a record, in their order: what the decoder reads into and the
// encoders write from. A field is a whole number or a time (game seconds); the saved form writes
// it when it is not 0, or only when above 0, or only with the yield times.
enum class Written { Always, AbovePositive, WithYieldTimes };
// Exactly one of the two member pointers is set; valueOf and the decoder choose by testing
// `whole`.
struct NumberField {
    std::size_t position;  // 0-based
    int TileRecord::*whole;
    std::int64_t TileRecord::*time;
    Written written;
};
// Entries must stay in ascending position without gaps: the decoder looks fields up by position,
// but the encoders simply append in table order.
constexpr NumberField numberFields[] = {
    {3, &TileRecord::mirrorBuilding, nullptr, Written::Always},
    {4, &TileRecord::indexRoad, nullptr, Written::Always},
    {5, &TileRecord::indexPath, nullptr, Written::Always},
    {6, &TileRecord::indexRailway, nullptr, Written::Always},
    {7, &TileRecord::upgrade, nullptr, Written::Always},
    {8, nullptr, &TileRecord::timeLastYield, Written::WithYieldTimes},
    {9, &TileRecord::pathLevel, nullptr, Written::AbovePositive},
    {10, &TileRecord::pathUpgrade, nullptr, Written::AbovePositive},
    {11, &TileRecord::indexTunnel, nullptr, Written::Always},
    {12, &TileRecord::groundType, nullptr, Written::Always},
    {13, &TileRecord::indexBridge, nullptr, Written::Always},
    {14, &TileRecord::roadLevel, nullptr, Written::AbovePositive},
    {15, &TileRecord::indexSubway, nullptr, Written::Always},
    {16, &TileRecord::indexOverpass, nullptr, Written::Always},
    {17, nullptr, &TileRecord::timeLastXP, Written::WithYieldTimes},
};
// Checks the number of entries only, not their order or positions.
static_assert(std::size(numberFields) == fieldCount - 3);

long long valueOf(const TileRecord& t, const NumberField& f) {
    return f.whole ? t.*f.whole : t.*f.time;
}

}  // namespace

// Road and railway together give 1 + 2 = 3. The values must match those in setTransportFlags, or
// saved tiles change their networks.
int TileRecord::transportFlags() const {
    return (isRoad ? 1 : 0) | (isRailway ? 2 : 0) | (isPath ? 4 : 0) | (isSubway ? 8 : 0) |
           (isOverpass ? 16 : 0) | (isDirtRoad ? 32 : 0);
}

void TileRecord::setTransportFlags(long long v) {
    // Flag b is set when v mod 2b >= b (for a negative v the mathematical modulo).
    auto has = [v](long long b) {
        // For v = 5: b = 4 leaves 5, so path is set; b = 2 leaves 1, so railway is clear; b = 1
        // leaves 1, so road is set.
        long long m = v % (2 * b);
        if (m < 0) m += 2 * b;
        return m >= b;
    };
    isRoad = has(1);
    isRailway = has(2);
    isPath = has(4);
    isSubway = has(8);
    isOverpass = has(16);
    isDirtRoad = has(32);
}

// Bad input never makes this fail: missing or unreadable numbers become 0 and the height becomes
// 1. gameTime matters only for timed buildings without a saved yield time.
TileRecord decodeTileString(std::string_view text, const BuildingTypeLookup& typeOf, std::int64_t gameTime) {
    // Split at every ","; empty fields keep their places. A trailing comma adds no field.
    std::array<std::string_view, fieldCount> f{};
    std::size_t n = 0, start = 0;
    for (std::size_t i = 0; i < text.size() && n < fieldCount; ++i) {
        if (text[i] != ',') continue;
        f[n++] = text.substr(start, i - start);
        start = i + 1;
    }
    // The last field has no comma after it, so the loop leaves it over: "1,,3" gets its "3" here.
    if (n < fieldCount && start < text.size()) f[n++] = text.substr(start);

    TileRecord t;
    if (auto h = fieldNumber(f[0])) {
        double fl = std::floor(*h);
        // heightReadable tells a saved height of 1 from this fallback.
        t.landHeight = (fl >= -1000 && fl <= 1000) ? static_cast<int>(fl) : 1;
        t.heightReadable = fl >= -1000 && fl <= 1000;
    } else {
        t.landHeight = 1;
        t.heightReadable = false;
    }
    t.building = BuildingCode(f[1]);

    if (!f[2].empty()) {
        auto flags = fieldNumber(f[2]);
        // Unlike the other numbers, flags are not rounded: "3.5" is ignored and the flags stay as
        // the record started. The bound keeps the cast in range.
        if (flags && std::floor(*flags) == *flags && std::fabs(*flags) < 1e15)
            t.setTransportFlags(static_cast<long long>(*flags));
    }
    for (const NumberField& nf : numberFields) {
        if (nf.whole)
            t.*nf.whole = fieldInt(f[nf.position]);
        else
            t.*nf.time = fieldTime(f[nf.position]);
    }
    t.upgrade = std::clamp(t.upgrade, 0, 10);
    // Must come before isTunnel is derived, so that tunnel indexes 2 and 5 leave no tunnel.
    if (t.indexTunnel == 2 || t.indexTunnel == 5) t.indexTunnel = 0;
    t.isTunnel = t.indexTunnel > 0;

    // Timing rule, for buildings the catalogue knows.
    if (!t.building.empty() && typeOf) {
        if (auto type = typeOf(t.building)) {
            // A saved time counts for a known building of any type, not just the timed ones.
            if (t.timeLastYield != 0) {
                t.canYield = true;
            } else if (isTimedType(*type)) {
                t.timeLastYield = gameTime - 1;
                t.canYield = true;
            }
            // Runs after the yield time is settled: a commercial building with neither time,
            // loaded at 5000, gets 4999 for both.
            if (t.timeLastXP == 0) t.timeLastXP = t.timeLastYield;
        }
    }
    return t;
}

TileRecord decodeTileValue(const nlohmann::json* record, const BuildingTypeLookup& typeOf,
                           std::int64_t gameTime) {
    // A null pointer, which mapGridRecord returns outside the grid, or a non-string value becomes
    // a bare tile of height 1.
    if (!record || !record->is_string()) return decodeTileString("1", typeOf, gameTime);
    return decodeTileString(record->get_ref<const std::string&>(), typeOf, gameTime);
}

bool tileWritesYieldTimes(std::string_view type, double yield, double yieldGold) {
    return (isTimedType(type) || type == "residential") && (yield > 0 || yieldGold > 0);
}

// Trailing empty fields are cut, so a bare tile of height 1 is saved as just "1"; the decoder
// reads the absent fields as 0.
std::string encodeTileString(const TileRecord& t, bool writeYieldTimes) {
    std::string out;
    out.reserve(32);
    out += std::to_string(t.landHeight);
    out += ',';
    // A padlock is left out here, so such a tile decodes without a building;
    // encodeLockedTileRecord writes the word instead.
    if (t.building != codes::padlock) out += t.building.str();
    out += ',';
    appendNumber(out, t.transportFlags());
    out += ',';
    for (const NumberField& nf : numberFields) {
        const long long v = valueOf(t, nf);
        // A negative pathLevel is dropped and reads back as 0, while a negative indexRoad is kept.
        // The comma follows either way, to hold later fields in place.
        if ((nf.written == Written::Always) || (nf.written == Written::AbovePositive && v > 0) ||
            (nf.written == Written::WithYieldTimes && writeYieldTimes))
            appendNumber(out, v);
        out += ',';
    }
    while (!out.empty() && out.back() == ',') out.pop_back();
    return out;
}

// The tile's own building is not written. Unlike encodeTileString, this writes flags of 0 and
// keeps trailing commas: a bare tile gives "1,padlock,0," and fourteen more commas.
std::string encodeLockedTileRecord(const TileRecord& t) {
    std::string out = std::to_string(t.landHeight) + ",padlock," + std::to_string(t.transportFlags()) + ",";
    // Fields 4 .. 17 as they are, field 9 empty.
    for (const NumberField& nf : numberFields) {
        if (nf.position == fieldCount - 1) break;
        appendNumber(out, nf.position == 8 ? 0 : valueOf(t, nf));
        out += ',';
    }
    return out;
}

// The length of the first column stands for the whole grid; an empty or malformed grid gives 0.
int mapGridSide(const nlohmann::json& grid) {
    if (!grid.is_array() || grid.empty() || !grid[0].is_array()) return 0;
    return static_cast<int>(grid[0].size());
}

// Coordinates start at 1 and are checked before the subtraction, which would otherwise wrap. Each
// column's own length is tested, so uneven columns are handled. The pointer refers into `grid` and
// lasts only while that is unchanged.
const nlohmann::json* mapGridRecord(const nlohmann::json& grid, int x, int y) {
    if (!grid.is_array() || x < 1 || y < 1 || static_cast<std::size_t>(x) > grid.size()) return nullptr;
    const auto& column = grid[static_cast<std::size_t>(x - 1)];
    if (!column.is_array() || static_cast<std::size_t>(y) > column.size()) return nullptr;
    return &column[static_cast<std::size_t>(y - 1)];
}

// The outer array runs over x and the inner over y, as mapGridRecord reads them. recordAt is
// called once per tile, column by column; a side of 0 or less gives an empty array.
nlohmann::json encodeMapGrid(int side, const std::function<std::string(int x, int y)>& recordAt) {
    nlohmann::json grid = nlohmann::json::array();
    // A negative side would turn into a huge size here without the max.
    grid.get_ref<nlohmann::json::array_t&>().reserve(static_cast<std::size_t>(std::max(side, 0)));
    for (int x = 1; x <= side; ++x) {
        nlohmann::json column = nlohmann::json::array();
        auto& items = column.get_ref<nlohmann::json::array_t&>();
        items.reserve(static_cast<std::size_t>(side));
        for (int y = 1; y <= side; ++y) items.emplace_back(recordAt(x, y));
        grid.get_ref<nlohmann::json::array_t&>().push_back(std::move(column));
    }
    return grid;
}

}  // namespace gridmere

/*
 * Turns the JSON list of buildings into three linked tables: the normalised records, a map from
 * code text to size and position, and a vector from code id to position. Loading by resource name
 * reads the content and hands it to the text loader, which empties the tables, normalises each
 * record through readRecord and enters the accepted ones in all three. Lookups by id and the
 * integrity test then work on what was loaded, so a load has to come first. Positions count from
 * 1, and 0 in the id table means no record.
 */
#include "model/catalogue.hpp"

#include <nlohmann/json.hpp>

#include "buildsettings.hpp"
#include "engine/checkednumber.hpp"
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "model/constants.hpp"

namespace gridmere {

namespace {
// The catalogue is the program's content, not one game's: it is loaded once at start-up and
// outlives a fresh game (tests make one for every case).
struct CatalogueTables {
    std::vector<BuildingSpec> specs;
    std::unordered_map<std::string, BuildingDimension> dimensions;
    // 1-based position in specs by code id (0: no record), filled as the catalogue loads.
    std::vector<int> indexById;
};
// The three members describe one another: a position stored in the map or the id table is valid
// just for the present contents of specs, so they are filled and cleared together.
CatalogueTables tables;
std::vector<int>& specIndexById = tables.indexById;
}  // namespace

std::vector<BuildingSpec>& building_Specs = tables.specs;
std::unordered_map<std::string, BuildingDimension>& building_Dimensions = tables.dimensions;

// The size check matters because ids are also given to codes the catalogue lacks, which can lie
// past the end of the table. With specIndexById[7] == 3, id 7 gives building_Specs[2]. The pointer
// refers into the vector, so clearing or reloading the catalogue invalidates it.
const BuildingSpec* specOf(BuildingCode code) {
    const std::size_t id = code.id();
    if (id >= specIndexById.size() || specIndexById[id] == 0) return nullptr;
    return &building_Specs[static_cast<std::size_t>(specIndexById[id]) - 1];
}

namespace {
using Json = nlohmann::json;

// Folds an explicit null into "absent", so callers test one pointer. The result points into o and
// lives no longer than it.
const Json* member(const Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return nullptr;
    return &*it;
}

// A number from a number or from a text that reads wholly as one.
std::optional<double> number(const Json& o, const char* key) {
    const Json* v = member(o, key);
    if (!v) return std::nullopt;
    if (v->is_number()) return v->get<double>();
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        if (s.empty()) return std::nullopt;
        try {
            std::size_t used = 0;
            // stod stops at the first character it can't use and reports the count in used; "12 "
            // passes once the trailing blank is skipped, while "12px" ends short and gives
            // nothing. It throws on text without a number or out of range, which the catch turns
            // into the same empty result.
            double d = std::stod(s, &used);
            while (used < s.size() && (s[used] == ' ' || s[used] == '\t')) ++used;
            if (used == s.size()) return d;
        } catch (...) {
        }
    }
    return std::nullopt;
}

// The fallback covers unreadable values as well as absent ones: a price of "abc" becomes 0 rather
// than rejecting the record.
double numberOr(const Json& o, const char* key, double fallback) {
    return number(o, key).value_or(fallback);
}

std::string text(const Json& o, const char* key) {
    const Json* v = member(o, key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    // A numeric name is accepted as its digits, so 12 becomes "12".
    if (v->is_number_integer()) return std::to_string(v->get<long long>());
    if (v->is_number()) {
        std::string s = v->dump();
        return s;
    }
    // Booleans, lists and objects read as empty text, so a record whose name is true is rejected
    // as having none.
    return {};
}

// A flag as the catalogue means it: absent, null and false are false; anything else is true.
bool flag(const Json& o, const char* key, bool fallback) {
    auto it = o.find(key);
    // Absent and null give the caller's fallback, which is true for display and false for the
    // other flags.
    if (it == o.end() || it->is_null()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    // Numbers and texts count by their presence, so 0 and "false" both read as true.
    return true;
}

// Changes the bytes A to Z alone, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through intact.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// One record of the file, normalised; nothing when it lacks what every record must have.
std::optional<BuildingSpec> readRecord(const Json& r, std::size_t position, std::string& why) {
    if (!r.is_object()) {
        why = "record " + std::to_string(position) + " is not an object";
        return std::nullopt;
    }
    BuildingSpec b;
    b.name = text(r, "name");
    if (b.name.empty()) {
        why = "record " + std::to_string(position) + " has no name";
        return std::nullopt;
    }
    const Json* dn = member(r, "displayName");
    if (!dn || !dn->is_string()) {
        why = b.name + " has no displayName";
        return std::nullopt;
    }
    auto width = number(r, "width"), height = number(r, "height");
    if (!width || !height) {
        why = b.name + " has no width or height";
        return std::nullopt;
    }
    // The size in tiles is a whole count taken from the width: a width without one is not usable.
    if (!engine::toInteger<int>(*width / tileW)) {
        why = b.name + " has no usable width";
        return std::nullopt;
    }
    b.displayName = lowerAscii(dn->get<std::string>());
    b.type = text(r, "type");
    b.width = *width;
    b.height = *height;

    // A yield of exactly 1 in the file stands for one gold per collection.
    b.yield = numberOr(r, "yield", 0);
    b.yieldGold = 0;
    // This has to come before the timeToYield default below: a one-gold building has yield 0 by
    // then, so it gets no default interval.
    if (b.yield == 1) {
        b.yield = 0;
        b.yieldGold = 1;
    }
    b.gold = numberOr(r, "gold", 0);
    // A gold price displaces the money price: gold 3 with price 500 in the file leaves price 0.
    b.price = b.gold > 0 ? 0 : numberOr(r, "price", 0);
    b.unlock = numberOr(r, "unlock", 0);
    b.xp = numberOr(r, "xp", 0);
    b.power = numberOr(r, "power", 0);
    b.water = numberOr(r, "water", 0);
    b.food = numberOr(r, "food", 0);
    b.trash = numberOr(r, "trash", 0);
    b.residential = numberOr(r, "residential", 0);
    b.jobs = numberOr(r, "jobs", 0);
    b.radius = numberOr(r, "radius", 0);
    b.pollution = numberOr(r, "pollution", 0);
    b.happiness = numberOr(r, "happiness", 0);

    b.timeToYield = number(r, "timeToYield");
    // Both a missing and a zero interval become 3600 for a building that yields money; without a
    // money yield the file's value stays as read, or absent.
    if (b.yield > 0 && (!b.timeToYield || *b.timeToYield == 0)) b.timeToYield = 3600;

    // The needs follow from the sign of the supply figures: power -4 sets needsPower, while 0 or 4
    // leaves it false.
    b.needsPower = b.power < 0;
    b.needsWater = b.water < 0;
    b.needsTrash = b.trash < 0;

    b.cityService = text(r, "cityService");
    b.employment = text(r, "employment");
    b.needsRoad = flag(r, "needsRoad", false);
    b.needsRailway = flag(r, "needsRailway", false);
    b.nextToWater = flag(r, "nextToWater", false);
    b.onWater = flag(r, "onWater", false);
    b.onShore = flag(r, "onShore", false);
    b.onRoad = flag(r, "onRoad", false);
    b.canPlaceOnRoadRail = flag(r, "canPlaceOnRoadRail", false);
    b.hasSubway = flag(r, "hasSubway", false);
    b.isSpecial = flag(r, "isSpecial", false);
    b.isSeasonal = flag(r, "isSeasonal", false);
    b.display = flag(r, "display", true);
    b.isNew = flag(r, "new", false);

    b.search = text(r, "search");
    b.emitter = text(r, "emitter");
    b.emitterX = numberOr(r, "emitterX", 0);
    b.emitterY = numberOr(r, "emitterY", 0);
    b.tile = text(r, "tile");
    if (auto rp = number(r, "roadPiece")) b.roadPiece = engine::toInteger<int>(*rp);
    b.url = text(r, "url");
    b.baseBuilding = text(r, "baseBuilding");
    b.useMask = text(r, "useMask");
    return b;
}
}  // namespace

void clearBuildingCatalogue() {
    building_Specs.clear();
    building_Dimensions.clear();
    specIndexById.clear();
}

CatalogueLoadResult loadBuildingCatalogueText(std::string_view jsonText) {
    CatalogueLoadResult result;
    // Clearing comes before parsing, so a failed load leaves no records of an earlier one behind.
    clearBuildingCatalogue();
    // The last argument turns parse exceptions off; bad text comes back as a discarded value,
    // tested next.
    Json doc = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        result.error = doc.is_discarded() ? "the building catalogue is not valid JSON"
                                          : "the building catalogue is not a list of buildings";
        return result;
    }
    building_Specs.reserve(doc.size());
    std::size_t position = 0;
    for (const Json& r : doc) {
        // Counted before any skip, so messages give the place in the file, which can differ from
        // the index in building_Specs.
        ++position;
        std::string why;
        auto spec = readRecord(r, position, why);
        if (!spec) {
            engine::console::print("skipped catalogue record: " + why);
            result.skipped.push_back(r.is_object() && r.contains("name") ? text(r, "name")
                                                                         : std::to_string(position));
            continue;
        }
        building_Specs.push_back(std::move(*spec));
        const BuildingSpec& b = building_Specs.back();
        // A code that occurs twice keeps the entry of its later record.
        building_Dimensions[b.name] = {b.width, b.height, b.width / tileW,
                                       static_cast<int>(building_Specs.size())};
        const std::size_t id = BuildingCode(b.name).id();
        // Ids needn't arrive in order or without gaps; growing to id + 1 fills the entries between
        // with 0, which specOf reads as no record.
        if (id >= specIndexById.size()) specIndexById.resize(id + 1, 0);
        specIndexById[id] = static_cast<int>(building_Specs.size());
    }
    // Skipped records don't fail the load, and an empty list also succeeds.
    result.ok = true;
    return result;
}

CatalogueLoadResult loadBuildingCatalogue(std::string_view resourceName) {
    auto content = engine::files::read(resourceName, engine::files::Directory::Resource);
    if (!content) {
        clearBuildingCatalogue();
        CatalogueLoadResult result;
        result.error = "the building catalogue \"" + std::string(resourceName) + "\" could not be read";
        return result;
    }
    return loadBuildingCatalogueText(*content);
}

bool runCatalogueIntegrityTest(std::string_view referenceCode, double expectedPrice, double replacementPrice,
                               double replacementGold) {
    auto it = building_Dimensions.find(std::string(referenceCode));
    bool passed = false;
    if (it != building_Dimensions.end() && it->second.index >= 1 &&
        it->second.index <= static_cast<int>(building_Specs.size()))
        passed = building_Specs[static_cast<std::size_t>(it->second.index - 1)].price == expectedPrice;
    // A missing reference and a differing price both end here. The overwritten prices last until
    // the next load rebuilds the records; on an empty catalogue the loop does nothing and the
    // result is still false.
    if (!passed)
        for (BuildingSpec& b : building_Specs) {
            b.price = replacementPrice;
            b.gold = replacementGold;
        }
    return passed;
}

bool runCatalogueIntegrityTest() {
    return runCatalogueIntegrityTest(buildsettings::integrityReference, buildsettings::integrityPrice,
                                     buildsettings::integrityReplacementPrice,
                                     buildsettings::integrityReplacementGold);
}

}  // namespace gridmere

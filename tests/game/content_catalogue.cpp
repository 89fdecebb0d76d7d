// Checks of the shipped building catalogue (data/buildings.json) as a file: the records the
// game reads by code, their fields, and the files they name (effects, texture frames, pictures).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Checks the building catalogue record by record, then follows the codes and file names it holds
// to the content and runtime folders. The tests share one parsed copy of the file and, where they
// look records up, build a map from code to record. Well-formed fields and unique codes are
// checked first, and the later tests lean on both, since they index by code and read fields with a
// default. A file that cannot be opened is reported here, while one with broken JSON comes back as
// a discarded value, which fails the is_array, is_object or contains check of the caller.
json readJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot open " << path;
        return json();
    }
    return json::parse(in, nullptr, false);
}

// Parsed once, on the first call, and then shared by the tests of this process. A file that cannot
// be opened is therefore reported in whichever test asks first, and later tests just see a null
// value.
const json& catalogue() {
    static const json data = readJson(fs::path(GRIDMERE_SOURCE_DIR) / "content/data/buildings.json");
    return data;
}

// Copies the records into a map keyed by code. If two records share a code the later one wins
// silently, so duplicates have to be caught on the raw array, as RecordsHaveWellFormedFields does.
std::map<std::string, json> byCode() {
    std::map<std::string, json> out;
    for (const auto& r : catalogue()) out[r.value("name", "")] = r;
    return out;
}

// An absent key counts as 0, so "no price" and "price 0" look the same to the checks. The contains
// test has to come first, because operator[] on a const json needs the key to exist. A value that
// is not a number throws and fails the test.
double num(const json& r, const char* key) {
    return r.contains(key) ? r[key].get<double>() : 0.0;
}

// Codes that the game's own code names directly (tab icons, trees of the map generator, shore
// pieces, challenge groups, runway and port tables, traffic senders, animated sheets ...).
// Add to this list when game code starts naming another code.
const std::vector<std::string> kReferencedCodes = {
    // trees of new maps and map growth, shore pieces, tree-sheet frames, fallback picture
    "t1", "t105", "t110", "t111", "t112", "t113", "t114", "t115", "t116", "t117", "t123", "t124", "t125",
    "t126", "t127", "t128", "t119", "t120", "t121", "t122", "t130",
    // catalogue tab icons and advisor icons
    "r7", "c166", "i57", "g134", "u8", "m97", "g73", "f48", "d7", "u5", "f15", "u3",
    // tutorial goals and hints
    "r1", "d1", "u1", "r6", "c4", "g2", "g3", "g33", "u6", "g4", "m1", "i24", "r12", "c14", "u4",
    // challenge groups
    "c1", "f1", "f2", "f3", "f4", "f5", "c3", "c29", "i29", "c11", "i26", "i91", "r8", "r13", "r14", "f13",
    "f19", "f20", "i38", "c34", "g24", "g1", "i43", "c46", "f8", "f10", "f11", "f16", "f17", "f18", "i36",
    "u21", "u15", "c6", "c17", "f9", "c9", "i21", "c31", "c18", "g137", "g158", "d4", "d24", "d8", "g10",
    "g136", "g11", "g22", "g125", "g160", "g161", "g162", "g163", "g164", "g165", "g16", "g21", "g23", "i30",
    "c22", "i33", "i96", "i97", "c5", "r46", "r23", "r28", "i34", "c28", "r32", "c10", "g15", "g117", "d20",
    "d6", "d108", "m2", "g17", "g27", "g40", "g83", "g86", "g88", "c192", "g99", "c194", "g29", "g87", "c53",
    "c48", "c47", "d29", "c54", "c56", "u19", "m3", "m4", "m15", "m16", "m17", "m105", "m106", "m107", "m108",
    "c23", "c30", "c254", "c26", "c55", "g12", "g35", "g31", "g13", "g14", "g25", "g71", "c51", "g19", "c43",
    "c222", "m35", "m37", "m36", "m38", "m29", "m100", "m101", "m102", "m5", "m7", "m9", "m10", "c25", "m6",
    "m8",
    // animated codes
    "u1", "m18", "c173", "c221", "d210", "m96", "i87", "i88", "b2", "b3", "b4", "b5", "m161", "m162",
    // runways, pads, ports, stations, tolls, car parks, service senders
    "m23", "m24", "m25", "m26", "m27", "m28", "m39", "m40", "m41", "m42", "m43", "m83", "m84", "m95", "m66",
    "m67", "m68", "m69", "m70", "m71", "m81", "m82", "m85", "c42", "c153", "q12", "c45", "c148", "c149",
    "i100", "i101", "i102", "i103", "m14", "m86", "m87", "m88", "m89", "m163", "m164", "m165", "m166", "m167",
    "m168", "m94", "p1", "p2", "p3", "p4", "p5", "p6", "g34", "g104", "g105", "g106", "g107", "g108", "g38",
    "g39", "g135", "g254", "g80", "d30", "d158", "d159", "i2", "i48", "u7", "u12", "u13", "u16", "u17", "u18",
    "u23", "u24", "u25", "u26", "u27"};

// The closed list of types. A record with a type outside it fails, so a new type has to be added
// here together with its first building.
const std::set<std::string> kTypes = {"residential", "commercial", "industrial",  "farming",
                                      "community",   "utilities",  "decorations", "transport",
                                      "military",    "space",      "arcology"};

// Works on the raw array, not on byCode, so that duplicates are still visible. Failures are mostly
// EXPECTs, which lets one run list the faults of many records, with the code as trace.
TEST(ContentCatalogue, RecordsHaveWellFormedFields) {
    const json& cat = catalogue();
    ASSERT_TRUE(cat.is_array());
    // The loops below and in the other tests pass without checking anything when there are no
    // records, so a near-empty file has to fail here.
    ASSERT_GT(cat.size(), 100u);
    // regex_match must match the whole string: "c25" passes, while "C25", "c25a", "25" and the
    // empty string of a record without a name fail.
    const std::regex codeForm("[a-z][0-9]+");
    const std::set<std::string> services = {"police", "fire", "health", "education", "emergency"};
    const std::set<std::string> searches = {"residential", "historic", "commercial",       "park",  "flag",
                                            "government",  "sports",   "public transport", "water", "air"};
    // Keys that the catalogue screens write at run time: a file value would be overwritten or confuse them.
    const std::vector<std::string> runtimeKeys = {"index",     "size",  "x",     "imageWidth",
                                                  "isVisible", "image", "object"};
    std::set<std::string> seen;
    for (const auto& r : cat) {
        // Fatal, because value() throws on anything but an object.
        ASSERT_TRUE(r.is_object());
        const std::string code = r.value("name", "");
        SCOPED_TRACE(code);
        EXPECT_TRUE(std::regex_match(code, codeForm));
        // insert gives false in second when the code is already in the set.
        EXPECT_TRUE(seen.insert(code).second) << "duplicate code";
        for (const char* key : {"displayName", "type"}) {
            // The presence test guards the const operator[] behind it, so a missing key is
            // reported as a failure instead of being read.
            EXPECT_TRUE(r.contains(key) && r[key].is_string()) << key;
        }
        for (const char* key : {"width", "height", "xp", "pollution", "happiness"})
            EXPECT_TRUE(r.contains(key) && r[key].is_number()) << key;
        EXPECT_TRUE(kTypes.count(r.value("type", ""))) << r.value("type", "");
        const int width = r.value("width", 0);
        // Widths are whole tiles of 60 pixels, one to six of them. 180 leaves no remainder and
        // gives 3; 90 leaves 30 and fails; 0, also the result of a missing width, passes this line
        // but fails the next; 420 gives 7 and fails the upper bound.
        EXPECT_EQ(width % 60, 0);
        EXPECT_GE(width / 60, 1);
        EXPECT_LE(width / 60, 6);
        EXPECT_GE(r.value("height", 0), 30);
        for (const auto& k : runtimeKeys) {
            EXPECT_FALSE(r.contains(k)) << k;
        }
        if (r.value("onShore", false)) {
            EXPECT_LE(width / 60, 3) << "shore placement handles sizes 1 to 3 only";
        }
        // A service needs a reach: num gives 0 for a missing radius, so leaving it out fails just
        // like a radius of 0.
        if (r.contains("cityService")) {
            EXPECT_TRUE(services.count(r["cityService"].get<std::string>()));
            EXPECT_GT(num(r, "radius"), 0);
        }
        if (r.contains("search")) {
            EXPECT_TRUE(searches.count(r["search"].get<std::string>()));
        }
        // Holds in one direction: a record with employment must be an arcology, but an arcology
        // may do without the field.
        if (r.contains("employment")) {
            EXPECT_EQ(r.value("type", ""), "arcology");
        }
    }
}

// Looks from the list to the catalogue. A listed code that was removed or renamed fails, while
// catalogue codes that are not in the list are fine.
TEST(ContentCatalogue, EveryReferencedCodeIsPresent) {
    const auto codes = byCode();
    for (const auto& code : kReferencedCodes) {
        EXPECT_TRUE(codes.count(code)) << code;
    }
}

// Pins fields of single records that behaviour hangs on, such as type, display name, footprint and
// flags. Renaming or resizing one of these buildings can break the game although the record stays
// well formed.
TEST(ContentCatalogue, CodesWithBehaviourCarryTheirRole) {
    const auto codes = byCode();
    struct Case {
        std::string code, type, displayName;
    };
    // An empty display name means that just the type is pinned, as for c254 and m1, whose names
    // may change freely.
    const std::vector<Case> cases = {
        {"c25", "commercial", "marina"},
        {"c148", "commercial", "yacht club"},
        {"c149", "commercial", "yacht club"},
        {"m167", "transport", "coastguard"},
        {"m168", "transport", "coastguard"},
        {"m24", "transport", "runway"},
        {"m23", "transport", "runway"},
        {"m95", "transport", "taxiway"},
        {"m81", "transport", "airfield"},
        {"m125", "transport", "static plane"},
        {"d301", "decorations", "country flag"},
        {"w1", "decorations", "city wall"},
        {"m67", "military", "runway"},
        {"c254", "transport", ""},
        {"m1", "transport", ""},
        {"g35", "space", ""},
        {"m96", "space", ""},
        {"m97", "space", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Fatal, since at() would throw on the next line. It ends the whole test, so the cases
        // after a missing code are not reached.
        ASSERT_TRUE(codes.count(c.code));
        const json& r = codes.at(c.code);
        EXPECT_EQ(r.value("type", ""), c.type);
        if (!c.displayName.empty()) {
            EXPECT_EQ(r.value("displayName", ""), c.displayName);
        }
    }
    // Ports whose ships the traffic finds by name: the display name must hold "pier" or "port".
    for (const char* code : {"m5", "m7", "m9", "m10", "m14", "m86", "m87", "m88", "m89", "m163", "m164",
                             "m165", "m166", "i100", "i101", "i102", "i103"}) {
        // The search is case-sensitive and takes the word anywhere, so "airport" passes through
        // its "port" but "Port" alone does not. A record without a display name gives an empty
        // string and fails.
        const std::string name = codes.at(code).value("displayName", "");
        EXPECT_TRUE(name.find("pier") != std::string::npos || name.find("port") != std::string::npos) << code;
    }
    // Hard-wired picture offsets need these footprints.
    const std::vector<std::pair<std::string, int>> minSizes = {{"c42", 2}, {"q12", 2}, {"m81", 2},
                                                               {"m82", 3}, {"m85", 3}, {"c222", 4},
                                                               {"b4", 3},  {"u8", 3},  {"i2", 3}};
    for (const auto& [code, size] : minSizes) {
        // The size is in tiles: c222 needs 4, so a width of 240 or more passes, and 180 gives 3
        // and fails. Larger footprints are accepted.
        EXPECT_GE(codes.at(code).value("width", 0) / 60, size) << code;
    }
    EXPECT_GE(codes.at("c153").value("height", 0), 250) << "rooftop pad sits 239 px up";
    // The default of false makes a missing flag fail, so these flags have to be written out as
    // true in the file.
    EXPECT_TRUE(codes.at("d158").value("canPlaceOnRoadRail", false));
    EXPECT_TRUE(codes.at("d159").value("canPlaceOnRoadRail", false));
    EXPECT_TRUE(codes.at("m94").value("hasSubway", false));
    EXPECT_TRUE(codes.at("m2").value("needsRailway", false));
    for (const char* code : {"p1", "p2", "p3", "p4", "p5", "p6"}) {
        EXPECT_TRUE(codes.at(code).value("onRoad", false)) << code;
    }
    for (const char* code : {"i48", "c54", "m96", "m97", "c173"}) {
        // These have to cost gold, and by the economy test a record with a gold price may not have
        // a money price as well.
        EXPECT_GT(num(codes.at(code), "gold"), 0) << code;
    }
    // The start-up integrity check compares this record's price with the build's expected value.
    EXPECT_EQ(num(codes.at("r1"), "price"), 1000);
}

// Checks the numbers against each other rather than one by one: prices against yields, types
// against what they house or employ, and what is on offer at the start.
TEST(ContentCatalogue, PricesYieldsAndResourcesMakeAnEconomy) {
    const std::set<std::string> noYieldTypes = {"farming", "community", "utilities", "decorations"};
    for (const auto& r : catalogue()) {
        const std::string code = r.value("name", "");
        SCOPED_TRACE(code);
        const double price = num(r, "price"), gold = num(r, "gold"), yield = num(r, "yield");
        // Both being 0 is allowed, so a record may have no price at all.
        EXPECT_FALSE(price > 0 && gold > 0) << "a gold building has no money price";
        // These types are not paid again after a reload: a yield would pay several periods at once.
        if (noYieldTypes.count(r.value("type", ""))) {
            EXPECT_EQ(yield, 0);
        }
        // A file yield of 1 stands for one gold per period, which keeps the file's period.
        if (yield == 1) {
            EXPECT_GT(num(r, "timeToYield"), 0);
        }
        if (yield > 1 && price > 0) {
            // The number of periods until the price is earned back. A price of 1000 with a yield
            // of 50 takes 20 periods and passes; a yield of 200 takes 5 and one of 10 takes 100,
            // and both fail. The condition above keeps the divisor above 1 and leaves out gold
            // buildings, which have no money price.
            const double periods = price / yield;
            EXPECT_GE(periods, 10) << "pays back too fast";
            EXPECT_LE(periods, 80) << "never pays back";
        }
        if (r.value("type", "") == "residential") {
            // The field "residential" is a number and separate from the type of the same name. A
            // house without it counts as 0 and fails.
            EXPECT_GT(num(r, "residential"), 0);
        }
        if (r.value("type", "") == "commercial" || r.value("type", "") == "industrial") {
            EXPECT_GT(num(r, "jobs"), 0);
        }
        // A missing unlock level counts as 0 and passes, and is treated below as available from
        // the start.
        EXPECT_GE(num(r, "unlock"), 0);
        EXPECT_LE(num(r, "unlock"), 100);
    }
    // Level 1 must offer a producer of every resource and a house, shop and decoration.
    std::set<std::string> atLevelOne;
    for (const auto& r : catalogue()) {
        // Levels 0 and 1 both count as the start. A record with display set to false is skipped,
        // so a hidden producer cannot satisfy the check.
        if (num(r, "unlock") > 1 || !r.value("display", true)) continue;
        for (const char* res : {"power", "water", "food", "trash"})
            if (num(r, res) > 0) atLevelOne.insert(res);
        atLevelOne.insert(r.value("type", ""));
    }
    for (const char* need : {"power", "water", "food", "trash", "residential", "commercial", "decorations"})
        EXPECT_TRUE(atLevelOne.count(need)) << need;
}

// Follows the names a record holds to other records, effect files and texture frames, so that a
// typing error in one of them shows up here.
TEST(ContentCatalogue, ReferencesResolveToCodesAndShippedFiles) {
    const auto codes = byCode();
    const fs::path effects = fs::path(GRIDMERE_SOURCE_DIR) / "content/effects";
    const json tiles = readJson(fs::path(GRIDMERE_RUNTIME_DIR) / "images/assets/textures/tiles.json");
    // Fatal, because the const operator[] further down needs this key. contains is also false when
    // the file was missing or not an object.
    ASSERT_TRUE(tiles.contains("frameIndex"));
    for (const auto& r : catalogue()) {
        const std::string code = r.value("name", "");
        SCOPED_TRACE(code);
        for (const char* key : {"baseBuilding", "useMask"}) {
            if (!r.contains(key)) continue;
            const std::string target = r[key].get<std::string>();
            ASSERT_TRUE(codes.count(target)) << key << " " << target;
            EXPECT_NE(target, code);
            // One step is the limit: if a names b as its base, b must have its own picture and not
            // name c. The rule covers targets of useMask too.
            EXPECT_FALSE(codes.at(target).contains("baseBuilding"))
                << "chains of base pictures are not followed";
        }
        if (r.contains("emitter")) {
            std::string name = r["emitter"].get<std::string>();
            // These two names draw another effect in their own placement.
            if (name == "supremecourt") name = "fountain";
            if (name == "brandenburggate") name = "smallfountain";
            const fs::path file = effects / (name + ".json");
            EXPECT_TRUE(fs::exists(file)) << file;
            EXPECT_TRUE(readJson(file).is_object()) << file;
            // Tests the name after the renaming, so four emitter names may leave out their
            // position: the two fountains and the two names mapped to them. Others need both
            // coordinates.
            if (name != "fountain" && name != "smallfountain") {
                EXPECT_TRUE(r.contains("emitterX") && r.contains("emitterY"));
            }
        }
        if (r.contains("tile")) {
            const std::string tile = r["tile"].get<std::string>();
            // "water" is accepted without a frame in the texture sheet; other tile names need one.
            EXPECT_TRUE(tile == "water" || tiles["frameIndex"].contains(tile)) << tile;
        }
    }
}

// Repeats the choice of picture and mask for each record and checks that the resulting files exist
// for day and night. A new rule for choosing pictures has to be added here as well.
TEST(ContentCatalogue, EveryPictureTheCacheAsksForIsShipped) {
    const fs::path assets = fs::path(GRIDMERE_RUNTIME_DIR) / "images/assets";
    const json trees = readJson(assets / "day/trees.json");
    ASSERT_TRUE(trees.contains("frameIndex"));
    // Codes that need a second picture, with "full" added to its name, beside the plain one.
    const std::set<std::string> animated = {"u1",   "u4",  "u21", "m5",  "m6",  "m7",  "m8",   "m9",   "m10",
                                            "m18",  "m35", "m36", "m37", "m38", "c43", "c173", "c221", "c222",
                                            "d210", "m96", "m97", "i87", "i88", "b2",  "b3",   "b4",   "b5"};
    for (const auto& r : catalogue()) {
        const std::string code = r.value("name", "");
        SCOPED_TRACE(code);
        // Codes starting with t have their picture as a frame of the shared tree sheet, so they
        // need no day or night file of their own, just a mask.
        if (code[0] == 't') {
            EXPECT_TRUE(trees["frameIndex"].contains(code));
            EXPECT_TRUE(fs::exists(assets / "masks" / (code + ".png")));
            continue;
        }
        const std::string picture = r.value("baseBuilding", code);
        // baseBuilding wins over useMask, which wins over the record's own code. A record with a
        // base takes both picture and mask from it; one with just useMask keeps its own picture
        // and borrows the mask.
        const std::string mask = r.contains("baseBuilding") ? picture : r.value("useMask", code);
        std::vector<std::string> names = {picture};
        // The list is searched by the record's own code, but the name is built from the picture.
        // For u1 without a base this asks for u1 and u1full, each in day and night.
        if (animated.count(code)) names.push_back(picture + "full");
        for (const auto& n : names) {
            for (const char* dir : {"day", "night"}) {
                EXPECT_TRUE(fs::exists(assets / dir / (n + ".png"))) << dir << "/" << n;
            }
        }
        for (const char* dir : {"masks", "borders"}) {
            EXPECT_TRUE(fs::exists(assets / dir / (mask + ".png"))) << dir;
        }
        if (r.contains("baseBuilding")) {
            // A leftover picture under the record's own code would never be asked for by the rule
            // above, so it must not be shipped.
            EXPECT_FALSE(fs::exists(assets / "day" / (code + ".png"))) << "shares its base's files";
        }
    }
}

}  // namespace

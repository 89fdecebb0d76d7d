// The saved text form of a map tile: fields, flags, edge forms and the timing rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/files.hpp"
#include "model/tilestring.hpp"
#include "persistence/documentstore.hpp"

using namespace gridmere;

namespace {

// A small catalogue: code -> type.
BuildingTypeLookup smallCatalogue() {
    // Static, because the returned lambda uses the map after this function has ended. An unknown
    // code gives an empty optional, which the timing rule must tell apart from a known type.
    static const std::map<std::string, std::string> types = {
        {"r1", "residential"}, {"c1", "commercial"}, {"t110", "decorations"}, {"i1", "industrial"}};
    return [](const std::string& code) -> std::optional<std::string> {
        auto it = types.find(code);
        if (it == types.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace

// Fields are found by their position, so empty ones in the middle keep their commas, while empty
// ones at the end are dropped with theirs. A default tile shrinks to its height alone.
TEST(TileString, WritesEdgeForms) {
    TileRecord land;
    EXPECT_EQ(encodeTileString(land, false), "1");
    TileRecord water;
    water.landHeight = 0;
    EXPECT_EQ(encodeTileString(water, false), "0");

    TileRecord roadPath;
    roadPath.isRoad = roadPath.isPath = true;
    // Road counts 1 and path 4 in the flags field, giving 5. The empty building before it leaves
    // the two commas.
    EXPECT_EQ(encodeTileString(roadPath, false), "1,,5");

    TileRecord padlock;
    // The ordinary form leaves a padlock out; encodeLockedTileRecord, tested below, is the one
    // that writes it.
    padlock.building = "padlock";
    padlock.landHeight = 2;
    EXPECT_EQ(encodeTileString(padlock, false), "2");

    // Yield times only when the building yields; the last field keeps its place.
    TileRecord shop;
    shop.building = "c1";
    shop.upgrade = 3;
    shop.timeLastYield = 1700000000;
    shop.timeLastXP = 1700000005;
    // The yield time is the ninth field and the XP time the eighteenth, so the empty fields
    // between them must be written out. Without yielding both are empty, and the text ends at the
    // upgrade.
    EXPECT_EQ(encodeTileString(shop, true), "1,c1,,,,,,3,1700000000,,,,,,,,,1700000005");
    EXPECT_EQ(encodeTileString(shop, false), "1,c1,,,,,,3");
}

TEST(TileString, ReadsFieldsAndFlags) {
    struct Case {
        const char* text;
        TileRecord expected;
    };
    // Starts from a default record and changes only what the case names. The comparison covers the
    // whole record, so a value that strays into another field fails too.
    auto with = [](auto f) {
        TileRecord t;
        f(t);
        return t;
    };
    const Case cases[] = {
        {"1", TileRecord{}},
        {"1,", TileRecord{}},
        {"0", with([](TileRecord& t) { t.landHeight = 0; })},
        {"1,,5", with([](TileRecord& t) { t.isRoad = t.isPath = true; })},
        {"1,,63", with([](TileRecord& t) {
             // 63 is 1 + 2 + 4 + 8 + 16 + 32: all six flags at once.
             t.isRoad = t.isRailway = t.isPath = t.isSubway = t.isOverpass = t.isDirtRoad = true;
         })},
        {"1,,2.5", TileRecord{}},  // flags that are not a whole number: none
        {"1,,abc", TileRecord{}},
        {"1,x,,,,,,12", with([](TileRecord& t) {
             // An upgrade of 12 is cut to 10.
             t.building = "x";
             t.upgrade = 10;
         })},
        {"1,,,,,,,,,,,2", TileRecord{}},
        {"1,,,,,,,,,,,5", TileRecord{}},
        {"1,,,,,,,,,,,3", with([](TileRecord& t) {
             // The twelfth field is taken as a tunnel for 3 here and for 9 in the next case, but 2
             // and 5 in the cases above leave the tile without one.
             t.indexTunnel = 3;
             t.isTunnel = true;
         })},
        // every numeric field in its place, plus fields beyond the 18th ignored
        {"3,q,1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,99,98", with([](TileRecord& t) {
             // From the fifth field on the values count up from 2 to 15, so a field read one place
             // too early or late gets a wrong number.
             t.landHeight = 3;
             t.building = "q";
             t.isRoad = true;
             t.mirrorBuilding = 1;
             t.indexRoad = 2;
             t.indexPath = 3;
             t.indexRailway = 4;
             t.upgrade = 5;
             t.timeLastYield = 6;
             t.pathLevel = 7;
             t.pathUpgrade = 8;
             t.indexTunnel = 9;
             t.isTunnel = true;
             t.groundType = 10;
             t.indexBridge = 11;
             t.roadLevel = 12;
             t.indexSubway = 13;
             t.indexOverpass = 14;
             t.timeLastXP = 15;
         })},
        {"2,,,zz,,,,", with([](TileRecord& t) { t.landHeight = 2; })},  // unreadable number: 0
        {"x", with([](TileRecord& t) { t.heightReadable = false; })},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeTileString(c.text), c.expected) << c.text;
    }
}

TEST(TileString, AbsentOrNonTextValueIsBareLand) {
    nlohmann::json number = 7;
    EXPECT_EQ(decodeTileValue(nullptr), TileRecord{});
    EXPECT_EQ(decodeTileValue(&number), TileRecord{});
}

TEST(TileString, TimingRuleFollowsTheCatalogueType) {
    const auto catalogue = smallCatalogue();
    const std::int64_t now = 1800000000;

    // The text has a yield time but no XP time, so the XP time is taken from the yield time.
    auto kept = decodeTileString("1,r1,,,,,,,1700000000", catalogue, now);
    EXPECT_EQ(kept.timeLastYield, 1700000000);
    EXPECT_EQ(kept.timeLastXP, 1700000000);
    EXPECT_TRUE(kept.canYield);

    auto residential = decodeTileString("1,r1", catalogue, now);
    EXPECT_EQ(residential.timeLastYield, 0);
    EXPECT_FALSE(residential.canYield);

    // With no time stored the type decides: a commercial building is treated as last yielding one
    // second before now, while the residential one above stays at 0 and cannot yield.
    auto commercial = decodeTileString("1,c1", catalogue, now);
    EXPECT_EQ(commercial.timeLastYield, now - 1);
    EXPECT_EQ(commercial.timeLastXP, now - 1);
    EXPECT_TRUE(commercial.canYield);

    auto unknown = decodeTileString("1,zz9", catalogue, now);
    EXPECT_EQ(unknown.timeLastYield, 0);
    EXPECT_FALSE(unknown.canYield);

    // Compared as a whole record, so a decoration must gain neither times nor the ability to
    // yield.
    TileRecord tree;
    tree.landHeight = 2;
    tree.building = "t110";
    EXPECT_EQ(decodeTileString("2,t110", catalogue, now), tree);
}

// The values respect the reader's own rules, such as an upgrade of at most 10 and isTunnel set
// along with its index; otherwise the decoded tile would differ from the one written.
TEST(TileString, RoundTripsEveryField) {
    TileRecord t;
    t.landHeight = 4;
    t.building = "i1";
    t.isRailway = t.isSubway = t.isOverpass = true;
    t.mirrorBuilding = 1;
    t.indexRoad = 7;
    t.indexPath = 3;
    t.indexRailway = 12;
    t.upgrade = 10;
    t.timeLastYield = 1712345678;
    t.pathLevel = 2;
    t.pathUpgrade = 1;
    t.indexTunnel = 4;
    t.isTunnel = true;
    t.groundType = 6;
    t.indexBridge = 2;
    t.roadLevel = 3;
    t.indexSubway = 9;
    t.indexOverpass = 11;
    t.timeLastXP = 1712345600;
    // The true is needed for the two times to be written. No catalogue is passed, so the timing
    // rule does not come into play.
    auto back = decodeTileString(encodeTileString(t, true));
    EXPECT_EQ(back, t);
}

// The locked form names the padlock as the building, writes the flags as 0 and keeps its empty
// fields at the end. The yield time of 5 is not written, so it reads back as 0.
TEST(TileString, LockedRecordForm) {
    TileRecord t;
    t.landHeight = 2;
    t.indexRoad = 4;
    t.timeLastYield = 5;
    const std::string locked = encodeLockedTileRecord(t);
    EXPECT_EQ(locked, "2,padlock,0,,4,,,,,,,,,,,,,");
    auto back = decodeTileString(locked);
    EXPECT_EQ(back.building, "padlock");
    EXPECT_EQ(back.indexRoad, 4);
    EXPECT_EQ(back.timeLastYield, 0);
}

TEST(MapGrid, FullGridRoundTripsThroughTheDocumentStore) {
    // The process ID keeps test processes that run at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("gridmere-grid-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::files::setDocumentsDirectory(dir);
    documents::resetForTests();

    // A fixed seed gives the same grid on every run, so a mismatch can be repeated.
    std::mt19937 random(7);
    std::vector<std::vector<TileRecord>> tiles(200, std::vector<TileRecord>(200));
    for (auto& column : tiles)
        for (auto& t : column) {
            t.landHeight = static_cast<int>(random() % 6);
            // Times are set only on tiles with a building, because the encoder call below writes
            // them only for those; on other tiles they would be lost and count as mismatches.
            if (random() % 4 == 0) {
                t.building = "i1";
                t.upgrade = static_cast<int>(random() % 11);
                t.timeLastYield = 1700000000 + static_cast<int>(random() % 1000);
                t.timeLastXP = 1700000000 + static_cast<int>(random() % 1000);
            }
            t.setTransportFlags(random() % 64);
            t.indexRoad = static_cast<int>(random() % 16);
            // 7 is an index the reader accepts as a tunnel, and isTunnel follows from it just as
            // it does when decoding.
            t.indexTunnel = random() % 3 == 0 ? 7 : 0;
            t.isTunnel = t.indexTunnel > 0;
            t.groundType = static_cast<int>(random() % 9);
        }
    const auto grid = encodeMapGrid(200, [&](int x, int y) {
        // The grid functions count x and y from 1, the vectors from 0, with x as the outer index.
        const auto& t = tiles[x - 1][y - 1];
        return encodeTileString(t, !t.building.empty());
    });
    ASSERT_TRUE(documents::save("data", grid));
    // Reset between save and load, so the comparison does not lean on what the store held after
    // saving.
    documents::resetForTests();
    auto back = documents::load("data");
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(mapGridSide(*back), 200);
    // One count stands in for a check per tile, which could print up to 40,000 failures.
    int mismatches = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (decodeTileValue(mapGridRecord(*back, x, y)) != tiles[x - 1][y - 1]) ++mismatches;
    EXPECT_EQ(mismatches, 0);

    // Missing records read as bare land.
    nlohmann::json shortGrid =
        nlohmann::json::array({nlohmann::json::array({"2", "3"}), nlohmann::json::array({"4"})});
    // The side is the number of outer entries, here 2, even though the second holds a single
    // record. A position missing inside that side and one beyond it both give a null pointer,
    // which decodes as bare land.
    EXPECT_EQ(mapGridSide(shortGrid), 2);
    EXPECT_EQ(mapGridRecord(shortGrid, 2, 2), nullptr);
    EXPECT_EQ(mapGridRecord(shortGrid, 3, 1), nullptr);
    EXPECT_EQ(decodeTileValue(mapGridRecord(shortGrid, 2, 2)), TileRecord{});
    EXPECT_EQ(mapGridSide(nlohmann::json("x")), 0);

    engine::files::resetDirectories();
    std::filesystem::remove_all(dir);
}

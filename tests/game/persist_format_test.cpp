// The saved documents' format: cities saved by earlier builds load, and save again in today's
// format; the steps that bring an older record up; a record of a newer format is never saved over.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "persist_fixture.hpp"
#include "persistence/saveformat.hpp"

using namespace gridmere;
using nlohmann::json;
using persisttest::PersistTest;
namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SavedCity : PersistTest {
    void TearDown() override {
        _customerDebug = false;
        PersistTest::TearDown();
    }
    // Puts a fixture's documents in the documents folder and loads them as start-up does: the
    // record, then the map.
    void loadFixture(const std::string& name) {
        const fs::path from = fs::path(GRIDMERE_SOURCE_DIR) / "tests/fixtures/saves" / name;
        for (const char* document : {"config", "data"})
            fs::copy_file(from / document, dir / document, fs::copy_options::overwrite_existing);
        gameStats.getData();
        ASSERT_TRUE(gameStats.gotData);
        const auto grid = documents::load("data");
        ASSERT_TRUE(grid);
        gameStats.myMap = true;
        ASSERT_TRUE(gameStats.applySavedMap(*grid));
    }
    // The anchors of the map by code, land pieces and trees (the "t" codes) left out.
    static std::map<std::string, int> buildingAnchors() {
        std::map<std::string, int> count;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                const std::string code(buildings[x][y].building);
                if (!code.empty() && !(code[0] == 't' && code.size() > 1 && std::isdigit(code[1])))
                    ++count[code];
            }
        return count;
    }
};

struct Fixture {
    const char* name;  // the commit whose game wrote it
    std::int64_t money;
    double xp;
    std::string cityName;
    int houses;        // anchors of the small house
    bool built;        // the two houses the player built, at (94, 94) and (98, 98)
    bool waitingKeys;  // the record holds the waiting-reward keys
};

const Fixture fixtures[] = {
    // A new city with its starter buildings, saved once by its first play.
    {"3cedeb1", 2000000, 0, "New City", 4, false, false},
    // The starter city with two houses built through the catalogue.
    {"37de9cb", 2026000, 20, "new city", 6, true, true},
};

}  // namespace

struct EarlierSave : SavedCity, ::testing::WithParamInterface<Fixture> {};

// The city that comes out of each fixture; a save then writes today's format, with the map grid
// byte for byte as the earlier build wrote it.
TEST_P(EarlierSave, LoadsAndSavesAgainInTodaysFormat) {
    const Fixture& f = GetParam();
    const fs::path from = fs::path(GRIDMERE_SOURCE_DIR) / "tests/fixtures/saves" / f.name;
    const auto stored = documents::decipher(fileText(from / "config"));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains(saveformat::versionKey));
    EXPECT_EQ(stored->contains("achievementsWaiting"), f.waitingKeys);

    loadFixture(f.name);
    EXPECT_EQ(gameStats.getMoney(), f.money);
    EXPECT_EQ(gameStats.getGold(), 50);
    EXPECT_EQ(gameStats.level, 1);
    EXPECT_EQ(gameStats.xp, f.xp);
    EXPECT_EQ(gameStats.cityName, f.cityName);
    EXPECT_EQ(gameStats.firstLoad, 0);
    EXPECT_EQ(gameStats.unknownKeys->size(), 0u);
    EXPECT_FALSE(_customerDebug);
    // The starter city's buildings and the houses built on it, a padlock on every locked block.
    std::map<std::string, int> expected = {{"c1", 2}, {"c166", 1}, {"f1", 2}, {"f2", 2},
                                           {"u1", 1}, {"u3", 1},   {"u5", 1}, {"padlock", 1584}};
    expected["r1"] = f.houses;
    EXPECT_EQ(buildingAnchors(), expected);
    EXPECT_EQ(std::string(buildings[96][99].building), "r1");
    for (auto [x, y] : {std::pair{94, 94}, std::pair{98, 98}})
        EXPECT_EQ(std::string(buildings[x][y].building), f.built ? "r1" : "") << x << "," << y;

    gameStats.saveMap(true, nullptr);
    const auto record = documents::load("config");
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[saveformat::versionKey], saveformat::current);
    EXPECT_TRUE(record->contains("achievementsWaiting") && record->contains("challengesWaiting"));
    EXPECT_EQ((*record)["money"], f.money);
    EXPECT_EQ(fileText(dir / "data"), fileText(from / "data"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EarlierSave, ::testing::ValuesIn(fixtures),
                         [](const auto& info) { return std::string("written_by_") + info.param.name; });

// The steps from each format: a record without a version is of format 0 and is brought up to the
// current one; the steps add only what a format lacked; a current or newer record is left as it is.
TEST(SaveFormat, OlderRecordsAreBroughtUpStepByStep) {
    using saveformat::Migration;
    struct Case {
        json record;
        Migration result;
        json after;
    };
    // What a format-0 record becomes: its keys, format 1 and, where it had none, no waiting reward.
    const auto atOne = [](json keys) {
        keys["formatVersion"] = 1;
        for (const char* key : {"achievementsWaiting", "challengesWaiting"})
            if (!keys.contains(key)) keys[key] = "";
        return keys;
    };
    const json waiting = {{"achievementsWaiting", "01"}, {"challengesWaiting", "1"}};
    const Case cases[] = {
        // Format 0 from before rewards could wait across a restart: nothing waits.
        {{{"xp", 5}}, Migration::Migrated, atOne({{"xp", 5}})},
        // Format 0 that holds waiting rewards keeps them.
        {waiting, Migration::Migrated, atOne(waiting)},
        // A version that is no format counts as 0.
        {{{"formatVersion", "1"}}, Migration::Migrated, atOne(json::object())},
        {{{"formatVersion", -1}}, Migration::Migrated, atOne(json::object())},
        // Current and newer formats, and what is no record, are not touched.
        {{{"formatVersion", 1}}, Migration::None, {{"formatVersion", 1}}},
        {{{"formatVersion", 2}, {"xp", 5}}, Migration::Newer, {{"formatVersion", 2}, {"xp", 5}}},
        {{{"formatVersion", 1.5}}, Migration::Newer, {{"formatVersion", 1.5}}},
        {json::array({1, 2}), Migration::None, json::array({1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.dump());
        json record = c.record;
        EXPECT_EQ(saveformat::migrate(record), c.result);
        EXPECT_EQ(record, c.after);
    }
    EXPECT_EQ(saveformat::versionOf(json{{"formatVersion", 1.5}}), 2);
    EXPECT_EQ(saveformat::versionOf(json{{"formatVersion", 0.5}}), 0);
}

// A record of a newer format is read as it stands and, like one of a newer build, turns saving off
// for the run: the document on the device stays as the newer build wrote it.
TEST_F(SavedCity, RecordOfANewerFormatIsReadButNeverSavedOver) {
    const json newer = {
        {"formatVersion", saveformat::current + 1}, {"xp", 500}, {"firstLoad", 0}, {"futureKey", 7}};
    const auto text = documents::encipher(newer);
    ASSERT_TRUE(text);
    std::ofstream(dir / "config", std::ios::binary) << *text;

    gameStats.getData();
    EXPECT_EQ(gameStats.xp, 500);
    EXPECT_TRUE(_customerDebug);
    EXPECT_TRUE(printed("is newer than this build's"));
    EXPECT_EQ((*gameStats.unknownKeys)["futureKey"], 7);

    gameStats.xp = 900;
    gameStats.saveData();
    EXPECT_EQ(fileText(dir / "config"), *text);
}

// The saved city record: defaults, clamps, checked types, unknown keys, goal texts, friends and the
// message log, and a round trip of every key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "model/constants.hpp"
#include "model/goaltables.hpp"
#include "model/warehouse.hpp"
#include "persistence/saveformat.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "text/translate.hpp"

using nlohmann::json;
using namespace gridmere;

namespace {

// GoogleTest builds a new fixture object for each test, so s and console start fresh. The
// warehouse, the device ID, the device clock and the console sink live outside the fixture and are
// shared with other tests, which is why SetUp gives them known values before a record is read.
class Record : public ::testing::Test {
  protected:
    void SetUp() override {
        warehouse.reset();
        // A fatal failure in SetUp keeps the test body from running, and the bodies below index
        // straight into the goal tables.
        ASSERT_TRUE(loadGoalTables().ok);
        setRunningBuildNumber(1.38);
        _deviceID = "dev-1";
        testsupport::freezeDeviceClock(std::int64_t{1700000000});
        // The game time runs 500 seconds ahead of the frozen device clock, so a fallback taken
        // from the wrong one of the two shows up in the expected values.
        s.gameTime = 1700000500;
        previous = engine::console::setSink([this](std::string_view line) { console.emplace_back(line); });
    }
    void TearDown() override {
        // The sink's lambda holds a pointer to this fixture, so it must be out of the console
        // before the object is destroyed.
        engine::console::setSink(previous);
        warehouse.reset();
        _deviceID.clear();
    }

    GameStats s;
    std::vector<std::string> console;
    engine::console::Sink previous;
};

// Counts runs of equal neighbouring names, so the rows of one group must stand together: names a,
// a, b give 2, but a, b, a would give 3. No rows give 0.
std::size_t groupCount(const std::vector<AchievementRow>& rows) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i].name != rows[i - 1].name) ++n;
    return n;
}

}  // namespace

TEST_F(Record, MinimalRecordReadsWithDefaults) {
    // A braced list whose entries are all pairs led by a string becomes a JSON object, here with
    // the single key xp. Everything else checked below is therefore a default.
    s.applySavedStats(json{{"xp", 500}});
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.xp, 500);
    EXPECT_EQ(s.getMoney(), 2000000);
    EXPECT_EQ(s.getGold(), 50);
    EXPECT_EQ(s.happiness, 100);
    EXPECT_EQ(s.startHappiness, 100);
    EXPECT_EQ(s.citySize, 1);
    EXPECT_EQ(s.lastNotificationID, 1000);
    EXPECT_EQ(s.firstLoad, 1);
    EXPECT_EQ(s.tutorialStep, 1);
    EXPECT_EQ(s.sound, 1);
    EXPECT_EQ(s.music, 1);
    EXPECT_EQ(s.dayNight, 1);
    EXPECT_EQ(s.weather, 1);
    EXPECT_EQ(s.detail, 1);
    EXPECT_EQ(s.cityAdvisor, 1);
    EXPECT_EQ(s.showAoE, 0);
    EXPECT_EQ(s.rapidBuild, 0);
    EXPECT_EQ(s.fbId, "0");
    EXPECT_EQ(s.appRatedValue, 0);
    EXPECT_EQ(s.timeLastDailyBonus, 1700000500);            // the game time
    EXPECT_EQ(s.timeLastPresentBonus, 1700000000 - 86400);  // the device clock less a day
    EXPECT_EQ(s.startVersion, 1.38);
    EXPECT_EQ(warehouse.capacity, 1);
    EXPECT_TRUE(warehouse.items.empty());
    // Progress is held once for each achievement group, not once for each row of the table.
    EXPECT_EQ(s.achievements.size(), groupCount(achievements));
    for (auto& [name, progress] : s.achievements) EXPECT_EQ(progress.star, 0) << name;
    EXPECT_TRUE(console.empty());  // a valid record prints nothing
}

TEST_F(Record, MoneyAndGoldAreClamped) {
    struct Case {
        json money, gold;
        std::int64_t expectedMoney, expectedGold;
    };
    // Money is held to at most 10^15 and gold to 0 through 10^7, with values just below, on and
    // above a limit. 18446744073709551615 is 2^64 - 1, which a signed 64-bit number cannot hold:
    // it must end at the upper limit and not wrap to a negative amount and so to 0. The fraction
    // of 12.9 is dropped.
    const Case cases[] = {
        {json(5000000000000000LL), json(-3), 1000000000000000LL, 0},
        {json(1000000000000000LL), json(10000000), 1000000000000000LL, 10000000},
        {json(999999999999999LL), json(25000000), 999999999999999LL, 10000000},
        {json(1e300), json(12.9), 1000000000000000LL, 12},
        {json(18446744073709551615ULL), json(-1e300), 1000000000000000LL, 0},
    };
    for (const auto& c : cases) {
        s.applySavedStats(json{{"money", c.money}, {"gold", c.gold}});
        EXPECT_EQ(s.getMoney(), c.expectedMoney) << c.money;
        EXPECT_EQ(s.getGold(), c.expectedGold) << c.gold;
    }
    // The limits must hold on the way out too, whatever the setters were given: 7 * 10^15 is
    // written as 10^15 and -5 gold as 0.
    s.setMoney(std::int64_t{7000000000000000LL});
    s.setGold(std::int64_t{-5});
    json record = s.buildRecord();
    EXPECT_EQ(record["money"], 1000000000000000LL);
    EXPECT_EQ(record["gold"], 0);
}

// Each case feeds a record with one bad value and expects two things: the field takes its default,
// and the console receives one line about it.
TEST_F(Record, ValuesOfTheWrongTypeTakeTheDefault) {
    std::vector<std::vector<int>> grid(40, std::vector<int>(40, 0));
    // Three grids that each break one rule: 39 rows in place of 40, a cell holding 2, and a row of
    // only two cells. In all three the cell for area (20, 20) is 0, so finding that area unlocked
    // proves that the whole grid was refused and the default used, not just the bad part.
    json shortGrid = json(std::vector<std::vector<int>>(39, std::vector<int>(40, 0)));
    json twoGrid = json(grid);
    twoGrid[3][4] = 2;
    json raggedGrid = json(grid);
    raggedGrid[5] = json::array({1, 0});

    struct Case {
        const char* key;
        json value;
        std::function<void(const GameStats&)> check;
    };
    const Case cases[] = {
        {"level", "12", [](const GameStats& g) { EXPECT_EQ(g.level, 1); }},
        {"money", "lots", [](const GameStats& g) { EXPECT_EQ(g.getMoney(), 2000000); }},
        {"happiness", true, [](const GameStats& g) { EXPECT_EQ(g.happiness, 100); }},
        {"cityName", 5, [](const GameStats& g) { EXPECT_EQ(g.cityName, ""); }},
        {"friends", json::array(), [](const GameStats& g) { EXPECT_EQ(g.friends, ""); }},
        {"fbId", json::object(), [](const GameStats& g) { EXPECT_EQ(g.fbId, "0"); }},
        {"lastThirtyDays", "x", [](const GameStats& g) { EXPECT_TRUE(g.lastThirtyDays->empty()); }},
        {"warehouse", json::object(), [](const GameStats&) { EXPECT_TRUE(warehouse.items.empty()); }},
        {"achievements", 21, [](const GameStats& g) { EXPECT_EQ(g.achievements.begin()->second.star, 0); }},
        {"unlockedAreas", shortGrid, [](const GameStats& g) { EXPECT_TRUE(g.isAreaUnlocked(20, 20)); }},
        {"unlockedAreas", twoGrid, [](const GameStats& g) { EXPECT_TRUE(g.isAreaUnlocked(20, 20)); }},
        {"unlockedAreas", raggedGrid, [](const GameStats& g) { EXPECT_TRUE(g.isAreaUnlocked(20, 20)); }},
        {"unlockedAreas", "open", [](const GameStats& g) { EXPECT_TRUE(g.hasAreaGrid()); }},
        // A number that is no time takes the fallback of an absent one, the game time.
        {"timeLastDailyBonus", 1e300,
         [](const GameStats& g) { EXPECT_EQ(g.timeLastDailyBonus, 1700000500); }},
        {"timeLastDailyBonus", -1e19,
         [](const GameStats& g) { EXPECT_EQ(g.timeLastDailyBonus, 1700000500); }},
    };
    for (const auto& c : cases) {
        // One s serves all the cases, so the area grid and the captured lines are cleared of what
        // the case before left behind.
        s.resetUnlockedAreas();
        console.clear();
        s.applySavedStats(json{{c.key, c.value}});
        c.check(s);
        // Exactly one line: the bad value is reported once, and the many keys this record lacks
        // are not reported at all.
        EXPECT_EQ(console.size(), 1u) << c.key << " " << c.value;
    }
    // A time held that is no time is written as no date, not converted blindly.
    s.timeLastDailyBonus = 1e300;
    EXPECT_EQ(s.buildRecord()["lastDailyBonus"], "");

    // A record that is not an object at all reads as an empty one.
    console.clear();
    s.applySavedStats(json::array({1, 2}));
    EXPECT_EQ(s.getMoney(), 2000000);
    EXPECT_EQ(console.size(), 1u);
}

// s has to carry keys it does not know from applySavedStats to buildRecord, or loading and saving
// a city would drop them. The nested value checks that arrays, objects and fractions come back
// equal, and level that a known key is still written next to them.
TEST_F(Record, UnknownKeysAreWrittenBackUnchanged) {
    json future = {{"nested", {1, 2, {{"a", "b"}}}}, {"n", 3.5}};
    s.applySavedStats(json{{"futureKey", future}, {"otherNew", "x"}, {"level", 4}});
    json record = s.buildRecord();
    EXPECT_EQ(record["futureKey"], future);
    EXPECT_EQ(record["otherNew"], "x");
    EXPECT_EQ(record["level"], 4);
}

// A goal text holds one character for each goal, matched by position. "21" gives the first group 2
// stars, the second 1 and the groups past its end 0.
TEST_F(Record, GoalTextsPadAndIgnoreWhatIsNotADigit) {
    s.applySavedStats(json{{"achievements", "21"}, {"challenges", "1x1"}, {"tutorials", "01"}});
    std::vector<std::string> groups;
    // Collects the group names in table order, since position in this order decides which
    // character belongs to which group.
    for (const auto& row : achievements)
        if (groups.empty() || groups.back() != row.name) groups.push_back(row.name);
    // Fatal, because groups[3] is indexed below.
    ASSERT_GE(groups.size(), 4u);
    EXPECT_EQ(s.achievements[groups[0]].star, 2);
    EXPECT_EQ(s.achievements[groups[1]].star, 1);
    EXPECT_EQ(s.achievements[groups[2]].star, 0);
    EXPECT_EQ(s.achievements[groups[3]].star, 0);

    // The letter in "3a4" counts as 0 but keeps its place, so the 4 still goes to the third group.
    // The second group had 1 star from the read before and must fall back to 0: a new record
    // replaces the progress and does not add to it.
    s.applySavedStats(json{{"achievements", "3a4"}, {"challenges", "1x1"}, {"tutorials", "01"}});
    EXPECT_EQ(s.achievements[groups[0]].star, 3);
    EXPECT_EQ(s.achievements[groups[1]].star, 0);
    EXPECT_EQ(s.achievements[groups[2]].star, 4);
    EXPECT_TRUE(s.challenges[challenges[0].name].complete);
    EXPECT_FALSE(s.challenges[challenges[1].name].complete);
    // Tutorials are looked up by their number as text, counted from 1, so the first character of
    // "01" belongs to "1".
    EXPECT_FALSE(s.tutorials["1"].complete);
    EXPECT_TRUE(s.tutorials["2"].complete);

    json record = s.buildRecord();
    const std::string text = record["achievements"];
    // The writer gives one digit for each group whatever length was read, so "3a4" comes back as
    // 3040 and so on.
    EXPECT_EQ(text.size(), groups.size());
    EXPECT_EQ(text.substr(0, 4), "3040");
    EXPECT_EQ(record["tutorials"].get<std::string>().substr(0, 3), "010");
}

// Of 150 entries the reader keeps f51 to f150 and turns them round, so the list runs from f150
// down to f51. The comma that ends the text adds no empty entry.
TEST_F(Record, FriendsKeepTheLastHundredLastFirst) {
    std::string text;
    for (int i = 1; i <= 150; ++i) text += "'f" + std::to_string(i) + "',";
    s.applySavedStats(json{{"friends", text}});
    std::string expected;
    for (int i = 150; i > 50; --i)
        expected += (i == 150 ? "" : ",") + std::string("'f") + std::to_string(i) + "'";
    EXPECT_EQ(s.friends, expected);

    // Each read reverses the list, so reading the result once more restores the order of the
    // original text.
    s.applySavedStats(json{{"friends", s.friends}});
    std::string original;
    for (int i = 51; i <= 150; ++i)
        original += (i == 51 ? "" : ",") + std::string("'f") + std::to_string(i) + "'";
    EXPECT_EQ(s.friends, original);

    // An empty entry left by a removed friend counts as an entry.
    s.applySavedStats(json{{"friends", "'a',,'b'"}});
    EXPECT_EQ(s.friends, "'b',,'a'");

    // Written back, the list keeps the order it was read in, load after load.
    s.myMap = true;
    s.firstLoad = 0;
    // Since the reader reverses, the writer must reverse as well; otherwise the order would flip
    // with every load. The record therefore says 'a',,'b' while s holds 'b',,'a', in odd and even
    // rounds alike.
    for (int round = 0; round < 3; ++round) {
        json record = s.buildRecord();
        EXPECT_EQ(record["friends"], "'a',,'b'");
        s.applySavedStats(record);
        EXPECT_EQ(s.friends, "'b',,'a'");
    }
}

// The comma separates messages in the written log, so commas inside a message need another form: a
// comma with a blank becomes " - ", and a bare comma is dropped. Times are not written. In the
// city name the & turns into a blank, which makes three in a row.
TEST_F(Record, TextFormsOfTheWriter) {
    s.cityName = "Salt & Pepper";
    s.firstLoad = 0;
    s.tutorialStep = 10;
    s.messageLog = {{"Power low, build a plant", "12:00"}, {"a,b", ""}, {"plain", ""}};
    json record = s.buildRecord();
    EXPECT_EQ(record["cityName"], "Salt   Pepper");
    EXPECT_EQ(record["tutorialStep"], 1);
    EXPECT_EQ(record["cityAdvisorLog"], "Power low - build a plant,ab,plain");
    // A step of 10 was written as 1 above, whereas 15 is written as it stands.
    s.tutorialStep = 15;
    EXPECT_EQ(s.buildRecord()["tutorialStep"], 15);

    GameStats back;
    // Four messages are in place and the record brings three. The reader overwrites from the front
    // and leaves the fourth alone, so the size stays 4 and "kept" survives.
    back.messageLog = {{"", ""}, {"", ""}, {"", ""}, {"kept", "t"}};
    back.applySavedStats(record);
    ASSERT_EQ(back.messageLog.size(), 4u);
    EXPECT_EQ(back.messageLog[0].message, "Power low, build a plant");
    EXPECT_EQ(back.messageLog[0].time, "");
    EXPECT_EQ(back.messageLog[1].message, "ab");  // a comma without a blank is lost
    EXPECT_EQ(back.messageLog[3].message, "kept");

    // The log is cut at 15,000 characters, not bytes.
    s.messageLog = {{std::string(20000, 'x'), ""}};
    EXPECT_EQ(s.buildRecord()["cityAdvisorLog"].get<std::string>().size(), 15000u);
    std::string wide;
    // The é takes two bytes in UTF-8, so 15,000 characters make 30,000 bytes. A cut by bytes would
    // give 15,000 here and could split a character.
    for (int i = 0; i < 16000; ++i) wide += "é";
    s.messageLog = {{wide, ""}};
    EXPECT_EQ(s.buildRecord()["cityAdvisorLog"].get<std::string>().size(), 30000u);
}

TEST_F(Record, ReaderRules) {
    // notificationsCollected: only ",'0'" pieces go.
    s.applySavedStats(json{{"notificationsCollected", "'0','5','0','7','0'"}});
    EXPECT_EQ(s.notificationsCollected, "'0','5','7'");

    // unlockedBuildingsCount counted from the codes when absent.
    struct Count {
        const char* codes;
        double expected;
    };
    // The closing bar of "r1|c2|" starts no third code, and a last code without a bar still
    // counts.
    for (auto c : {Count{"r1|c2|", 2}, Count{"r1", 1}, Count{"", 0}}) {
        s.applySavedStats(json{{"unlockedBuildings", c.codes}});
        EXPECT_EQ(s.unlockedBuildingsCount, c.expected) << c.codes;
    }
    // A stored count wins over counting, even where it disagrees with the two codes.
    s.applySavedStats(json{{"unlockedBuildings", "r1|c2|"}, {"unlockedBuildingsCount", 7}});
    EXPECT_EQ(s.unlockedBuildingsCount, 7);

    // A stored number as an account identifier becomes its text; tutorialStep is 1 while firstLoad is 1.
    s.applySavedStats(json{{"fbId", 1234567890123}, {"tutorialStep", 9}, {"firstLoad", 1}});
    EXPECT_EQ(s.fbId, "1234567890123");
    EXPECT_EQ(s.tutorialStep, 1);

    // The language of the game's own record goes to the translation; another record's does not.
    language.reset();
    s.applySavedStats(json{{"language", "fr"}});
    EXPECT_EQ(language.getLanguage(), "");
    gameStats.language = "en";
    // A record without a language leaves both the field and the translation as they were.
    gameStats.applySavedStats(json::object());
    EXPECT_EQ(language.getLanguage(), "");
    EXPECT_EQ(gameStats.language, "en");
    gameStats.applySavedStats(json{{"language", "de"}});
    EXPECT_EQ(language.getLanguage(), "de");
    // gameStats and language are globals that TearDown does not touch, so the test puts them back
    // itself.
    gameStats.resetForTests();
    language.reset();

    // The warehouse from its list and capacity.
    s.applySavedStats(json{{"warehouse", json::array({{{"building", "r1"}, {"upgrade", 0}},
                                                      {{"building", "r1"}, {"upgrade", 3}}})},
                           {"warehouseCapacity", 4}});
    ASSERT_EQ(warehouse.items.size(), 1u);
    EXPECT_EQ(warehouse.items[0].values, (std::vector<int>{0, 3}));
    EXPECT_EQ(warehouse.capacity, 4);
}

// A new install differs from a record that merely lacks its keys: citySize and lastNotificationID
// are 0 here, but 1 and 1000 after reading a minimal record.
TEST_F(Record, NewInstallValues) {
    language.loadTableText(R"({"New City": {"de": "Neue Stadt"}})");
    language.setLanguage("de");
    s.init();
    s.setNewInstallValues();
    // Translated before the reset, which the name is then compared with. The check that it differs
    // from "New City" keeps the comparison from passing on untranslated text.
    const std::string translated = language.translate("New City");
    language.reset();
    EXPECT_NE(translated, "New City");
    EXPECT_EQ(s.cityName, translated);
    EXPECT_EQ(s.citySize, 0);
    EXPECT_EQ(s.lastNotificationID, 0);
    EXPECT_EQ(s.getMoney(), 2000000);
    EXPECT_EQ(s.getGold(), 50);
    EXPECT_EQ(s.firstLoad, 1);
    EXPECT_FALSE(s.firstInstall.empty());
    EXPECT_EQ(s.currentVersion, 1.38);
    // These two neighbours lie on either side of the border of the area open at the start.
    EXPECT_TRUE(s.isAreaUnlocked(19, 19));
    EXPECT_FALSE(s.isAreaUnlocked(18, 19));
}

// A record with every key is written, read into a fresh object and written again: the two records
// are equal apart from the keys the reader leaves to others.
TEST_F(Record, EveryKeyRoundTrips) {
    // Reading an empty object fills in the defaults, so the record built from it supplies the full
    // set of written keys to change below.
    s.applySavedStats(json::object());
    json first = s.buildRecord();
    // Give every numeric key a distinct value of its own, then every other key a non-default value.
    int n = 3;
    for (auto it = first.begin(); it != first.end(); ++it)
        if (it.value().is_number()) it.value() = n++;
    first[saveformat::versionKey] = saveformat::current;  // a record of this build's format
    // Money and gold stay inside their limits, since a clamped value would not come back equal.
    first["money"] = 123456789012345LL;
    first["gold"] = 9876543;
    // While firstLoad is 1 the reader forces tutorialStep to 1, so it must be 0 for the 20 to
    // survive.
    first["firstLoad"] = 0;
    first["tutorialStep"] = 20;
    first["cityName"] = "Harbour Town";
    first["friends"] = "'a','b',,'c'";
    first["fbId"] = "fb1";
    first["gpId"] = "gp1";
    first["appleId"] = "ap1";
    first["notificationsCollected"] = "'3','4'";
    first["unlockedBuildings"] = "r1|c2|";
    first["language"] = "fr";
    first["resetLog"] = "hard Mon Jan  1 00:00:00 2024, ";
    first["firstInstall"] = "Mon Jan  1 00:00:00 2024";
    first["lastThirtyDays"] = json::array({{{"income", 5}}, {{"income", 7}}});
    first["warehouse"] = json::array({{{"building", "r1"}, {"values", {0, 3}}, {"count", 2}},
                                      {{"building", "c2"}, {"values", {10}}, {"count", 1}}});
    // Already in the written form, with " - " for a comma inside a message; the reader turns it
    // into a comma and the writer turns it back.
    first["cityAdvisorLog"] = "first - with comma,second";
    std::vector<std::vector<int>> areas(40, std::vector<int>(40, 0));
    areas[0][39] = 1;
    areas[20][21] = 1;
    first["unlockedAreas"] = areas;
    // Only the characters change and the length stays, so neither padding nor cutting can alter
    // the text. The digits run through 0 to 5.
    std::string goals = first["achievements"];
    for (std::size_t i = 0; i < goals.size(); ++i) goals[i] = static_cast<char>('0' + i % 6);
    first["achievements"] = goals;
    std::string done = first["challenges"];
    for (std::size_t i = 0; i < done.size(); ++i) done[i] = i % 3 ? '1' : '0';
    first["challenges"] = done;
    first["futureKey"] = {{"kept", true}};

    // A fresh object, so no value in the second record can be left over from s.
    GameStats reader;
    reader.gameTime = s.gameTime;
    reader.applySavedStats(first);
    json second = reader.buildRecord();
    for (const char* notRead :
         {"tutorialsCompleted", "netWorth", "resumeCount", "balance", "lastDailyBonus", "currentGameTime",
          "version", "currentVersion", "deviceID", "device", "power"}) {
        first.erase(notRead);
        second.erase(notRead);
    }
    // On failure the message is a JSON patch that names the keys that differ.
    EXPECT_TRUE(first == second) << json::diff(first, second).dump();
    EXPECT_EQ(reader.getMoney(), 123456789012345LL);
    // The counts add up: 2 of r1 and 1 of c2.
    EXPECT_EQ(warehouse.getCountOfBuildings(), 3);
    // Areas are numbered from 1 and the grid from 0, so areas[0][39] is area (1, 40).
    EXPECT_TRUE(reader.isAreaUnlocked(1, 40));
}

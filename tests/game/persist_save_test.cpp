// The map save: its refusals, one consistent state of the map, failures that keep the old
// documents, and the loader's padlocks.
#include <fstream>

#include "model/mapgen.hpp"
#include "persist_fixture.hpp"

using namespace gridmere;
using nlohmann::json;
using persisttest::PersistTest;

namespace {

struct MapSave : PersistTest {
    void SetUp() override {
        PersistTest::SetUp();
        gameStats.firstLoad = 0;
        engine::seedRandom(11);
        generateNewMap({});
        gameStats.myMap = true;
    }
    static std::optional<json> document(const char* name) { return documents::load(name); }
};

}  // namespace

TEST_F(MapSave, RefusalsInOrder) {
    struct Case {
        const char* what;
        bool myMap;
        int firstLoad;
        bool saving;
        bool forced;
        bool callbackCalled;
        const char* line;
    };
    for (const Case c : {Case{"visited city", false, 0, false, true, false, "no save as not our map"},
                         Case{"tutorial", true, 1, false, true, true, "no save as in intro"},
                         Case{"stepping", true, 0, true, false, true, "no save as already saving"}}) {
        lines.clear();
        gameStats.myMap = c.myMap;
        gameStats.firstLoad = c.firstLoad;
        gameStats.saving = c.saving;
        bool called = false;
        gameStats.saveMap(c.forced, [&] { called = true; });
        EXPECT_EQ(called, c.callbackCalled) << c.what;
        EXPECT_TRUE(printed(c.line)) << c.what;
        EXPECT_FALSE(document("data")) << c.what;
        EXPECT_FALSE(document("config")) << c.what;
    }
    // A forced save starts even while another steps.
    gameStats.myMap = true;
    gameStats.firstLoad = 0;
    gameStats.saving = true;
    bool called = false;
    gameStats.saveMap(true, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(document("data"));
    EXPECT_FALSE(gameStats.saving);
}

TEST_F(MapSave, SteppingSaveWritesTheMapAsItWasWhenAskedFor) {
    gameStats.saveMap();
    EXPECT_TRUE(gameStats.saving);
    EXPECT_FALSE(document("data"));
    // A second unforced save is refused while the first one runs.
    lines.clear();
    gameStats.saveMap();
    EXPECT_TRUE(printed("no save as already saving"));

    // The player moves a building before the write: the save holds the map of the asking frame,
    // with the building once.
    const auto before = tileTexts();
    TileModule::initInto(buildings[150][150], 150, 150, std::optional<std::string_view>("1,r1"));
    rt.runFrames(2);
    EXPECT_FALSE(gameStats.saving);
    auto grid = document("data");
    ASSERT_TRUE(grid);
    EXPECT_EQ((*grid)[149][149], before[149 * 200 + 149]);
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) ASSERT_EQ((*grid)[x - 1][y - 1], before[(x - 1) * 200 + (y - 1)]);
    // The record follows the map.
    EXPECT_TRUE(document("config"));
}

TEST_F(MapSave, ForcedSaveWhileAnotherStepsWaitsAndThenWritesTheLaterMap) {
    gameStats.saveMap();
    // The tool ends while the first save steps: its forced save must not write beside it.
    TileModule::initInto(buildings[150][150], 150, 150, std::optional<std::string_view>("1,r1"));
    const std::string later = tileStringOf(buildings[150][150]);
    lines.clear();
    gameStats.saveMap(true);
    EXPECT_TRUE(printed("save queued after the running one"));
    EXPECT_TRUE(gameStats.forcedSaveQueued);
    rt.runFrames(1);
    auto first = document("data");
    ASSERT_TRUE(first);
    EXPECT_NE((*first)[149][149], later);
    rt.runFrames(3);
    EXPECT_FALSE(gameStats.saving);
    EXPECT_FALSE(gameStats.forcedSaveQueued);
    auto second = document("data");
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[149][149], later);
}

TEST_F(MapSave, FailedOrAbortedSaveKeepsTheOldDocumentsAndClearsSaving) {
    gameStats.saveMap(true, nullptr);
    const auto oldData = document("data");
    const auto oldConfig = document("config");
    ASSERT_TRUE(oldData && oldConfig);

    // The map cannot be written (the place of its new text is taken by a folder).
    std::filesystem::create_directories(dir / "data.next");
    gameStats.xp = 12345;
    TileModule::initInto(buildings[150][150], 150, 150, std::optional<std::string_view>("1,r1"));
    bool called = false;
    gameStats.saveMap(true, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(gameStats.saving);
    EXPECT_EQ(document("data"), oldData);
    EXPECT_EQ(document("config"), oldConfig);
    std::filesystem::remove_all(dir / "data.next");

    // The city is removed while a stepping save waits: nothing is written.
    gameStats.saveMap();
    gameStats.removeMap();
    rt.runFrames(2);
    EXPECT_FALSE(gameStats.saving);
    EXPECT_EQ(document("data"), oldData);
}

TEST_F(MapSave, SavedCityLoadsBackTileForTile) {
    // Networks, textures, timers and buildings of every kind of field, each on its tile's height.
    auto put = [](int x, int y, const std::string& rest) {
        const std::string record = std::to_string(buildings[x][y].landHeight) + rest;
        TileModule::initInto(buildings[x][y], x, y, std::optional<std::string_view>(record));
    };
    put(101, 102, ",c1,,1,,,,3,1700000100,,,,4,,,,,1700000200");
    put(102, 102, ",,5,,13,13,,,,1,2,,,,2");
    put(103, 102, ",,1,,22,,,,,,,,,-1");
    put(104, 102, ",,10,,,,14,,,,,4,,,,7,9");
    gameStats.saveMap(true, nullptr);
    const auto saved = tileTexts();

    gameStats.removeMap();
    gameStats.gameTime += 5000;
    auto grid = document("data");
    ASSERT_TRUE(grid);
    ASSERT_TRUE(gameStats.applySavedMap(*grid));
    const auto loaded = tileTexts();
    for (std::size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(loaded[i], saved[i]) << "tile " << i / 200 + 1 << "," << i % 200 + 1;
    EXPECT_EQ(buildings[101][102].timeLastYield, 1700000100);
    EXPECT_EQ(buildings[101][102].groundType, 4);
    EXPECT_TRUE(buildings[102][102].isRoad && buildings[102][102].isPath);
}

// A save stopped at any step, as a kill stops it (at a write the new text is cut short), leaves the
// next load both previous documents until the save's marker is written whole, and both new ones
// from then on: never the new map beside the previous record.
TEST_F(MapSave, SaveStoppedAtAnyStepLoadsTheWholeOldOrTheWholeNewPair) {
    const std::vector<std::pair<std::string, bool>> steps = {
        {"write data.next", false},
        {"sync data.next", false},
        {"write config.next", false},
        {"sync config.next", false},
        {"write savepair", false},
        {"sync savepair", true},
        {"commit", true},
        {"rename data.next", true},
        {"rename config.next", true},
        {"sync directory", true},
        {"remove savepair", true},
    };
    auto city = [](int n) {
        gameStats.xp = n;
        TileModule::initInto(buildings[150][150], 150, 150,
                             std::optional<std::string_view>(std::to_string(n)));
    };
    // What the next start loads: the record's XP and the tile's height, which each save sets alike.
    auto loadedPair = [] {
        documents::resetForTests();
        const auto config = documents::load("config");
        const auto data = documents::load("data");
        EXPECT_TRUE(config && data);
        if (!config || !data) return std::pair<int, int>{-1, -1};
        return std::pair<int, int>{(*config)["xp"].get<int>(),
                                   std::stoi((*data)[149][149].get<std::string>())};
    };

    // A whole save takes these steps in this order.
    std::vector<std::string> taken;
    documents::setPairStepProbe([&taken](std::string_view step) {
        taken.emplace_back(step);
        return true;
    });
    city(1);
    gameStats.saveMap(true, nullptr);
    ASSERT_EQ(taken.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(taken[i], steps[i].first);

    for (const auto& [stop, committed] : steps) {
        SCOPED_TRACE(stop);
        city(1);
        documents::setPairStepProbe(nullptr);
        gameStats.saveMap(true, nullptr);
        city(2);
        documents::setPairStepProbe([this, stop = stop](std::string_view step) {
            if (step != stop) return true;
            if (step.substr(0, 6) == "write ") std::ofstream(dir / std::string(step.substr(6))) << "U2FsdGVk";
            return false;
        });
        gameStats.saveMap(true, nullptr);
        const int expected = committed ? 2 : 1;
        EXPECT_EQ(loadedPair(), (std::pair<int, int>{expected, expected}));
        // Nothing of the save is left beside the documents.
        for (const char* name : {"data.next", "config.next", "savepair"})
            EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    }
}

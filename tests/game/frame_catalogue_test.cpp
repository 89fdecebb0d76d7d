#include <gtest/gtest.h>

#include <string>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "model/catalogue.hpp"

using namespace gridmere;

namespace {
const BuildingSpec& spec(const std::string& code) {
    return building_Specs.at(static_cast<std::size_t>(building_Dimensions.at(code).index - 1));
}

class FrameCatalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::files::setResourceDirectory(GRIDMERE_SOURCE_DIR "/tests/game/fixtures");
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
        result = loadBuildingCatalogue("buildings_small.json");
    }
    void TearDown() override {
        engine::console::setSink(previous);
        engine::files::resetDirectories();
        clearBuildingCatalogue();
    }
    CatalogueLoadResult result;
    std::vector<std::string> lines;
    engine::console::Sink previous;
};
}  // namespace

TEST_F(FrameCatalogue, NormalisesRecords) {
    ASSERT_TRUE(result.ok) << result.error;
    // Yield 1 is one gold per collection and keeps the file's (absent) period.
    const auto& mine = spec("i48");
    EXPECT_EQ(mine.yield, 0);
    EXPECT_EQ(mine.yieldGold, 1);
    EXPECT_FALSE(mine.timeToYield.has_value());
    EXPECT_EQ(spec("i49").timeToYield, 7200);
    // A money yield without a period collects every hour; a given period stays.
    EXPECT_EQ(spec("r1").timeToYield, 3600);
    EXPECT_EQ(spec("r1").yieldGold, 0);
    // A gold price wipes the money price.
    EXPECT_EQ(mine.price, 0);
    EXPECT_EQ(mine.gold, 20);
    // The sign of a resource tells whether the building needs it.
    EXPECT_TRUE(spec("r1").needsWater);
    EXPECT_FALSE(spec("u5").needsWater);
    EXPECT_TRUE(spec("u5").needsPower);
    EXPECT_FALSE(spec("u5").needsTrash);
    // display defaults to true; an explicit false stays.
    EXPECT_TRUE(spec("r1").display);
    EXPECT_FALSE(spec("t1").display);
    // Defaults of absent values, and lower-cased names.
    const auto& station = spec("m2");
    EXPECT_EQ(station.unlock, 0);
    EXPECT_EQ(station.jobs, 0);
    EXPECT_EQ(station.radius, 0);
    EXPECT_FALSE(station.needsRoad);
    EXPECT_FALSE(station.timeToYield.has_value());
    EXPECT_EQ(station.displayName, "train station");
    EXPECT_EQ(spec("u5").displayName, "water pump");
    // A zero period without a yield stays as the file has it.
    EXPECT_EQ(spec("a2").timeToYield, 0);
}

TEST_F(FrameCatalogue, KeepsEveryField) {
    const auto& station = spec("m2");
    EXPECT_TRUE(station.needsRailway);
    EXPECT_TRUE(station.onRoad);
    EXPECT_TRUE(station.canPlaceOnRoadRail);
    EXPECT_TRUE(station.hasSubway);
    EXPECT_EQ(station.roadPiece, 3);
    EXPECT_EQ(station.url, "https://example.org/station");
    const auto& pump = spec("u5");
    EXPECT_TRUE(pump.nextToWater);
    EXPECT_TRUE(pump.onShore);
    EXPECT_EQ(pump.emitter, "steam");
    EXPECT_EQ(pump.emitterX, 4);
    EXPECT_EQ(pump.emitterY, -30);
    EXPECT_EQ(spec("g1").cityService, "police");
    EXPECT_EQ(spec("g1").radius, 12);
    EXPECT_TRUE(spec("m85").onWater);
    EXPECT_TRUE(spec("m85").isSpecial);
    EXPECT_TRUE(spec("d99").isSeasonal);
    EXPECT_EQ(spec("d99").baseBuilding, "d1");
    EXPECT_EQ(spec("d99").useMask, "d1");
    EXPECT_EQ(spec("a2").employment, "commercial");
    EXPECT_EQ(spec("r1").search, "residential");
    EXPECT_EQ(spec("t1").tile, "texture0");
    EXPECT_EQ(spec("t1").pollution, -10);
    EXPECT_EQ(spec("r1").xp, 5);
}

TEST_F(FrameCatalogue, DimensionsAndSkippedRecords) {
    EXPECT_EQ(building_Dimensions.at("i48").size, 2);
    EXPECT_EQ(building_Dimensions.at("a2").size, 5);
    EXPECT_EQ(building_Dimensions.at("r1").index, 1);
    // A code met twice keeps the entry of its later record; both records stay in the list.
    EXPECT_EQ(building_Dimensions.at("c1").width, 120);
    EXPECT_EQ(spec("c1").displayName, "farm shop ii");
    // The record without a display name is left out with a console line naming it.
    EXPECT_EQ(building_Dimensions.count("r1b"), 0u);
    ASSERT_EQ(result.skipped, std::vector<std::string>{"r1b"});
    bool named = false;
    for (const auto& l : lines) named = named || l.find("r1b") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(building_Specs.size(), 12u);
    for (const auto& [code, dim] : building_Dimensions) EXPECT_EQ(building_Specs[dim.index - 1].name, code);
}

TEST_F(FrameCatalogue, IntegrityTest) {
    EXPECT_TRUE(runCatalogueIntegrityTest("r1", 1000, 1e9, 1e6));
    EXPECT_EQ(spec("c1").price, 2200);
    // An edited reference price (or a missing reference) prices every building out of reach.
    EXPECT_FALSE(runCatalogueIntegrityTest("r1", 999, 1e9, 1e6));
    for (const auto& b : building_Specs) {
        EXPECT_EQ(b.price, 1e9);
        EXPECT_EQ(b.gold, 1e6);
    }
    loadBuildingCatalogue("buildings_small.json");
    EXPECT_FALSE(runCatalogueIntegrityTest("zz9", 1000, 1e9, 1e6));
}

TEST(FrameCatalogueFailures, UnreadableOrMalformedCatalogue) {
    for (const char* text : {"", "{\"name\": \"r1\"}", "[{\"name\": ", "42"}) {
        auto r = loadBuildingCatalogueText(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(building_Specs.empty());
    }
    engine::files::setResourceDirectory(GRIDMERE_SOURCE_DIR "/tests/game/fixtures");
    auto r = loadBuildingCatalogue("missing.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("missing.json"), std::string::npos);
    engine::files::resetDirectories();
}

// Numbers without an integer value: the width leaves its record out, a road piece counts as absent.
TEST(FrameCatalogueFailures, NumbersWithoutAnIntegerValue) {
    for (const char* width : {"1e300", "\"inf\"", "\"nan\"", "-1e300"}) {
        const std::string text =
            std::string(R"([{"name":"r1","displayName":"R","type":"residential","width":)") + width +
            R"(,"height":30}, {"name":"r2","displayName":"R","type":"residential",)"
            R"("width":60,"height":30}])";
        auto r = loadBuildingCatalogueText(text);
        ASSERT_TRUE(r.ok) << width;
        EXPECT_EQ(r.skipped, std::vector<std::string>{"r1"}) << width;
        EXPECT_EQ(building_Dimensions.count("r2"), 1u);
    }
    for (const char* piece : {"\"nan\"", "1e10", "-1e10", "\"inf\""}) {
        const std::string text = std::string(R"([{"name":"r1","displayName":"R","type":"residential",)"
                                             R"("width":60,"height":30,"roadPiece":)") +
                                 piece + "}]";
        ASSERT_TRUE(loadBuildingCatalogueText(text).ok) << piece;
        EXPECT_FALSE(building_Specs.at(0).roadPiece.has_value()) << piece;
    }
    clearBuildingCatalogue();
}

TEST(FrameCatalogueShipped, ShippedCataloguePassesItsIntegrityTest) {
    engine::files::setResourceDirectory(GRIDMERE_SOURCE_DIR "/content");
    auto r = loadBuildingCatalogue("data/buildings.json");
    engine::files::resetDirectories();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.skipped.empty());
    EXPECT_TRUE(runCatalogueIntegrityTest());
    clearBuildingCatalogue();
}

// Which records a catalogue list holds: the tab and sub-category rules, the search, the new-only
// list, the switches and the early-unlock test.
#include <gtest/gtest.h>

#include "catalogue_fixture.hpp"
#include "model/levelfunctions.hpp"
#include "scenes/catalogue/filters.hpp"

using namespace gridmere;
using cataloguetest::codesOf;
using Codes = std::vector<std::string>;

namespace {

struct Filters : ::testing::Test {
    void SetUp() override {
        testsupport::resetGame();
        ASSERT_TRUE(loadBuildingCatalogueText(cataloguetest::catalogueText).ok);
        gameStats.level = 3;
    }
    void TearDown() override { testsupport::resetGame(); }
    static Codes tab(std::string_view category, std::string_view sub = "all") {
        CatalogueFilter f;
        f.category = std::string(category);
        f.subCategory = std::string(sub);
        return codesOf(selectCatalogue(f));
    }
    static Codes search(const std::string& text) {
        CatalogueFilter f;
        f.search = text;
        return codesOf(selectCatalogue(f));
    }
};

TEST_F(Filters, SearchFindsNamesOnEveryTabByUnlockLevelThenCatalogueOrder) {
    // Special and seasonal records included, the undisplayed one not.
    EXPECT_EQ(search("tow"), (Codes{"c1", "u2", "r3", "r2", "u1"}));
    // Letter case does not count, and no character is special.
    EXPECT_EQ(search("TOW"), search("tow"));
    EXPECT_EQ(search("("), (Codes{"g1"}));
    EXPECT_EQ(search("(hq)"), (Codes{"g1"}));
    EXPECT_EQ(search("."), Codes{});
    EXPECT_EQ(search("%"), Codes{});
}

TEST_F(Filters, TabRulesForSeasonalAndSpecialRecords) {
    struct Case {
        std::string_view category, sub;
        Codes expected;
    };
    const Case cases[] = {
        {"residential", "all", {"r1", "r2"}},  // the seasonal r3 is not on tab 1 ...
        {"residential", "houses", {"r1"}},
        {"residential", "towers", {"r2"}},
        {"industrial", "all", {"i1"}},       // ... but a seasonal industrial record is on tab 3
        {"utilities", "all", {"u1", "u2"}},  // the special utilities record is on tab 5 ...
        {"utilities", "power", {"u1"}},
        {"utilities", "water", {"u2"}},
        {"special", "all", {"u1"}},  // ... and on tab 7
        {"community", "police", {"g1"}},
        {"community", "fire", {}},
        {"transport", "water", {"m1"}},
        {"decorations", "all", {"d1", "l1", "d2"}},
        {"decorations", "parks", {"d1"}},
        {"decorations", "landscape", {"l1"}},
        {"trees", "all", {"t2"}},
        {"farming", "all", {"f1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + std::string(c.sub));
        EXPECT_EQ(tab(c.category, c.sub), c.expected);
    }
    EXPECT_EQ(search("winter"), (Codes{"r3"}));
}

TEST_F(Filters, NewOnlyListHoldsMarkedRecordsAndThoseOfTheCityLevel) {
    CatalogueFilter f;
    f.newOnly = true;
    // r3 unlocks at level 3; d1 and t2 are marked new (unlock 1), sorted by unlock level.
    EXPECT_EQ(codesOf(selectCatalogue(f)), (Codes{"d1", "t2", "r3"}));
}

TEST_F(Filters, SwitchesAndSizes) {
    CatalogueFilter f;
    f.category = "utilities";
    f.hideLocked = true;  // u1 unlocks at 8
    EXPECT_EQ(codesOf(selectCatalogue(f)), (Codes{"u2"}));
    gameStats.unlockedBuildings = "r2|u1|";
    EXPECT_EQ(codesOf(selectCatalogue(f)), (Codes{"u1", "u2"})) << "unlocked early stays listed";

    CatalogueFilter money;
    money.category = "decorations";
    money.showMoney = false;  // the free rock and nothing priced in money
    EXPECT_EQ(codesOf(selectCatalogue(money)), (Codes{"l1"}));
    CatalogueFilter gold;
    gold.category = "utilities";
    gold.showGold = false;
    EXPECT_EQ(codesOf(selectCatalogue(gold)), (Codes{"u2"}));

    CatalogueFilter sized;
    sized.category = "transport";  // the port is 5 tiles wide
    sized.sizes = {true, true, true, false};
    EXPECT_EQ(codesOf(selectCatalogue(sized)), Codes{});
    sized.sizes = {false, false, false, true};
    EXPECT_EQ(codesOf(selectCatalogue(sized)), (Codes{"m1"}));
    sized.search = "o";
    sized.sizes = {false, false, false, false};
    EXPECT_EQ(codesOf(selectCatalogue(sized)), Codes{}) << "all sizes off empties every list";
}

TEST_F(Filters, UnlockedEarlyOnlyForTheWholeCodeBeforeItsBar) {
    gameStats.unlockedBuildings = "r21|c1|";
    EXPECT_TRUE(isBuildingUnlocked("c1"));
    EXPECT_TRUE(isBuildingUnlocked("r21"));
    EXPECT_FALSE(isBuildingUnlocked("r2"));
    EXPECT_FALSE(isBuildingUnlocked("r1"));
    gameStats.level = 1;
    EXPECT_FALSE(countsAsUnlocked(*getBuilding("r2")));
    EXPECT_TRUE(countsAsUnlocked(*getBuilding("c1")));
}

}  // namespace

// The inspector's upgrade panels and its breakdown and figures pop-ups, driven through a small
// inspector host: costs and XP of both tabs, what an upgrade changes, the all-of-kind panel, the
// refusals for short money, and the figures the two pop-ups show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/widgets.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"
#include "scenes/inspector/figurepopups.hpp"
#include "scenes/inspector/upgradepanels.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "support/game/inspectorhost.hpp"
#include "support/game/resetgame.hpp"
#include "text/translate.hpp"
#include "utils/ui.hpp"

using namespace gridmere;

namespace {

using Phase = engine::TouchEvent::Phase;

// The expected costs, XP and gains below are worked out from these entries, so changing a price,
// an xp or a figure here shifts them. For r1, priced 1000, the first level costs 2,200 and each
// later one 1,200 more, as in 2,200 + 3 x 1,200 = 5,800 from level 3 to 4. c1 is the one entry
// with gold in place of a price, which the test of free upgrades relies on.
constexpr const char* catalogueText = R"([
 {"name": "r1", "displayName": "house", "type": "residential", "width": 60, "height": 60,
  "price": 1000, "xp": 50, "residential": 100},
 {"name": "c1", "displayName": "gold shop", "type": "commercial", "width": 60, "height": 60,
  "gold": 5, "xp": 25, "jobs": 20},
 {"name": "s1", "displayName": "police post", "type": "community", "width": 60, "height": 60,
  "price": 5000, "xp": 20, "happiness": 10, "cityService": "police", "radius": 6},
 {"name": "s2", "displayName": "fire post", "type": "community", "width": 60, "height": 60,
  "price": 5000, "xp": 20, "happiness": 10, "cityService": "fire", "radius": 6},
 {"name": "u1", "displayName": "dump", "type": "utilities", "width": 60, "height": 60,
  "price": 5000, "xp": 30, "trash": 40, "cityService": "trash", "radius": 4},
 {"name": "i1", "displayName": "works", "type": "industrial", "width": 60, "height": 60,
  "price": 3000, "xp": 40, "jobs": 30, "pollution": 4, "power": -5},
 {"name": "d1", "displayName": "park", "type": "decorations", "width": 60, "height": 60,
  "price": 200, "xp": 5, "happiness": 6, "pollution": -3}
])";

// Every test starts from a reset game, an empty map, a million in money and a fresh host with a
// button in its layer. The tests set up tiles with place, point the host at one with inspect, open
// a panel or pop-up, and then act through real taps whose positions come from the bounds of the
// displayed objects.
struct InspectorUpgrade : ::testing::Test {
    std::unique_ptr<testsupport::TestInspector> host;
    engine::GroupPtr button;

    void SetUp() override {
        testsupport::resetGame();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // catalogue that did not load. TearDown still runs then, with host empty, and resetting an
        // empty pointer does nothing.
        ASSERT_TRUE(loadBuildingCatalogueText(catalogueText).ok);
        language.setLanguage("en");
        // Enough for the dearest house purchase here, $76,000 from level 0 to 10, so a refusal
        // happens only where a test lowers the money itself.
        gameStats.setMoney(std::int64_t{1'000'000});
        // Every cell gets a plain tile before anything is placed, so the buildings a test finds on
        // the map are the ones it put there.
        for (int x = 0; x < gridSize; ++x)
            for (int y = 0; y < gridSize; ++y) buildings[x][y] = TileModule::init(x, y, "1");
        host = std::make_unique<testsupport::TestInspector>(&engine::runtime().stage());
        // The UPGRADE button the panel stands above.
        button = engine::display::newGroup(host->layer.get());
        engine::display::newRect(button.get(), 0, 0, 170, 45);
        button->setPosition(485, 495);
    }
    void TearDown() override {
        // The panel was opened with a reference to the host, so it is closed before the host is
        // destroyed. The catalogue and the game state go last, once nothing on screen is left to
        // use them.
        closeUpgradePanel();
        host.reset();
        clearBuildingCatalogue();
        testsupport::resetGame();
    }

    // Puts a building on the map and returns a reference into the buildings array, so changes made
    // through it reach the live tile. Placing again at the same coordinates overwrites that tile,
    // which is how the table-driven tests start each case afresh.
    static MapTile& place(int x, int y, const std::string& code, int upgrade = 0) {
        buildings[x][y] = TileModule::init(x, y, "1," + code + ",,0,,,,0,0");
        MapTile& t = buildings[x][y];
        // The level has to be set before the recalculation, which brings the building's runtime
        // figures in line with it.
        t.upgrade = upgrade;
        reCalculateStatisticsForBuilding(x, y);
        return t;
    }
    // Only moves the host to the tile. It opens nothing, so it must come before the call that
    // shows a panel or pop-up.
    void inspect(int x, int y) {
        host->x = x;
        host->y = y;
    }
    // Taps the centre of the object's bounds as they are at this moment, so the object must still
    // be on display and not about to move.
    static void tapOn(const engine::DisplayObject& o) {
        const auto b = o.contentBounds();
        engine::runtime().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    // Lets 200 units of runtime pass after the tap, so that the panel has settled on the new tab
    // before a test reads the view or presses the upgrade area. The view is fetched again by each
    // caller, because a copy taken earlier would still hold the old tab's texts.
    static void chooseMaximum() {
        tapOn(*upgradePanelView().maximumTab);
        engine::runtime().advance(200);
    }
    static void pressUpgrade() { tapOn(*upgradePanelView().upgradeArea); }
};

TEST_F(InspectorUpgrade, BothTabsCostEachLevelAtItsOwnStepPriceAndGiveTheCatalogueXpPerLevel) {
    // The maximum is the sum of the single steps it replaces, so it never undercuts them: at level
    // 9 both tabs buy the same level for the same $13,000.
    struct Case {
        // The starting level. From 4, the maximum adds up six steps, 7,000 + 8,200 + 9,400 +
        // 10,600 + 11,800 + 13,000 = 60,000, and gives 6 x 50 = 300 XP.
        int upgrade;
        const char *oneLevel, *maximum;
        double xpOne, xpMax;
    } cases[] = {
        {0, "$2,200", "$76,000", 50, 500},
        {4, "$7,000", "$60,000", 50, 300},
        {8, "$11,800", "$24,800", 50, 100},
        {9, "$13,000", "$13,000", 50, 50},
    };
    for (const Case& c : cases) {
        place(10, 10, "r1", c.upgrade);
        // The offer is computed without a panel or a host, so this checks the prices apart from
        // how they are shown.
        const UpgradeOffer o = oneBuildingOffer(10, 10);
        EXPECT_EQ(upgradeCostText(o.oneLevel.cost), c.oneLevel) << c.upgrade;
        EXPECT_EQ(upgradeCostText(o.maximum.cost), c.maximum) << c.upgrade;
        EXPECT_EQ(o.oneLevel.xp, c.xpOne) << c.upgrade;
        EXPECT_EQ(o.maximum.xp, c.xpMax) << c.upgrade;
        ASSERT_EQ(o.tiles.size(), 1u);
        EXPECT_EQ(o.tiles[0].x, 10);
    }
}

TEST_F(InspectorUpgrade, MaximumRaisesTheBuildingToTenChargesCountsAndEndsTheInspector) {
    place(10, 10, "r1", 4);
    inspect(10, 10);
    // A starting value other than zero shows that the XP is added to what the player has: 1000 + 6
    // x 50 = 1300.
    gameStats.xp = 1000;
    showUpgradePanel(*host, *button);
    ASSERT_TRUE(upgradePanelView().open);
    EXPECT_EQ(upgradePanelView().costText, "$7,000");
    chooseMaximum();
    EXPECT_EQ(upgradePanelView().tab, UpgradeTab::Maximum);
    EXPECT_EQ(upgradePanelView().costText, "$60,000");
    EXPECT_EQ(upgradePanelView().control, "UPGRADE");
    pressUpgrade();

    const MapTile& t = buildings[10][10];
    // The result of the press is read from the map and the totals, not from the panel, which is
    // closed by then.
    EXPECT_EQ(t.upgrade, 10);
    // A level adds a fifth of the base figure, so ten levels on a base of 100 give 100 + 10 x 20 =
    // 300.
    EXPECT_EQ(t.details().rt_residential, 300);  // its own figures follow the new level
    EXPECT_EQ(gameStats.getMoney(), 1'000'000 - 60'000);
    EXPECT_EQ(gameStats.xp, 1300);
    // This total counts levels, not buildings: one house going from 4 to 10 adds 6. The total for
    // level ten counts the building once.
    EXPECT_EQ(gameStats.totalBuildingsUpgraded, 6);
    EXPECT_EQ(gameStats.totalUpgradesToLevelTen, 1);
    EXPECT_EQ(gameStats.totalMoneySpent, 60'000);
    EXPECT_EQ(gameStats.totalSpentOnResidential, 60'000);
    EXPECT_TRUE(host->upgraded);
    // Reaching level 10 leaves nothing more to upgrade, so the inspector ends with this result
    // instead of redrawing.
    EXPECT_EQ(host->results, std::vector<std::string>{"upgrade"});
    ASSERT_EQ(host->tiles.size(), 1u);
    EXPECT_FALSE(upgradePanelView().open);
}

TEST_F(InspectorUpgrade, OneLevelBelowTenRedrawsAndKeepsTheInspectorOpenForOneUpgradePerPress) {
    place(10, 10, "r1", 3);
    inspect(10, 10);
    showUpgradePanel(*host, *button);
    // Holding the pointer keeps the area alive after the panel has gone, so the last check can ask
    // whether it really left the host's layer.
    const engine::DisplayPtr area = upgradePanelView().upgradeArea;
    host->ready = false;  // the pane is drawing: the control does nothing
    pressUpgrade();
    EXPECT_EQ(buildings[10][10].upgrade, 3);
    host->ready = true;
    // The refused press before this one left the panel open, so the same panel takes this press
    // without being shown again.
    pressUpgrade();
    EXPECT_EQ(buildings[10][10].upgrade, 4);
    EXPECT_EQ(gameStats.getMoney(), 1'000'000 - 5'800);
    EXPECT_EQ(gameStats.totalUpgradesToLevelTen, 0);
    EXPECT_TRUE(host->upgraded);
    // Level 4 is still below ten, so the inspector is redrawn once and its emitters are started
    // again, while the list of results stays empty.
    EXPECT_EQ(host->redraws, 1);
    EXPECT_EQ(host->emitterStarts, 1);
    EXPECT_TRUE(host->results.empty());
    EXPECT_FALSE(upgradePanelView().open);
    EXPECT_FALSE(area->isDescendantOf(host->layer.get()));
}

TEST_F(InspectorUpgrade, AGoldBuildingUpgradesFreeForATenthOfItsXpTakenDown) {
    place(10, 10, "c1", 2);
    inspect(10, 10);
    // With no money at all, any charge would be refused, so the upgrade going through proves that
    // nothing is asked for.
    gameStats.setMoney(std::int64_t{0});
    showUpgradePanel(*host, *button);
    UpgradePanelView v = upgradePanelView();
    EXPECT_EQ(v.costText, "free");
    EXPECT_EQ(v.control, "UPGRADE");
    EXPECT_TRUE(v.moneyTinted);
    // A tenth of 25 XP is 2.5, taken down to 2. Only part of the text is compared, because the
    // gains also hold what the building provides.
    EXPECT_NE(v.gains.find("+ 2 xp"), std::string::npos) << v.gains;
    chooseMaximum();
    v = upgradePanelView();
    EXPECT_EQ(v.costText, "free");
    // The rounding happens per level, before the levels are multiplied: 8 x 2 = 16. Rounding the
    // sum instead would give 8 x 2.5 = 20.
    EXPECT_NE(v.gains.find("+ 16 xp"), std::string::npos) << v.gains;
    // A second tap on the tab already chosen must not switch back to a single level; the press
    // that follows still goes all the way to 10.
    chooseMaximum();
    pressUpgrade();
    EXPECT_EQ(buildings[10][10].upgrade, 10);
    EXPECT_EQ(gameStats.xp, 16);
    EXPECT_EQ(gameStats.totalMoneySpent, 0);
    EXPECT_EQ(gameStats.totalSpentOnCommercial, 0);
    EXPECT_EQ(host->results, std::vector<std::string>{"upgrade"});
}

TEST_F(InspectorUpgrade, TheChargeCountsInTheSpendingTotalOfItsKind) {
    using Total = double CityRecord::*;
    struct Case {
        const char* type;
        bool special;
        // A pointer to member lets each row name the total that must grow. The special flag takes
        // precedence over the type: a special residential building counts as special and not as
        // residential.
        Total total;  // nullptr: none
    } cases[] = {
        {"residential", true, &CityRecord::totalSpentOnSpecial},
        {"arcology", false, &CityRecord::totalSpentOnCommercial},
        {"farming", false, &CityRecord::totalSpentOnFarming},
        {"space", false, nullptr},
    };
    for (const Case& c : cases) {
        // The totals add up over time, so without this reset the second case would already see the
        // first one's 2,200.
        gameStats.resetForTests();
        gameStats.setMoney(std::int64_t{1'000'000});
        MapTile& t = place(10, 10, "r1", 0);
        // Type and flag are changed on the placed house before the offer is made. The code stays
        // r1, so the price is the same 2,200 in every case and only the choice of total differs.
        t.type = InternedText(c.type);
        t.isSpecial = c.special;
        const UpgradeOffer o = oneBuildingOffer(10, 10);
        ASSERT_TRUE(applyUpgrade(o.tiles, UpgradeTab::OneLevel, o.oneLevel).applied) << c.type;
        EXPECT_EQ(gameStats.totalMoneySpent, 2'200) << c.type;
        // Adding the totals together catches a charge that is booked twice or under the wrong
        // kind. With a null total the sum must stay 0, although the money spent overall still
        // rises.
        const double spentByKind = gameStats.totalSpentOnSpecial + gameStats.totalSpentOnResidential +
                                   gameStats.totalSpentOnCommercial + gameStats.totalSpentOnFarming +
                                   gameStats.totalSpentOnSpace + gameStats.totalSpentOnArcology;
        EXPECT_EQ(spentByKind, c.total ? 2'200 : 0) << c.type;
        if (c.total) {
            EXPECT_EQ(gameStats.*c.total, 2'200) << c.type;
        }
    }
}

TEST_F(InspectorUpgrade, AServiceReachesFurtherAsSoonAsItIsUpgraded) {
    place(50, 50, "s1", 1);
    // Takes the post at level 1 into the tile figures, so the value read next is a real starting
    // point.
    rebuildTileStats();
    // The reach is the radius and one tile for every second level: 6 at level 1, 7 at level 2.
    const double before = getTileStats(57, 50)->police;
    const UpgradeOffer o = oneBuildingOffer(50, 50);
    ASSERT_TRUE(applyUpgrade(o.tiles, UpgradeTab::OneLevel, o.oneLevel).applied);
    EXPECT_EQ(before, 0);
    // The tile figures are not rebuilt by the test after the upgrade, so applying it has to
    // refresh them.
    EXPECT_GT(getTileStats(57, 50)->police, 0);
    EXPECT_EQ(gameStats.totalSpentOnCommunity, o.oneLevel.cost);
}

TEST_F(InspectorUpgrade, MoneyShortOfTheCostEndsWithGetMoneyAndChangesNothing) {
    struct Case {
        const char* what;
        // The control's text is settled by the money at opening, against a cost of 2,200: 2,000 is
        // short, 5,000 is enough. The press checks the money again, so the second case is refused
        // at 1,000 even though its control reads UPGRADE.
        std::int64_t moneyAtOpening, moneyAtPress;
        const char* control;
    } cases[] = {
        {"short when the panel opens", 2'000, 2'000, "GET MONEY"},
        {"spent elsewhere while the panel was open", 5'000, 1'000, "UPGRADE"},
    };
    for (const Case& c : cases) {
        place(10, 10, "r1", 0);
        inspect(10, 10);
        // Results pile up in the host, which both cases share, so the list is emptied and the host
        // made ready before each one.
        host->results.clear();
        host->ready = true;
        gameStats.setMoney(c.moneyAtOpening);
        showUpgradePanel(*host, *button);
        EXPECT_EQ(upgradePanelView().control, c.control) << c.what;
        gameStats.setMoney(c.moneyAtPress);
        pressUpgrade();
        EXPECT_EQ(buildings[10][10].upgrade, 0) << c.what;
        EXPECT_EQ(gameStats.getMoney(), c.moneyAtPress) << c.what;
        EXPECT_EQ(gameStats.xp, 0) << c.what;
        EXPECT_FALSE(host->upgraded) << c.what;
        EXPECT_EQ(host->results, std::vector<std::string>{"getMoney"}) << c.what;
    }
}

TEST_F(InspectorUpgrade, ATouchOutsideTheTabsAndTheUpgradeAreaClosesThePanelWithoutAnUpgrade) {
    place(10, 10, "r1", 0);
    inspect(10, 10);
    showUpgradePanel(*host, *button);
    // Begun on the upgrade area, ended far away.
    const auto b = upgradePanelView().upgradeArea->contentBounds();
    // The press and the release are sent separately, as a tap would put both at the same point.
    // Starting on the upgrade area is not enough to buy; the finger must also be lifted there.
    engine::runtime().input().touch(Phase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    engine::runtime().input().touch(Phase::Ended, 5, 5);
    EXPECT_FALSE(upgradePanelView().open);
    // Only a tap on the panel itself.
    showUpgradePanel(*host, *button);
    const auto p = upgradePanelView().panel->contentBounds();
    // A point 8 units inside a corner of the panel, clear of the tabs and the upgrade area. Even a
    // touch on the panel's own background closes it.
    engine::runtime().input().tap(p.xMin + 8, p.yMax - 8);
    EXPECT_FALSE(upgradePanelView().open);
    EXPECT_EQ(buildings[10][10].upgrade, 0);
    EXPECT_FALSE(host->upgraded);
    EXPECT_TRUE(host->results.empty());
}

TEST_F(InspectorUpgrade, AnotherPlayersCityOpensNoPanel) {
    place(10, 10, "r1", 0);
    place(12, 12, "r1", 0);
    inspect(10, 10);
    // Both ways of opening a panel check this flag, and they return before handing any tiles to
    // the host.
    host->own = false;
    showUpgradePanel(*host, *button);
    EXPECT_FALSE(upgradePanelView().open);
    showUpgradeAllPanel(*host, *button);
    EXPECT_FALSE(upgradePanelView().open);
    EXPECT_TRUE(host->tiles.empty());
}

TEST_F(InspectorUpgrade, UpgradeAllRaisesEveryBuildingOfTheKindBelowTen) {
    // The three houses cover both sides of the limit: two can rise, the one at 10 cannot. The
    // works show that other kinds are left alone.
    place(10, 10, "r1", 3);
    place(20, 5, "r1", 5);
    place(30, 30, "r1", 10);
    place(40, 40, "i1", 0);
    // The count line comes from this table and includes the house already at 10, so it says 3
    // while only two tiles are offered.
    buildingsPlaced["r1"] = 3;
    buildingsPlaced["i1"] = 1;
    inspect(10, 10);
    showUpgradeAllPanel(*host, *button);
    UpgradePanelView v = upgradePanelView();
    EXPECT_TRUE(v.allOfKind);
    EXPECT_EQ(v.countLine, "you have 3 of these");
    EXPECT_EQ(v.costText, "$14,000");  // 5,800 + 8,200
    // Both houses' residents: 0.2 x 100 x (140 / 140) + 0.2 x 100 x (200 / 200).
    EXPECT_NE(v.gains.find("+ 40 residents"), std::string::npos) << v.gains;
    EXPECT_NE(v.gains.find("+ 100 xp"), std::string::npos) << v.gains;
    ASSERT_EQ(host->tiles.size(), 2u);
    // The tiles come ordered by x first: (10, 10) stands before (20, 5) although its y is larger.
    EXPECT_EQ(host->tiles[0].x, 10);
    EXPECT_EQ(host->tiles[1].x, 20);
    pressUpgrade();
    EXPECT_EQ(buildings[10][10].upgrade, 4);
    EXPECT_EQ(buildings[20][5].upgrade, 6);
    EXPECT_EQ(buildings[30][30].upgrade, 10);
    EXPECT_EQ(buildings[40][40].upgrade, 0);
    // One press charges the summed price once for both houses, and the XP is 2 x 50 = 100.
    EXPECT_EQ(gameStats.getMoney(), 1'000'000 - 14'000);
    EXPECT_EQ(gameStats.xp, 100);
    EXPECT_EQ(gameStats.totalBuildingsUpgraded, 2);
    EXPECT_TRUE(host->results.empty());  // the inspected house is still below 10
    EXPECT_EQ(host->redraws, 1);

    // Inspecting the house at 10: a single level for the other two ends the inspector at once.
    inspect(30, 30);
    showUpgradeAllPanel(*host, *button);
    EXPECT_EQ(host->tiles.size(), 2u);
    pressUpgrade();
    EXPECT_EQ(buildings[10][10].upgrade, 5);
    EXPECT_EQ(buildings[20][5].upgrade, 7);
    // Whether the inspector ends depends on the inspected house, not on those being raised: they
    // are only at 5 and 7, but the one on show is at 10.
    EXPECT_EQ(host->results, std::vector<std::string>{"upgrade"});
}

TEST_F(InspectorUpgrade, TheProvidesTextFollowsTheKindOfBuilding) {
    // The whole text is compared, line breaks included. Happiness and ecology are rounded down
    // after the levels are multiplied: a park with happiness 6 gains 0.6 from one level, shown as
    // 0, but 6 from ten. Trash of 40 grows by 4 a level.
    struct Case {
        const char* code;
        int upgrade;
        double startVersion;
        const char *oneLevel, *maximum;
    } cases[] = {
        // Residents at full strength; one level of a house of 5 gives a single resident.
        {"r1", 0, 1.7, "+ 20 residents\n\n+ 50 xp", "+ 200 residents\n\n+ 500 xp"},
        {"s1", 2, 1.7, "+ 1 happiness\n\n+ 20 xp\nincreased area of effect",
         "+ 9 happiness\n\n+ 160 xp\nincreased area of effect"},
        // A trash service of a city started from 1.75 on no longer grows its reach.
        {"u1", 0, 1.75, "+ 4 trash\n\n+ 30 xp", "+ 40 trash\n\n+ 300 xp"},
        {"u1", 0, 1.7, "+ 4 trash\n\n+ 30 xp\nincreased area of effect",
         "+ 40 trash\n\n+ 300 xp\nincreased area of effect"},
        {"d1", 0, 1.7, "+ 0 happiness\n+ 0 ecology\n\n+ 5 xp", "+ 6 happiness\n+ 3 ecology\n\n+ 50 xp"},
    };
    for (const Case& c : cases) {
        // The start version belongs to the city, not to the building, so it is set before the
        // offer is made; the two dump cases differ in nothing else.
        gameStats.startVersion = c.startVersion;
        place(10, 10, c.code, c.upgrade);
        const UpgradeOffer o = oneBuildingOffer(10, 10);
        EXPECT_EQ(o.oneLevel.gains, c.oneLevel) << c.code;
        EXPECT_EQ(o.maximum.gains, c.maximum) << c.code;
    }
    // One resident from a small house, singular on the single level only.
    MapTile& small = place(10, 10, "r1", 0);
    // A fifth of 5 is 1 resident a level, and ten levels give 10. The singular form also has no
    // space after its plus sign, unlike the other gains.
    small.details().residential = 5;
    small.details().rt_residential = 5;
    EXPECT_EQ(oneBuildingOffer(10, 10).oneLevel.gains, "+1 resident\n\n+ 50 xp");
    EXPECT_EQ(oneBuildingOffer(10, 10).maximum.gains, "+ 10 residents\n\n+ 500 xp");
}

// ------------------------------------------------------------------ breakdown and figures

TEST_F(InspectorUpgrade, TheBreakdownSplitsTheDifferenceBetweenServicesAndEcology) {
    MapTile& home = place(20, 20, "r1", 0);
    home.details().rt_residential = 118;
    place(22, 20, "s1");
    place(20, 22, "s2");
    TileStatsCell* cell = getTileStats(20, 20);
    ASSERT_NE(cell, nullptr);
    // These figures are written by hand after the last building is placed, so that nothing
    // computed while placing replaces them. Coverage amounts come from this cell, while the
    // services' messages count the buildings reaching the home.
    cell->police = 1;
    cell->fire = 0.5;
    cell->pollutionCount = 2;
    cell->ecologyFromBuildingsCount = 1;
    // The home has 118 residents on a base of 100, so 18 are to be explained. Full police coverage
    // accounts for 10 and half fire coverage for 5; ecology takes the remaining 3.
    const auto rows = breakdownRows(20, 20, "residents");
    struct Want {
        const char* name;
        long long share, percent;
        const char* message;
    } want[] = {
        {"ecology", 3, 3, "buildings boosting ecology: 1\nbuildings reducing ecology: 2"},
        {"police", 10, 10, "buildings providing coverage: 1"},
        {"fire", 5, 5, "buildings providing coverage: 1"},
        {"health", 0, 0, "no coverage"},
        {"education", 0, 0, "no coverage"},
    };
    // The order of the rows is fixed, so they are compared by position. The second part of the
    // test relies on it too, reading ecology at 0 and health at 3.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].name, want[i].name);
        EXPECT_EQ(rows[i].residents, want[i].share) << want[i].name;
        EXPECT_EQ(rows[i].percent, want[i].percent) << want[i].name;
        EXPECT_EQ(rows[i].message, want[i].message) << want[i].name;
    }

    // Short of its base with no coverage: all of it is ecology, and a covered service with no
    // building reaching the footprint counts but reads "no coverage".
    home.details().rt_residential = 95;
    cell->police = 0;
    cell->fire = 0;
    cell->health = 0.5;
    const auto low = breakdownRows(20, 20, "residents");
    // The home is 5 short of its base, yet half health coverage adds 5, so ecology has to account
    // for -5 - 5 = -10.
    EXPECT_EQ(low[0].residents, -10);
    EXPECT_EQ(low[0].percent, -10);
    EXPECT_EQ(low[3].residents, 5);
    EXPECT_EQ(low[3].message, "no coverage");
}

TEST_F(InspectorUpgrade, TheBreakdownPopUpShowsARowPerCauseAndGoesOnATouch) {
    MapTile& home = place(20, 20, "r1", 0);
    home.details().rt_residential = 118;
    TileStatsCell* cell = getTileStats(20, 20);
    cell->pollutionCount = 2;
    cell->ecologyFromBuildingsCount = 1;
    inspect(20, 20);
    showBreakdownPopup(*host, *button, "residents");
    engine::widgets::TableView* table = nullptr;
    // The pop-up's table is not handed out, so the display tree is searched for it. The lambda
    // calls itself, which needs a named std::function captured by reference.
    std::function<void(engine::DisplayObject&)> find = [&](engine::DisplayObject& o) {
        if (auto* t = dynamic_cast<engine::widgets::TableView*>(&o)) table = t;
        if (auto* g = dynamic_cast<engine::Group*>(&o))
            for (const auto& c : g->children()) find(*c);
    };
    find(*host->layer);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->numRows(), 5);
    // The table counts its rows from 1, so row 1 is the ecology entry that breakdownRows puts at
    // index 0.
    EXPECT_EQ(table->row(1)->height, 60);  // the ecology message has two lines
    EXPECT_EQ(table->row(2)->height, 40);
    EXPECT_EQ(table->height(), 219);
    // Counted while the pop-up is still showing; after the touch exactly one child, the pop-up,
    // must be gone. Time is advanced first so that its closing can finish.
    const std::size_t before = host->layer->children().size();
    engine::runtime().input().tap(3, 3);
    engine::runtime().advance(200);
    EXPECT_EQ(host->layer->children().size(), before - 1);
}

TEST_F(InspectorUpgrade, TheFiguresShowTheRuntimeEffectsSignedOrGreyedWhereTheBuildingHasNone) {
    MapTile& works = place(10, 10, "i1", 0);
    // Pollution is shown with its sign turned, as a loss of ecology: 3 reads "- 3", and the park's
    // -2 reads "+ 2". Power keeps its own sign.
    works.details().rt_pollution = 3;
    works.details().rt_power = -5;
    MapTile& park = place(12, 12, "d1", 0);
    park.details().rt_pollution = -2;
    park.details().rt_happiness = 0;
    const auto w = figureValues(works);
    // The works have no happiness in the catalogue, so the entry is a greyed zero. The park does
    // have it, and a runtime value of 0 is then left blank and not greyed.
    EXPECT_TRUE(w[0].greyed);
    EXPECT_EQ(w[0].text, "0");
    EXPECT_EQ(w[1].text, "- 5");
    EXPECT_EQ(w[3].text, "- 3");
    const auto p = figureValues(park);
    EXPECT_EQ(p[3].text, "+ 2");
    EXPECT_FALSE(p[0].greyed);  // it makes people happy but is not working: an empty value
    EXPECT_EQ(p[0].text, "");

    inspect(10, 10);
    showFiguresPopup(*host, *button);
    EXPECT_EQ(host->layer->children().size(), 2u);  // the button and the pop-up
    engine::runtime().input().tap(3, 3);
    engine::runtime().advance(200);
    EXPECT_EQ(host->layer->children().size(), 1u);
}

}  // namespace

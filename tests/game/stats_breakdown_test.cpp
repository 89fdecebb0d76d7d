// The statistics overlay's breakdown tabs on small hand-made cities: ANALYTICS per building type,
// FINANCE with its yields, trade, building list and income analysis, COVERAGE with its bands and
// resident gains, ECOLOGY with the public transport share and how green the power is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/widgets.hpp"
#include "map_fixture.hpp"
#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/subtabs.hpp"
#include "scenes/stats/tabfigures.hpp"
#include "scenes/stats/vehiclecounts.hpp"
#include "state/levelconfig.hpp"
#include "utils/ui.hpp"
#include "vehicles/helicopters.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

// Runs the figure functions and tab builders of the statistics overlay on cities of a few tiles. A
// test writes tiles into the shared `buildings` and `tileStats` tables and totals into
// `gameStats`, calls a figures function to compare plain numbers, and often then builds the tab
// into `tab` and looks up texts or named objects in the display tree. The tables are shared, so a
// test sets its city up before it asks for figures, and asks again after each change. Touches are
// sent straight to display objects.
struct StatsBreakdown : maptest::MapTest {
    engine::GroupPtr tab = std::make_shared<engine::Group>();
    StatsScreenContext screen;
    int closed = 0;
    // Read while the fixture is constructed, before SetUp switches the console off, so TearDown
    // puts back the setting found and not a fixed one.
    bool console = engine::console::enabled();

    void SetUp() override {
        MapTest::SetUp();
        engine::console::setEnabled(false);  // the empty translation table reports every key
        // A counter stands in for closing the overlay, so a test can tell that a tap closed it
        // exactly once without an overlay being shown.
        screen.close = [this] { ++closed; };
    }
    void TearDown() override {
        // The drawn tab is let go while the map of the base fixture still stands, the reverse of
        // the order in which they came up.
        tab.reset();
        MapTest::TearDown();
        engine::console::setEnabled(console);
    }

    // A building of `type` on anchor (x, y), with the figures a statistics run would leave.
    static MapTile& building(int x, int y, const char* code, const char* type) {
        // The reference points into the shared grid, so what a test sets on it afterwards is what
        // the figure functions read. Only the fields below are written; a figure the test does not
        // set keeps the value the grid gave it.
        MapTile& t = buildings[x][y];
        t.building = code;
        t.type = type;
        t.gridX = x;
        t.gridY = y;
        t.size = 1;
        t.details().displayName = std::string("name of ") + code;
        return t;
    }

    // Walks the tree depth first in child order and takes every text, whatever its alpha. Texts on
    // a sub-tab page that is faded out are therefore found too, and a test that cares about the
    // page must pass that page's group.
    static void collect(const engine::Group& g, std::vector<std::string>& out) {
        for (std::size_t i = 0; i < g.numChildren(); ++i) {
            const auto& c = g.child(i);
            if (auto* t = dynamic_cast<const engine::Text*>(c.get())) out.push_back(t->text());
            if (auto* sub = dynamic_cast<const engine::Group*>(c.get())) collect(*sub, out);
        }
    }
    static std::vector<std::string> texts(const engine::Group& g) {
        std::vector<std::string> out;
        collect(g, out);
        return out;
    }
    // The whole text has to match: "20" is not found in "120" or in "$20". A match says nothing
    // about where the text stands, so the expected strings should be unlikely elsewhere in the
    // tab.
    static bool shows(const engine::Group& g, const std::string& text) {
        const auto all = texts(g);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Gives the matches in display order, a parent before its descendants, and goes on searching
    // inside a match. Tests that take icons[0] or at(0) depend on this order. After a tab is built
    // again the search has to be repeated, as earlier results belong to the earlier build.
    static std::vector<engine::DisplayPtr> named(engine::Group& g, const std::string& name) {
        std::vector<engine::DisplayPtr> out;
        for (std::size_t i = 0; i < g.numChildren(); ++i) {
            const auto& c = g.child(i);
            if (c->name() == name) out.push_back(c);
            if (auto sub = std::dynamic_pointer_cast<engine::Group>(c))
                for (auto& found : named(*sub, name)) out.push_back(found);
        }
        return out;
    }
    // Goes directly to the object's tap handler without any hit test, so position, overlap and
    // visibility play no part.
    static void tap(const engine::DisplayPtr& o) {
        engine::TouchEvent e;
        e.numTaps = 1;
        o->dispatchTap(e);
    }
};

// ------------------------------------------------------------------ ANALYTICS

TEST_F(StatsBreakdown, AnalyticsSumsEachTypeAddsBoughtSupplyToUtilitiesAndShowsNominalBesideActual) {
    MapTile& house = building(10, 10, "r1", "residential");
    house.upgrade = 5;
    house.details().residential = 10;
    house.details().rt_residential = 18;  // nominal 10 + 5 x 0.2 x 10 = 20
    house.details().rt_happiness = 3;
    house.details().rt_power = -4;
    MapTile& empty = building(11, 10, "r1", "residential");
    empty.details().residential = 10;  // nobody lives here: not counted in residents
    building(12, 10, "x1", "admin").details().rt_power = -50;
    building(13, 10, "u1", "utilities").details().rt_pollution = -7;
    gameStats.powerBuying = 6;
    gameStats.foodBuying = 9;
    gameStats.startHappiness = 100;

    // The rows stand in a fixed order, and all 11 are there although few types have a building.
    // The order is not the one finance uses: utilities is index 4 here and index 5 there.
    const auto rows = analyticsFigures();
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].type, "residential");
    // 10 at level 0 grows by 0.2 x 10 per level, which gives 20 at level 5. Were the unoccupied
    // house counted as well, this would read 30.
    EXPECT_EQ(rows[0].people, 20);
    EXPECT_EQ(rows[0].rt_people, 18);
    EXPECT_EQ(rows[0].power, -4);
    EXPECT_EQ(rows[4].type, "utilities");
    EXPECT_EQ(rows[4].power, 6);  // bought power; the admin building counts nowhere
    EXPECT_EQ(rows[4].food, 0);   // bought food is added to no row
    // The starting happiness of 100 enters with its sign turned round, in a row that none of the
    // buildings placed here feeds.
    EXPECT_EQ(rows[5].happiness, -100);

    buildAnalyticsTab(*tab, screen);
    EXPECT_TRUE(shows(*tab, "20"));   // nominal residents
    // 18 - 20 = -2, drawn with a space between the sign and the digits, so "-2" would not be
    // found.
    EXPECT_TRUE(shows(*tab, "- 2"));  // actual minus nominal
    EXPECT_TRUE(shows(*tab, "7"));    // ecology: the negated pollution
    EXPECT_TRUE(shows(*tab, "- 100"));
}

// ------------------------------------------------------------------ FINANCE

TEST_F(StatsBreakdown, FinanceIncomePerHourAndAwayMaximumFollowEachYielder) {
    struct Case {
        const char* what;
        double yield, yieldGold, timeToYield;
        int upgrade;
        // An offset in seconds that is added to the game time in the loop: -10 is a yield ten
        // seconds ago, 60 one that lies a minute ahead.
        std::int64_t lastYieldFromNow;
        double perHour, away;
    };
    // At level 5 a yield of 100 is worth 150, and with a period of 3600 seconds that is also the
    // hourly income; the away maximum of 600 is four such yields. One gold counts as 100000, and
    // there the away maximum equals the hourly figure. A last yield in the future and a period of
    // 0 both give 0, the latter without a division by zero showing up as infinity.
    const Case cases[] = {
        {"money at level 5", 100, 0, 3600, 5, -10, 150, 600},
        {"gold each hour", 0, 1, 3600, 0, 0, 100000, 100000},
        {"last yield still ahead", 100, 0, 3600, 0, 60, 0, 0},
        {"period never set", 100, 0, 0, 0, -10, 0, 0},
    };
    for (const Case& c : cases) {
        flatGrid(1);
        MapTile& t = building(20, 20, "c1", "commercial");
        t.canYield = true;
        t.yield = c.yield;
        t.yieldGold = c.yieldGold;
        t.timeToYield = c.timeToYield;
        t.upgrade = c.upgrade;
        t.timeLastYield = gameStats.gameTime + c.lastYieldFromNow;
        const FinanceFigures f = financeFigures();
        EXPECT_DOUBLE_EQ(f.incomePerHour(), c.perHour) << c.what;
        EXPECT_DOUBLE_EQ(f.awayMaximum, c.away) << c.what;
    }
}

TEST_F(StatsBreakdown, FinanceTradeEarnsOnUtilitiesAndCostsOnFarming) {
    gameStats.powerSelling = 10;
    gameStats.foodBuying = 4;
    // Money already spent is only reported: the total income checked below stays at 216 despite
    // it.
    gameStats.totalSpentOnCommunity = 2500;
    const FinanceFigures f = financeFigures();
    EXPECT_EQ(f.rows[5].type, "utilities");
    EXPECT_EQ(f.rows[5].incomePerHour, 360);  // 10 x 3 x 12 settlements an hour
    EXPECT_EQ(f.rows[2].type, "farming");
    // Buying goes by the same rate as selling with the sign reversed: 4 x 3 x 12 = 144, booked as
    // a cost.
    EXPECT_EQ(f.rows[2].incomePerHour, -144);
    buildFinanceTab(*tab, screen);
    EXPECT_TRUE(shows(*tab, "$360"));
    EXPECT_TRUE(shows(*tab, "- $144"));
    EXPECT_TRUE(shows(*tab, "$2,500"));  // spent
    // 360 - 144 = 216, the sum over the rows.
    EXPECT_TRUE(shows(*tab, "$216"));    // the total income
}

TEST_F(StatsBreakdown, FinanceListsOnlyBuildingsBelowTheTopLevelAndATapGoesToOne) {
    MapTile& tree = building(5, 5, "t1", "decorations");
    tree.upgrade = 2;
    tree.details().rt_price = 50;
    // Level 10 is the top level, so this one stays off the list of buildings that can still be
    // upgraded.
    building(6, 6, "c2", "commercial").upgrade = 10;
    buildFinanceTab(*tab, screen);
    FinanceFigures f = financeFigures();
    EXPECT_EQ(f.rows[6].count, 0);  // a tree is no building in the number column
    EXPECT_EQ(f.rows[6].value, 50);
    EXPECT_EQ(f.rows[6].upgrade, 2);
    // The tree is at level 2, well below the top, and is still not listed. Its value and level do
    // count in its row, however.
    EXPECT_TRUE(f.notFullyUpgraded.empty());
    EXPECT_EQ(named(*tab, "info").size(), 1u);  // only the one beside the total income

    MapTile& shop = building(30, 40, "c1", "commercial");
    shop.upgrade = 3;
    shop.size = 2;
    building(31, 40, "i48", "industrial");
    // Building into the same group replaces what was there. Had the first build's icon remained,
    // four would be found below instead of three.
    buildFinanceTab(*tab, screen);
    auto icons = named(*tab, "info");
    ASSERT_EQ(icons.size(), 3u);  // commercial, industrial, total
    // The icons come in row order with the total last, so the first one belongs to the commercial
    // row and must open a list without the industrial building.
    tap(icons[0]);
    auto lists = named(*tab, "buildingList");
    ASSERT_EQ(lists.size(), 1u);
    auto table = std::dynamic_pointer_cast<engine::widgets::TableView>(
        named(static_cast<engine::Group&>(*lists[0]), "buildingTable").at(0));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numRows(), 1);  // the commercial building only
    // Table rows are numbered from 1, unlike the children of a group, which start at 0.
    engine::widgets::TableRow* row = table->row(1);
    ASSERT_TRUE(row && row->group);
    EXPECT_TRUE(shows(*row->group, "level 3"));
    // Going to a building moves this shared group, so it has to exist before the row is touched. A
    // new one is used here and dropped at the end, which keeps the moved map from later tests.
    masterDisplayGroup = std::make_shared<engine::Group>();
    // The expected position comes from the same helper the map uses, so what is tested is the
    // arguments: the shop's own tile, and a raise of 2 x tileH / 2, which is one tileH for a size
    // of 2.
    const CameraShift shift =
        centreOnShift(30, 40, 2 * tileH / 2, true, 0, 0, 1, originX + centreX, originY + centreY);
    // The row's lowest child takes the touch. It gets a begun and an ended phase, a complete
    // press, and not the tap event used for the icons.
    auto background = row->group->child(0);
    engine::TouchEvent began, ended;
    began.phase = engine::TouchEvent::Phase::Began;
    ended.phase = engine::TouchEvent::Phase::Ended;
    background->dispatchTouch(began);
    background->dispatchTouch(ended);
    EXPECT_EQ(closed, 1);
    // The map is centred on the shop, raised by half its two tiles.
    EXPECT_DOUBLE_EQ(masterDisplayGroup->x(), shift.x);
    EXPECT_DOUBLE_EQ(masterDisplayGroup->y(), shift.y);
    masterDisplayGroup.reset();
}

TEST_F(StatsBreakdown, FinanceTotalLineOpensTheIncomeAnalysisOnlyWithIncome) {
    buildFinanceTab(*tab, screen);
    // With no income the line is still there, as at(0) would throw otherwise, but tapping it opens
    // nothing.
    tap(named(*tab, "totalLine").at(0));
    EXPECT_TRUE(named(*tab, "incomeAnalysis").empty());

    MapTile& t = building(20, 20, "c1", "commercial");
    t.canYield = true;
    t.yield = 100;
    t.timeToYield = 3600;
    t.upgrade = 5;
    buildFinanceTab(*tab, screen);
    tap(named(*tab, "totalLine").at(0));
    // The popup is found inside the tab's own tree, and the two sentences are searched in the
    // popup alone. The amounts match the "money at level 5" case: 150 an hour and four times that
    // while away.
    auto popup = named(*tab, "incomeAnalysis");
    ASSERT_EQ(popup.size(), 1u);
    auto& g = static_cast<engine::Group&>(*popup[0]);
    EXPECT_TRUE(shows(g, "your city will collect $150 per hour while you are playing"));
    EXPECT_TRUE(shows(g, "your city will collect a maximum of $600 when you are not playing"));
}

// ------------------------------------------------------------------ COVERAGE

TEST_F(StatsBreakdown, CoverageBandsIncludeTheirLowerEdgeAndEcologyBandsDoNot) {
    // Both arrays are laid on the same six houses, pair by pair. The police bands start at 0.75,
    // 0.5 and 0.25 inclusive, so 0.75 is in the first and 0.7499 in the second. The ecology bands
    // need more than 0.3, 0.2 and 0.1, so 0.31 is in the first but 0.3 only in the second.
    const double police[] = {0.75, 0.7499, 0.5, 0.25, 0.01, 0};
    const double factor[] = {0.31, 0.3, 0.2, 0.1, 0.05, 0};
    for (int i = 0; i < 6; ++i) {
        building(10 + i, 10, "r1", "residential").details().pollutionFactor = factor[i];
        tileStats[10 + i][10].police = police[i];
    }
    building(20, 20, "s9", "community").cityService = "emergency";
    building(21, 20, "t1", "decorations");  // trees are never banded

    const CoverageFigures f = coverageFigures(0, 0);
    const CoverageRow& p = f.rows[0];
    EXPECT_EQ(p.service, "police");
    EXPECT_EQ(std::vector<int>({p.cover75, p.cover50, p.cover25, p.cover0, p.noCover}),
              std::vector<int>({1, 2, 1, 1, 2}));  // the emergency building has no police cover
    // The single emergency building counts as one building for police, fire and health, but not
    // for education.
    EXPECT_EQ(std::vector<int>({f.rows[0].count, f.rows[1].count, f.rows[2].count, f.rows[3].count}),
              std::vector<int>({1, 1, 1, 0}));
    const CoverageRow& e = f.rows[4];
    // By factor: 0.31, then 0.3, then 0.2, one in each band; 0.1 and 0.05 share the lowest, and
    // the last house joins the emergency building without cover.
    EXPECT_EQ(std::vector<int>({e.cover75, e.cover50, e.cover25, e.cover0, e.noCover}),
              std::vector<int>({1, 1, 1, 2, 2}));
    // One building, several categories, in service order.
    std::vector<std::string> first;
    // x = 15 is the sixth house, the one with police 0 and factor 0. It appears once for each of
    // the five categories, so the list can be longer than the number of buildings.
    for (const auto& entry : f.noCoverage)
        if (entry.x == 15) first.push_back(entry.category);
    EXPECT_EQ(first, std::vector<std::string>({"police", "fire", "health", "education", "ecology"}));
}

TEST_F(StatsBreakdown, CoverageCreditsResidentsToServicesAndTheRestToEcology) {
    MapTile& boat = building(10, 10, "r1", "residential");
    boat.onWater = true;  // not banded, but its residents still count
    boat.upgrade = 5;
    boat.details().residential = 10;
    boat.details().rt_residential = 25;
    boat.details().pollutionFactor = 0.5;
    tileStats[10][10].police = 0.6;  // 20 x 0.6 x 0.1 = 1.2

    const CoverageFigures f = coverageFigures(5, 0);
    EXPECT_EQ(f.rows[0].people, 1);
    EXPECT_EQ(f.rows[0].cover75 + f.rows[0].cover50 + f.rows[0].noCover, 0);
    // Standing on water keeps the house out of the service bands only. Its factor of 0.5 is above
    // 0.3, so ecology still puts it in the top band.
    EXPECT_EQ(f.rows[4].cover75, 1);
    // Ecology gets what the services leave of the residents' difference passed in: 5 less the 1
    // credited to police.
    EXPECT_EQ(f.rows[4].people, 4);

    // The tab reads the difference from the screen context and not from the call above, so the
    // same 5 is set here.
    screen.statsResidentsDelta = 5;
    buildCoverageTab(*tab, screen);
    EXPECT_TRUE(shows(*tab, "+ 1"));
    EXPECT_TRUE(shows(*tab, "+ 4"));
    EXPECT_TRUE(shows(*tab, "+ 5"));  // the total is the city's own difference
}

TEST_F(StatsBreakdown, CoverageDeltasCompareActualWithUpgradedNominalFigures) {
    MapTile& house = building(10, 10, "r1", "residential");
    house.upgrade = 5;
    house.details().residential = 10;
    house.details().rt_residential = 18;
    MapTile& shop = building(11, 10, "c1", "commercial");
    shop.details().jobs = 4;
    shop.details().rt_jobs = 5;
    building(12, 10, "r1", "residential").details().residential = 10;  // empty: left out
    const StatsCoverageDeltas d = takeCoverageDeltas();
    // 18 actual less 20 nominal. If the empty house were counted at its nominal 10 with nobody in
    // it, the result would be -12.
    EXPECT_EQ(d.residents, -2);
    EXPECT_EQ(d.jobs, 1);
}

// ------------------------------------------------------------------ ECOLOGY

TEST_F(StatsBreakdown, EcologySplitsTripsBetweenPublicTransportAndRoads) {
    for (int i = 0; i < 3; ++i) {
        MapTile& station = building(10 + i, 10, "m1", "transport");
        station.pollution = -10;
        station.details().rt_pollution = -10;
    }
    buildings[10][20].isRailway = true;
    buildings[11][20].isRoad = true;
    buildings[11][20].isSubway = true;  // a road first: the subway is not counted
    gameStats.maxCars = 100;
    gameStats.maxCarsAdjusted = 50;

    const EcologyFigures f = ecologyFigures();
    EXPECT_EQ(f.kind("buses").count, 3);
    EXPECT_EQ(f.kind("buses").ecology, 30);
    EXPECT_EQ(f.kind("roads").count, 4);
    EXPECT_EQ(f.kind("subway").count, 0);
    // With 50 of 100 cars left, half the trips go by public transport, shared by count: buses 3/4
    // x 50 = 37.5, shown as 38, and railway 1/4 x 50 = 12.5, shown as 13. Roads take what remains
    // of 100 after rounding, hence 49 and not 50, and the three shares always add up here.
    EXPECT_EQ(f.kind("buses").percentageUsed, 38);
    EXPECT_EQ(f.kind("railway").percentageUsed, 13);
    EXPECT_EQ(f.kind("roads").percentageUsed, 49);
    // The share is optional: a kind that is not present has none at all, which is different from a
    // share of 0.
    EXPECT_FALSE(f.kind("subway").percentageUsed);

    buildEcologyTab(*tab, screen);
    // The search is limited to this page because the other pages' texts are in the same tree even
    // while hidden.
    auto& transport = static_cast<engine::Group&>(*named(*tab, "pageTRANSPORT").at(0));
    for (const char* share : {"38%", "13%", "49%"}) EXPECT_TRUE(shows(transport, share)) << share;

    gameStats.maxCars = 0;  // traffic not sized: no share
    const EcologyFigures unsized = ecologyFigures();
    EXPECT_EQ(unsized.kind("roads").percentageUsed, 0);
    EXPECT_FALSE(unsized.kind("buses").percentageUsed);
}

TEST_F(StatsBreakdown, EcologyGreenPowerBarTellsTheCleanShare) {
    buildEcologyTab(*tab, screen);
    EXPECT_TRUE(named(*tab, "greenPower").empty());  // no power made or bought

    for (int i = 0; i < 2; ++i) {
        MapTile& plant = building(10 + i, 10, "u6", "utilities");
        plant.pollution = 60;
        plant.details().power = 250;
        plant.details().rt_power = 75;
        plant.details().rt_pollution = 60;
    }
    gameStats.powerBuying = 50;
    const EcologyFigures f = ecologyFigures();
    EXPECT_EQ(f.kind("fossil").count, 2);
    // The sum of the actual output, 2 x 75; the rated 250 of each plant does not enter.
    EXPECT_EQ(f.kind("fossil").power, 150);
    EXPECT_EQ(f.kind("utilities").pollution, 120);
    // The 50 bought count as clean: 50 / (150 + 50) = 0.25. An empty result would turn into -1 and
    // fail here.
    EXPECT_DOUBLE_EQ(greenPowerShare(f).value_or(-1), 0.25);

    buildEcologyTab(*tab, screen);
    auto bars = named(*tab, "greenPower");
    ASSERT_EQ(bars.size(), 1u);
    auto bar = std::static_pointer_cast<UiBar>(bars[0]);
    EXPECT_DOUBLE_EQ(bar->targetScale, 0.25);
    EXPECT_EQ(bar->caption->text(), "25%");
}

TEST_F(StatsBreakdown, EcologySubTabsSwitchTheShownPage) {
    buildEcologyTab(*tab, screen);
    // Both pages are in the tree from the start, so alpha alone tells which one is shown.
    auto buildingsPage = named(*tab, "pageBUILDINGS").at(0), power = named(*tab, "pagePOWER").at(0);
    EXPECT_EQ(buildingsPage->alpha(), 1);
    EXPECT_EQ(power->alpha(), 0);
    auto sub = std::dynamic_pointer_cast<StatsSubTabs>(named(*tab, "subTabs").at(0));
    ASSERT_TRUE(sub);
    UiTabButton* powerButton = sub->button("POWER");
    ASSERT_TRUE(powerButton);
    ButtonEvent release;
    release.phase = "release";
    powerButton->onEvent(release);
    // The pages change by a fade, so time has to run before the alphas reach their end values.
    engine::runtime().advance(300);
    EXPECT_EQ(buildingsPage->alpha(), 0);
    EXPECT_EQ(power->alpha(), 1);
}

// ------------------------------------------------------------------ vehicles

TEST_F(StatsBreakdown, VehicleCountsTakeWhatIsOutAndNothingButTheCountersWithAnimationsOff) {
    building(10, 10, "c25", "commercial");  // a marina whose boats found no water: none out
    building(12, 10, "c42", "transport");   // a heliport: only what is out counts
    building(14, 10, "m96", "space");
    building(16, 10, "c173", "commercial");
    building(18, 10, "m94", "transport");
    // Both are registered as out from the heliport's tile, one of each kind, which is why a third
    // of neither and exactly one military is expected below.
    helicopters.push_back(Helicopter::make(12, 10, 1, "civil", 0));
    helicopters.push_back(Helicopter::make(12, 10, 2, "military", 0));
    for (int i = 0; i < 2; ++i) {
        RunwayEntry strip;
        strip.whichOne = "civil";
        validRunways.push_back(strip);
    }
    gameStats.totalCars = 7;
    gameStats.totalTrains = 2;

    struct Case {
        int detail, passengerAeroplanes, helicopters, rockets, balloons, subway;
    };
    // The city is the same in all three rounds and only the detail setting differs. At 0 just the
    // car and train counters remain; from 1 to 2 the passenger aeroplanes drop from 14 to 8 while
    // the other kinds keep their number.
    for (const Case& c : {Case{0, 0, 0, 0, 0, 0}, Case{1, 14, 2, 1, 2, 1}, Case{2, 8, 2, 1, 2, 1}}) {
        gameStats.detail = c.detail;
        const TransportCounts n = transportCounts();
        EXPECT_EQ(n.cars, 7) << c.detail;
        EXPECT_EQ(n.trains, 2) << c.detail;
        EXPECT_EQ(n.passengerAeroplanes, c.passengerAeroplanes) << c.detail;
        EXPECT_EQ(n.helicopters(), c.helicopters) << c.detail;
        EXPECT_EQ(n.militaryHelicopters, c.helicopters / 2) << c.detail;
        EXPECT_EQ(n.rockets, c.rockets) << c.detail;
        EXPECT_EQ(n.hotAirBalloons, c.balloons) << c.detail;
        EXPECT_EQ(n.subway, c.subway) << c.detail;
        EXPECT_EQ(n.speedboats, 0) << c.detail;
    }
    // The list is shared beyond this test, so the two made here are taken out again.
    helicopters.clear();
}

}  // namespace

// The statistics screen's OVERVIEW, USAGE and 60 DAYS tabs: the advice texts, the demand and
// utility rows, the job shares, the daily chart values and the land use of the map with its pie.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "map_fixture.hpp"
#include "scenes/stats/overview.hpp"
#include "scenes/stats/statshistory.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/subtabs.hpp"
#include "scenes/stats/usage.hpp"
#include "utils/ui.hpp"

using namespace gridmere;

namespace {

// Checks the statistics tabs in two ways: by calling the functions that work out advice, rows,
// shares and chart values directly, and by building a tab into a real group and searching the
// result. A test first fills gameStats, because the functions and builders read their figures from
// there, then builds into `tab` with `screen` as the context. The helpers walk the display tree
// and find objects by name or by displayed text. Taps go through the runtime's input, and
// rt.advance moves the clock on for whatever is timed.
struct StatsTabs : maptest::MapTest {
    engine::Runtime& rt = engine::runtime();
    StatsScreenContext screen;
    engine::GroupPtr tab;

    void SetUp() override {
        MapTest::SetUp();
        // The expected advice texts and labels are English, so the language is fixed before a test
        // asks for any text.
        gameStats.language = "en";
        tab = engine::display::newGroup(&rt.stage());
        screen.top = tab.get();
    }

    // Walks depth first and counts the starting object too, so matches come out parent before
    // child and siblings in child order. A match does not end the descent. The isGroup check has
    // to stay ahead of the static_cast, which does no check of its own.
    static void collect(const engine::DisplayObject& o, const std::string& name,
                        std::vector<const engine::DisplayObject*>& out) {
        if (o.name() == name) out.push_back(&o);
        if (!o.isGroup()) return;
        for (const auto& c : static_cast<const engine::Group&>(o).children()) collect(*c, name, out);
    }
    // The pointers are borrowed from the display tree. Look objects up again after anything that
    // may remove or replace them, as the 60 DAYS test does once the chart has changed.
    std::vector<const engine::DisplayObject*> named(const engine::DisplayObject& o, const std::string& name) {
        std::vector<const engine::DisplayObject*> out;
        collect(o, name, out);
        return out;
    }
    static void texts(const engine::DisplayObject& o, std::vector<std::string>& out) {
        if (o.kind() == engine::DisplayObject::Kind::Text)
            out.push_back(static_cast<const engine::Text&>(o).text());
        if (!o.isGroup()) return;
        for (const auto& c : static_cast<const engine::Group&>(o).children()) texts(*c, out);
    }
    // A null object gives an empty list, so a page that is not there fails the text expectation
    // instead of crashing the test.
    static std::vector<std::string> textsOf(const engine::DisplayObject* o) {
        std::vector<std::string> out;
        if (o) texts(*o, out);
        return out;
    }
    // Looks at direct children only and returns the first match, or null if there is none. The
    // demand test builds three times into one group, so a builder that left its earlier control in
    // front would hand the old page back here.
    static StatsSubTabs* subTabs(const engine::Group& g) {
        for (const auto& c : g.children())
            if (auto* t = dynamic_cast<StatsSubTabs*>(c.get())) return t;
        return nullptr;
    }
    static void city(double R, double C, double I) {
        gameStats.residential = R;
        gameStats.commercial = C;
        gameStats.industrial = I;
    }
};

// Compares whole strings: "200" is not found in a text such as "1,200", and "1%" does not match "<
// 1%".
bool contains(const std::vector<std::string>& all, const std::string& s) {
    return std::find(all.begin(), all.end(), s) != all.end();
}

// ------------------------------------------------------------------ OVERVIEW

TEST_F(StatsTabs, PopulationAdviceNamesTheGapAndTheKindOfBuildingsNeeded) {
    struct Case {
        double R, C, I;
        const char* text;
    };
    // The gap is residents against commercial plus industrial jobs: 1000 - (200 + 100) = 700
    // unemployed. The first two rows sit on either side of the 2:1 split: at 200 to 100 commerce
    // is advised, one commercial job more and it is industry. No residents wins over a surplus of
    // jobs (0, 1, 0), and one job too many (10 people, 11 jobs) still counts as balanced.
    const Case cases[] = {
        {1000, 200, 100,
         "you have 700 people unemployed in your city.  you need to build some new commercial buildings or "
         "upgrade "
         "your existing ones"},
        {1000, 201, 100,
         "you have 699 people unemployed in your city.  you need to build some new industrial buildings or "
         "upgrade "
         "your existing ones"},
        {100, 250, 50,
         "you have 200 more jobs than people in your city.  you need to build some new residential buildings "
         "to "
         "attract more people into your city or upgrade your existing ones"},
        {0, 0, 0,
         "you have no people living in your city. you need to build residential, commercial and industrial "
         "buildings so people can live and work here"},
        {0, 1, 0,
         "you have no people living in your city. you need to build residential, commercial and industrial "
         "buildings so people can live and work here"},
        {900, 600, 300, "well done. every person living in your city has a job"},
        {10, 5, 6, "well done. every person living in your city has a job"},
    };
    for (const Case& c : cases) {
        city(c.R, c.C, c.I);
        EXPECT_EQ(statsAdviceText("population"), c.text) << c.R << " " << c.C << " " << c.I;
    }
}

TEST_F(StatsTabs, HappinessAdviceByRatingAndIncomeShare) {
    struct Case {
        double happiness, multiplier;
        const char* text;
    };
    // The income share is quoted only in the two happy texts; the unhappy ones leave the
    // multiplier out. The last row pins the floor of the displayed rating: 0.2 reads as 50%, not
    // 20%.
    const Case cases[] = {
        {1.2, 1.25,
         "your happiness rating is 120%.  you're doing brilliantly and your citizens are very happy living "
         "in your "
         "city.   based on your city's current employment level and happiness you will receive 125% of "
         "available "
         "income"},
        {0.9, 1,
         "your happiness rating is 90%.  you're doing well and your citizens are happy living in your city."
         "   based on your city's current employment level and happiness you will receive 100% of available "
         "income"},
        {0.8, 0.5,
         "your happiness rating is 80%.  your citizens are unhappy living in your city.  you need to build "
         "some new "
         "community buildings or upgrade your existing ones to increase your city's happiness. adding trees "
         "and "
         "parks will also help.   balance employment and increase happiness to earn more income"},
        {0.7, 0.5,
         "your happiness rating is 70%.  your citizens are seriously unhappy living in your city.  you need "
         "to build "
         "some additional community buildings to increase your city's happiness. adding trees and parks will "
         "also "
         "help.   balance employment and increase happiness to earn more income"},
        {0.2, 0.5,
         "your happiness rating is 50%.  your citizens are seriously unhappy living in your city.  you need "
         "to build "
         "some additional community buildings to increase your city's happiness. adding trees and parks will "
         "also "
         "help.   balance employment and increase happiness to earn more income"},
    };
    for (const Case& c : cases) {
        gameStats.rt_Happiness = c.happiness;
        gameStats.incomeMulitplier = c.multiplier;
        EXPECT_EQ(statsAdviceText("happiness"), c.text) << c.happiness;
    }
}

TEST_F(StatsTabs, UtilitiesAdviceComparesEcologyWithPollution) {
    // Shared ending of the utilities texts. Only the answer for no pollution goes without it, and
    // equal ratings give nothing but this.
    const std::string hint =
        "increasing your ecology and reducing your pollution will increase your income and your residents "
        "will be "
        "happier";
    struct Case {
        double pollution, ecology;
        std::string text;
    };
    // Rows two to four have ecology at 5, 2.5 and 2 times the pollution; the next three have
    // pollution at 3, 1.5 and 1.2 times the ecology. Zero pollution is answered whatever the
    // ecology, and zero ecology must give the critical text although no ratio can be formed.
    const Case cases[] = {
        {0, 50, "you have no pollution!"},
        {10, 50, "your ecology rating is very good and your pollution is very low.  " + hint},
        {10, 25, "your ecology rating is good and your pollution is low.  " + hint},
        {10, 20, "your ecology rating is average but your pollution will become a problem soon.  " + hint},
        {30, 10, "your pollution is critical and your ecology is far too low.  " + hint},
        {15, 10, "your pollution rating is too high and your ecology is low.  " + hint},
        {12, 10,
         "your pollution rating is below average and your ecology will become a problem soon.  " + hint},
        {5, 0, "your pollution is critical and your ecology is far too low.  " + hint},
        {10, 10, hint},
    };
    for (const Case& c : cases) {
        gameStats.pollution = c.pollution;
        gameStats.ecology = c.ecology;
        EXPECT_EQ(statsAdviceText("utilities"), c.text) << c.pollution << " " << c.ecology;
    }
}

TEST_F(StatsTabs, DemandPageShowsFullBarsAndNoneForAnEmptyCityAndArrowsForAnUnbalancedOne) {
    struct Case {
        double R, C, I;
        std::vector<std::string> counts;
        std::vector<std::string> arrows;  // in row order
    };
    // 900 residents match 600 + 300 jobs split 2:1, so no row gets an arrow. With 1000 residents
    // and 300 jobs, housing points down and both kinds of workplace point up. A count of zero is
    // written as "none", and thousands get a comma.
    const Case cases[] = {{0, 0, 0, {"none", "none", "none"}, {}},
                          {900, 600, 300, {"900", "600", "300"}, {}},
                          {1000, 200, 100, {"1,000", "200", "100"}, {"arrowDown", "arrowUp", "arrowUp"}}};
    for (const Case& c : cases) {
        city(c.R, c.C, c.I);
        buildOverviewTab(*tab, screen);
        auto* sub = subTabs(*tab);
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->current(), "OVERVIEW");
        const engine::Group& page = *sub->page("OVERVIEW");
        const auto bars = named(page, "statsBar");
        ASSERT_EQ(bars.size(), 3u);
        // Full bars are expected for the empty and the balanced city; for the unbalanced one only
        // the number of bars is checked. targetScale is the scale a bar is heading for, so the
        // clock need not be advanced first.
        if (c.R + c.C + c.I == 0 || c.R == 900) {
            for (const auto* b : bars) {
                EXPECT_DOUBLE_EQ(static_cast<const UiBar*>(b)->targetScale, 1) << c.R;
            }
        }
        const auto all = textsOf(&page);
        for (const auto& n : c.counts) EXPECT_TRUE(contains(all, n)) << n;
        std::vector<std::string> arrows;
        // Only direct children of the page are read, in child order, so the comparison checks the
        // order of the arrows as well as their direction.
        for (const auto& ch : page.children())
            if (ch->name().starts_with("arrow")) arrows.push_back(ch->name());
        EXPECT_EQ(arrows, c.arrows) << c.R;
        // Sub-tab pages are built on demand: opening OVERVIEW must not build UTILITIES.
        EXPECT_FALSE(sub->isBuilt("UTILITIES"));
    }
}

TEST_F(StatsTabs, TheInfoIconOpensTheBalancePopupWithWhatTheCityNeeds) {
    city(1000, 200, 100);
    buildOverviewTab(*tab, screen);
    const auto icons = named(*tab, "info");
    ASSERT_EQ(icons.size(), 1u);
    const auto b = icons[0]->contentBounds();
    rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    const auto popups = named(*tab, "balancePopup");
    ASSERT_EQ(popups.size(), 1u);
    const auto all = textsOf(popups[0]);
    EXPECT_TRUE(contains(all, "HOW TO BALANCE YOUR CITY"));
    // 1,000 residents need 1,000 jobs split two to one: 667 commercial and 333 industrial. 200 and
    // 100 are what the city has.
    for (const char* n : {"1,000", "667", "333", "200", "100"}) EXPECT_TRUE(contains(all, n)) << n;
    // A touch on the lock fades it out and removes it.
    rt.advance(200);
    rt.input().tap(5, 5);
    // The popup is removed after its fade, so time has to pass before the tree is searched again.
    rt.advance(200);
    EXPECT_TRUE(named(*tab, "balancePopup").empty());
}

TEST_F(StatsTabs, UtilityRowsFillWithWhatIsLeftAndTurnRedWhenShort) {
    gameStats.power = 100;
    gameStats.powerRequired = 50;
    gameStats.powerSelling = 25;
    gameStats.water = 10;
    gameStats.waterBuying = 5;
    gameStats.waterRequired = 20;
    gameStats.food = 0;
    gameStats.trash = 0;
    gameStats.pollution = 30;
    gameStats.ecology = 20;
    const auto rows = utilityRows();
    ASSERT_EQ(rows.size(), 5u);
    // What is left after use and sale, as a share of the supply: (100 - 50 - 25) / 100 = 0.25. The
    // used figure stays at the 50 required and does not include the sale.
    EXPECT_DOUBLE_EQ(rows[0].fill, 0.25);
    EXPECT_EQ(rows[0].used, "50");
    EXPECT_EQ(rows[0].total, "100");
    EXPECT_FALSE(rows[0].short_);
    // Bought water counts towards the total, 10 + 5 = 15. The demand of 20 is above that, so the
    // bar stops at 0 instead of going negative and the row is marked short.
    EXPECT_DOUBLE_EQ(rows[1].fill, 0);
    EXPECT_EQ(rows[1].total, "15");
    EXPECT_TRUE(rows[1].short_);
    // With neither supply nor demand both figures read "none" and the fill is a plain 0, not the
    // result of dividing by zero.
    EXPECT_EQ(rows[2].used, "none");
    EXPECT_EQ(rows[2].total, "none");
    EXPECT_DOUBLE_EQ(rows[2].fill, 0);
    // The ecology row treats pollution as the demand: 30 against an ecology of 20 runs short.
    EXPECT_EQ(rows[4].key, "ecology");
    EXPECT_TRUE(rows[4].short_);
    EXPECT_DOUBLE_EQ(rows[4].fill, 0);
    EXPECT_EQ(rows[4].used, "30");
}

TEST_F(StatsTabs, JobSharesAndTheirArrows) {
    struct Case {
        double C, I;
        int share, commercialArrow, industrialArrow;
    };
    // The commercial share is cut to a whole percent, not rounded: 2 of 3 is 66.67 and gives 66,
    // and industry takes the rest so that both add up to 100. Near two thirds there are no arrows.
    // At 62 commerce gets 1 and industry -1, at 75 the signs swap.
    const Case cases[] = {{66, 34, 66, 0, 0}, {62, 38, 62, 1, -1}, {75, 25, 75, -1, 1}, {2, 1, 66, 0, 0}};
    for (const Case& c : cases) {
        const JobShares s = jobShares(c.C, c.I);
        EXPECT_TRUE(s.shown);
        EXPECT_EQ(s.commercial, c.share) << c.C;
        EXPECT_EQ(s.industrial, 100 - c.share) << c.C;
        EXPECT_EQ(s.commercialArrow, c.commercialArrow) << c.C;
        EXPECT_EQ(s.industrialArrow, c.industrialArrow) << c.C;
    }
    // Without any jobs there is no share to work out, so the result is flagged as not shown.
    EXPECT_FALSE(jobShares(0, 0).shown);
}

TEST_F(StatsTabs, DailyChartOfOneDayEndsOnAHalfBarAndTodaysBar) {
    // Sixty days with a midpoint between each pair make 60 + 59 = 119 values, oldest first, while
    // the history has today first. Counting today as entry 1, entry k lands at index 120 - 2k.
    auto values = dailyChartValues(nlohmann::json::array({1.2}), 1.5);
    ASSERT_EQ(values.size(), 119u);
    for (std::size_t i = 0; i < 117; ++i) EXPECT_DOUBLE_EQ(values[i], 0) << i;
    // Midpoint between today's 1.2 and a missing yesterday, which counts as 0.
    EXPECT_DOUBLE_EQ(values[117], 0.6);
    EXPECT_DOUBLE_EQ(values[118], 1.2);

    // Sixty days and more: entry 60 is the oldest, the midpoints lie between neighbours; values are
    // clamped to the range and entries that are not numbers count 0.
    nlohmann::json days = nlohmann::json::array();
    // Five entries more than the chart holds; they must not shift the others or lengthen the
    // result.
    for (int i = 0; i < 65; ++i) days.push_back(i);
    days[1] = "x";
    days[0] = 9;
    values = dailyChartValues(days, 8);
    ASSERT_EQ(values.size(), 119u);
    EXPECT_DOUBLE_EQ(values[0], 8);    // entry 60 (59), clamped
    EXPECT_DOUBLE_EQ(values[114], 2);  // entry 3
    EXPECT_DOUBLE_EQ(values[115], 1);  // between 2 and "x"
    EXPECT_DOUBLE_EQ(values[116], 0);  // "x"
    // Clamping comes before averaging: today's 9 becomes 8 first, so the midpoint with "x" is (0 +
    // 8) / 2 = 4 and not 4.5.
    EXPECT_DOUBLE_EQ(values[117], 4);
    EXPECT_DOUBLE_EQ(values[118], 8);  // today, clamped
    // A history that is missing altogether still gives a full-length chart of zeros.
    EXPECT_TRUE(dailyChartValues(nlohmann::json(), 1.5) == std::vector<double>(119, 0.0));
}

TEST_F(StatsTabs, HappinessPageDrawsTheChartOfTheRatedHistory) {
    gameStats.lastThirtyDays = nlohmann::json{{"rt_happiness", {1.2}}};
    // The flag selects the page the tab opens on, and OVERVIEW then stays unbuilt.
    screen.openOnHappiness = true;
    buildOverviewTab(*tab, screen);
    auto* sub = subTabs(*tab);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->current(), "HAPPINESS");
    EXPECT_EQ(named(*sub->page("HAPPINESS"), "happinessChart").size(), 1u);
    EXPECT_FALSE(sub->isBuilt("OVERVIEW"));
}

// ------------------------------------------------------------------ 60 DAYS

TEST_F(StatsTabs, SixtyDaysDrawsResidentialFirstAndTheChosenSeriesFromTheList) {
    gameStats.lastThirtyDays = nlohmann::json{{"residential", {500}}, {"netWorth", {100, 200}}};
    buildSixtyDaysTab(*tab, screen);
    auto charts = named(*tab, "sixtyDayChart");
    ASSERT_EQ(charts.size(), 1u);
    // The chart carries the key of its series as a component, so the test can tell which history
    // is drawn without examining the drawing.
    EXPECT_EQ(charts[0]->findComponent<ChartSeries>()->series, "residential");

    const auto box = named(*tab, "seriesSelector");
    ASSERT_EQ(box.size(), 1u);
    auto b = box[0]->contentBounds();
    rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    // The list needs this time after the tap before its row can be looked up and tapped.
    rt.advance(150);
    const auto rows = named(*tab, "series:netWorth");
    ASSERT_EQ(rows.size(), 1u);
    b = rows[0]->contentBounds();
    rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    // The selector's label changes at once, while the chart follows later: it still shows
    // residential 100 ms after the choice and the new series by 250 ms. The two advances below
    // bracket that delay.
    EXPECT_TRUE(contains(textsOf(box[0]), "total value"));
    rt.advance(100);
    EXPECT_EQ(named(*tab, "sixtyDayChart")[0]->findComponent<ChartSeries>()->series, "residential");
    rt.advance(150);
    charts = named(*tab, "sixtyDayChart");
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0]->findComponent<ChartSeries>()->series, "netWorth");
    // The list closed when the finger lifted and keeps no lock that would take touches.
    EXPECT_TRUE(named(*tab, "series:netWorth").empty());
}

// ------------------------------------------------------------------ USAGE

TEST_F(StatsTabs, AnEmptyMapIsAllNotUsed) {
    const LandUse use = countLandUse();
    // Every tile of the 200 x 200 map is counted.
    EXPECT_EQ(use.tiles, 40000);
    EXPECT_EQ(use.used, 0);
    for (const auto& r : use.rows) EXPECT_EQ(r.number, 0) << r.key;
    // Categories without any area get no slice, which leaves one slice for the whole map.
    const auto slices = landUseSlices(use);
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].label, "not used");
    EXPECT_EQ(slices[0].percent, "100");
    EXPECT_DOUBLE_EQ(slices[0].value, 40000);

    buildUsageTab(*tab, screen);
    auto* sub = subTabs(*tab);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->current(), "USAGE");
    const auto all = textsOf(sub->page("USAGE"));
    // A share of exactly zero must not be shown as "< 1%", which is kept for small areas that do
    // exist.
    EXPECT_TRUE(contains(all, "0%"));
    EXPECT_FALSE(contains(all, "< 1%"));
    EXPECT_FALSE(sub->isBuilt("TRANSPORT"));
}

TEST_F(StatsTabs, OnePercentOfTheMapShowsInTheTableAndGoesToOthersInThePie) {
    // 400 houses (1 %), 20 road tiles, a tree on a road and a 2 x 2 mall.
    for (int i = 0; i < 400; ++i) place(1 + i % 100, 1 + i / 100, "r1");
    place(1, 50, "t1");
    // The road runs under the tree at (1, 50), so that one tile belongs to two categories.
    for (int x = 1; x <= 20; ++x) buildings[x][50].isRoad = true;
    place(10, 60, "c2");
    const LandUse use = countLandUse();
    EXPECT_EQ(use.rows[0].number, 20);  // transportation
    EXPECT_EQ(use.rows[1].number, 400);
    EXPECT_EQ(use.rows[1].area, 400);
    EXPECT_EQ(use.rows[4].number, 1);  // trees
    EXPECT_EQ(use.rows[2].number, 1);  // commercial
    // Area is the building's size squared, so one mall adds a number of 1 but several tiles.
    EXPECT_EQ(use.rows[2].area, buildings[10][60].size * buildings[10][60].size);
    EXPECT_EQ(use.used, 400 + 20 + use.rows[2].area);  // the tree stands on a road
    // 400 of 40,000 tiles is exactly 1%. The 20 road tiles are 0.05% and read "< 1%", and no area
    // at all gives an empty text.
    EXPECT_EQ(landUsePercent(use.rows[1].area, use.tiles), "1%");
    EXPECT_EQ(landUsePercent(use.rows[0].area, use.tiles), "< 1%");
    EXPECT_EQ(landUsePercent(0, use.tiles), "");

    const auto slices = landUseSlices(use);
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0].label, "others");
    // The slice adds up the areas of the categories, so the tree's tile counts here both as tree
    // and as road. That makes it one more than use.used, which counts the tile once. Houses at
    // exactly 1% still fall into "others".
    EXPECT_DOUBLE_EQ(slices[0].value, 400 + 20 + 1 + use.rows[2].area);
    EXPECT_EQ(slices[1].label, "not used");
    // The unused land is about 98.9% of the map and is rounded to 99, unlike the job shares, which
    // are cut.
    EXPECT_EQ(slices[1].percent, "99");
}

}  // namespace

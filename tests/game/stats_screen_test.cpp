// The statistics screen's frame: the number text and the value cell, the tab builds on first
// showing (OVERVIEW and ANALYTICS at opening), the 150 ms tab lock, the openings on TRADING and on
// happiness, the rebuild after a trade and the close icon.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/runtime.hpp"
#include "scenes/stats/citystats.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/subtabs.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;

namespace {

// Drives the statistics overlay through its life on the engine's own clock: opening, switching
// tabs, rebuilding after a trade and closing. Each fixture test starts from a reset game with the
// level scene shown, and `open` lays the overlay over it. Building, fading and the tab lock need
// time, so `rt.advance` decides whether a check sees the state right after a press or the settled
// one. A marker child planted in a tab's group reveals whether that tab was built again.
struct StatsScreen : ::testing::Test {
    engine::Runtime& rt = engine::runtime();

    void SetUp() override {
        testsupport::resetGame();
        gameStats.language = "en";
        // The factory makes a new screen for each opening, so no built tab is carried over from an
        // earlier one.
        sceneManager.registerModule("citystats", [] { return std::make_shared<CityStats>(); });
        sceneManager.newScene("level");
        sceneManager.gotoScene("level");
        rt.advance(50);
    }
    void TearDown() override { testsupport::resetGame(); }

    std::shared_ptr<CityStats> open(const std::string& showWhat = "") {
        SceneOptions o;
        // Without an argument the parameter is left out altogether and not passed as an empty
        // text, which is the plain opening.
        if (!showWhat.empty()) o.params.set("showWhat", showWhat);
        // A non-fatal check, since the fatal kind cannot be used in a function that returns a
        // value. The result may be null, so callers assert it where they go on to use it.
        EXPECT_TRUE(sceneManager.showOverlay("citystats", std::move(o)));
        return std::dynamic_pointer_cast<CityStats>(sceneManager.shownOverlay());
    }
    // A child that any build of the tab would clean away.
    static void mark(CityStats& s, CityStats::Tab tab) {
        engine::display::newGroup(s.group(tab).get())->setName("mark");
    }
    // Looks at direct children only, where `mark` puts its group. Still finding it means that the
    // tab has not been rebuilt since.
    static bool marked(CityStats& s, CityStats::Tab tab) {
        for (const auto& c : s.group(tab)->children())
            if (c->name() == "mark") return true;
        return false;
    }
    static bool active(CityStats& s, CityStats::Tab tab) { return s.button(tab)->highlight()->isVisible(); }
    // Null as long as the tab has no sub-tabs, as before its first build. The pointer is owned by
    // the tab's group and must not be kept across a rebuild.
    static StatsSubTabs* subTabs(CityStats& s, CityStats::Tab tab) {
        for (const auto& c : s.group(tab)->children())
            if (auto* t = dynamic_cast<StatsSubTabs*>(c.get())) return t;
        return nullptr;
    }
};

TEST(StatsNumbers, FormatterScalesGroupsAndSigns) {
    struct Case {
        double value;
        bool isSigned, showZero;
        const char* text;
    };
    // Values below 100000 are written out with grouping, larger ones with a unit and at most one
    // decimal. The unit is chosen before rounding, so 999999 gives "1,000k" and not "1m". 0.5 is
    // not zero and so escapes the empty text, but it rounds to 0; with a sign only "+ " is left.
    // For an exact 0 the signed form stays empty even when showZero is set.
    const Case cases[] = {{99999, false, false, "99,999"},
                          {100000, false, false, "100k"},
                          {123456, false, false, "123.5k"},
                          {999999, false, false, "1,000k"},
                          {1234, false, false, "1,234"},
                          {1e6, false, false, "1m"},
                          {-2.5e6, false, false, "- 2.5m"},
                          {3e9, false, false, "3b"},
                          {1e12, false, false, "1t"},
                          {-1.5, false, false, "- 2"},
                          {0, false, false, ""},
                          {0, false, true, "0"},
                          {0.5, false, false, "0"},
                          {5, true, false, "+ 5"},
                          {-5, true, false, "- 5"},
                          {0, true, true, ""},
                          {0.5, true, false, "+ "}};
    for (const Case& c : cases)
        EXPECT_EQ(formatStatsNumber(c.value, c.isSigned, c.showZero), c.text)
            << c.value << " signed " << c.isSigned << " showZero " << c.showZero;
}

TEST(StatsNumbers, CellColoursNumbersAndPutsTheMinusBeforeTheDollar) {
    testsupport::resetGame();
    auto g = engine::display::newGroup();
    struct Case {
        double value;
        const char* text;
        engine::Color colour;
        double size;
    };
    // The dollar stands behind a minus but in front of a plus. A negative amount is also drawn
    // half a unit larger, 15.5 for a requested 15, and zero is white with an empty text.
    const Case cases[] = {{-1234, "- $1,234", {0.8f, 0.2f, 0.2f, 1}, 15.5},
                          {250, "$+ 250", {0.2f, 0.8f, 0.2f, 1}, 15},
                          {0, "", {1, 1, 1, 1}, 15}};
    for (const Case& c : cases) {
        // Emptied for each case, so that children 0 and 1 below are this case's shadow and
        // coloured copy.
        cleanGroup(g.get());
        // No colour is given, which leaves the choice to the sign of the value. With x = 100 and a
        // width of 80 the text begins at 100 + 80 / 2 = 140.
        addStatsCell(*g, 100, 50, c.value, 15, std::nullopt, 80, "left", true, true, "$");
        ASSERT_EQ(g->numChildren(), 2u);
        const auto& shadow = static_cast<engine::Text&>(*g->child(0));
        const auto& top = static_cast<engine::Text&>(*g->child(1));
        EXPECT_EQ(top.text(), c.text) << c.value;
        EXPECT_EQ(shadow.fillColor(), (engine::Color{0, 0, 0, 1}));
        EXPECT_EQ(top.fillColor(), c.colour) << c.value;
        EXPECT_DOUBLE_EQ(top.fontSize(), c.size) << c.value;
        // A left-aligned cell begins at x + width / 2; the coloured copy one unit up and left.
        EXPECT_DOUBLE_EQ(shadow.contentBounds().xMin, 140);
        EXPECT_DOUBLE_EQ(top.x(), shadow.x() - 1);
        EXPECT_DOUBLE_EQ(top.y(), shadow.y() - 1);
    }
    testsupport::resetGame();
}

TEST_F(StatsScreen, OpensOnOverviewWithOverviewAndAnalyticsBuiltAndClosesWithAnEmptyResult) {
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(sceneManager.activeScene, "citystats");
    EXPECT_EQ(s->currentTab(), CityStats::overview);
    EXPECT_EQ(s->heading(), "overview");
    EXPECT_TRUE(s->tabBuilt(1));
    EXPECT_TRUE(s->tabBuilt(2));
    // The built flags are counted from 1 and are separate from the Tab values: 1 is OVERVIEW, 2
    // ANALYTICS, 5 TRADING, 6 USAGE and 7 the sixty days.
    for (int flag = 3; flag <= 8; ++flag) EXPECT_FALSE(s->tabBuilt(flag)) << flag;
    for (int t = 0; t < CityStats::tabCount; ++t) {
        const auto tab = static_cast<CityStats::Tab>(t);
        EXPECT_DOUBLE_EQ(s->group(tab)->alpha(), tab == CityStats::overview ? 1 : 0) << t;
        EXPECT_EQ(active(*s, tab), tab == CityStats::overview) << t;
    }
    ASSERT_TRUE(subTabs(*s, CityStats::overview));
    EXPECT_EQ(subTabs(*s, CityStats::overview)->current(), "OVERVIEW");
    EXPECT_EQ(s->button(CityStats::sixtyDays)->text->text(), "60 DAYS");

    // ANALYTICS was built at opening: showing it builds nothing.
    mark(*s, CityStats::analytics);
    rt.advance(200);
    s->pressTab(CityStats::analytics);
    EXPECT_EQ(s->heading(), "analytics");
    // Heading and highlight change with the press itself; the alphas are read only after the fade
    // has had time to finish.
    EXPECT_TRUE(active(*s, CityStats::analytics));
    EXPECT_FALSE(active(*s, CityStats::overview));
    rt.advance(300);
    EXPECT_TRUE(marked(*s, CityStats::analytics));
    EXPECT_DOUBLE_EQ(s->group(CityStats::analytics)->alpha(), 1);
    EXPECT_DOUBLE_EQ(s->group(CityStats::overview)->alpha(), 0);

    // A tab first shown is built 1 ms after the press, and only then.
    rt.advance(200);
    s->pressTab(CityStats::sixtyDays);
    EXPECT_EQ(s->heading(), "60 days");
    EXPECT_FALSE(s->tabBuilt(7));
    rt.advance(50);
    EXPECT_TRUE(s->tabBuilt(7));

    // A leftover value is planted first, as otherwise an empty result would not prove that closing
    // wrote it. The data becomes a JSON empty string, not a JSON null.
    gameStats.overlayEndedResult = "stale";
    s->close();
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    EXPECT_EQ(gameStats.overlayEndedResultData.get(), nlohmann::json(""));
    EXPECT_FALSE(sceneManager.shownOverlay());
}

TEST_F(StatsScreen, TabPressesAreLockedFor150MsAfterEveryAcceptedPressEvenOnTheCurrentTab) {
    auto s = open();
    // Counted from this press: at 100 ms COVERAGE is refused, at 200 ms the lock is open and
    // FINANCE is pressed again, which locks until 350 ms. The press at 300 ms is thus refused and
    // the one at 400 ms accepted.
    s->pressTab(CityStats::finance);
    rt.advance(100);
    s->pressTab(CityStats::coverage);  // within 150 ms: ignored
    EXPECT_EQ(s->currentTab(), CityStats::finance);
    EXPECT_FALSE(s->tabBuilt(4));
    rt.advance(100);
    EXPECT_TRUE(s->canSwitchTab());
    s->pressTab(CityStats::finance);  // the current tab: accepted, locks again
    EXPECT_FALSE(s->canSwitchTab());
    rt.advance(100);
    s->pressTab(CityStats::coverage);
    EXPECT_EQ(s->currentTab(), CityStats::finance);
    rt.advance(100);
    s->pressTab(CityStats::coverage);
    EXPECT_EQ(s->currentTab(), CityStats::coverage);
    EXPECT_EQ(s->heading(), "coverage");
}

TEST_F(StatsScreen, OpeningOnTradingBuildsItOnceAndLeavesOverviewForItsFirstShowing) {
    auto s = open("trading");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->currentTab(), CityStats::trading);
    EXPECT_EQ(s->heading(), "trading");
    EXPECT_TRUE(active(*s, CityStats::trading));
    EXPECT_FALSE(active(*s, CityStats::overview));
    // Right after opening neither tab is built, as TRADING waits for the clock as well. Later only
    // TRADING is, although OVERVIEW was the group to fade out.
    EXPECT_FALSE(s->tabBuilt(1));
    EXPECT_FALSE(s->tabBuilt(5));
    rt.advance(300);
    EXPECT_TRUE(s->tabBuilt(5));
    EXPECT_FALSE(s->tabBuilt(1));
    EXPECT_DOUBLE_EQ(s->group(CityStats::trading)->alpha(), 1);
    EXPECT_DOUBLE_EQ(s->group(CityStats::overview)->alpha(), 0);

    // Planted once TRADING is built. Going to OVERVIEW and back must leave it in place, while
    // OVERVIEW gets its first build on the way.
    mark(*s, CityStats::trading);
    s->pressTab(CityStats::overview);
    rt.advance(200);
    EXPECT_TRUE(s->tabBuilt(1));
    EXPECT_TRUE(subTabs(*s, CityStats::overview));
    s->pressTab(CityStats::trading);
    rt.advance(200);
    EXPECT_TRUE(marked(*s, CityStats::trading));
}

TEST_F(StatsScreen, OpeningOnHappinessShowsTheHappinessPageAndLocksTheTabs) {
    auto s = open("happiness");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->context().openOnHappiness);
    EXPECT_TRUE(s->tabBuilt(1));
    // Unlike the plain opening, this one does not prepare ANALYTICS.
    EXPECT_FALSE(s->tabBuilt(2));
    EXPECT_TRUE(active(*s, CityStats::overview));
    auto* sub = subTabs(*s, CityStats::overview);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->current(), "HAPPINESS");
    EXPECT_TRUE(sub->isBuilt("HAPPINESS"));
    // The OVERVIEW page exists, since its alpha is read below, but its content has not been built.
    EXPECT_FALSE(sub->isBuilt("OVERVIEW"));
    // Ignored, because this way of opening starts with the tabs locked; the same press is accepted
    // after 300 ms.
    s->pressTab(CityStats::analytics);
    EXPECT_EQ(s->currentTab(), CityStats::overview);
    rt.advance(300);
    EXPECT_DOUBLE_EQ(sub->page("HAPPINESS")->alpha(), 1);
    EXPECT_DOUBLE_EQ(sub->page("OVERVIEW")->alpha(), 0);
    s->pressTab(CityStats::analytics);
    EXPECT_EQ(s->currentTab(), CityStats::analytics);
}

TEST_F(StatsScreen, AConfirmedTradeRebuildsTheFirstFourTabsWhenNextShown) {
    auto s = open();
    // TRADING and USAGE are visited first so that they are built before the markers go in; a first
    // build would sweep a marker away and look like a rebuild. Each wait of 200 ms covers both the
    // build and the lock.
    s->pressTab(CityStats::trading);
    rt.advance(200);
    s->pressTab(CityStats::usage);
    rt.advance(200);
    for (auto tab : {CityStats::overview, CityStats::trading, CityStats::usage}) mark(*s, tab);

    // Calls what a confirmed trade calls, without a dialog. It only clears the built flags of tabs
    // 1 to 4; nothing is redrawn until such a tab is shown again.
    s->context().tradeConfirmed();
    EXPECT_TRUE(marked(*s, CityStats::trading)) << "the dialog draws TRADING itself";
    for (int flag = 1; flag <= 4; ++flag) EXPECT_FALSE(s->tabBuilt(flag)) << flag;
    EXPECT_TRUE(s->tabBuilt(5));
    EXPECT_TRUE(s->tabBuilt(6));

    s->pressTab(CityStats::overview);
    rt.advance(200);
    EXPECT_TRUE(s->tabBuilt(1));
    EXPECT_FALSE(marked(*s, CityStats::overview));
    s->pressTab(CityStats::usage);
    rt.advance(200);
    EXPECT_TRUE(marked(*s, CityStats::usage));
}

TEST_F(StatsScreen, TheTabButtonsAndTheCloseIconActOnTouch) {
    auto s = open();
    rt.advance(200);
    // Taps pass through the runtime's input at the middle of the object's bounds, so the object
    // must really be reachable there, unlike a direct call of `pressTab`.
    const auto tapOn = [this](const engine::DisplayObject& o) {
        const auto b = o.contentBounds();
        rt.input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    };
    tapOn(*s->button(CityStats::usage));
    rt.advance(300);
    EXPECT_EQ(s->currentTab(), CityStats::usage);
    EXPECT_TRUE(s->tabBuilt(6));
    ASSERT_TRUE(subTabs(*s, CityStats::usage));
    EXPECT_EQ(subTabs(*s, CityStats::usage)->current(), "USAGE");
    tapOn(*subTabs(*s, CityStats::usage)->button("TRANSPORT"));
    rt.advance(300);
    EXPECT_EQ(subTabs(*s, CityStats::usage)->current(), "TRANSPORT");

    // The icon is a sibling of the tab groups and belongs to no tab, so it is looked for among the
    // children of their parent.
    engine::DisplayPtr close;
    for (const auto& c : s->group(CityStats::overview)->parent()->children())
        if (c->name() == "close") close = c;
    ASSERT_TRUE(close);
    gameStats.overlayEndedResult = "stale";
    tapOn(*close);
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    EXPECT_FALSE(sceneManager.shownOverlay());
}

TEST_F(StatsScreen, SubTabsSwitchOnReleaseBuildEachPageOnceAndCrossFade) {
    auto tab = engine::display::newGroup(&rt.stage());
    // One counter serves both pages: four selections that visit each page at least once must leave
    // it at 2.
    int builds = 0;
    auto sub = StatsSubTabs::add(
        *tab,
        {{"ONE", "1", [&](engine::Group&) { ++builds; }}, {"TWO", "2", [&](engine::Group&) { ++builds; }}},
        900);
    // Adding the row selects nothing: there is no current page and no page is built until the
    // first `select`.
    EXPECT_EQ(sub->current(), "");
    EXPECT_DOUBLE_EQ(sub->page("2")->alpha(), 0);
    sub->select("1");
    sub->select("2");
    sub->select("1");
    sub->select("1");
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(sub->button("1")->highlight()->isVisible());
    EXPECT_FALSE(sub->button("2")->highlight()->isVisible());
    rt.advance(300);
    EXPECT_DOUBLE_EQ(sub->page("1")->alpha(), 1);
    EXPECT_DOUBLE_EQ(sub->page("2")->alpha(), 0);
    // The row ends at the right edge given.
    EXPECT_DOUBLE_EQ(sub->button("2")->x(), 900 - StatsSubTabs::buttonWidth / 2);
}

}  // namespace

// The building inspector over a flat city: its figures and their differences from the base, the
// warnings and the buttons they leave, the coverage bars, the result words it ends with, the
// arrows through the buildings of a kind, DELETE and the read-only inspector of a visited city.
#include "scenes/inspector/inspector.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/startup.hpp"
#include "buildingtools_fixture.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "scenes/inspector/actions.hpp"
#include "scenes/inspector/coveragepane.hpp"
#include "scenes/inspector/upgradepanels.hpp"
#include "simulation/statistics.hpp"
#include "utils/helper.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;

namespace {

// The expected texts below are worked out from these figures: r1's 100 residents become 140 at
// level 2, c1's yield of 50 becomes 60. The statue has a gold price and no money price, which
// matters for DELETE.
constexpr const char* catalogue = R"([
 {"name": "r1", "displayName": "house", "type": "residential", "width": 60, "height": 70, "price": 1000,
  "residential": 100, "food": -2},
 {"name": "r2", "displayName": "cottage", "type": "residential", "width": 60, "height": 70, "price": 100,
  "residential": 7},
 {"name": "c1", "displayName": "shop", "type": "commercial", "width": 60, "height": 70, "price": 500,
  "jobs": 10, "yield": 50, "timeToYield": 3600, "power": -3, "needsRoad": true},
 {"name": "i1", "displayName": "mill", "type": "industrial", "width": 60, "height": 70, "price": 2000,
  "jobs": 20},
 {"name": "u1", "displayName": "water pump", "type": "utilities", "width": 60, "height": 70, "price": 400,
  "water": 10},
 {"name": "c54", "displayName": "bank", "type": "commercial", "width": 60, "height": 70, "price": 900,
  "jobs": 4},
 {"name": "g1", "displayName": "golden statue", "type": "decorations", "width": 60, "height": 70, "gold": 3}
])";

// Stands for the city scene: it only ends the overlay's active name, so the result stays readable.
struct CityStandIn final : Scene {
    void overlayEnded(const SceneEvent&) override { sceneManager.activeScene.reset(); }
};

struct Inspector : buildingtoolstest::BuildingToolsTest {
    // Pairs of the overlay's name and its showWhat parameter, or buyWhat where showWhat is absent,
    // in the order of opening.
    std::vector<std::pair<std::string, std::string>> shown;  // overlays the inspector handed over to

    void SetUp() override {
        openCity(catalogue);
        gameStats.setMoney(100000);
        // Large enough for a test to go back a whole yield time of 3600 and stay above zero.
        gameStats.gameTime = 1'000'000;
        sceneManager.reset();
        sceneManager.registerModule("level", [] { return std::make_shared<CityStandIn>(); });
        registerGameScenes();
        for (const char* name : {"citystats", "cityexchange"})
            sceneManager.registerModule(name, [this, name] {
                auto s = std::make_shared<CityStandIn>();
                // Notes the parameters while the overlay is being created, which is how a test
                // learns where the inspector handed over to.
                s->addEventListener("createScene", [this, name](const SceneEvent& e) {
                    shown.emplace_back(name, e.params.has("showWhat") ? e.params.text("showWhat")
                                                                      : e.params.text("buyWhat"));
                });
                return s;
            });
        ASSERT_TRUE(sceneManager.gotoScene("level"));
        rt.advance(100);
    }
    void TearDown() override {
        // The registered factories and listeners capture this fixture, so they are dropped while
        // it still exists.
        sceneManager.reset();
        BuildingToolsTest::TearDown();
    }

    // Recounts the buildings so that the inspector knows what the test has put since, opens the
    // overlay and lets 200 ms pass. The reference holds only while that inspector is shown; after
    // a result or the close icon a test has to call open() again.
    static BuildingInspector& open(int x, int y, const std::string& mode = "") {
        countBuildings();
        SceneOptions o;
        o.params.set("x", x);
        o.params.set("y", y);
        o.params.set("mode", mode);
        EXPECT_TRUE(sceneManager.showOverlay("buildinginfo", std::move(o)));
        engine::runtime().advance(200);
        BuildingInspector* i = shownInspector();
        // An ASSERT needs a function returning void, so a missing inspector is thrown and ends the
        // test.
        if (!i) throw std::runtime_error("no inspector");
        return *i;
    }
    // Hands the release straight to the button's handler, past the touch handling. That is why
    // isActive is checked first: a disabled button must fail the test, not act.
    static void release(const UiButtonPtr& b) {
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isActive) << b->label();
        ButtonEvent e;
        e.phase = "release";
        e.target = b.get();
        b->onEvent(e);
    }
    static std::string result() { return gameStats.overlayEndedResult; }
    static nlohmann::json resultData() { return gameStats.overlayEndedResultData.get(); }
    // Looks at direct children only and gives the first match or null. The group keeps ownership.
    static engine::DisplayObject* named(const engine::Group& g, const std::string& name) {
        for (const engine::DisplayPtr& c : g.children())
            if (c->name() == name) return c.get();
        return nullptr;
    }
    static std::string lineValue(const BuildingInspector& i, const std::string& label) {
        for (const InfoLine& l : i.pane().lines)
            if (l.label == label) return l.value;
        // Differs from an empty value, so a missing row cannot pass for one that is there but
        // blank.
        return "<none>";
    }
};

// At level 2 the base is 140 while the city's run-time figure is 150: the row keeps the base and
// the difference "+ 10" stands beside it.
TEST_F(Inspector, ResidentsShowTheBaseAndTheDifferenceOfTheRunTimeFigure) {
    MapTile& t = put(40, 40, "r1", 2);
    t.details().rt_residential = 150;
    BuildingInspector& i = open(40, 40);
    EXPECT_EQ(lineValue(i, "residents"), "140");
    ASSERT_EQ(i.pane().differences.size(), 1u);
    ASSERT_TRUE(i.pane().differences[0]);
    EXPECT_EQ(i.pane().differences[0]->text, "+ 10");
    EXPECT_TRUE(i.pane().differences[0]->up);
    EXPECT_EQ(i.pane().differences[0]->offset, 50);
    EXPECT_TRUE(i.pane().residentsInfo);
    EXPECT_EQ(lineValue(i, "upgrade"), "2 / 10");

    // up and offset are compared only where a text is expected; in the rows with "" they are not
    // looked at.
    struct Case {
        double base, runTime;
        const char* text;  // "" : nothing shown
        bool up;
        double offset;
    };
    // Differences round downwards: 8 - 8.4 = -0.4 reads "- 1", while 140.5 - 140 = 0.5 reads as
    // nothing. A run-time figure of 0 gives no difference either. The offset grows with the base
    // figure: 20 for one digit, 50 for three, 80 for five.
    for (const Case& c : {Case{8.4, 8, "- 1", false, 20}, Case{140, 140.5, "", false, 0},
                          Case{100, 0, "", false, 0}, Case{12000, 11000, "- 1,000", false, 80}}) {
        const auto d = figureDifference(c.base, c.runTime);
        EXPECT_EQ(d ? d->text : "", c.text) << c.base << " " << c.runTime;
        if (d) {
            EXPECT_EQ(d->up, c.up);
            EXPECT_EQ(d->offset, c.offset);
        }
    }
}

TEST_F(Inspector, IncomeRowsGiveTheYieldOfTheLevelAndWhenGoldIsReady) {
    MapTile& shop = put(40, 40, "c1", 2);
    shop.canYield = true;
    shop.timeLastYield = gameStats.gameTime - 100;
    const BuildingSpec& spec = *getBuilding("c1");
    const std::vector<InfoLine> lines = infoLines(shop, spec);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], (InfoLine{"income", "$60 every " + convert_minutes(3600)}));
    // Four yields of the level: 4 x 60 = 240.
    EXPECT_EQ(lines[2], (InfoLine{"stores (when offline)", "$240"}));

    shop.yieldGold = 2;
    // The yield time is 3600, so 3510 after the last collection leaves 90 to wait, and exactly
    // 3600 already counts as ready.
    for (auto [sinceCollection, ready] :
         {std::pair{3510, "ready in " + convert_minutes(90)}, std::pair{3600, std::string("ready now")}}) {
        shop.timeLastYield = gameStats.gameTime - sinceCollection;
        const std::vector<InfoLine> gold = infoLines(shop, spec);
        EXPECT_EQ(gold[1], (InfoLine{"provides", "2 gold"}));
        EXPECT_EQ(gold[2], (InfoLine{"", ready}));
        // Unlike money, gold is not multiplied for the time offline: it stays at the 2 of one
        // yield.
        EXPECT_EQ(gold[3], (InfoLine{"stores (when offline)", "2 gold"}));
    }
    // Collected "in the future" (a clock set back): no income rows, the wait is the warning.
    shop.timeLastYield = gameStats.gameTime + 60;
    // With the income rows gone, the upgrade row moves up to index 1.
    EXPECT_EQ(infoLines(shop, spec)[1].label, "upgrade");
    EXPECT_TRUE(inspectorWarnings(shop).blocking);
}

// The shop lacks both road and power. Both icons show, but the text speaks of the road alone, and
// its 10 jobs read "none".
TEST_F(Inspector, ABuildingThatIsNotWorkingReadsNoneAndItsFirstNeedGivesTheText) {
    MapTile& t = put(40, 40, "c1");
    t.hasRoad = false;
    t.hasPower = false;
    t.canYield = true;
    BuildingInspector& i = open(40, 40);
    EXPECT_EQ(lineValue(i, "employed"), "none");
    EXPECT_FALSE(i.pane().jobsInfo);
    EXPECT_EQ(i.pane().warnings.icons, (std::vector<std::string>{"popupnoroad", "popupnopower"}));
    EXPECT_EQ(i.pane().warnings.text, "this building needs a road connection");
    ASSERT_TRUE(i.pane().warningStrip);
    // A missing road is no shortage of a resource, so there is nothing for FIX IT to offer.
    EXPECT_FALSE(i.pane().fixit);
    ASSERT_TRUE(i.pane().upgrade);
    // The button is drawn but disabled, whereas DELETE stays available for a building that does
    // not work.
    EXPECT_FALSE(i.pane().upgrade->isActive);
    ASSERT_TRUE(i.pane().action);
    EXPECT_EQ(i.pane().action->label(), "DELETE");
}

// First the warnings are worked out for single tiles, without an inspector; then a shown inspector
// has to draw and clear them as it moves between buildings.
TEST_F(Inspector, WarningsPickTheFirstTextAndOfferFixItOnlyForAShortage) {
    struct Case {
        const char* code;
        std::function<void(MapTile&)> unmet;
        std::vector<std::string> icons;
        std::string text, fixit;
    };
    const Case cases[] = {
        {"r1",
         [](MapTile& t) { t.hasFood = false; },
         {"popupnofood"},
         "you do not have enough food to run your city",
         "food"},
        {"r1",
         [](MapTile& t) {
             // One tile with two unmet needs for water: two icons, with the text and the resource
             // taken from the general shortage.
             t.needsWater = t.nextToWater = true;
             t.hasWater = false;
         },
         {"popupnowater", "popupnofreshwater"},
         "you do not have enough water to run your city",
         "water"},
        {"r1",
         [](MapTile& t) {
             // Stands on a road tile that is no road, and trash is lacking too. The road comes
             // first for both icon and text, and no resource is offered.
             t.onRoad = true;
             t.isOnRoad = false;
             t.hasTrash = false;
             t.needsTrash = true;
         },
         {"popupnoroad", "popupnotrash"},
         "must be placed on a valid road",
         ""},
        {"c1", [](MapTile& t) { t.timeLastYield = gameStats.gameTime + 90; }, {}, "ready in <>", ""},
    };
    for (const Case& c : cases) {
        MapTile& t = put(40, 40, c.code);
        // Starts the tile as a working building with residents, so that the warnings come from the
        // need the case takes away.
        t.canYield = true;
        t.details().rt_residential = 100;
        c.unmet(t);
        const InspectorWarnings w = inspectorWarnings(t);
        EXPECT_EQ(w.icons, c.icons) << c.text;
        // Eight characters are compared because the last case ends in a waiting time; "ready in"
        // is its fixed part. Food and water begin alike, and their icons and resources tell them
        // apart.
        EXPECT_EQ(w.text.substr(0, 8), c.text.substr(0, 8)) << w.text;
        EXPECT_EQ(w.fixit, c.fixit) << c.text;
        EXPECT_TRUE(w.blocking);
    }

    // FIX IT ends the inspector with the resource; moving on to a working building leaves none of it.
    MapTile& hungry = put(40, 40, "r1");
    // The hungry house and a working one beside it are the only two of their kind, so one arrow
    // leads to the other and back.
    hungry.hasFood = false;
    put(41, 40, "r1");
    BuildingInspector& i = open(40, 40);
    ASSERT_TRUE(i.pane().fixit);
    EXPECT_EQ(i.pane().warningIcons.size(), 1u);
    tap(i.nextArrow().get());
    EXPECT_EQ(i.inspectedX(), 41);
    EXPECT_FALSE(i.pane().fixit);
    EXPECT_TRUE(i.pane().warningIcons.empty());
    EXPECT_FALSE(i.pane().warningStrip);
    // Going back draws the pane anew, so the button is fetched again from pane() and not kept from
    // before.
    tap(i.previousArrow().get());
    release(i.pane().fixit);
    EXPECT_EQ(result(), "fixit");
    EXPECT_EQ(resultData(), "food");
    EXPECT_FALSE(shownInspector());
}

// Draws the pane into a loose group, without an inspector, and reads the captions. Indexes 0 to 2
// are happiness, ecology and police; 5 is education.
TEST_F(Inspector, CoverageBarsShowTheFactorsAndGreyTheServicesThatDoNotApply) {
    struct Case {
        const char* code;
        double happiness, pollution, police;
        std::array<const char*, 3> texts;  // happiness, ecology, police
        double happinessScale;
        bool educationGrey;
    };
    // Happiness is a change around 100%: -0.1 reads 90% and 0.5 reads 150%. Police is capped, so
    // 1.3 reads 100%. Ecology has its own scale on either side of zero: 0.2 reads 50%, -0.5 reads
    // -100%, and a tiny negative reads "0%" without a minus sign.
    const Case cases[] = {
        {"r1", 0, 0, 1.3, {"100%", "0%", "100%"}, 1, false},
        {"r1", -0.1, -0.5, 0.25, {"90%", "-100%", "25%"}, 0.9, false},
        {"r1", 0.5, -0.001, 0, {"150%", "0%", "0%"}, 1.5, false},
        {"i1", 0, 0.2, 0.5, {"100%", "50%", "50%"}, 1, true},
    };
    for (const Case& c : cases) {
        MapTile& t = put(40, 40, c.code);
        t.details().happinessFactor = c.happiness;
        t.details().pollutionFactor = c.pollution;
        getTileStats(40, 40)->police = c.police;
        getTileStats(40, 40)->education = 0.4;
        engine::GroupPtr group = engine::display::newGroup();
        const auto bars = drawCoveragePane(group.get(), t);
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_TRUE(bars[k] && bars[k]->caption);
            EXPECT_EQ(bars[k]->caption->text(), c.texts[k]) << c.code << " bar " << k;
        }
        // The happiness bar may grow beyond full length: 150% gives a scale of 1.5.
        EXPECT_DOUBLE_EQ(bars[0]->targetScale, c.happinessScale);
        // The education bar keeps its value when grey.
        EXPECT_EQ(bars[5]->caption->text(), "40%");
        auto* label = named(*group, "educationLabel");
        ASSERT_TRUE(label);
        // Grey shows in the label's colour: 0.3 for the mill, to which education does not apply,
        // and 1.0 for the houses.
        EXPECT_FLOAT_EQ(label->fillColor().r, c.educationGrey ? 0.3f : 1.0f) << c.code;
    }
}

// The first closing has no purchase and gives an empty result. For the second the tiles and the
// mark are set by hand, which tests the reporting apart from the upgrade panel.
TEST_F(Inspector, ClosingReportsTheUpgradeOnlyWhenOneWasBought) {
    put(40, 40, "r1");
    tap(open(40, 40).closeIcon().get());
    EXPECT_EQ(result(), "");

    BuildingInspector& i = open(40, 40);
    i.setTileList({{40, 40}});
    i.markUpgraded();
    tap(i.closeIcon().get());
    EXPECT_EQ(result(), "upgrade");
    EXPECT_EQ(resultData(), nlohmann::json::parse(R"([{"x": 40, "y": 40}])"));
}

TEST_F(Inspector, UpgradeModeOpensThePanelOnceAndABoughtLevelRedrawsThePane) {
    put(40, 40, "r2", 3);
    BuildingInspector& i = open(40, 40, "upgrade");
    // open() has let 200 ms pass, so the request to open the panel must be used up by now.
    EXPECT_FALSE(i.autoOpenPending());
    ASSERT_TRUE(upgradePanelView().open);
    // An owning copy, because the purchase closes the panel while the loop is still using the
    // area.
    engine::DisplayPtr area = upgradePanelView().upgradeArea;
    ASSERT_TRUE(area);
    // Both phases are sent, as the purchase takes a whole press: down and up on the same area.
    for (auto phase : {engine::TouchEvent::Phase::Began, engine::TouchEvent::Phase::Ended}) {
        engine::TouchEvent e;
        e.phase = phase;
        e.target = area.get();
        area->dispatchTouch(e);
    }
    EXPECT_EQ(buildings[40][40].upgrade, 4);
    EXPECT_EQ(lineValue(i, "upgrade"), "4 / 10");
    EXPECT_FALSE(upgradePanelView().open);
    // The pane was redrawn inside the same inspector, so i is still good to use.
    EXPECT_EQ(shownInspector(), &i);
    // The redraw does not open the panel a second time.
    rt.advance(100);
    EXPECT_FALSE(upgradePanelView().open);
    tap(i.closeIcon().get());
    // Here the mark and the tile list come from the purchase itself, and the result matches the
    // one set by hand in the test before.
    EXPECT_EQ(result(), "upgrade");
    EXPECT_EQ(resultData(), nlohmann::json::parse(R"([{"x": 40, "y": 40}])"));
}

// Whatever the inspector ends with, the upgraded tiles must reach the city. Each way out is
// therefore tried with and without a purchase.
TEST_F(Inspector, HandingOverAfterAnUpgradeStillReportsTheUpgradedTiles) {
    put(40, 40, "u1");
    // GET MONEY after a bought level: the tiles ride along for the city to rebuild and save.
    BuildingInspector& first = open(40, 40);
    first.setTileList({{40, 40}});
    first.markUpgraded();
    first.endWithResult("getMoney");
    EXPECT_EQ(result(), "getMoney");
    EXPECT_EQ(resultData(), nlohmann::json::parse(R"([{"x": 40, "y": 40}])"));

    open(40, 40).endWithResult("getMoney");
    // A new inspector starts without the mark: the tiles of the one before do not leak into its
    // result.
    EXPECT_EQ(resultData(), "");

    // TRADING: the empty result when nothing was bought, the upgrade otherwise; then the trading tab.
    release(open(40, 40).pane().action);
    EXPECT_EQ(result(), "");
    BuildingInspector& upgraded = open(40, 40);
    ASSERT_EQ(upgraded.pane().action->label(), "TRADING");
    upgraded.setTileList({{40, 40}});
    upgraded.markUpgraded();
    release(upgraded.pane().action);
    EXPECT_EQ(result(), "upgrade");
    put(50, 50, "c54");
    release(open(50, 50).pane().action);
    EXPECT_EQ(result(), "");
    // One entry for each release of the action button: the pump twice, then the bank, which leads
    // to the gold exchange. Ending with "getMoney" opened neither screen.
    EXPECT_EQ(shown,
              (std::vector<std::pair<std::string, std::string>>{
                  {"citystats", "trading"}, {"citystats", "trading"}, {"cityexchange", "exchangeGold"}}));

    // While the eye tool hides buildings the pump offers DELETE instead.
    gameStats.buildingsHidden = true;
    EXPECT_EQ(open(40, 40).pane().action->label(), "DELETE");
}

// Order goes by y first, then x: (10,10), (20,10), (5,30), whatever the order of placing. The mill
// at (30,30) is of another kind and is skipped.
TEST_F(Inspector, ArrowsStepThroughTheKindInRowOrderAndWrap) {
    put(20, 10, "r2");
    put(10, 10, "r2");
    put(5, 30, "r2");
    put(30, 30, "i1");
    BuildingInspector& i = open(5, 30);
    ASSERT_TRUE(i.nextArrow());
    // (5,30) is the last of the three, so the next one wraps round to (10,10).
    tap(i.nextArrow().get());
    EXPECT_EQ(std::pair(i.inspectedX(), i.inspectedY()), std::pair(10, 10));
    tap(i.previousArrow().get());
    EXPECT_EQ(std::pair(i.inspectedX(), i.inspectedY()), std::pair(5, 30));
    // Back at the last one; the building before it is (20,10), which shares its row with (10,10)
    // but has the larger x.
    tap(i.previousArrow().get());
    EXPECT_EQ(std::pair(i.inspectedX(), i.inspectedY()), std::pair(20, 10));
    ASSERT_TRUE(i.pane().upgradeAll);
    EXPECT_TRUE(i.pane().upgradeAll->isActive);
    tap(i.closeIcon().get());

    // Two of a kind alternate; one of them at level 10 leaves UPGRADE ALL disabled.
    put(50, 50, "i1", 10);
    BuildingInspector& pair = open(30, 30);
    // With two buildings the next arrow swaps between them. Three taps end on (50,50), the one at
    // level 10, which the checks below rely on.
    for (auto want : {std::pair(50, 50), std::pair(30, 30), std::pair(50, 50)}) {
        tap(pair.nextArrow().get());
        EXPECT_EQ(std::pair(pair.inspectedX(), pair.inspectedY()), want);
    }
    EXPECT_EQ(lineValue(pair, "upgrade"), "maximum");
    EXPECT_FALSE(pair.pane().upgrade->isActive);
    // A single building at the top level is enough to disable it, though the mill at (30,30) could
    // still be upgraded.
    EXPECT_FALSE(pair.pane().upgradeAll->isActive);
    tap(pair.closeIcon().get());

    // One of its kind: no arrows and no UPGRADE ALL.
    put(70, 70, "u1");
    BuildingInspector& single = open(70, 70);
    EXPECT_FALSE(single.nextArrow());
    EXPECT_FALSE(single.pane().upgradeAll);
    EXPECT_TRUE(single.pane().upgrade->isActive);
}

TEST_F(Inspector, APlainDeleteAnswersAtOnceAGoldOneAsksFirst) {
    put(40, 40, "r2");
    release(open(40, 40).pane().action);
    EXPECT_EQ(result(), "delete");
    // A single object with the position, where an upgrade reports an array of them.
    EXPECT_EQ(resultData(), nlohmann::json::parse(R"({"x": 40, "y": 40})"));
    EXPECT_TRUE(boxes.empty());

    // The statue costs gold, which is what makes DELETE ask first.
    put(60, 60, "g1");
    BuildingInspector& i = open(60, 60);
    release(i.pane().action);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "confirm removal");
    EXPECT_NE(boxes[0].text.find("delete the golden statue?"), std::string::npos) << boxes[0].text;
    answer("NO");
    // NO must leave the same inspector open, so the button can be released a second time and
    // answered with YES.
    EXPECT_EQ(shownInspector(), &i);
    release(i.pane().action);
    answer("YES");
    EXPECT_EQ(result(), "delete");
    EXPECT_EQ(resultData(), nlohmann::json::parse(R"({"x": 60, "y": 60})"));
}

TEST_F(Inspector, AVisitedCitysInspectorChangesNothing) {
    MapTile& hungry = put(40, 40, "r1");
    hungry.hasFood = false;
    put(41, 40, "r1");
    put(60, 60, "u1");
    // Set after placing, so the city is put together as one's own and then looked at as a visitor.
    gameStats.myMap = false;

    BuildingInspector& i = open(40, 40);
    ASSERT_TRUE(i.pane().fixit);
    EXPECT_FALSE(i.pane().fixit->isActive);
    ASSERT_TRUE(i.pane().action);
    EXPECT_FALSE(i.pane().action->isActive);
    // Even a release that reaches the handler deletes nothing.
    ButtonEvent e;
    // Built by hand because release() insists on an active button. The handler has to refuse by
    // itself and not rely on the button being disabled.
    e.phase = "release";
    e.target = i.pane().action.get();
    onActionButton(e);
    EXPECT_EQ(shownInspector(), &i);
    // Looking around is still allowed: the arrow works, while both upgrade buttons on the working
    // house stay disabled.
    tap(i.nextArrow().get());
    EXPECT_FALSE(i.pane().upgrade->isActive);
    EXPECT_FALSE(i.pane().upgradeAll->isActive);
    tap(i.closeIcon().get());
    EXPECT_EQ(result(), "");

    BuildingInspector& pump = open(60, 60);
    // The pump keeps its TRADING label for a visitor, but the button is disabled like the others.
    EXPECT_EQ(pump.pane().action->label(), "TRADING");
    EXPECT_FALSE(pump.pane().action->isActive);
}

}  // namespace

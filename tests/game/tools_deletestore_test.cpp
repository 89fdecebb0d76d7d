// The delete and store tools: the confirmation rules, what leaving the map takes off the city's
// sales, the warehouse's spaces, the aircraft of a base, the saves and the end of the tool.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "buildingtools_fixture.hpp"
#include "model/warehouse.hpp"
#include "tools/actionbar.hpp"
#include "tools/buildingtouch.hpp"
#include "tools/deletestore.hpp"
#include "tools/infopopup.hpp"
#include "view/screenoffset.hpp"

using namespace gridmere;

namespace {

// Checks what the yes and no of the delete and store tools do to the map, the sales, the warehouse
// and the save timing. Each test puts buildings from this small catalogue on the map, calls open()
// to start a tool with a selection, taps a button and, where a box appears, answers it. The scene
// and traffic doubles write down save times and destroyed bases, while the other results are read
// from the global game state. SetUp binds the doubles after opening the city, and TearDown
// releases them before the base fixture is torn down.
constexpr const char* catalogue = R"([
 {"name": "r1", "displayName": "House", "type": "residential", "width": 60, "height": 70, "price": 1000},
 {"name": "r2", "displayName": "Villa", "type": "residential", "width": 60, "height": 70, "price": 2000},
 {"name": "r3", "displayName": "Cottage", "type": "residential", "width": 60, "height": 70, "price": 800},
 {"name": "f1", "displayName": "Farm", "type": "farming", "width": 60, "height": 70, "price": 900, "food": 10},
 {"name": "g1", "displayName": "Golden Statue", "type": "decorations", "width": 60, "height": 70, "gold": 3},
 {"name": "h1", "displayName": "Heliport", "type": "transport", "width": 60, "height": 70, "price": 5000}
])";

using Phase = engine::TouchEvent::Phase;

// The bindings are declared after the doubles they refer to, so they are also destroyed before
// them.
struct DeleteStore : buildingtoolstest::BuildingToolsTest {
    testsupport::FakeCityScene scene;
    testsupport::FakeTraffic traffic;
    testsupport::FakeFeedback feedback;
    PortBinding sceneBinding, trafficBinding, feedbackBinding;
    std::vector<double> saves;  // times of the saves
    std::vector<std::pair<int, int>> destroyedBases;

    void SetUp() override {
        openCity(catalogue);
        scene.saveIcon = [this](bool on) {
            // Only switching the icon on counts, so one save gives one entry even though the icon
            // is switched off again.
            if (on) saves.push_back(rt.now());
        };
        sceneBinding = compositionRoot().cityScene.bind(scene);
        traffic.destroyBase = [this](int x, int y) { destroyedBases.emplace_back(x, y); };
        trafficBinding = compositionRoot().traffic.bind(traffic);
        feedbackBinding = compositionRoot().feedback.bind(feedback);
        gameStats.level = 12;
        // An empty warehouse with one space, enough for the tests that store a single kind; the
        // test of the spaces sets its own number.
        warehouse.init(nlohmann::json::array(), 1);
    }
    void TearDown() override {
        sceneBinding.release();
        trafficBinding.release();
        feedbackBinding.release();
        BuildingToolsTest::TearDown();
    }

    // The tool open with these buildings selected, as the pop-up's delete button or the move's
    // store button leaves it.
    static void open(const std::string& mode, const std::vector<std::pair<int, int>>& selected) {
        setUiMode(mode);
        showActionBar();
        // Any mode other than "delete" gets the warehouse bar.
        if (mode == "delete")
            addDeleteButtons();
        else
            showWarehouseToolbar();
        // With an empty list the tool stays open with nothing selected, which the tests of a yes
        // without a selection need.
        for (auto [x, y] : selected) addMoveToCache(x, y, true);
    }
};

TEST_F(DeleteStore, OnePlainBuildingGoesAtOnceAGoldOneOrSeveralAskFirst) {
    put(40, 40, "r1");
    open("delete", {{40, 40}});
    tap(yesButton.get());
    // A single building without a gold price needs no confirmation, so the tap itself removes it
    // and ends the tool.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(buildings[40][40].building.empty());
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(gameStats.totalBuildingsDestroyed, 1);

    put(42, 40, "g1");
    open("delete", {{42, 40}});
    tap(yesButton.get());
    // The boxes pile up over the test, so the second question further down is boxes[1]. The name
    // in the text is the catalogue's display name in lower case.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "confirm removal");
    EXPECT_EQ(
        boxes[0].text,
        "are you sure you want to permanently delete the golden statue?\n\nthis action cannot be undone");
    EXPECT_EQ(buildings[42][40].building.str(), "g1");
    answer("NO");
    EXPECT_EQ(uiMode, "delete");  // the tool and its selection stay
    EXPECT_EQ(buildings[42][40].building.str(), "g1");

    for (int x : {44, 46}) put(x, 40, "r1");
    // These join the statue, still selected after the NO, which makes the 3 buildings of the next
    // question. With more than one selected, the text gives the count instead of a name.
    addMoveToCache(44, 40, true);
    addMoveToCache(46, 40, true);
    tap(yesButton.get());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(
        boxes[1].text,
        "are you sure you want to permanently delete the 3 selected buildings?\n\nthis action cannot be "
        "undone");
    answer("YES");
    for (int x : {42, 44, 46}) EXPECT_TRUE(buildings[x][40].building.empty()) << x;
    // One from the first deletion and three from this one.
    EXPECT_EQ(gameStats.totalBuildingsDestroyed, 4);
    EXPECT_EQ(uiMode, "");
}

TEST_F(DeleteStore, NoPutsTheSelectionBackAndAnEmptySelectionJustEndsTheTool) {
    put(40, 40, "r1");
    open("delete", {{40, 40}});
    // The no button ends the tool, unlike the NO of the confirmation box, which returns to it with
    // the selection intact.
    tap(noButton.get());
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(buildings[40][40].building.str(), "r1");

    // Nothing selected means no question and no deletion, but yes must still close the tool.
    open("delete", {});
    tap(yesButton.get());
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(buildings[40][40].building.str(), "r1");
    EXPECT_EQ(gameStats.totalBuildingsDestroyed, 0);
}

TEST_F(DeleteStore, LeavingTheMapTakesWhatTheBuildingSuppliedOffTheSales) {
    // A farm of food figure 10 at level 4 supplies 14; both ways off the map take 14 off the
    // food sold (a deletion once took only the base 10, leaving the sale above the supply).
    struct Case {
        const char* tool;
        int upgrade;
        // Food on sale before, the city's food supply, and food on sale afterwards.
        double selling, supply, after;
    };
    // The sale drops by the farm's supply and is then kept between zero and the city's supply. At
    // level 4, 50 - 14 = 36, and at level 0, 50 - 10 = 40. With 10 on sale, 10 - 14 ends at 0;
    // with 80 on sale and a supply of 60, 80 - 14 = 66 is cut to 60.
    const Case cases[] = {{"warehouse", 4, 50, 100, 36},
                          {"delete", 4, 50, 100, 36},
                          {"delete", 0, 50, 100, 40},
                          {"delete", 4, 10, 100, 0},
                          {"delete", 4, 80, 60, 60}};
    for (const Case& c : cases) {
        warehouse.reset();
        put(40, 40, "f1", c.upgrade);
        gameStats.foodSelling = c.selling;
        gameStats.food = c.supply;
        // The farm supplies food only, so this figure must come through each case unchanged.
        gameStats.powerSelling = 7;
        open(c.tool, {{40, 40}});
        tap(yesButton.get());
        EXPECT_TRUE(buildings[40][40].building.empty()) << c.tool;
        EXPECT_DOUBLE_EQ(gameStats.foodSelling, c.after) << c.tool << " level " << c.upgrade;
        EXPECT_EQ(gameStats.powerSelling, 7);
    }

    // A supplier cut off from its road supplied nothing, so the sale stays.
    MapTile& t = put(40, 40, "f1", 4);
    t.needsRoad = true;
    t.hasRoad = false;
    gameStats.foodSelling = 50;
    // Called directly, without a tool, so only the rule for the sale is at work here.
    cutSellingFor(t);
    EXPECT_EQ(gameStats.foodSelling, 50);
}

TEST_F(DeleteStore, KindsMustFitTheWarehouseAndStoredOnesAlwaysDo) {
    // Two spaces, of which the stored r1 takes one. Spaces are counted by kind, not by building.
    warehouse.init(nlohmann::json::array(), 2);
    warehouse.addBuildingToWarehouse("r1", 0);
    // Three of a kind already stored, one free space: they fit.
    for (int x : {40, 42, 44}) put(x, 40, "r1", x == 42 ? 3 : 0);
    open("warehouse", {{40, 40}, {42, 40}, {44, 40}});
    tap(yesButton.get());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(warehouse.getCountOfBuilding("r1"), 4);
    // One entry holds the kind with a level for each building: the 0 stored beforehand, then 0, 3
    // and 0 in the order of selection.
    EXPECT_EQ(warehouse.getBuildings()[0].values, (std::vector<int>{0, 0, 3, 0}));
    EXPECT_EQ(uiMode, "");

    // Two new kinds, one free space: nothing is stored and the tool stays.
    put(40, 40, "r2");
    put(42, 40, "r3");
    open("warehouse", {{40, 40}, {42, 40}});
    tap(yesButton.get());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "warehouse");
    // Two new kinds against one free space leave 1 missing. It is all or nothing: r2 alone would
    // have fitted, yet it stays on the map.
    EXPECT_EQ(boxes[0].text, "you do not have enough space in your warehouse\n\nyou need 1 more space");
    EXPECT_EQ(uiMode, "warehouse");
    EXPECT_EQ(buildings[40][40].building.str(), "r2");
    EXPECT_EQ(warehouse.getCountOfBuilding("r2"), 0);

    // Asked directly for the plural; the box above shows the singular.
    EXPECT_EQ(warehouseSpaceMessage(3),
              "you do not have enough space in your warehouse\n\nyou need 3 more spaces");
}

TEST_F(DeleteStore, AHeliportsAircraftGoWithIt) {
    put(40, 40, "h1");
    open("delete", {{40, 40}});
    tap(yesButton.get());
    put(50, 50, "h1");
    open("warehouse", {{50, 50}});
    tap(yesButton.get());
    // The whole list is compared, so each removal must report its own tile exactly once, whether
    // the building is deleted or stored.
    EXPECT_EQ(destroyedBases, (std::vector<std::pair<int, int>>{{40, 40}, {50, 50}}));
}

TEST_F(DeleteStore, ADeletionSavesASecondLaterAStoreTwoSecondsLater) {
    put(40, 40, "r1");
    open("delete", {{40, 40}});
    // Taken before the tap, because the delay is measured from the press.
    const double t0 = rt.now();
    tap(yesButton.get());
    rt.advance(3000);
    // Three seconds cover either delay and would also show a second save.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_NEAR(saves[0] - t0, 1000, 40);

    // The store tool's yes with its only building unselected still ends the tool and saves.
    saves.clear();
    open("warehouse", {});
    const double t1 = rt.now();
    tap(yesButton.get());
    EXPECT_EQ(uiMode, "");
    rt.advance(3000);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_NEAR(saves[0] - t1, 2000, 40);
}

TEST_F(DeleteStore, AToolStartedRightAfterADeletionKeepsItsMode) {
    put(40, 40, "r1");
    open("delete", {{40, 40}});
    tap(yesButton.get());
    rt.advance(50);
    setUiMode("bulldoze");
    showActionBar();
    // Gives whatever the finished deletion left on the clock time to run; it must not reset the
    // mode of the tool started 50 ms after it.
    rt.advance(500);
    EXPECT_EQ(uiMode, "bulldoze");
}

TEST_F(DeleteStore, ThePopupsDeleteButtonStartsTheToolWithThatBuildingMarked) {
    put(40, 40, "r1");
    engine::TouchEvent e;
    e.phase = Phase::Ended;
    // The touch is aimed at the first child of the building's graphic, as if the player had hit
    // the picture itself.
    e.target = buildings[40][40].graphics().buildingGraphic->children()[0].get();
    ASSERT_TRUE(buildingOnTouch(40, 40, e));
    ASSERT_TRUE(uiOverlay);
    engine::DisplayPtr del;
    // The button is found by its place, a posX of 75, so a change to the pop-up's layout must be
    // followed here. Children without a screen offset are passed over.
    for (const engine::DisplayPtr& c : uiOverlay->children())
        if (screenOffsetIfAny(*c) && screenOffsetIfAny(*c)->posX == 75) del = c;
    tap(del.get());
    EXPECT_EQ(uiMode, "delete");
    // Checked before the list is read: the selection must hold this building and no other.
    ASSERT_TRUE(uiMoves);
    ASSERT_EQ(uiMoves->size(), 1u);
    EXPECT_EQ(std::pair((*uiMoves)[0].x, (*uiMoves)[0].y), std::pair(40, 40));
    EXPECT_TRUE(yesButton && noButton);
    EXPECT_FALSE(uiMoveObject);
}

}  // namespace

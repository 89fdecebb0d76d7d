// What the player sees of the goals: the tutorial hint column with its ticks, pop-up and SHOW ME,
// and the achievements screen with its lists, stars, tabs, sorting and the challenge's buildings.
#include <gtest/gtest.h>

#include "drawing/levelfunctions_draw.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/widgets.hpp"
#include "goals/goals.hpp"
#include "hud/hints.hpp"
#include "hud/hud.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/goaltables.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/mapseams.hpp"
#include "scenes/achievements.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/game/texts.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

// Stands for the catalogue overlay: remembers the building it was opened at.
struct CatalogueStandIn : Scene {
    // Static because the scene manager makes the instances through a factory; the list has to
    // outlive them. It collects across scenes, so SetUp empties it.
    static inline std::vector<std::string> openedAt;
    void createScene(const SceneEvent& e) override { openedAt.push_back(e.params.text("building")); }
};

// Starts from a reset game with the real building catalogue, the player's own city and a shown
// level scene. The two HUD groups are made by hand, so the hints have something to attach to
// without building the whole HUD.
class GoalScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetGame();
        engine::console::setEnabled(false);
        // A fatal failure in SetUp skips the test body, so no test runs with a half loaded
        // catalogue.
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        gameStats.myMap = true;
        gameStats.firstLoad = 0;
        gameStats.language = "en";
        CatalogueStandIn::openedAt.clear();
        // Takes the name under which the catalogue overlay is opened, so code that opens it ends
        // up in openedAt.
        sceneManager.registerModule("addbuilding", [] { return std::make_shared<CatalogueStandIn>(); });
        sceneManager.newScene("level");
        sceneManager.gotoScene("level");
        uiBottomButtons = engine::display::newGroup();
        uiDisplayGroup = engine::display::newGroup();
    }
    void TearDown() override {
        // These are globals and would keep the groups and their children alive into the next test.
        uiBottomButtons.reset();
        uiDisplayGroup.reset();
        clearBuildingCatalogue();
        testsupport::resetGame();
    }
    // Searches depth first and returns the first match. An object with the right name that is not
    // a UiPressable is passed over, but if it is a group its children are still searched. Returns
    // null when nothing fits.
    static std::shared_ptr<UiPressable> findPressable(engine::Group& g, const std::string& name) {
        for (std::size_t i = 0; i < g.numChildren(); ++i) {
            const auto& c = g.child(i);
            if (c->name() == name)
                if (auto p = std::dynamic_pointer_cast<UiPressable>(c)) return p;
            if (auto sub = std::dynamic_pointer_cast<engine::Group>(c))
                if (auto p = findPressable(*sub, name)) return p;
        }
        return nullptr;
    }
    // Counts descendants at any depth but not g itself. A group that matches is counted and then
    // searched as well.
    static int countNamed(const engine::Group& g, const std::string& name) {
        int n = 0;
        for (std::size_t i = 0; i < g.numChildren(); ++i) {
            const auto& c = g.child(i);
            if (c->name() == name) ++n;
            if (auto sub = std::dynamic_pointer_cast<engine::Group>(c)) n += countNamed(*sub, name);
        }
        return n;
    }
    // Hands the button its release event directly, without a touch or hit test. The assertion
    // leaves this helper alone, so the calling test goes on after a missing button.
    static void release(const std::shared_ptr<UiPressable>& b) {
        ASSERT_TRUE(b);
        ButtonEvent e;
        e.phase = "release";
        b->onEvent(e);
    }
};

// ------------------------------------------------------------------ the hint column

TEST_F(GoalScreens, HintPicturesStandApartByKindWithRoomAfterTheWindTurbineAndTheTinyTower) {
    // The fields are id, text, needed count, building codes and catalogue tab; the land and
    // railway tasks have no tab.
    tutorials = {{1, "a", 1, "u1", 5},        {2, "b", 1, "r1", 1},       {3, "c", 1, "r6", 1},
                 {4, "d", 1, "landdown", {}}, {5, "e", 1, "railway", {}}, {6, "f", 1, "c166", 2}};
    recalculateTutorials();
    refreshTutorialHints();
    ASSERT_TRUE(levelState.tutorialHintList);
    // The gaps are 65, 65, 65, 50 and 70. Each position builds on the one before, so one changed
    // gap moves every item below it.
    const double expected[] = {45, 110, 175, 240, 290, 360};
    for (int id = 1; id <= 6; ++id) {
        auto item = tutorialHintItem(id);
        ASSERT_TRUE(item) << id;
        EXPECT_DOUBLE_EQ(item->y(), expected[id - 1]) << id;
        EXPECT_DOUBLE_EQ(item->x(), 50);
    }
    // recalculateTutorials raises this flag to ask for a redraw, and the refresh has to lower it
    // again.
    EXPECT_EQ(gameStats.tutorialHasChanged, false);
}

TEST_F(GoalScreens, TheHintColumnStandsBetweenTheTopBarAndTheBanner) {
    tutorials = {{1, "a", 1, "u1", 5}, {2, "b", 1, "r1", 1}, {3, "c", 1, "r6", 1}};
    for (const double height : {540.0, 720.0}) {
        SCOPED_TRACE(height);
        // At height 720 the last argument is -90, half of the extra 180, so the added room is
        // split between top and bottom.
        setVisibleArea(960, height, 0, (540 - height) / 2);
        uiBottomButtons->setY(originY + H - 35);  // where the HUD puts its bottom bar
        // The tasks are the same for both heights, so the redraw has to be asked for by hand.
        gameStats.tutorialHasChanged = true;
        recalculateTutorials();
        refreshTutorialHints();
        ASSERT_TRUE(levelState.tutorialHintList);
        const engine::Group& holder = *levelState.tutorialHintList;
        auto view = std::dynamic_pointer_cast<engine::widgets::ScrollView>(holder.child(0));
        ASSERT_TRUE(view);
        // The view stands at its top left corner.
        const double top = uiBottomButtons->y() + holder.y() + view->y();
        // Both edges are checked, because a column moved up to clear the lower band could run into
        // the upper one.
        EXPECT_LE(top + view->viewHeight(), originY + H - 100 - 18) << "the banner's band";
        EXPECT_GE(top, originY + 80) << "the top bar";
    }
    // The visible area is global, so later tests need the standard one back.
    setVisibleArea(contentWidth, contentHeight, 0, 0);
}

TEST_F(GoalScreens, ACompletedTaskIsTickedForASecondAndThenLeavesTheColumn) {
    tutorials = {{1, "build a shop", 1, "c166", 2}, {2, "build a house", 1, "r1", 1}};
    // One module serves the whole test because ticking and removing happen in successive
    // refreshHints calls.
    TutorialHintsModule hints;
    recalculateTutorials();
    hints.refreshHints();
    ASSERT_TRUE(tutorialHintItem(1));

    buildingsPlaced = {{"c166", 1}};
    recalculateTutorials();
    hints.refreshHints();  // the tick second that ticks it
    ASSERT_TRUE(tutorialHintItem(1));
    EXPECT_EQ(countNamed(*tutorialHintItem(1), "tick"), 1);
    // Ticking clears active, and this is what lets the next refresh leave the task out.
    EXPECT_EQ(gameStats.tutorials["1"].active, 0);
    hints.refreshHints();  // the next one rebuilds without it
    EXPECT_FALSE(tutorialHintItem(1));
    EXPECT_TRUE(tutorialHintItem(2));
    // One task is still open, so the list stays visible.
    EXPECT_DOUBLE_EQ(levelState.tutorialHintList->alpha(), 1);

    buildingsPlaced = {{"c166", 1}, {"r1", 1}};
    recalculateTutorials();
    // Again two calls are needed, one to tick the last task and one to rebuild without it.
    hints.refreshHints();
    hints.refreshHints();
    ASSERT_TRUE(levelState.tutorialHintList);  // all done: still there, but invisible
    EXPECT_DOUBLE_EQ(levelState.tutorialHintList->alpha(), 0);

    // Hiding leaves the list object in place; this call is what releases it.
    hints.removeHintList();
    EXPECT_FALSE(levelState.tutorialHintList);
}

TEST_F(GoalScreens, ShowMeOpensTheCatalogueOnTheTasksTabOnce) {
    // Two codes count for this task, and the catalogue has to open at the first, "g134".
    tutorials = {{1, "build a police station", 1, "g134,g1", 4}};
    recalculateTutorials();
    refreshTutorialHints();

    setUiMode("road");
    openTutorialHint(1);
    EXPECT_FALSE(tutorialHintPopup());  // not while a tool is active
    setUiMode("");

    openTutorialHint(1);
    auto popup = tutorialHintPopup();
    ASSERT_TRUE(popup);
    openTutorialHint(1);
    EXPECT_EQ(tutorialHintPopup(), popup);  // one pop-up at a time
    auto showMe = findPressable(*popup, "showMe");
    release(showMe);
    release(showMe);  // a second press during the fade does nothing
    // The catalogue opens once the fade has run, so time has to pass before openedAt is checked.
    runtime().advance(400);
    // A single entry also proves that the second press was ignored.
    EXPECT_EQ(CatalogueStandIn::openedAt, std::vector<std::string>{"g134"});
    ASSERT_TRUE(gameStats.buildingMenu);
    // The tab comes from the task's last field, 4.
    EXPECT_EQ(gameStats.buildingMenu->lastMenu, 4);
    EXPECT_EQ(gameStats.buildingMenu->lastMenuX, 0);
    EXPECT_FALSE(tutorialHintPopup());
}

// ------------------------------------------------------------------ the achievements screen

TEST_F(GoalScreens, TheScreenRebuildsTheGoalsWhenItOpensAndListsFinishedOnesLast) {
    for (const char* name : {"house builder", "entrepreneur"}) gameStats.achievements[name].star = 5;
    // Far past the thresholds, yet this yields one star, since a rebuild raises a counter by a
    // single star.
    gameStats.totalRoadsPlaced = 1e9;
    buildingsPlaced = {{"r32", 1}};
    // The screen is made without the scene manager, so it must be given its view before
    // createScene fills it.
    auto screen = std::make_shared<CityAchievements>();
    screen->view = engine::display::newGroup();
    screen->createScene({});
    // The test has not called any rebuild itself, so this star and the completed challenge come
    // from createScene.
    EXPECT_EQ(gameStats.achievements["road worker"].star, 1);
    EXPECT_TRUE(gameStats.challenges["king for a day"].complete);

    const auto order = achievementListOrder(false);
    ASSERT_EQ(order.size(), 75u);
    EXPECT_EQ(order[0], "industrial magnate");
    EXPECT_EQ(order[73], "house builder");
    EXPECT_EQ(order[74], "entrepreneur");
    EXPECT_EQ(challengeListOrder(false).back(), "king for a day");
    EXPECT_EQ(screen->list(1)->numRows(), 75);
    // Two finished achievements with 5 stars each and the one new star make 11; 75 achievements of
    // 5 stars make 375.
    EXPECT_EQ(screen->summary(), "11 of 375 completed");
    EXPECT_EQ(screen->heading()->text(), "achievements");

    screen->showTab(2);
    EXPECT_EQ(screen->shownTab(), 2);
    // Challenges have no stars, so the summary counts whole challenges here.
    EXPECT_EQ(screen->summary(), "1 of 50 completed");
    EXPECT_EQ(screen->heading()->text(), "challenges");
    EXPECT_EQ(testsupport::textsReading(*screen->view, "challenges"), 2) << "the heading and its shadow";
    // The heading is replaced on a tab change, with no text of the old one left behind.
    EXPECT_EQ(testsupport::textsReading(*screen->view, "achievements"), 0);

    // Sorting twice gives the table order back and the arrow points down again.
    screen->toggleSort();
    // Sorting rebuilds the lists but must not throw the player back to the first tab.
    EXPECT_EQ(screen->shownTab(), 2);
    EXPECT_DOUBLE_EQ(screen->sortArrow()->rotation(), 0);
    // The first list is sorted as well, although the second tab is showing.
    EXPECT_EQ(screen->list(1)->row(1)->params.text("name"), "agriculturalist");
    screen->toggleSort();
    EXPECT_DOUBLE_EQ(screen->sortArrow()->rotation(), 180);
    EXPECT_EQ(screen->list(1)->row(1)->params.text("name"), order[0]);
    EXPECT_EQ(screen->list(2)->row(1)->params.text("name"), "farmer");
}

TEST_F(GoalScreens, RewardsStarsAndTabsAsTheScreenShowsThem) {
    // Money takes precedence: with 5000 money and 10 gold the text names the money alone.
    EXPECT_EQ(goalRewardText(5000, 10), "$5,000");
    EXPECT_EQ(goalRewardText(0, 10), "10 gold");
    EXPECT_EQ(goalRewardText(0, 0), "");

    // The number of gold stars is held between 0 and 5, so 9 draws 5, while -2 and a missing value
    // draw none.
    for (const auto& [stars, gold] :
         std::vector<std::pair<std::optional<double>, int>>{{std::nullopt, 0}, {3, 3}, {9, 5}, {-2, 0}}) {
        auto image = std::dynamic_pointer_cast<CanvasImage>(makeStarImage(stars));
        ASSERT_TRUE(image);
        EXPECT_EQ(countNamed(*image->canvas()->canvas(), "gold"), gold);
        // The five grey stars are there whatever the count.
        EXPECT_EQ(countNamed(*image->canvas()->canvas(), "grey"), 5);
        EXPECT_DOUBLE_EQ(image->width(), 270);
    }

    // Several types can share a tab, as military and transport do, and a type without a tab gives
    // nullopt rather than a default.
    for (const auto& [type, tab] :
         std::vector<std::pair<const char*, std::optional<int>>>{{"residential", 1},
                                                                 {"utilities", 5},
                                                                 {"military", 6},
                                                                 {"transport", 6},
                                                                 {"farming", 8},
                                                                 {"trees", 10},
                                                                 {"space", std::nullopt},
                                                                 {"arcology", std::nullopt}})
        EXPECT_EQ(catalogueTabOfType(type), tab) << type;
}

TEST_F(GoalScreens, AChallengesBuildingsShowThePlacedOnesGreyedAndTheOthersLeadToTheCatalogue) {
    buildingsPlaced = {{"c3", 1}};
    recalculateChallenges();                  // newsagent: 3 newsagents and a paper mill
    sceneManager.showOverlay("addbuilding");  // any overlay stands for the screen here
    runtime().advance(200);
    CatalogueStandIn::openedAt.clear();
    auto row = engine::display::newGroup();
    auto panel = showChallengeBuildings(row.get(), "newsagent");
    ASSERT_TRUE(panel);
    std::vector<engine::DisplayPtr> pictures;
    // The panel may hold other children too, so the pictures are picked out by their component.
    for (std::size_t i = 0; i < panel->numChildren(); ++i)
        if (panel->child(i)->findComponent<ChallengePicture>()) pictures.push_back(panel->child(i));
    // One picture for each needed building, 3 times "c3" and once "i24", rather than one for each
    // kind.
    ASSERT_EQ(pictures.size(), 4u);
    const char* codes[] = {"c3", "c3", "c3", "i24"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pictures[i]->findComponent<ChallengePicture>()->code, codes[i]);
        // One "c3" is placed, so it accounts for the first of the three pictures and the other two
        // stay open.
        EXPECT_EQ(pictures[i]->findComponent<ChallengePicture>()->placed, i == 0) << i;
    }
    EXPECT_EQ(countNamed(*std::dynamic_pointer_cast<engine::Group>(pictures[0]), "tick"), 1);
    EXPECT_EQ(pictures[0]->fillEffect(), "filter.custom.grayscale");

    engine::TouchEvent tap;
    // Taps the paper mill, which is not placed and so leads to the catalogue.
    pictures[3]->dispatchTap(tap);
    runtime().advance(200);
    EXPECT_EQ(CatalogueStandIn::openedAt, std::vector<std::string>{"i24"});
    ASSERT_TRUE(gameStats.buildingMenu);
    EXPECT_EQ(gameStats.buildingMenu->lastMenu, 3);

    // A building whose type has no tab opens the catalogue with no tab chosen.
    openCatalogueAt("g35");
    // lastMenu held 3 from the tap above, so an empty value shows that the old tab is not carried
    // over.
    ASSERT_TRUE(gameStats.buildingMenu);
    EXPECT_FALSE(gameStats.buildingMenu->lastMenu.has_value());
}

}  // namespace

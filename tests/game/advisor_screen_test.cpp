// The advisor screen: its advice on small city figures, the history rows, the building lists and
// their badges, the catalogue jump, and the screen itself opened over a bare city scene (tabs,
// FIX IT's hand-back, the close icon, a building card).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/startup.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "scenes/advisor/advice.hpp"
#include "scenes/advisor/advisorscreen.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

// Stands for the catalogue overlay: remembers what it was opened with.
struct CatalogueStandIn : Scene {
    // Static, because the factory in open() makes the instances and the scene manager keeps them,
    // so a test has no other handle on what was opened. It outlives each test, which is why SetUp
    // empties it.
    static inline std::vector<std::string> openedAt;
    void createScene(const SceneEvent& e) override { openedAt.push_back(e.params.text("building")); }
};

// Tests on plain text functions use only the reset state and the English language set here. Tests
// of the screen also call open(), after setting the figures the screen is to show.
class AdvisorScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset has to come first, since the language and the console switch are set on top of
        // the state it leaves.
        testsupport::resetGame();
        engine::console::setEnabled(false);
        gameStats.language = "en";
        CatalogueStandIn::openedAt.clear();
    }
    void TearDown() override {
        // Runs for tests that loaded no catalogue as well, so that no building list carries over
        // into the next test.
        clearBuildingCatalogue();
        testsupport::resetGame();
    }

    // The screen as the HUD opens it, over a plain city scene.
    CityAdvisorScreen* open() {
        sceneManager.registerModule("addbuilding", [] { return std::make_shared<CatalogueStandIn>(); });
        sceneManager.newScene("level");
        sceneManager.gotoScene("level");
        registerGameScenes();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(sceneManager.showOverlay("cityadvisor"));
        runtime().advance(200);
        // The pointer does not own the screen: it must not be used once the overlay has been
        // hidden. The cast gives null when no overlay or one of another type is shown, hence the
        // ASSERT_TRUE(screen) after each call.
        return dynamic_cast<CityAdvisorScreen*>(sceneManager.shownOverlay().get());
    }

    // Searches depth first in child order and returns the first match, or null. The group passed
    // in is not compared itself, and a child's own name is tested before its children are
    // searched.
    static engine::DisplayPtr findNamed(engine::Group& g, const std::string& name) {
        for (std::size_t i = 0; i < g.numChildren(); ++i) {
            const auto& c = g.child(i);
            if (c->name() == name) return c;
            if (auto sub = std::dynamic_pointer_cast<engine::Group>(c))
                if (auto found = findNamed(*sub, name)) return found;
        }
        return nullptr;
    }
    // Hands the release straight to the button, with no press before it and no hit-testing. A null
    // button fails the test, but the assertion only leaves this helper, so the caller's next lines
    // still run.
    static void release(const std::shared_ptr<UiPressable>& b) {
        ASSERT_TRUE(b);
        ButtonEvent e;
        e.phase = "release";
        b->onEvent(e);
    }
};

// ------------------------------------------------------------------ INFO texts

TEST_F(AdvisorScreen, EmploymentComparesJobsWithResidentsOneEitherWayBeingBalanced) {
    const std::string balanced = "well done. every person living in your city has a job";
    const std::string nobody =
        "you have no people living in your city. you need to build residential, commercial and industrial "
        "buildings so people can live and work here";
    const std::string needHomes =
        "you need to build some new residential buildings to attract more people into your city or upgrade "
        "your existing ones";
    struct Case {
        double R, C, I;
        std::string expected;
    };
    // The figure that counts is C + I - R. 60 + 41 - 100 is one job over and 60 + 39 - 100 one
    // short, and both are balanced. With no residents, a single job still gives the "no people"
    // text, while two jobs give the "2 more jobs" text. In the last two rows commerce stays at 30
    // and only industry falls from 20 to 10, which turns the advice from commercial to industrial
    // buildings.
    const std::vector<Case> cases = {
        {100, 60, 41, balanced},
        {100, 60, 39, balanced},
        {0, 0, 0, nobody},
        {0, 1, 0, nobody},
        {0, 1, 1, "you have 2 more jobs than people in your city\n" + needHomes},
        {1000, 3000, 500, "you have 2,500 more jobs than people in your city\n" + needHomes},
        {100, 30, 20,
         "you have 50 people unemployed in your city.  you need to build some new commercial buildings or "
         "upgrade your existing ones"},
        {100, 30, 10,
         "you have 60 people unemployed in your city.  you need to build some new industrial buildings or "
         "upgrade your existing ones"},
    };
    // The three inputs are printed on a failure, as the expected texts alone do not tell which row
    // broke.
    for (const Case& c : cases)
        EXPECT_EQ(employmentText(c.R, c.C, c.I), c.expected) << c.R << " " << c.C << " " << c.I;
}

TEST_F(AdvisorScreen, AResourceLineWeighsDemandAgainstSupplyWithTheSurplusInEnglishOnly) {
    struct Case {
        const char* word;
        double demand, supply;
        std::string line;
        bool isShort;
    };
    // Demand comes before supply. Zero demand is decided first, so 0 against 0 is no shortage.
    // Demand equal to supply is low but not short, and 101 against 100 is short. The surplus is
    // the unused part of the supply: demand 75 of 100 leaves 25%. A surplus of 50% still reads
    // "enough", one of 75% reads "plenty", and the 89.5 row carries no percentage.
    const std::vector<Case> cases = {
        {"power", 0, 50, "you have no buildings that require power", false},
        {"power", 0, 0, "you have no buildings that require power", false},
        {"water", 10, 0, "you have a massive water shortage! you do not have any water to run your city",
         true},
        {"trash collection", 10, 0,
         "you have a massive trash collection shortage! you do not have any trash collection to run your "
         "city",
         true},
        {"food", 101, 100, "you do not have enough food to run your city", true},
        {"power", 100, 100, "you are running low on power for your city", false},
        {"power", 95, 100, "you are running low on power for your city", false},
        {"power", 75, 100, "you have enough power to run your city.  the power surplus in your city is 25%",
         false},
        {"power", 25, 100,
         "you have plenty of power to run your city.  the power surplus in your city is 75%", false},
        {"power", 50, 100, "you have enough power to run your city.  the power surplus in your city is 50%",
         false},
        {"trash collection", 89.5, 100, "you have enough trash collection to run your city", false},
    };
    for (const Case& c : cases) {
        const ResourceLine l = resourceLine(c.word, c.demand, c.supply);
        EXPECT_EQ(l.text, c.line) << c.word << " " << c.demand << "/" << c.supply;
        // The flag is checked apart from the text because "running low" is a warning in words
        // only: it must leave isShort false, or FIX IT would be offered for it.
        EXPECT_EQ(l.isShort, c.isShort) << c.word << " " << c.demand << "/" << c.supply;
    }
    // The same 75 of 100 gave a percentage in English above. Only the absence of the word is
    // tested, so the wording of the translation is free to change. SetUp puts the language back
    // for the next test.
    gameStats.language = "de";
    EXPECT_EQ(resourceLine("power", 75, 100).text.find("surplus"), std::string::npos);
}

TEST_F(AdvisorScreen, ResourcesCountWhatIsBoughtAndFixItTakesTheFirstShortOne) {
    GameStats& g = gameStats;
    g.powerRequired = g.waterRequired = g.foodRequired = g.trashRequired = 50;
    // Nothing is produced, so the supply is the 100 bought, and 50 needed leaves the 50% surplus
    // expected below. Were the 80 sold subtracted, 20 would remain against 50 and power would be
    // the first short resource.
    g.power = 0;
    g.powerBuying = 100;  // bought power is enough
    g.powerSelling = 80;  // and what is sold is not taken off here
    g.water = 20;
    g.food = 100;
    g.trash = 0;
    const ResourcesAdvice a = resourcesAdvice();
    EXPECT_EQ(a.text,
              "you have enough power to run your city.  the power surplus in your city is 50%\n"
              "you do not have enough water to run your city\n"
              "you have enough food to run your city.  the food surplus in your city is 50%\n"
              "you have a massive trash collection shortage! you do not have any trash collection to run "
              "your city");
    // Trash is worse off, with no supply at all, but the order of the lines decides and not the
    // size of the gap: power, water, food, trash.
    EXPECT_EQ(a.firstShort, "water");

    // With water and trash lifted above the 50 needed, nothing is short and the name is empty.
    // Power still rests on what is bought.
    g.water = 100;
    g.trash = 100;
    EXPECT_EQ(resourcesAdvice().firstShort, "");
}

TEST_F(AdvisorScreen, PollutionHappinessAndIncomeFollowTheirBands) {
    // Follows each pollution text except the one for no pollution, and brings its own line break.
    const std::string more =
        "\nincreasing your ecology and reducing your pollution will increase your income and your residents "
        "will "
        "be happier";
    struct Pollution {
        double P, E;
        std::string first;
    };
    // The rows sit close to the band edges. With pollution at 10, ecology 24 is good and 23 only
    // average. With ecology at 10, pollution 13 is below average, 14 too high and 21 critical.
    // Ecology 0 is critical even at pollution 10, so a zero there must be handled as well.
    const std::vector<Pollution> pollution = {
        {10, 31, "your ecology rating is very good and your pollution is very low"},
        {10, 24, "your ecology rating is good and your pollution is low"},
        {10, 23, "your ecology rating is average but your pollution will become a problem soon"},
        {10, 10, "your ecology rating is average but your pollution will become a problem soon"},
        {10, 0, "your pollution is critical and your ecology is far too low"},
        {21, 10, "your pollution is critical and your ecology is far too low"},
        {14, 10, "your pollution rating is too high and your ecology is low"},
        {13, 10, "your pollution rating is below average and your ecology will become a problem soon"},
    };
    // Zero pollution is answered on its own, whatever the ecology, and without the closing advice.
    EXPECT_EQ(pollutionText(0, 50), "you have no pollution!");
    for (const auto& c : pollution) EXPECT_EQ(pollutionText(c.P, c.E), c.first + more) << c.P << " " << c.E;

    struct Happiness {
        double h;
        std::string text;
    };
    const std::string trees = ".  adding trees and parks will also help";
    // The rating is shown as a percentage that stops at 150, so 1.6 does not read 160%. A rating
    // of 0.9 is still happy, 0.8 is unhappy and 0.7 seriously unhappy. The two unhappy texts also
    // get the hint about trees.
    const std::vector<Happiness> happiness = {
        {1.6,
         "your happiness rating is 150%\nyou're doing brilliantly and your citizens are very happy living in "
         "your "
         "city"},
        {1.2,
         "your happiness rating is 120%\nyou're doing brilliantly and your citizens are very happy living in "
         "your "
         "city"},
        {0.9,
         "your happiness rating is 90%\nyou're doing well and your citizens are happy living in your city"},
        {0.8,
         "your happiness rating is 80%. your citizens are unhappy living in your city.  you need to build "
         "some new "
         "community buildings or upgrade your existing ones to increase your city's happiness" +
             trees},
        {0.7,
         "your happiness rating is 70%. your citizens are seriously unhappy living in your city.  you need "
         "to build "
         "some additional community buildings to increase your city's happiness" +
             trees},
    };
    for (const auto& c : happiness) EXPECT_EQ(happinessText(c.h), c.text) << c.h;

    // Just below 1 the text gives advice and no percentage. From 1 on, the factor is shown times
    // 100.
    EXPECT_EQ(incomeText(0.99), "balance employment and increase happiness to earn more income");
    EXPECT_EQ(incomeText(1),
              "based on your city's current employment level and happiness you will receive 100% of "
              "available income");
    // The spaces around the figure make sure that it stands alone and is not the tail of a longer
    // number.
    EXPECT_NE(incomeText(1.25).find(" 125% "), std::string::npos);
}

// ------------------------------------------------------------------ HISTORY and BUILDINGS

TEST_F(AdvisorScreen, HistoryIsNewestFirstWithoutDotsAndWithOneDividerAboveTheRestoredMessages) {
    // The log runs oldest first, and an empty time marks a message restored from an earlier run.
    // Of the seven entries, the two ending in dots and the one with no text are dropped, which
    // leaves four to be turned round.
    const std::vector<MessageLogEntry> log = {
        {"restored first", ""},  {"restored second", ""},    {"saving...", ""},
        {"", "10:00:00am"},      {"this run", "10:00:01am"}, {"calculating, please wait...", "10:00:02am"},
        {"newest", "10:00:03am"}};
    const auto rows = historyRows(log);
    std::vector<std::string> messages;
    for (const auto& r : rows) messages.push_back(r.message);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"newest", "this run", "restored second", "restored first"}));
    EXPECT_EQ(rows[0].time, "10:00:03am");
    // Row 2 is "restored second", the newest of the restored messages. The divider belongs to that
    // row alone and not to each row without a time.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].divider, i == 2) << i;

    // With no restored message there is nothing to divide off, and an empty log gives no rows at
    // all.
    const auto thisRunOnly = historyRows({{"a", "10:00:00am"}, {"b", "10:00:01am"}});
    for (const auto& r : thisRunOnly) EXPECT_FALSE(r.divider);
    EXPECT_TRUE(historyRows({}).empty());
}

TEST_F(AdvisorScreen, BuildingListsSortByUnlockThenNameAndSplitByPresence) {
    // The records are deliberately out of unlock order, so a list that kept the catalogue's order
    // would fail. The record with "display" false must turn up in neither list, although it is not
    // placed.
    ASSERT_TRUE(loadBuildingCatalogueText(R"([
      {"name": "r3", "displayName": "villa", "type": "residential", "width": 60, "height": 40, "unlock": 2},
      {"name": "r1", "displayName": "house", "type": "residential", "width": 60, "height": 40, "unlock": 2},
      {"name": "r2", "displayName": "cabin", "type": "residential", "width": 60, "height": 40, "unlock": 5},
      {"name": "r4", "displayName": "tent", "type": "residential", "width": 60, "height": 40, "unlock": 1},
      {"name": "r5", "displayName": "hidden", "type": "residential", "width": 60, "height": 40, "display": false},
      {"name": "c1", "displayName": "shop", "type": "commercial", "width": 60, "height": 40, "unlock": 1},
      {"name": "t1", "displayName": "tree", "type": "decorations", "width": 60, "height": 40, "unlock": 1},
      {"name": "d1", "displayName": "flowers", "type": "decorations", "width": 60, "height": 40, "unlock": 1},
      {"name": "g1", "displayName": "gift", "type": "special", "width": 60, "height": 40, "unlock": 1}
    ])")
                    .ok);
    // Maps a building's code to its number of copies. The tree and the gift are placed as well,
    // yet the lists below must leave them out.
    buildingsPlaced = {{"r2", 200}, {"r3", 1}, {"c1", 2}, {"t1", 5}, {"g1", 1}};
    const auto codes = [](const CategoryEntries& c) {
        std::vector<std::string> out;
        for (const auto& e : c.entries) out.push_back(e.building);
        return out;
    };
    // In the city, r3 unlocks at level 2 and so precedes r2 at level 5, with the shop in a
    // category of its own. Not in the city, r4 at level 1 precedes r1 at level 2, and the flowers
    // follow. A category without entries is left out, which is why each side has two.
    const BuildingLists all = buildingLists("all");
    // Fatal, since the lines below index into the vector and would read past its end if a category
    // were absent.
    ASSERT_EQ(all.inCity.size(), 2u);
    EXPECT_EQ(all.inCity[0].category, "residential");
    EXPECT_EQ(codes(all.inCity[0]), (std::vector<std::string>{"r3", "r2"}));
    EXPECT_EQ(all.inCity[0].entries[1].count, 200);
    EXPECT_EQ(all.inCity[1].category, "commercial");
    ASSERT_EQ(all.notInCity.size(), 2u);
    EXPECT_EQ(codes(all.notInCity[0]), (std::vector<std::string>{"r4", "r1"}));
    EXPECT_EQ(all.notInCity[0].entries[0].count, 0);
    EXPECT_EQ(codes(all.notInCity[1]), (std::vector<std::string>{"d1"}));  // no trees, nothing special
    // The size counts buildings and not categories: r3, r2 and c1 on one side, r4, r1 and d1 on
    // the other.
    EXPECT_EQ(all.size(true), 3u);
    EXPECT_EQ(all.size(false), 3u);

    // The only commercial building is placed, so the other side has no category left, not even an
    // empty one.
    const BuildingLists shops = buildingLists("commercial");
    EXPECT_EQ(shops.size(true), 1u);
    EXPECT_TRUE(shops.notInCity.empty());

    // Badges: none for one copy, black digits below 200, red from 200 on.
    auto cell = engine::display::newGroup();
    // A single copy returns null instead of an empty badge, so callers have to test the result
    // before using it.
    EXPECT_FALSE(addCountBadge(cell.get(), 1, 0, 0));
    auto two = addCountBadge(cell.get(), 2, 0, 0);
    ASSERT_TRUE(two);
    EXPECT_FALSE(two->component<CountBadgeRecord>().red);
    auto digits = std::dynamic_pointer_cast<engine::Text>(findNamed(*two, "count"));
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->text(), "2");
    // Only the red channel is compared: 0 for the black digits here and 1 for the red ones below.
    EXPECT_FLOAT_EQ(digits->fillColor().r, 0);
    auto many = addCountBadge(cell.get(), 200, 0, 0);
    ASSERT_TRUE(many);
    EXPECT_TRUE(many->component<CountBadgeRecord>().red);
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<engine::Text>(findNamed(*many, "count"))->fillColor().r, 1);
}

TEST_F(AdvisorScreen, TheCatalogueJumpChoosesTabAndSubCategoryByTheRecord) {
    struct Case {
        const char* type;
        bool special;
        std::optional<int> tab;
        std::optional<std::string> category;
    };
    // The special flag outranks the type: a special commercial building goes to tab 7 and not to
    // the commercial tab. Space and military share tab 6 and are told apart by the sub-category.
    // An arcology that is not special matches no tab, so both values stay unset, which differs
    // from being zero or empty.
    const std::vector<Case> cases = {
        {"residential", false, 1, std::nullopt}, {"utilities", false, 5, std::nullopt},
        {"special", false, 7, std::nullopt},     {"farming", false, 8, std::nullopt},
        {"trees", false, 10, std::nullopt},      {"space", false, 6, "space"},
        {"military", false, 6, "military"},      {"arcology", true, 7, "arcology"},
        {"commercial", true, 7, std::nullopt},   {"arcology", false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new record for each row, so nothing set for one case can reach the next.
        BuildingSpec spec;
        spec.type = c.type;
        spec.isSpecial = c.special;
        const BuildingMenu m = catalogueMenuFor(spec);
        EXPECT_EQ(m.lastMenu, c.tab) << c.type << c.special;
        EXPECT_EQ(m.lastMenuCategory, c.category) << c.type << c.special;
        EXPECT_DOUBLE_EQ(m.lastMenuX, 0);
    }
}

// ------------------------------------------------------------------ the screen

TEST_F(AdvisorScreen, FixItHandsTheFirstShortResourceToTheCityScene) {
    GameStats& g = gameStats;
    g.powerRequired = g.waterRequired = g.foodRequired = g.trashRequired = 50;
    g.power = g.food = 100;
    g.water = g.trash = 10;  // water and trash both short
    CityAdvisorScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(sceneManager.activeScene, "cityAdvisor");
    EXPECT_EQ(screen->selectedTab(), CityAdvisorScreen::info);
    // Entry 1 is the resources text. Both supplies are 10 and not 0, so the wording is "do not
    // have enough" and not the "massive shortage" one, and the search strings depend on that.
    EXPECT_NE(screen->infoTexts()[1].find("enough water"), std::string::npos);
    EXPECT_NE(screen->infoTexts()[1].find("enough trash collection"), std::string::npos);
    // Both resources are reported in the text, but only the first short one gets its picture, the
    // same one that FIX IT hands over.
    EXPECT_TRUE(findNamed(*screen->content(CityAdvisorScreen::info), "popupnowater"));
    EXPECT_FALSE(findNamed(*screen->content(CityAdvisorScreen::info), "popupnotrash"));

    release(screen->fixItButton());
    // The result is there as soon as the button is released, whereas the overlay goes away only
    // when time runs on. That is why the clock is advanced before the overlay is checked.
    EXPECT_EQ(gameStats.overlayEndedResult, "fixit");
    EXPECT_EQ(*gameStats.overlayEndedResultData, nlohmann::json("water"));
    runtime().advance(200);
    EXPECT_FALSE(sceneManager.shownOverlay());
}

TEST_F(AdvisorScreen, NoShortageShowsNoFixItAndTheCloseIconEndsWithNoResult) {
    GameStats& g = gameStats;
    g.power = g.water = g.food = g.trash = 100;
    g.powerRequired = 10;
    CityAdvisorScreen* screen = open();
    ASSERT_TRUE(screen);
    // Without a shortage the button is not created at all, so the accessor returns null and not a
    // hidden button.
    EXPECT_FALSE(screen->fixItButton());
    EXPECT_EQ(screen->fixItResource(), "");
    // Holds a shared pointer, so the icon stays alive through its own touch even as the screen
    // closes.
    auto close = findNamed(*screen->view, "close");
    ASSERT_TRUE(close);
    engine::TouchEvent end;
    end.phase = engine::TouchEvent::Phase::Ended;
    close->dispatchTouch(end);
    // Closing leaves the result empty, which is how the city scene can tell it from the "fixit" of
    // the other button.
    EXPECT_EQ(gameStats.overlayEndedResult, "");
    runtime().advance(200);
    EXPECT_FALSE(sceneManager.shownOverlay());
}

TEST_F(AdvisorScreen, TabsDependOnAdvancedModeAndSwitchTheShownContent) {
    // Both modes run inside one test, so SetUp serves only the first pass. The end of the loop
    // therefore closes the screen and sets the state up again by hand.
    for (int advanced : {0, 1}) {
        gameStats.advancedMode = advanced;
        gameStats.messageLog = {{"old", ""}, {"saving...", "09:00:00am"}, {"new", "09:00:01am"}};
        CityAdvisorScreen* screen = open();
        ASSERT_TRUE(screen);
        // Advanced mode adds the buildings tab. The help tab stays last in both modes, so its
        // number is also the number of tabs.
        const int n = advanced ? 4 : 3;
        EXPECT_EQ(screen->tabCount(), n);
        ASSERT_TRUE(screen->tabButton(n));
        EXPECT_EQ(screen->tabButton(n)->name(), "NEED HELP?");
        // The tabs share a width of 920 evenly and are counted from 1: three of them are about
        // 306.67 apart, four are 230 apart.
        EXPECT_NEAR(screen->tabButton(2)->x() - screen->tabButton(1)->x(), 920.0 / n, 1e-9);
        // Of the three messages "saving..." is dropped. The divider above "old" does not count as
        // a row.
        EXPECT_EQ(screen->historyList()->numRows(), 2);

        screen->onAdvisorTab(CityAdvisorScreen::history);
        runtime().advance(300);
        EXPECT_EQ(screen->selectedTab(), CityAdvisorScreen::history);
        EXPECT_TRUE(screen->content(CityAdvisorScreen::history)->isVisible());
        EXPECT_FALSE(screen->content(CityAdvisorScreen::info)->isVisible());

        // Without advanced mode there is no buildings tab, so the request must be ignored and
        // history must stay selected.
        screen->onAdvisorTab(CityAdvisorScreen::buildings);
        EXPECT_EQ(screen->selectedTab(),
                  advanced ? CityAdvisorScreen::buildings : CityAdvisorScreen::history);
        // The overlay has to be gone before the reset, so that the next pass opens its own screen
        // on clean state. The screen pointer is not to be used from here on.
        sceneManager.hideOverlay();
        runtime().advance(200);
        testsupport::resetGame();
        engine::console::setEnabled(false);
        gameStats.language = "en";
    }
}

TEST_F(AdvisorScreen, ABuildingCardShowsItsFiguresAndShowMeJumpsIntoTheCatalogue) {
    ASSERT_TRUE(loadBuildingCatalogue().ok);
    gameStats.advancedMode = 1;
    gameStats.level = 1;
    // The code must exist in the loaded catalogue, as the list and the card both look it up there.
    buildingsPlaced = {{"r7", 3}};
    CityAdvisorScreen* screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->buildingList(true));
    // One placed code already gives more than one row, so a row count is not a count of buildings.
    EXPECT_GT(screen->buildingList(true)->numRows(), 1);
    EXPECT_GT(screen->buildingList(false)->numRows(), 1);

    const BuildingSpec* spec = getBuilding("r7");
    ASSERT_TRUE(spec);
    auto card = screen->showBuildingCard("r7");
    ASSERT_TRUE(card);
    EXPECT_TRUE(findNamed(*card, "cardTitle"));
    // The cast also passes a null through when the name is not found, and release() then reports
    // it.
    auto showMe = std::dynamic_pointer_cast<UiPressable>(findNamed(*card, "showMe"));
    release(showMe);
    runtime().advance(300);
    // Compares the whole list, so a jump that opened the catalogue twice would fail too.
    EXPECT_EQ(CatalogueStandIn::openedAt, std::vector<std::string>{"r7"});
    // Fatal, because the next line reads through it. Tab 1 is the residential one, as in the table
    // of the jump test.
    ASSERT_TRUE(gameStats.buildingMenu);
    EXPECT_EQ(gameStats.buildingMenu->lastMenu, 1);
}

TEST_F(AdvisorScreen, TheCategoryFilterRebuildsTheListsAndHoldsTapsBackForHalfASecond) {
    ASSERT_TRUE(loadBuildingCatalogue().ok);
    gameStats.advancedMode = 1;
    CityAdvisorScreen* screen = open();
    ASSERT_TRUE(screen);
    // Read before the filter is chosen, since the choice rebuilds the lists. For the same reason
    // the list is fetched again below and not kept in a variable.
    const int allRows = screen->buildingList(false)->numRows();
    ASSERT_TRUE(screen->openCategoryFilter());
    // Taps are held back from the moment the filter opens, so that a touch meant for it does not
    // open a card underneath.
    EXPECT_FALSE(screen->canTapBuilding());
    screen->chooseFilter("space");
    runtime().advance(100);
    EXPECT_EQ(screen->buildingFilter(), "space");
    EXPECT_LT(screen->buildingList(false)->numRows(), allRows);
    // 100 ms after the choice the filter is gone and the list rebuilt, but the half second is
    // still running. The later advance of 500 brings the total to 600 and lifts the block.
    EXPECT_FALSE(screen->canTapBuilding());
    EXPECT_FALSE(findNamed(*screen->content(CityAdvisorScreen::buildings), "categoryFilter"));
    runtime().advance(500);
    EXPECT_TRUE(screen->canTapBuilding());
}

}  // namespace

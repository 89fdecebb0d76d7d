// The level-up pop-up and its reward, the daily-bonus wheel with its prize table and its one
// spin, and the new game day that collecting the bonus starts.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/random.hpp"
#include "model/catalogue.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/dailybonus.hpp"
#include "scenes/levelup.hpp"
#include "ui_fixture.hpp"
#include "utils/scenemanager.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

namespace {

// Opens the level-up and daily-bonus pop-ups, finds their parts by name below popupDisplayGroup,
// taps them and advances time, then checks what was paid and whether the game tick, canOnFrame, is
// held or released. The name search goes depth first and returns the first match, so a name that
// occurs twice yields the earlier one. Reward amounts, prize tables, row weights and the day
// change are tested by direct calls without a scene. The wheel's result is random, so its test
// seeds the generator to know the winner in advance.
engine::DisplayPtr findNamed(const engine::DisplayPtr& o, const std::string& name) {
    if (!o) return nullptr;
    if (o->name() == name) return o;
    if (auto* g = dynamic_cast<engine::Group*>(o.get()))
        for (const auto& c : g->children())
            if (auto f = findNamed(c, name)) return f;
    return nullptr;
}

// Starts each test with empty balances, so a balance afterwards equals what was paid. firstLoad
// must be 0 for a level-up to open its pop-up, and canOnFrame starts true so that a pop-up can be
// seen to stop the tick.
struct ScenePopups : uitest::UiTest {
    engine::GroupPtr view;
    void SetUp() override {
        UiTest::SetUp();
        loadLevelState();
        view = engine::display::newGroup(&rt.stage());
        createLayerStack(*view);
        gameStats.firstLoad = 0;
        gameStats.canOnFrame = true;
        gameStats.myMap = true;
        gameStats.setMoney(0);
        gameStats.setGold(0);
    }
    engine::DisplayPtr find(const std::string& name) const { return findNamed(popupDisplayGroup, name); }
    void tapCentreOf(const std::string& name) {
        auto o = find(name);
        // A fatal assertion leaves only this helper, not the calling test, which goes on with its
        // next line.
        ASSERT_TRUE(o) << name;
        tapOn(*o);
    }
};

// Around level 5 the records cover a building of an earlier level, one with display set to false,
// and two that must be listed, with r2 before c2.
constexpr const char* unlockCatalogue = R"json([
  {"name": "r1", "displayName": "small house", "type": "residential", "width": 60, "height": 30, "unlock": 4},
  {"name": "r2", "displayName": "tower block", "type": "residential", "width": 120, "height": 200, "unlock": 5},
  {"name": "c1", "displayName": "hidden shop", "type": "commercial", "width": 60, "height": 30, "unlock": 5,
   "display": false},
  {"name": "c2", "displayName": "corner shop", "type": "commercial", "width": 60, "height": 30, "unlock": 5}
])json";

}  // namespace

// The expected values follow (level / 10 + 1) * 50,000 money and level / 50 + 1 gold, in
// whole-number division. Level 49 gives 5 * 50,000 = 250,000 and 1 gold; level 50 gives 6 * 50,000
// = 300,000 and 2 gold.
TEST(LevelReward, MoneyGrowsEveryTenLevelsAndGoldEveryFifty) {
    struct Case {
        int level;
        double money, gold;
    } cases[] = {{2, 50000, 1},   {9, 50000, 1},   {10, 100000, 1}, {19, 100000, 1},
                 {49, 250000, 1}, {50, 300000, 2}, {100, 550000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(levelReward(c.level).money, c.money);
        EXPECT_EQ(levelReward(c.level).gold, c.gold);
    }
}

TEST_F(ScenePopups, UnlockedBuildingsAreTheListedRecordsOfThatLevelInCatalogueOrder) {
    ASSERT_TRUE(loadBuildingCatalogueText(unlockCatalogue).ok);
    std::vector<std::string> codes;
    // The level has to match exactly: r1, unlocked at 4, is left out at 5, and so is the
    // undisplayed c1.
    for (const BuildingSpec* s : buildingsUnlockedAt(5)) codes.push_back(s->name);
    EXPECT_EQ(codes, (std::vector<std::string>{"r2", "c2"}));
    EXPECT_TRUE(buildingsUnlockedAt(6).empty());

    // The pop-up of level 5 lists both and says so; level 6 shows the reward line alone.
    gameStats.level = 5;
    LevelUpModule().showLevelUp();
    EXPECT_TRUE(find("unlocked:r2") && find("unlocked:c2"));
    EXPECT_FALSE(find("unlocked:c1"));
    ASSERT_TRUE(find("unlockedCount"));
    EXPECT_EQ(std::static_pointer_cast<engine::Text>(find("unlockedCount"))->text(),
              "2 new buildings are available");
    // The first pop-up has to go, or its unlockedCount would still be found when level 6 is
    // checked.
    popupDisplayGroup->removeAll();
    gameStats.level = 6;
    LevelUpModule().showLevelUp();
    EXPECT_FALSE(find("unlockedCount"));
    EXPECT_EQ(std::static_pointer_cast<engine::Text>(find("rewardText"))->text(),
              "as a reward you've gained $50,000, 1 gold");
}

TEST_F(ScenePopups, LevelUpPaysOnceOnOpeningAndHoldsTheTickUntilAfterItCloses) {
    gameStats.level = 10;
    LevelUpModule().showLevelUp();
    // Nothing has been tapped yet, so the reward is paid by opening the pop-up and not by closing
    // it.
    EXPECT_EQ(gameStats.getMoney(), 100000);
    EXPECT_EQ(gameStats.getGold(), 1);
    ASSERT_TRUE(find("levelUpPopup"));
    EXPECT_FALSE(gameStats.canOnFrame);
    ASSERT_FALSE(gameStats.messageLog.empty());
    EXPECT_EQ(gameStats.messageLog.back().message, "level 10. as a reward you've gained $100k, 1 gold");

    advance(300);
    tapCentreOf("CLOSE");
    tapCentreOf("CLOSE");  // a second press while it fades pays nothing more
    advance(200);
    EXPECT_FALSE(find("levelUpPopup"));
    // The pop-up is already gone here but the tick is still held; it is released only some time
    // after the close.
    EXPECT_FALSE(gameStats.canOnFrame);
    advance(760);
    EXPECT_TRUE(gameStats.canOnFrame);
    EXPECT_EQ(gameStats.getMoney(), 100000);
    EXPECT_EQ(gameStats.getGold(), 1);
}

TEST_F(ScenePopups, DuringTheFirstRunEachLevelPaysSilently) {
    gameStats.firstLoad = 1;
    for (int level : {49, 50, 51}) {
        gameStats.level = level;
        LevelUpModule().showLevelUp();
    }
    // Levels 49, 50 and 51 pay 250,000, 300,000 and 300,000 money with 1, 2 and 2 gold, so the
    // sums are 850,000 and 5.
    EXPECT_EQ(gameStats.getMoney(), 250000 + 300000 + 300000);
    EXPECT_EQ(gameStats.getGold(), 1 + 2 + 2);
    EXPECT_EQ(popupDisplayGroup->numChildren(), 0u);
    EXPECT_TRUE(gameStats.canOnFrame);
    EXPECT_TRUE(gameStats.messageLog.empty());
}

TEST(DailyBonusTable, WorkedDaysAndGoldDays) {
    auto amounts = [](double d) {
        std::vector<std::string> out;
        // Writes a prize as the first letter of its kind and its whole amount, so 50,000 money
        // becomes m50000 and 2 gold becomes g2.
        for (const DailyPrize& p : dailyBonusPrizes(d))
            out.push_back(p.kind.substr(0, 1) + std::to_string(static_cast<long long>(p.amount)));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(amounts(0), (V{"g1", "g1", "g1", "g2", "g2", "g2", "g2", "g2", "g2", "g3", "g3", "g4"}));
    EXPECT_EQ(amounts(1), (V{"m50000", "m50000", "m50000", "m100000", "m100000", "m150000", "m200000", "g1",
                             "g2", "g2", "g2", "g2"}));
    // The money rows are 1, 1, 1, 2, 2, 3 and 4 times day * 50,000. For day 13 the base is
    // 650,000, so the last of them is 2,600,000.
    EXPECT_EQ(amounts(13), (V{"m650000", "m650000", "m650000", "m1300000", "m1300000", "m1950000", "m2600000",
                              "g4", "g5", "g5", "g7", "g7"}));
    EXPECT_EQ(dailyBonusPrizes(600)[11].amount, 500);  // gold stops at g = 250
    // Day 601 is not a gold day, and its money is not capped as gold is: 4 * 50,000 * 601 =
    // 120,200,000.
    EXPECT_EQ(dailyBonusPrizes(601)[6].amount, 4 * 50000 * 601.0);

    // The gold days listed here, 0 included, are multiples of 6 or 7; the days in the next line
    // divide by neither.
    for (double d : {0, 6, 7, 12, 14, 18, 21, 24, 28}) EXPECT_TRUE(isGoldDay(d)) << d;
    for (double d : {1, 2, 3, 4, 5, 8, 9, 10, 11, 13}) EXPECT_FALSE(isGoldDay(d)) << d;

    // The expected turns fit the swipe length divided by 15, rounded up and kept between 4 and 10:
    // 61 / 15 is just above 4 and gives 5, while 200 / 15 is above 13 and gives 10.
    EXPECT_EQ(wheelTurns(0), 4);
    EXPECT_EQ(wheelTurns(60), 4);
    EXPECT_EQ(wheelTurns(61), 5);
    EXPECT_EQ(wheelTurns(135), 9);
    EXPECT_EQ(wheelTurns(200), 10);

    EXPECT_EQ(dailyPrizeLabel({"money", 650000}), "$650k");
    EXPECT_EQ(dailyPrizeLabel({"money", 2600000}), "$2.6m");
    EXPECT_EQ(dailyPrizeLabel({"gold", 3}), "3 gold");
}

TEST(DailyBonusTable, RowsAreDrawnByTheirWeightsAndOneWinnerIsMarked) {
    engine::seedRandom(7);
    std::vector<int> counts(12, 0);
    const int draws = 45000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(drawDailyBonusRow())];
    // The weights are shares of 45, so with 45,000 draws a row is expected 1,000 times its weight;
    // the fixed seed keeps the counts the same from run to run.
    for (std::size_t row = 0; row < 12; ++row)
        EXPECT_NEAR(counts[row], draws * dailyBonusWeights()[row] / 45.0, 200) << row;

    const DailyBonusRoll roll = rollDailyBonus(1);
    int winners = 0;
    for (const DailyPrize& p : roll.segments) winners += p.winner ? 1 : 0;
    EXPECT_EQ(winners, 1);
    // winner is a position in segments and has to point at the one marked entry.
    EXPECT_TRUE(roll.segments[static_cast<std::size_t>(roll.winner)].winner);
}

TEST_F(ScenePopups, OneSwipeSpinsTheWheelAndCollectingPaysItsPrizeAndStartsANewDay) {
    // Day 0 has only gold prizes and day 13 has both kinds, so the loop covers two different
    // tables.
    for (const double day : {0.0, 13.0}) {
        SCOPED_TRACE(day);
        gameStats.daysPlayed = day;
        gameStats.gameTime = 2'000'000;
        gameStats.setMoney(0);
        gameStats.setGold(0);
        sceneManager.canOverlay = false;
        engine::seedRandom(42);
        const DailyBonusRoll expected = rollDailyBonus(day);
        const DailyPrize prize = expected.segments[static_cast<std::size_t>(expected.winner)];
        // Seeding again with the same number makes the pop-up roll what the test just rolled. This
        // holds only while the pop-up draws nothing from the generator before its own roll.
        engine::seedRandom(42);
        compositionRoot().cityPopups.get().showDailyBonus();
        EXPECT_FALSE(gameStats.canOnFrame);
        advance(300);
        auto wheel = std::dynamic_pointer_cast<engine::Group>(find("wheel"));
        ASSERT_TRUE(wheel);
        EXPECT_EQ(std::static_pointer_cast<engine::Text>(find("daysPlayed"))->text(),
                  "days played  " + std::to_string(static_cast<int>(day)));

        // The lock takes a tap beside the wheel; the wheel itself spins on its first release only.
        tapAt(originX + 20, originY + 20);
        EXPECT_EQ(wheel->rotation(), 15);
        rt.input().drag(480, 270, 480, 470);  // 200 units: 10 turns
        advance(5600);
        // Twelve segments take 30 degrees each, and the wheel rests at an offset of 15. Winner 0
        // stops at 3600 - 30 + 15 = 3585, winner 3 at 3600 - 120 + 15 = 3495.
        EXPECT_NEAR(wheel->rotation(), 10 * 360 - 30 * (expected.winner + 1) + 15, 1e-6);
        const double stopped = wheel->rotation();
        // A second swipe after landing must leave the rotation exactly as it was, hence the
        // comparison without a tolerance.
        rt.input().drag(480, 270, 500, 270);
        advance(5600);
        EXPECT_EQ(wheel->rotation(), stopped);
        EXPECT_EQ(gameStats.getMoney() + gameStats.getGold(), 0);  // paid on collecting

        // Landed: it says what was won.
        ASSERT_TRUE(find("prize"));
        EXPECT_EQ(std::static_pointer_cast<engine::Text>(find("prize"))->text(), dailyPrizeLabel(prize));

        tapCentreOf("CLOSE");
        advance(200);
        EXPECT_FALSE(find("dailyBonusPopup"));
        EXPECT_TRUE(sceneManager.canOverlay);
        EXPECT_EQ(prize.kind == "money" ? gameStats.getMoney() : gameStats.getGold(), prize.amount);
        EXPECT_EQ(gameStats.daysPlayed, day + 1);
        // The time of the bonus is taken from gameTime, set to the same number at the top of the
        // loop.
        EXPECT_EQ(gameStats.timeLastDailyBonus, 2'000'000);
        advance(800);
        EXPECT_TRUE(gameStats.canOnFrame);
    }
}

TEST_F(ScenePopups, TheTitleTheWheelAndItsPointerStandInsideTheScreenOneUnderTheOther) {
    for (const double height : {540.0, 720.0}) {
        SCOPED_TRACE(height);
        // A height of 720 gives an offset of (540 - 720) / 2 = -90, so the area runs from -90 to
        // 630 and its middle stays at 270.
        setVisibleArea(960, height, 0, (540 - height) / 2);
        gameStats.gameTime = 2'000'000;
        sceneManager.canOverlay = false;
        compositionRoot().cityPopups.get().showDailyBonus();
        advance(300);
        auto title = uitest::findText(popupDisplayGroup, language.translate("DAILY BONUS"));
        auto pointer = find("pointer");
        auto wheel = find("wheel");
        ASSERT_TRUE(title && pointer && wheel);
        // y grows downwards, so the title's lower edge must not pass the pointer's upper edge.
        EXPECT_LE(title->contentBounds().yMax, pointer->contentBounds().yMin);
        EXPECT_GE(title->contentBounds().yMin, originY);  // a tall screen raises it, not off the top
        // The wheel's rim (its picture is 600 units across) lies inside the screen.
        const engine::Point top = wheel->localToContent(0, -300), bottom = wheel->localToContent(0, 300);
        // The two rim points are compared by min and max because the wheel's rotation decides
        // which of them is higher.
        EXPECT_GE(std::min(top.y, bottom.y), originY);
        EXPECT_LE(std::max(top.y, bottom.y), originY + H);
        // Removed before the next height, so that the search by name finds the new pop-up's parts
        // and not these.
        find("dailyBonusPopup")->removeSelf();
    }
    // The visible area is global and would otherwise stay at the last height for later tests.
    setVisibleArea(contentWidth, contentHeight, 0, 0);
}

// Has no fixture, so it resets the game itself before and after. It fills the history with known
// numbers, starts a new day, and checks that entries moved back by one place.
TEST(NewDay, CountsTheDayResetsTheDailyCountersAndShiftsEverySeries) {
    testsupport::resetGame();
    GameStats& g = gameStats;
    g.daysPlayed = 4;
    g.gameTime = 123456;
    g.otherCityFires_Today = 3;
    g.adsShown_Today = 5;
    const char* names[] = {"residential", "commercial", "industrial", "community", "utilities",
                           "transport",   "netWorth",   "ecology",    "happiness", "rt_happiness",
                           "income",      "pollution",  "food"};
    nlohmann::json days = nlohmann::json::object();
    nlohmann::json full = nlohmann::json::array();
    // Day i stands at index i - 1, so after one shift the value at an index equals that index,
    // which makes the checks below easy to read.
    for (int i = 1; i <= 60; ++i) full.push_back(i);
    for (const char* n : names) days[n] = full;
    days["food"] = nlohmann::json::array({7, 8});  // shorter than residential: padded with 0
    g.lastThirtyDays = days;

    newDay();
    EXPECT_EQ(g.daysPlayed, 5);
    EXPECT_EQ(g.timeLastDailyBonus, 123456);
    EXPECT_EQ(g.otherCityFires_Today, 0);
    EXPECT_EQ(g.adsShown_Today, 0);
    const nlohmann::json& after = g.lastThirtyDays.get();
    for (const char* n : names) {
        SCOPED_TRACE(n);
        // The length stays at 60: today's 0 goes in front and the oldest entry drops off the end.
        ASSERT_EQ(after[n].size(), 60u);
        EXPECT_EQ(after[n][0], 0);
    }
    EXPECT_EQ(after["residential"][1], 1);
    EXPECT_EQ(after["residential"][59], 59);  // day 60 is gone
    EXPECT_EQ(after["income"][2], 2);
    // The short series 7, 8 becomes 0, 7, 8 and then zeros up to the common length.
    EXPECT_EQ(after["food"][1], 7);
    EXPECT_EQ(after["food"][2], 8);
    EXPECT_EQ(after["food"][3], 0);

    // An empty history gets today's entry in every series.
    g.lastThirtyDays = nlohmann::json::array();
    shiftHistory();
    // The history was an empty array rather than an object, and comes back keyed by series with a
    // single 0 for today.
    EXPECT_EQ(g.lastThirtyDays.get()["pollution"], nlohmann::json::array({0}));
    testsupport::resetGame();
}

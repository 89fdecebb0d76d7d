// The goals on the game state alone: achievement stars and their reward slots, challenges and the
// challenge master, tutorial tasks and their pay, rewards that survive a restart, and the shape of
// the authored goal tables.
#include "goals/goals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/goaltables.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/mapseams.hpp"
#include "simulation/tick.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "utils/helper.hpp"
#include "utils/scenemanager.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

// Runs the goal rebuilds and payments on the global game state, without scenes. Nothing here
// happens by itself: a test sets counters or buildings, calls the matching recalculate function
// and then pays, except where it starts the game tick.
class Goals : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetGame();
        engine::console::setEnabled(false);
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        // row and several tests read the goal tables directly, so they have to be filled at this
        // point.
        ASSERT_FALSE(achievements.empty());
        gameStats.myMap = true;
        gameStats.firstLoad = 0;
        // Tutorial tasks are rebuilt below level 15 alone.
        gameStats.level = 1;
        gameStats.language = "en";
    }
    void TearDown() override {
        clearBuildingCatalogue();
        testsupport::resetGame();
    }
    // Looks thresholds and rewards up in the table, so the tests keep working when those numbers
    // are retuned. star runs from 1 to 5. It returns a reference and has none to give for an
    // unknown row, so it throws, which fails the test.
    static const AchievementRow& row(const std::string& name, int star) {
        for (const auto& r : achievements)
            if (r.name == name && r.star == star) return r;
        throw std::runtime_error("no row");
    }
    static const AchievementProgress& record(const std::string& name) { return gameStats.achievements[name]; }
    // Pays every waiting reward as the tick's slots would, one call per slot; returns the slots used.
    static int payAll() {
        // A call that changes neither money nor gold counts as the end, so this relies on each
        // reward being worth something. The limit of 100 stops the loop if payment never runs dry.
        int slots = 0;
        while (slots < 100) {
            const auto money = gameStats.getMoney();
            const auto gold = gameStats.getGold();
            payNextGoalReward();
            if (money == gameStats.getMoney() && gold == gameStats.getGold()) break;
            ++slots;
        }
        return slots;
    }
};

TEST_F(Goals, ACounterPastThreeThresholdsEarnsOneStarPerRebuildAndNeverFalls) {
    // The third threshold lies above the first two, so three stars are earned at once but have to
    // be handed out one by one.
    gameStats.totalRoadsPlaced = row("road worker", 3).threshold;
    recalculateAchievements();
    EXPECT_EQ(record("road worker").star, 1);
    EXPECT_EQ(record("road worker").active, 1);
    EXPECT_EQ(gameStats.achievementsActive, 1);
    // The reward belongs to the star just reached, while the message below already names the
    // threshold of the next one.
    EXPECT_EQ(record("road worker").currentMoney, row("road worker", 1).rewardMoney);
    EXPECT_EQ(record("road worker").message,
              "lay " + std::to_string(static_cast<int>(row("road worker", 2).threshold)) + " roads");

    // While the reward waits nothing is rebuilt.
    recalculateAchievements();
    EXPECT_EQ(record("road worker").star, 1);

    // Each round pays first, because a waiting reward holds back the rebuild, and then rebuilds to
    // gain one more star.
    for (int star = 2; star <= 3; ++star) {
        payNextGoalReward();
        EXPECT_EQ(gameStats.achievementsActive, 0);
        EXPECT_EQ(record("road worker").active, 0);
        recalculateAchievements();
        EXPECT_EQ(record("road worker").star, star);
    }
    // The fourth threshold is not reached, so this rebuild adds no star and leaves nothing to pay.
    payNextGoalReward();
    recalculateAchievements();
    EXPECT_EQ(record("road worker").star, 3);
    EXPECT_EQ(gameStats.achievementsActive, 0);

    // The counter falls: the star stays, the percent shows the way to the next star.
    gameStats.totalRoadsPlaced = 1;
    recalculateAchievements();
    EXPECT_EQ(record("road worker").star, 3);
    // The percent follows the fallen counter, 1 of the fourth threshold rounded down, though the
    // star does not.
    EXPECT_EQ(record("road worker").percent, std::floor(1 / row("road worker", 4).threshold * 100));
    EXPECT_EQ(record("road worker").currentMoney, row("road worker", 3).rewardMoney);
}

TEST_F(Goals, TheTickPaysStarsOfOneCounterInSeparateFiveSecondSlots) {
    tickState.lastSecond = runtime().deviceClock().unixTime();
    testsupport::FakeHudFigures hud;
    auto binding = compositionRoot().hudFigures.bind(hud);
    gameStats.loaded = gameStats.canOnFrame = true;
    gameStats.level = 20;  // no hint list
    gameStats.totalPathsPlaced = row("path layer", 3).threshold;
    // Gives the first star. The other two have to come from rebuilds that the running tick makes
    // itself after a payment.
    recalculateAchievements();
    startGameTick();

    std::vector<std::int64_t> paidAt;
    std::int64_t money = gameStats.getMoney();
    // 60 steps of half a second make 30 seconds, room for three slots and the rebuilds between
    // them.
    for (int s = 0; s < 60; ++s) {
        runtime().advance(500);
        // A payment shows as a change of money. Two payments in one step would look like one, and
        // the count of three below would then fail.
        if (gameStats.getMoney() != money) {
            paidAt.push_back(runtime().deviceClock().unixTime());
            money = gameStats.getMoney();
        }
    }
    // Stops the tick before the assertions, because a failed ASSERT leaves the test at once and
    // would leave the tick running.
    stopGameTick();
    ASSERT_EQ(paidAt.size(), 3u);
    EXPECT_EQ(record("path layer").star, 3);
    for (std::size_t i = 0; i < paidAt.size(); ++i) {
        // Slots fall on clock seconds divisible by 5, not on five seconds after the start.
        EXPECT_EQ(paidAt[i] % 5, 0);
        if (i > 0) {
            EXPECT_GE(paidAt[i] - paidAt[i - 1], 5);
        }
    }
}

TEST_F(Goals, MasterfulHostRatesTheStarsOfAllAchievements) {
    for (const auto& name : achievementNames()) gameStats.achievements[name].star = 5;
    // 75 achievements of 5 stars make 375, and this leaves 374.
    gameStats.achievements[masterfulHost].star = 4;  // every star but one
    // The counters stand at nothing, but stars do not fall, so the rating still sees them all.
    gameStats.totalRoadsPlaced = 0;
    recalculateAchievements();
    EXPECT_EQ(record(masterfulHost).star, 5);
    EXPECT_EQ(record(masterfulHost).currentGold, 25);
    EXPECT_EQ(record(masterfulHost).active, 1);
    // There is no sixth star to aim for, so the message stays with the goal of the last one.
    EXPECT_EQ(record(masterfulHost).message, "complete 100% of the achievements");
}

TEST_F(Goals, TheFarmerCountsEachGroupUpToItsNeedAndListsTheMissingBuildings) {
    // The farmer needs 2 of "c1", 3 of "f1" and 3 of "f2". Five "c1" count as 2, and with three
    // "f1" that makes 5 of 8, or 62.5 percent, shown as 62.
    buildingsPlaced = {{"c1", 5}, {"f1", 3}};
    recalculateChallenges();
    const GoalProgress& farmer = gameStats.challenges["farmer"];
    EXPECT_FALSE(farmer.complete);
    EXPECT_EQ(farmer.percent, 62);
    EXPECT_EQ(farmer.progress, "62%");
    // The list holds the full need of 8, with the buildings already placed among them, and so does
    // the text below.
    EXPECT_EQ(farmer.buildings, (std::vector<std::string>{"c1", "c1", "f1", "f1", "f1", "f2", "f2", "f2"}));
    EXPECT_EQ(farmer.translation, "build: 2x farm shop,  3x wheat field,  3x corn field");
    // The farmer is the first definition, and the tally gives the plain count of 5 before it
    // becomes a percent.
    EXPECT_EQ(tallyChallenge(challengeDefinitions()[0]).progress, 5);

    // A group of several codes takes any mix; a completed challenge stays complete when demolished.
    buildingsPlaced = {{"r6", 4}, {"r8", 2}};
    recalculateChallenges();
    const GoalProgress& landlord = gameStats.challenges["landlord"];
    EXPECT_TRUE(landlord.complete);
    EXPECT_EQ(landlord.active, 1);
    // For a group of several codes the list shows the mix that was placed, here four and two.
    EXPECT_EQ(landlord.buildings, (std::vector<std::string>{"r6", "r6", "r6", "r6", "r8", "r8"}));
    payNextGoalReward();
    buildingsPlaced.clear();
    recalculateChallenges();
    EXPECT_TRUE(gameStats.challenges["landlord"].complete);
    // Active means that a reward waits, so it stays 0 after the payment even though the challenge
    // is still complete.
    EXPECT_EQ(gameStats.challenges["landlord"].active, 0);
    // The percent describes the city as it stands now, which has no buildings left.
    EXPECT_EQ(gameStats.challenges["landlord"].percent, 0);
}

TEST_F(Goals, ChallengeMasterRatesTheCompletedChallenges) {
    struct Case {
        int completed, star;
        double percent;
    };
    // The figures fit one star for every ten challenges, with the percent measured against the
    // next star: 10 of 20 is 50 and 49 of 50 is 98.
    for (const Case c : {Case{10, 1, 50}, Case{49, 4, 98}, Case{50, 5, 100}}) {
        // The previous case leaves completed challenges and a waiting reward behind, which would
        // distort the next one.
        gameStats.achievements.clear();
        gameStats.challenges.clear();
        // The flags are set without any buildings placed; the rebuild keeps them, because a
        // completed challenge stays complete.
        for (int i = 0; i < c.completed; ++i) gameStats.challenges[challenges[i].name].complete = true;
        recalculateChallenges();
        const AchievementProgress& m = record(challengeMaster);
        // Star 4 comes from a single rebuild here, unlike the counters, which climb one star at a
        // time.
        EXPECT_EQ(m.star, c.star) << c.completed;
        EXPECT_EQ(m.percent, c.percent) << c.completed;
        EXPECT_EQ(m.currentGold, 5.0 * c.star) << c.completed;
        EXPECT_EQ(m.active, 1) << c.completed;
    }
}

TEST_F(Goals, ChallengesArePaidBeforeAchievementsEachInItsOwnSlot) {
    gameStats.totalRoadsPlaced = row("road worker", 1).threshold;
    recalculateAchievements();
    // Both challenges complete in the same rebuild, and with the road star that makes three
    // rewards waiting at once.
    buildingsPlaced = {{"r32", 1}, {"d29", 1}};  // king for a day, fallen soldier
    recalculateChallenges();
    const auto startMoney = gameStats.getMoney();
    const auto startGold = gameStats.getGold();
    EXPECT_EQ(payAll(), 3);
    // Rows 30 and 36 of the table are the two challenges completed above.
    EXPECT_EQ(gameStats.getMoney() - startMoney,
              static_cast<std::int64_t>(challenges[30].rewardMoney + challenges[36].rewardMoney +
                                        row("road worker", 1).rewardMoney));
    // All three rewards are paid in money, so payAll had to notice each of them by the money
    // alone.
    EXPECT_EQ(gameStats.getGold(), startGold);
    EXPECT_NE(gameStats.messageLog.size(), 0u);
}

TEST_F(Goals, TutorialTasksPayOnceWhenTheyCompleteAndSeveralTogether) {
    // The first task needs four houses; the second accepts either of two codes.
    tutorials = {{1, "build 4 houses", 4, "r1", 1},
                 {2, "build a police station", 1, "g134,g1", 4},
                 {3, "build a shop", 1, "c166", 2}};
    const auto start = gameStats.getMoney();
    buildingsPlaced = {{"r1", 3}};
    recalculateTutorials();
    EXPECT_TRUE(gameStats.hasTutorialsLoaded);
    EXPECT_EQ(gameStats.tutorialHasChanged, true);  // the first rebuild always asks for a redraw
    // Three of four houses make 75 percent, and partial progress pays nothing.
    EXPECT_EQ(gameStats.tutorials["1"].percent, 75);
    EXPECT_EQ(gameStats.getMoney(), start);

    // The fourth house, and a police station of the group's second code, in one rebuild.
    gameStats.tutorialHasChanged = false;
    buildingsPlaced = {{"r1", 4}, {"g1", 1}};
    recalculateTutorials();
    // Both rewards arrive inside the one recalculateTutorials call. Tasks are not queued for
    // payNextGoalReward as stars and challenges are.
    EXPECT_EQ(gameStats.getMoney() - start, 10000 + 2500);
    EXPECT_EQ(gameStats.tutorials["1"].active, 1);
    EXPECT_EQ(gameStats.tutorials["2"].active, 1);
    // The record keeps the first code of the group, although it was "g1" that completed the task.
    EXPECT_EQ(gameStats.tutorials["2"].building, "g134");
    EXPECT_EQ(gameStats.tutorialHasChanged, true);
    EXPECT_EQ(gameStats.tutorialsCompleted, 2);

    // Two houses are gone again, but the task neither reopens nor pays a second time.
    buildingsPlaced = {{"r1", 2}};
    recalculateTutorials();
    EXPECT_EQ(gameStats.getMoney() - start, 12500);
    EXPECT_TRUE(gameStats.tutorials["1"].complete);

    // From level 15 nothing is rebuilt.
    gameStats.level = 15;
    // This shop would complete the third task at a lower level.
    buildingsPlaced = {{"c166", 1}};
    recalculateTutorials();
    EXPECT_FALSE(gameStats.tutorials["3"].complete);
}

TEST_F(Goals, ARewardReachedButUnpaidIsPaidAfterARestart) {
    gameStats.totalRoadsPlaced = row("road worker", 1).threshold;
    recalculateAchievements();
    buildingsPlaced = {{"r32", 1}};
    recalculateChallenges();
    // Saved while one star and one challenge are still unpaid, so the record has to carry both
    // debts.
    const nlohmann::json saved = gameStats.buildRecord();

    // Plays the restart: all state is wiped, and the needed parts of SetUp are repeated before the
    // record is read.
    testsupport::resetGame();
    engine::console::setEnabled(false);
    ASSERT_TRUE(loadBuildingCatalogue().ok);
    gameStats.myMap = true;
    gameStats.language = "en";
    gameStats.applySavedStats(saved);
    EXPECT_EQ(record("road worker").star, 1);
    // The debt itself came back with the record, since no rebuild has run yet.
    EXPECT_EQ(gameStats.achievementsActive, 1);
    // The screen opens before the tick has paid: every record gets its texts, but no star rises
    // (the counter is past the next one) and the waiting reward stays owed.
    const double roads = gameStats.totalRoadsPlaced;
    // Set past the third threshold to show that the waiting reward, not a low counter, keeps the
    // star at 1.
    gameStats.totalRoadsPlaced = row("road worker", 3).threshold;
    recalculateAchievements();
    for (const char* name : {"road worker", "masterful host", "challenge master"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(record(name).message.empty());
        EXPECT_FALSE(record(name).progress.empty());
    }
    EXPECT_EQ(record("road worker").star, 1);
    EXPECT_EQ(record("road worker").active, 1);
    EXPECT_EQ(gameStats.achievementsActive, 1);
    gameStats.totalRoadsPlaced = roads;

    const auto money = gameStats.getMoney();
    payNextGoalReward();  // the challenge first, with its table reward
    EXPECT_EQ(gameStats.getMoney() - money, static_cast<std::int64_t>(challenges[30].rewardMoney));
    // The achievement follows in its own call, so the total is now the challenge reward plus the
    // star reward.
    payNextGoalReward();
    EXPECT_EQ(gameStats.getMoney() - money,
              static_cast<std::int64_t>(challenges[30].rewardMoney + row("road worker", 1).rewardMoney));
    EXPECT_EQ(gameStats.achievementsActive, 0);
    const auto paid = gameStats.getMoney();
    EXPECT_EQ(payAll(), 0);
    EXPECT_EQ(gameStats.getMoney(), paid);

    // Paid, saved and read again: nothing more is owed; an older record without the keys owes nothing.
    gameStats.applySavedStats(gameStats.buildRecord());
    EXPECT_EQ(payAll(), 0);
    // A copy of the record saved before the payments, so without these two keys the star is there
    // but no longer owed.
    nlohmann::json older = saved;
    older.erase("achievementsWaiting");
    older.erase("challengesWaiting");
    gameStats.applySavedStats(older);
    EXPECT_EQ(record("road worker").star, 1);
    EXPECT_EQ(payAll(), 0);
}

TEST_F(Goals, NothingIsRebuiltAwayFromTheOwnCity) {
    gameStats.myMap = false;
    // In the own city these values would earn a star, a challenge and a tutorial rebuild.
    gameStats.totalRoadsPlaced = 1e9;
    buildingsPlaced = {{"r32", 1}};
    recalculateAchievements();
    recalculateChallenges();
    recalculateTutorials();
    EXPECT_EQ(record("road worker").star, 0);
    EXPECT_FALSE(gameStats.challenges["king for a day"].complete);
    EXPECT_FALSE(gameStats.hasTutorialsLoaded);
}

// ------------------------------------------------------------------ the authored tables

TEST(GoalTables, TheShippedTablesHaveTheirShape) {
    testsupport::resetGame();
    ASSERT_TRUE(loadGoalTables().ok);
    // The table is flat, five rows for each achievement one after the other.
    ASSERT_EQ(achievements.size(), 75u * 5);
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        // Row 7, for example, has 7 % 5 = 2 and so must be star 3.
        EXPECT_EQ(achievements[i].star, static_cast<int>(i % 5) + 1);
        // The first star is skipped, since the row before it belongs to another achievement.
        // Within one achievement thresholds have to rise strictly, or two stars would share a
        // goal.
        if (i % 5) {
            EXPECT_GT(achievements[i].threshold, achievements[i - 1].threshold) << achievements[i].name;
        }
        // The threshold is put into the text at this slot, as in "lay <> roads".
        EXPECT_NE(achievements[i].messageKey.find("<>"), std::string::npos) << achievements[i].name;
        EXPECT_GT(achievements[i].rewardMoney + achievements[i].rewardGold, 0) << achievements[i].name;
    }
    ASSERT_EQ(challenges.size(), 50u);
    ASSERT_TRUE(loadBuildingCatalogue().ok);
    // Definitions and table rows run in the same order, so one index serves both.
    const auto& defs = challengeDefinitions();
    for (std::size_t i = 0; i < challenges.size(); ++i) {
        int sum = 0;
        // A group adds at most its own count to the progress, so the sum is the highest progress a
        // challenge can reach.
        for (const auto& g : defs[i].groups) {
            sum += g.count;
            for (const auto& code : g.codes)
                EXPECT_NE(getBuilding(code), nullptr) << defs[i].name << " " << code;
        }
        EXPECT_LE(challenges[i].required, sum) << challenges[i].name;  // it can be met
        EXPECT_GT(challenges[i].rewardMoney + challenges[i].rewardGold, 0) << challenges[i].name;
    }
    ASSERT_GE(tutorials.size(), static_cast<std::size_t>(railwayTutorialTask));
    for (const auto& t : tutorials) {
        // These two tasks carry a keyword in place of building codes, so the catalogue checks
        // below do not apply.
        if (t.id == landTutorialTask || t.id == railwayTutorialTask) {
            EXPECT_EQ(t.codes, t.id == landTutorialTask ? "landdown" : "railway");
            continue;
        }
        // SHOW ME opens the catalogue on this tab, so a building task has to name one.
        EXPECT_TRUE(t.buildMenu.has_value()) << t.id;
        for (const auto& code : split(t.codes, ','))
            EXPECT_NE(getBuilding(code), nullptr) << t.id << " " << code;
    }
    clearBuildingCatalogue();
}

TEST(GoalTables, ATableOutOfShapeIsRefusedWhole) {
    testsupport::resetGame();
    const std::string good = *engine::files::read("data/goals.json", engine::files::Directory::Resource);
    nlohmann::json doc = nlohmann::json::parse(good);
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    };
    // Each case breaks one rule: the fixed order of names, five stars each, rising thresholds, 50
    // challenges, or at least one task.
    for (const Case& c :
         {Case{"names swapped",
               [](nlohmann::json& d) { std::swap(d["achievements"][0], d["achievements"][1]); }},
          Case{"four stars", [](nlohmann::json& d) { d["achievements"][3]["stars"].erase(4); }},
          Case{"falling thresholds",
               [](nlohmann::json& d) { d["achievements"][2]["stars"][4]["threshold"] = 1; }},
          Case{"a challenge missing", [](nlohmann::json& d) { d["challenges"].erase(49); }},
          Case{"no tasks", [](nlohmann::json& d) { d["tutorials"] = nlohmann::json::array(); }}}) {
        // A fresh copy for each case, so that one spoiled part does not cause the next refusal.
        nlohmann::json bad = doc;
        c.spoil(bad);
        const GoalTablesLoadResult r = loadGoalTablesText(bad.dump());
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        // A fault in one part empties all three tables, so the game does not run on a mix of good
        // and bad goals.
        EXPECT_TRUE(achievements.empty() && challenges.empty() && tutorials.empty()) << c.what;
    }
    // The untouched text still loads after the refusals, which shows that a failed load does not
    // block a later one.
    EXPECT_TRUE(loadGoalTablesText(good).ok);
}

}  // namespace

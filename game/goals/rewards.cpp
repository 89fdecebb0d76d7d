/*
 * Pays out earned goals one at a time: a call looks for a challenge whose record has `active` 1,
 * and turns to the achievements when there is none. The reward goes into the player's stats and is
 * announced with a message, flying icons and fireworks; then `active` is cleared, so the next call
 * moves on to the next goal. After a payment a prompt to rate the app may be scheduled. The module
 * methods at the end forward to the free functions of the same names.
 */
#include <algorithm>

#include "engine/runtime.hpp"
#include "goals/goals.hpp"
#include "model/goaltables.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/citytimers.hpp"
#include "view/levelstate.hpp"
#include "view/messages.hpp"

namespace gridmere {

namespace {

bool english() {
    return gameStats.language == "en";
}

// Adds the reward and tells the player; money when there is some, else gold.
void award(std::string text, double money, double gold) {
    GameStats& g = gameStats;
    // One currency is paid per goal: gold is passed over when there is money too, and with neither
    // the message still goes out, without an amount.
    if (money > 0) {
        text += "$" + comma_value(money);
        g.addMoney(money);
        cityHud().animateResourcesIcon("money", money);
    } else if (gold > 0) {
        text += comma_value(gold) + " " + language.translate("gold");
        g.addGold(gold);
        cityHud().animateResourcesIcon("gold", gold);
    }
    addMessage(text, "", "", {1, 1, 1, 1}, 6000);
    addFireworks(5);
}

bool payChallenge() {
    // Table order decides which waiting challenge is paid first; a row without a record in the
    // stats is passed over.
    for (const ChallengeRow& row : challenges) {
        auto it = gameStats.challenges.find(row.name);
        if (it == gameStats.challenges.end() || it->second.active != 1) continue;
        GoalProgress& r = it->second;
        std::string text = language.translate("new challenge");
        if (english())
            text += " (" + row.name + "). you have been awarded ";
        else
            text += " (" + language.translate(row.name) + "). " + language.translate("reward") + ": ";
        // A record read from a save holds only its completion: its reward is the table's.
        const bool known = r.rewardMoney > 0 || r.rewardGold > 0;
        // One amount above zero is enough to use the record for both, so money and gold come from
        // the same source.
        award(text, known ? r.rewardMoney : row.rewardMoney, known ? r.rewardGold : row.rewardGold);
        r.active = 0;
        return true;
    }
    return false;
}

bool payAchievement() {
    GameStats& g = gameStats;
    for (const auto& name : achievementNames()) {
        auto it = g.achievements.find(name);
        if (it == g.achievements.end() || it->second.active != 1) continue;
        AchievementProgress& r = it->second;
        std::string text =
            language.translate("new achievement") + " (" + language.translate(name) + ", " +
            language.translate("level <>", std::to_string(r.star)) + "). " +
            (english() ? std::string("you have been awarded ") : language.translate("reward") + ": ");
        // A star read from a save holds no reward yet: it is the table's reward of that star.
        GoalReward reward{r.currentMoney, r.currentGold};
        if (reward.money <= 0 && reward.gold <= 0) reward = achievementStarReward(name, r.star);
        award(text, reward.money, reward.gold);
        r.awarded = false;
        r.active = 0;
        // The clamp stops the count at 0 if it was there already. When the last waiting
        // achievement is paid, the records are recalculated one second later.
        g.achievementsActive = std::clamp(g.achievementsActive - 1, 0.0, 1000.0);
        if (g.achievementsActive == 0)
            cityTimers().performWithDelay(1000, [](const engine::TimerEvent&) { recalculateAchievements(); });
        return true;
    }
    return false;
}

void askForRatingLater() {
    const GameStats& g = gameStats;
    if (g.level < 16 || g.appRated != 0) return;
    auto& timers = cityTimers();
    // A new payment replaces the waiting timer, so several goals paid in a row lead to one prompt,
    // ten seconds after the last.
    if (levelState.ratePromptTimer) timers.cancel(*levelState.ratePromptTimer);
    levelState.ratePromptTimer = timers.performWithDelay(10000, [](const engine::TimerEvent&) {
        levelState.ratePromptTimer.reset();
        promptRateApp();
    });
}

}  // namespace

void payNextGoalReward() {
    if (payChallenge() || payAchievement()) askForRatingLater();
}

void GoalsModule::recalculateAchievements() {
    gridmere::recalculateAchievements();
}
void GoalsModule::recalculateChallenges() {
    gridmere::recalculateChallenges();
}
void GoalsModule::recalculateTutorials() {
    gridmere::recalculateTutorials();
}
void GoalsModule::payNextGoalReward() {
    gridmere::payNextGoalReward();
}

}  // namespace gridmere

/*
 * Measures each challenge against the buildings placed, keeps completions from earlier runs and
 * rates the challengeMaster achievement by how many are complete. recalculateChallenges starts the
 * run under callProtected; rebuildChallenges pairs table rows with definitions, has tallyChallenge
 * count the buildings and replaces the challenge map in gameStats. rateChallengeMaster comes last
 * and writes into gameStats.achievements, so challenges and achievements share that map.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "goals/goals.hpp"
#include "model/goaltables.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"

namespace gridmere {

namespace {

// find leaves the map untouched for a code that was never placed, where operator[] would add an
// entry.
int placed(const std::string& code) {
    const auto it = buildingsPlaced.find(code);
    return it == buildingsPlaced.end() ? 0 : it->second;
}

std::string percentText(double percent) {
    return std::to_string(static_cast<long long>(percent)) + "%";
}

// "build: 2x farm shop,  3x wheat field,  3x corn field" in the chosen language.
std::string describe(const ChallengeDefinition& d) {
    std::string text = language.translate("build") + ": ";
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        if (i > 0) text += ",  ";
        const ChallengeItem& item = d.items[i];
        if (item.count > 1) text += std::to_string(item.count) + "x ";
        text += language.translate(item.key);
    }
    return text;
}

// With 20 challenges and 9 complete, n is 4: 2 stars, 10 gold held, 75 percent (9 of 12) and 15
// gold ahead at 60%.
void rateChallengeMaster(int completed) {
    AchievementProgress& r = gameStats.achievements[challengeMaster];
    const int n = static_cast<int>(challenges.size()) / 5;
    // Fewer than five challenges make n zero, which the division below could not take.
    if (n <= 0) return;
    const int star = completed / n;
    const int old = r.star;
    r.star = star;
    r.currentMoney = r.rewardMoney = 0;
    r.currentGold = 5.0 * star;
    if (star >= 5) {
        r.percent = 100;
        r.progress = language.translate("complete");
        r.rewardGold = 5.0 * star;
        r.message = language.translate("complete <>% of the challenges", "100");
    } else {
        r.percent = std::floor(static_cast<double>(completed) / (n * (star + 1)) * 100);
        r.progress = percentText(r.percent);
        r.rewardGold = 5.0 * (star + 1);
        r.message = language.translate("complete <>% of the challenges", std::to_string((star + 1) * 20));
    }
    if (old < star) r.active = 1;
}

void rebuildChallenges() {
    GameStats& g = gameStats;
    const auto& defs = challengeDefinitions();
    std::map<std::string, GoalProgress> fresh;
    int completed = 0;
    // A row and its definition belong together by position alone, so both tables must keep the
    // same order.
    for (std::size_t i = 0; i < challenges.size() && i < defs.size(); ++i) {
        const ChallengeRow& row = challenges[i];
        const ChallengeTally tally = tallyChallenge(defs[i]);
        GoalProgress r;
        r.percent = std::floor(tally.progress / row.required * 100);
        r.progress = percentText(r.percent);
        r.rewardMoney = row.rewardMoney;
        r.rewardGold = row.rewardGold;
        r.message = row.description;
        r.translation = describe(defs[i]);
        r.buildings = tally.buildings;
        r.complete = row.required <= tally.progress;
        if (r.complete) {
            r.percent = 100;
            r.progress = "100%";
        }
        const auto old = g.challenges.find(row.name);
        const bool wasComplete = old != g.challenges.end() && old->second.complete;
        if (r.complete && !wasComplete) {
            r.active = 1;
        } else if (old != g.challenges.end()) {
            // Once complete, always complete; the percent shows what stands now.
            r.active = old->second.active;
            r.complete = old->second.complete;
        }
        // This reads the flag after the carry-over, so removing a building later does not lower
        // the stars of challengeMaster.
        if (r.complete) ++completed;
        fresh[row.name] = std::move(r);
    }
    g.challenges = std::move(fresh);
    rateChallengeMaster(completed);
}

}  // namespace

ChallengeTally tallyChallenge(const ChallengeDefinition& challenge) {
    ChallengeTally t;
    for (const ChallengeGroup& group : challenge.groups) {
        int have = 0;
        for (const auto& code : group.codes) have += placed(code);
        // The cap keeps a surplus in one group from making up for a shortage in another.
        t.progress += std::min(have, group.count);
        // For a count of 3 with 2 of the first code and 4 of the second placed, the list gets the
        // first code twice and the second once; with nothing placed it gets the first code three
        // times.
        int added = 0;
        for (const auto& code : group.codes)
            for (int k = placed(code); k > 0 && added < group.count; --k, ++added)
                t.buildings.push_back(code);
        for (; added < group.count; ++added) t.buildings.push_back(group.codes.front());
    }
    return t;
}

void recalculateChallenges() {
    if (!gameStats.myMap || challenges.empty()) return;
    callProtected("recalculateChallenges", rebuildChallenges);
}

}  // namespace gridmere

/*
 * Rebuilds the achievement records in gameStats from the current counters, row by row of the
 * achievements table, and derives the masterfulHost record from the sum of the stars.
 * recalculateAchievements chooses between a full rebuild and a texts-only one; either run fills a
 * fresh map, compares it with the saved records and puts it in their place last.
 * achievementsActive links the runs: a full rebuild sets it to the number of new stars, and until
 * it is back at zero no further star rises here. achievementStarReward stands apart and looks up
 * what a given star pays.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "goals/goals.hpp"
#include "model/config.hpp"
#include "model/goaltables.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"

namespace gridmere {

namespace {

std::string percentText(double percent) {
    return std::to_string(static_cast<long long>(percent)) + "%";
}

std::string starMessage(const AchievementRow& row) {
    return language.translate(row.messageKey, comma_value(row.threshold));
}

// Reward, message and percent of the star after `row`, for a counter at c.
void fromNextRow(AchievementProgress& r, std::size_t rowIndex, double c) {
    // The table must keep a name's rows together in star order, as the next star is simply taken
    // from the following row. Star 5 goes to fiveStars instead, so the index stays inside the
    // table.
    const AchievementRow& next = achievements[rowIndex + 1];
    r.rewardMoney = next.rewardMoney;
    r.rewardGold = next.rewardGold;
    r.message = starMessage(next);
    // A counter of 30 towards a threshold of 40 gives 75. The cap matters when the counter is
    // already past the next threshold, since a rebuild grants one star at most.
    r.percent = std::clamp(std::floor(c / next.threshold * 100), 0.0, 100.0);
    r.progress = percentText(r.percent);
}

void fiveStars(AchievementProgress& r, const AchievementRow& row) {
    r.currentMoney = r.rewardMoney = row.rewardMoney;
    r.currentGold = r.rewardGold = row.rewardGold;
    r.percent = 100;
    r.progress = language.translate("complete");
    r.message = starMessage(row);
}

// With `textsOnly` no star rises and every waiting reward stays as it is: only the texts, rewards
// and progress of the stars held are worked out.
void rebuildAchievements(bool textsOnly) {
    GameStats& g = gameStats;
    const auto& old = g.achievements;
    const auto savedOf = [&old](const std::string& name) {
        const auto it = old.find(name);
        return it == old.end() ? AchievementProgress{} : it->second;
    };
    std::map<std::string, double> counters;
    for (const auto& c : achievementCounters()) counters[c.name] = c.value(g, g);

    std::map<std::string, AchievementProgress> fresh;
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        const AchievementRow& row = achievements[i];
        const double c = counters[row.name];
        const int saved = savedOf(row.name).star;
        AchievementProgress& r = fresh[row.name];
        // Star 1 opens the record and gives the goal for a name without stars; later rows
        // overwrite these fields as far as the counter allows.
        if (row.star == 1) {
            r = AchievementProgress{};
            r.percent = std::floor(c / row.threshold * 100);
            r.progress = percentText(r.percent);
            r.currentMoney = r.rewardMoney = row.rewardMoney;
            r.currentGold = r.rewardGold = row.rewardGold;
            r.message = starMessage(row);
        }
        if (c == 0) continue;
        // Rows up to the saved star replay without an award, and the first one beyond it sets
        // `awarded`, which shuts out the rest. With 2 stars saved and a counter past the fourth
        // threshold, rows 1 to 3 pass and the record stops at 3 stars.
        if (row.threshold <= c && !r.awarded && (!textsOnly || row.star <= saved)) {
            r.star = row.star;
            if (row.star == 5) {
                fiveStars(r, row);
                r.awarded = true;
            } else {
                r.currentMoney = row.rewardMoney;
                r.currentGold = row.rewardGold;
                fromNextRow(r, i, c);
                if (r.star > saved) r.awarded = true;
            }
        } else if (row.star == saved) {
            // The counter fell below a star already earned: the texts go on from that star.
            if (saved == 5) {
                fiveStars(r, row);
            } else {
                r.currentMoney = row.rewardMoney;
                r.currentGold = row.rewardGold;
                fromNextRow(r, i, c);
            }
        }
    }

    double total = 0;
    for (const auto& name : achievementNames()) {
        AchievementProgress& r = fresh[name];
        const AchievementProgress saved = savedOf(name);
        if (r.star < saved.star || textsOnly) {
            r.star = saved.star;
            r.active = saved.active;
        }
        total += r.star;
    }
    const double rows = static_cast<double>(achievements.size());
    // A single missing star is forgiven: with 100 rows, 99 stars count as 100.
    if (total == rows - 1) total += 1;

    AchievementProgress& host = fresh[masterfulHost];
    const double n = rows / 5;
    // With 100 rows and 47 stars, n is 20: the record gets 2 stars and 10 gold, stands at 78
    // percent (47 of 60) and names 15 gold for reaching 60%.
    const int hostStar = textsOnly
                             ? savedOf(masterfulHost).star
                             : std::max(static_cast<int>(std::floor(total / n)), savedOf(masterfulHost).star);
    host.star = hostStar;
    host.currentMoney = host.rewardMoney = 0;
    host.currentGold = 5.0 * hostStar;
    if (hostStar >= 5) {
        host.percent = 100;
        host.progress = language.translate("complete");
        host.rewardGold = 5.0 * hostStar;
        host.message = language.translate("complete <>% of the achievements", "100");
    } else {
        host.percent = std::clamp(std::floor(total / (n * (hostStar + 1)) * 100), 0.0, 100.0);
        host.progress = percentText(host.percent);
        host.rewardGold = 5.0 * (hostStar + 1);
        host.message =
            language.translate("complete <>% of the achievements", std::to_string((hostStar + 1) * 20));
    }

    if (textsOnly) {
        g.achievements = std::move(fresh);
        return;
    }
    // This count has to come before the move below, because savedOf reads the very map that is
    // replaced there.
    int waiting = 0;
    for (const auto& name : achievementNames()) {
        AchievementProgress& r = fresh[name];
        if (r.star > savedOf(name).star) {
            r.active = 1;
            ++waiting;
        }
    }
    g.achievements = std::move(fresh);
    g.achievementsActive = waiting;
}

}  // namespace

GoalReward achievementStarReward(const std::string& name, int star) {
    if (star < 1) return {};
    if (name == masterfulHost || name == challengeMaster) return {0, 5.0 * star};
    for (const auto& row : achievements)
        if (row.name == name && row.star == star) return {row.rewardMoney, row.rewardGold};
    return {};
}

void recalculateAchievements() {
    if (!gameStats.myMap || achievements.empty()) return;
    if (gameStats.achievementsActive != 0) {
        // Rewards read from a save wait for the tick while the records still hold their stars
        // alone: the screen needs their texts, so those are worked out without raising a star.
        const bool textless = std::any_of(gameStats.achievements.begin(), gameStats.achievements.end(),
                                          [](const auto& r) { return r.second.message.empty(); });
        // any_of is false for an empty map, so that case needs its own test.
        if (textless || gameStats.achievements.empty())
            callProtected("recalculateAchievements", [] { rebuildAchievements(true); });
        return;
    }
    // A failed rebuild leaves the records as they were: they are replaced only at its end.
    callProtected("recalculateAchievements", [] { rebuildAchievements(false); });
}

}  // namespace gridmere

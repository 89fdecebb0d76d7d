/*
 * Rebuilds the tutorial records from the task table and the current game counts, then pays the
 * tasks that have just become complete. A run fills a new map, carries `active` and `complete`
 * over from the old records and swaps the map in before any money is added. Newly completed tasks
 * are left with `active` 1 for the hint column to pick up.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "goals/goals.hpp"
#include "model/constants.hpp"
#include "model/goaltables.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/protectedcall.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

// Buildings placed of a codes field: one code, or the sum over several separated by ",".
double placedOf(const std::string& codes) {
    double sum = 0;
    for (const auto& code : split(codes, ',')) {
        // Spaces around a code are trimmed, and a code with nothing placed adds 0: "a, b" with 3
        // and 2 placed gives 5.
        const auto it = buildingsPlaced.find(trim(code));
        if (it != buildingsPlaced.end()) sum += it->second;
    }
    return sum;
}

double doneOf(const TutorialRow& row) {
    const GameStats& g = gameStats;
    if (row.id == landTutorialTask) return g.totalLandDeformed;
    if (row.id == railwayTutorialTask) return g.totalRailwayPlaced;
    return std::min(placedOf(row.codes), row.count);
}

void payTask(double reward) {
    gameStats.addMoney(reward);
    // The text is placed by grid cell, so the middle of the screen is converted to one first.
    const GridPos cell = screenXYToGrid(originX + centreX, originY + centreY);
    animateText(cell.x, cell.y, "$" + comma_value(reward), 500);
}

void rebuildTutorials() {
    GameStats& g = gameStats;
    std::map<std::string, GoalProgress> fresh;
    std::vector<double> rewards;
    int completed = 0;
    for (const TutorialRow& row : tutorials) {
        const std::string id = std::to_string(row.id);
        const double done = doneOf(row);
        GoalProgress r;
        r.percent = std::floor(done / row.count * 100);
        r.progress = std::to_string(static_cast<long long>(r.percent)) + "%";
        r.rewardMoney = row.count * 2500;
        r.message = language.translate(row.messageKey);
        r.building = row.codes.substr(0, row.codes.find(','));
        r.codes = row.codes;
        r.index = row.id;
        r.buildMenu = row.buildMenu;
        // Land and railway totals are not capped by doneOf: 15 of 10 would read 150%, so a
        // finished task is set to 100% here. Unfinished ones are rounded down, 2 of 3 giving 66%.
        if (row.count <= done) {
            r.complete = true;
            r.percent = 100;
            r.progress = "100%";
        }
        const auto old = g.tutorials.find(id);
        const bool wasComplete = old != g.tutorials.end() && old->second.complete;
        if (r.complete && !wasComplete) {
            r.active = 1;
            rewards.push_back(r.rewardMoney);
        } else if (old != g.tutorials.end()) {
            r.active = old->second.active;
            // Completion sticks: if the count falls again later, the task stays complete and
            // cannot earn its reward a second time.
            r.complete = old->second.complete;
        }
        if (r.complete) ++completed;
        fresh[id] = std::move(r);
    }
    g.tutorials = std::move(fresh);
    g.hasTutorialsLoaded = true;
    // Paid once the records say so: a task is never paid twice.
    for (double reward : rewards) payTask(reward);
    if (g.tutorialsCompleted < completed || !g.tutorialHasChanged) {
        g.tutorialHasChanged = true;
        g.tutorialsCompleted = completed;
    }
}

}  // namespace

void recalculateTutorials() {
    const GameStats& g = gameStats;
    if (!g.myMap || g.firstLoad != 0 || g.level >= 15 || tutorials.empty()) return;
    callProtected("recalculateTutorials", rebuildTutorials);
}

}  // namespace gridmere

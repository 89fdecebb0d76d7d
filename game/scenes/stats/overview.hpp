#pragma once
// The OVERVIEW tab of the statistics screen: four sub-tabs that explain the balance of the city.
// OVERVIEW (demand for residents, commercial and industrial jobs, happiness, with advice and the
// "how to balance" pop-up), UTILITIES (power, water, food and trash used against the total held,
// pollution against ecology), EMPLOYMENT (the jobs of both sides as two pies and their shares)
// and HAPPINESS (the rated happiness of the last 60 days). Pages are drawn when first shown.
#include <string>
#include <vector>

namespace gridmere {

// The advice paragraph of "population", "happiness" or "utilities", from the figures of the last
// statistics run.
std::string statsAdviceText(const std::string& kind);

// One row of UTILITIES: the bar's fill and the two values ("none" for nothing), red when the
// demand (or the pollution) is more than the city has.
struct UtilityRow {
    std::string key;
    double fill = 0;
    std::string used, total;
    bool short_ = false;
};
// power, water, food, trash, then ecology.
std::vector<UtilityRow> utilityRows();

// The commercial share of the jobs as a whole percent, and the arrows of both sides: +1 up (green),
// -1 down (red), 0 none.
struct JobShares {
    bool shown = false;  // false when the city has no jobs
    int commercial = 0, industrial = 0;
    int commercialArrow = 0, industrialArrow = 0;
};
JobShares jobShares(double commercialJobs, double industrialJobs);

}  // namespace gridmere

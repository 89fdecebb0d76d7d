/*
 * Looks up placed counts without adding entries for absent codes, and puts the shared run state
 * back to idle.
 */
#include "model/levelfunctions_stats.hpp"

namespace gridmere {

int placedCount(const std::string& code) {
    auto it = buildingsPlaced.find(code);
    return it == buildingsPlaced.end() ? 0 : it->second;
}

void resetStatisticsRunState() {
    recalcRunning = false;
    recalcStep = 1;
    recalcFromColumn.reset();
    recalcToColumn = 0;
    fullRecalcRunning = false;
    buildingsPlaced.clear();
}

}  // namespace gridmere

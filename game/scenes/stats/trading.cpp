// The statistics overlay's trading tab.
#include "levelfunctions_marks.hpp"
#include "scenes/stats/statstabs.hpp"

namespace gridmere {

void buildTradingTab(engine::Group& group, StatsScreenContext&) { cleanGroup(&group); }

}  // namespace gridmere

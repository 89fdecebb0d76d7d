// The statistics overlay's usage tab.
#include "levelfunctions_marks.hpp"
#include "scenes/stats/statstabs.hpp"

namespace gridmere {

void buildUsageTab(engine::Group& group, StatsScreenContext&) { cleanGroup(&group); }

void buildSixtyDaysTab(engine::Group& group, StatsScreenContext&) { cleanGroup(&group); }

}  // namespace gridmere

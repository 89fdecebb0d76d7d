// The statistics overlay's overview tab.
#include "levelfunctions_marks.hpp"
#include "scenes/stats/statstabs.hpp"

namespace gridmere {

void buildOverviewTab(engine::Group& group, StatsScreenContext&) { cleanGroup(&group); }

}  // namespace gridmere

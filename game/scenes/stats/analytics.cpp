// The statistics overlay's analytics tab.
#include "levelfunctions_marks.hpp"
#include "scenes/stats/statstabs.hpp"

namespace gridmere {

void buildAnalyticsTab(engine::Group& group, StatsScreenContext&) { cleanGroup(&group); }

}  // namespace gridmere

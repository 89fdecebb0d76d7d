// The statistics overlay's coverage tab.
#include "levelfunctions_marks.hpp"
#include "scenes/stats/statstabs.hpp"

namespace gridmere {

void buildCoverageTab(engine::Group& group, StatsScreenContext&) { cleanGroup(&group); }

StatsCoverageDeltas takeCoverageDeltas() { return {}; }

}  // namespace gridmere

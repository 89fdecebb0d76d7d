// The statistics overlay's ecology tab.
#include "levelfunctions_marks.hpp"
#include "scenes/stats/statstabs.hpp"

namespace gridmere {

void buildEcologyTab(engine::Group& group, StatsScreenContext&) { cleanGroup(&group); }

}  // namespace gridmere

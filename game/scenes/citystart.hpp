#pragma once
// The end of the first run, as a function the scene and the tutorial call: the work does not
// depend on which scene shows the city.
#include <cstdint>
#include <functional>

namespace gridmere {

// The end of the first run (the tutorial's end): a forced save of the new own city.
void endFirstRun();

}  // namespace gridmere

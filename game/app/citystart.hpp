#pragma once
// The city scene's start of play and its overlay bookkeeping, as functions the scene calls: the
// work does not depend on which scene shows the city.
#include <cstdint>
#include <functional>

namespace gridmere {

// The end of the first run (the tutorial's end): a forced save of the new own city.
void endFirstRun();

// The overlay fields of the scene manager and the hand-back fields of gameStats as an overlay
// begins and ends over the city.
void cityOverlayBegan();
void cityOverlayEnded();

}  // namespace gridmere

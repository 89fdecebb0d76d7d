// The composition root as the game builds it at start-up: the owners that are not their port's own
// default bind here.
#include "app/startup.hpp"
#include "drawing/tiledrawing.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere {

void composeGame() {}

}  // namespace gridmere

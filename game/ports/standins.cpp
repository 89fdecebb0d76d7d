// The stand-ins of the ports: the behaviour the game has until each owner lands.
#include "building.hpp"
#include "constants.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "levelconfig.hpp"
#include "ports/ports.hpp"
#include "seams/mapseams.hpp"
#include "utils/renderer.hpp"

namespace gridmere {

std::optional<LandShadingPlacement> MapOverlaysStandIn::camera() const {
    if (!masterDisplayGroup) return std::nullopt;
    return LandShadingPlacement{masterDisplayGroup->x(), masterDisplayGroup->y(),
                                masterDisplayGroup->xScale(), masterDisplayGroup->yScale()};
}

}  // namespace gridmere

// The stand-ins of the hand-back's ports.
#include "ports/toolports.hpp"

#include "engine/log.hpp"
#include "levelconfig.hpp"
#include "tools/toolstate.hpp"

namespace gridmere {

void VisitingBarStandIn::showVisitedCityBar(const std::string&) {
    engine::console::print("visiting: no visiting bar yet");
}

}  // namespace gridmere

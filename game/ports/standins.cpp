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

namespace {
void say(const char* what) {
    engine::console::print(std::string("traffic: ") + what);
}
}  // namespace

void TrafficStandIn::enableBoats(std::optional<int>, std::optional<int>, bool) {
    say("enableBoats");
}
void TrafficStandIn::addHelicopter(int, int, int, const std::string&, int) {
    say("addHelicopter");
}
void TrafficStandIn::addDrone(int, int) {
    say("addDrone");
}
void TrafficStandIn::followMovedBase(int, int, int, int, int) {
    say("followMovedBase");
}
void TrafficStandIn::destroyAircraftOfBase(int, int) {
    say("destroyAircraftOfBase");
}
void TrafficStandIn::addAeroplane(int, int, const std::string&, double, const std::string&,
                                  std::optional<double>, std::optional<double>, std::optional<double>) {
    say("addAeroplane");
}
void TrafficStandIn::addAircraft(int, int, double, const std::string&) {
    say("addAircraft");
}
void TrafficStandIn::disableTrains() {
    say("disableTrains");
}
void TrafficStandIn::enableTrains() {
    say("enableTrains");
}
void TrafficStandIn::addClouds() {
    say("addClouds");
}
void TrafficStandIn::newBalloon() {
    say("newBalloon");
}

std::optional<LandShadingPlacement> MapOverlaysStandIn::camera() const {
    if (!masterDisplayGroup) return std::nullopt;
    return LandShadingPlacement{masterDisplayGroup->x(), masterDisplayGroup->y(),
                                masterDisplayGroup->xScale(), masterDisplayGroup->yScale()};
}

}  // namespace gridmere

/*
 * Forwards the calls of the traffic port to the free functions that run the vehicles, clouds and
 * balloon, passing arguments on unchanged. The class declares no fields of its own, so its
 * instances are interchangeable and act on the same traffic. Behaviour is changed in those
 * functions, not here.
 */
#include "vehicles/traffic.hpp"

#include "drawing/levelfunctions_art.hpp"
#include "vehicles/aeroplanes.hpp"
#include "vehicles/balloon.hpp"
#include "vehicles/boats.hpp"
#include "vehicles/clouds.hpp"
#include "vehicles/helicopters.hpp"
#include "vehicles/roadtraffic.hpp"
#include "vehicles/ships.hpp"
#include "vehicles/smallaircraft.hpp"
#include "vehicles/trainmanager.hpp"

namespace gridmere {

void TrafficModule::enableCars() {
    // The namespace qualifier is required here and in the other forwarders that share a name with
    // their target. Inside the class the plain name finds the member first, whatever its
    // parameters, so this call would recurse without end.
    gridmere::enableCars();
}

void TrafficModule::disableCars() {
    gridmere::disableCars();
}

void TrafficModule::enableTrains() {
    gridmere::enableTrains();
}

void TrafficModule::disableTrains() {
    gridmere::disableTrains();
}

void TrafficModule::enableBoats(std::optional<int> x, std::optional<int> y, bool boatsOnly) {
    gridmere::enableBoats(x, y, boatsOnly);
}

void TrafficModule::disableBoats() {
    gridmere::disableBoats();
}

void TrafficModule::updateBoats() {
    gridmere::updateBoats();
}

// Only the ship module depends on look; planesSheet takes no argument and is called for its
// effect, with the result dropped.
void TrafficModule::loadVehicleModules(const std::string& look) {
    loadShipModule(look);
    planesSheet();  // the air vehicles' sheet, ready before the first one is made
}

void TrafficModule::setCloudAlpha() {
    gridmere::setCloudAlpha();
}

void TrafficModule::addClouds() {
    gridmere::addClouds();
}

void TrafficModule::removeClouds() {
    gridmere::removeClouds();
}

void TrafficModule::newBalloon() {
    gridmere::newBalloon();
}

// ------------------------------------------------------------------ air traffic

void TrafficModule::addHelicopter(int x, int y, int pad, const std::string& kind, int mirror) {
    gridmere::addHelicopter(x, y, pad, kind, mirror);
}

void TrafficModule::addDrone(int x, int y) {
    gridmere::addDrone(x, y);
}

// The three optionals travel on as they are, so an omitted value reaches the target as empty and
// stays distinct from an explicit 0.
void TrafficModule::addAeroplane(int x, int y, const std::string& orientation, double delay,
                                 const std::string& kind, std::optional<double> offsetX,
                                 std::optional<double> offsetY, std::optional<double> length) {
    gridmere::addAeroplane(x, y, orientation, delay, kind, offsetX, offsetY, length);
}

void TrafficModule::addAircraft(int x, int y, double delay, const std::string& code) {
    gridmere::addAircraft(x, y, delay, code);
}

void TrafficModule::enableHelicopters() {
    gridmere::enableHelicopters();
}

void TrafficModule::disableHelicopters() {
    gridmere::disableHelicopters();
}

void TrafficModule::enableAeroplanes() {
    gridmere::enableAeroplanes();
}

void TrafficModule::disableAeroplanes() {
    gridmere::disableAeroplanes();
}

void TrafficModule::enableDrones() {
    gridmere::enableDrones();
}

void TrafficModule::disableDrones() {
    gridmere::disableDrones();
}

// The target has a different name from the member, so the call needs no qualifier.
void TrafficModule::followMovedBase(int fromX, int fromY, int toX, int toY, int mirror) {
    followMovedAirBase(fromX, fromY, toX, toY, mirror);
}

void TrafficModule::destroyAircraftOfBase(int x, int y) {
    gridmere::destroyAircraftOfBase(x, y);
}

}  // namespace gridmere

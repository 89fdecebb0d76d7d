#include "vehicles/traffic.hpp"

#include "vehicles/balloon.hpp"
#include "vehicles/boats.hpp"
#include "vehicles/clouds.hpp"
#include "vehicles/roadtraffic.hpp"
#include "vehicles/ships.hpp"
#include "vehicles/trainmanager.hpp"

namespace gridmere {

void TrafficModule::enableCars() {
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

void TrafficModule::loadVehicleModules(const std::string& look) {
    loadShipModule(look);
    rest_.loadVehicleModules(look);
}

void TrafficModule::setCloudAlpha() {
    gridmere::setCloudAlpha();
}

void TrafficModule::addClouds() {
    gridmere::addClouds();
}

void TrafficModule::newBalloon() {
    gridmere::newBalloon();
}

}  // namespace gridmere

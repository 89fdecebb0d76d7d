#include "vehicles/traffic.hpp"

#include "vehicles/balloon.hpp"
#include "vehicles/clouds.hpp"
#include "vehicles/roadtraffic.hpp"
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

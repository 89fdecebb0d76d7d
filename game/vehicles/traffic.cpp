#include "vehicles/traffic.hpp"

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

}  // namespace gridmere

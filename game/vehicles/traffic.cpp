#include "vehicles/traffic.hpp"

#include "vehicles/roadtraffic.hpp"

namespace gridmere {

void TrafficModule::enableCars() {
    gridmere::enableCars();
}

void TrafficModule::disableCars() {
    gridmere::disableCars();
}

}  // namespace gridmere

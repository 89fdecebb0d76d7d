#pragma once
// The mark of a car's picture: the renderer keeps cars above the pieces of the overpass layer.
#include "engine/display.hpp"

namespace gridmere {

struct VehicleMark : engine::Component {};

inline bool isVehiclePicture(const engine::DisplayObject& o) {
    return o.findComponent<VehicleMark>() != nullptr;
}

}  // namespace gridmere

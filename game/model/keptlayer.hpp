#pragma once
// The mark of a world layer whose content stays when the city is removed for another one (the
// land's normal map, the balloons, the clouds).
#include "engine/display.hpp"

namespace gridmere {

struct KeptLayer : engine::Component {};

inline bool isKeptLayer(const engine::DisplayObject& layer) {
    return layer.findComponent<KeptLayer>() != nullptr;
}

}  // namespace gridmere

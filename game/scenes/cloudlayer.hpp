#pragma once
// The cloud layer a screenshot may lay over the visible city (the switches of the map's animations
// are in view/animations.hpp).

namespace gridmere {

// show: a cloud over every tile of the 5 x 5 blocks near the screen whose building is lower than
// 120 (a group is made for a tile with no building picture); !show: those clouds and groups removed.
void addCloudLayer(bool show);

}  // namespace gridmere

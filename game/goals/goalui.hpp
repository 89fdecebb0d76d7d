#pragma once
// Small drawing helpers shared by the hint column and the achievements screen.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "utils/motion.hpp"

namespace gridmere::goalui {

// A building's picture from the texture cache fitted into `box` x `box` over its outline (16
// units larger before the scaling) at `outlineAlpha`, both centred on (0, 0) of `parent`. Returns
// the scale used (0 when the building has no picture).
double fittedBuildingPicture(engine::Group* parent, const std::string& code, double box, double outlineAlpha);

}  // namespace gridmere::goalui

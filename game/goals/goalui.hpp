#pragma once
// Small drawing helpers shared by the hint column and the achievements screen.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"

namespace gridmere::goalui {

// Tweens the named properties of `o` to the values over ms (nothing without an object).
void tweenTo(const engine::DisplayPtr& o, std::vector<std::pair<std::string, double>> values, double ms,
             engine::easing::Function easing = engine::easing::linear, double delay = 0,
             std::function<void()> done = {});
// Calls fn once, ms from now.
void after(double ms, std::function<void()> fn);
// A building's picture from the texture cache fitted into `box` x `box` over its outline (16
// units larger before the scaling) at `outlineAlpha`, both centred on (0, 0) of `parent`. Returns
// the scale used (0 when the building has no picture).
double fittedBuildingPicture(engine::Group* parent, const std::string& code, double box, double outlineAlpha);

}  // namespace gridmere::goalui

#pragma once
// The city's own timers: what the map, its tools, drawing, traffic and the HUD start to finish later
// (a burst's removal, a tool's delayed step, a vehicle's next leg). The city scene cancels them all
// when it goes, so none of them fires on a city that is no longer there.
#include "engine/timerscope.hpp"

namespace gridmere {

engine::TimerScope& cityTimers();

}  // namespace gridmere

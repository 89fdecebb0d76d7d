#pragma once
// The two timing helpers the screens and tools share: a tween of named display properties and a
// one-shot call after a delay, both on the runtime's own transitions and timers.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"

namespace gridmere {

// Tweens the named properties of `o` to the values over ms (nothing without an object). A tag lets
// one cancel of it stop every tween that carries it.
void tweenTo(const engine::DisplayPtr& o, std::vector<std::pair<std::string, double>> values, double ms,
             engine::easing::Function easing = engine::easing::linear, double delay = 0,
             std::function<void()> done = {}, std::string tag = {});
// Calls fn once, ms from now.
void after(double ms, std::function<void()> fn);

}  // namespace gridmere

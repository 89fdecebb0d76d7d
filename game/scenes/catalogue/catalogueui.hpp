#pragma once
// Small display helpers shared by the catalogue overlay's files.
#include <functional>
#include <memory>

#include "engine/display.hpp"

namespace gridmere::catalogueui {

// Tweens the alpha of `obj` to `alpha` over `ms`, then calls `done` (when the object still exists).
void fadeTo(const engine::DisplayPtr& obj, double alpha, double ms, std::function<void()> done = {},
            double delayMs = 0);
// Makes `obj` take every touch and call `fn` on "ended".
void onTouchEnded(const engine::DisplayPtr& obj, std::function<void()> fn);
// Makes `obj` take every touch and call `fn` on "began".
void onTouchBegan(const engine::DisplayPtr& obj, std::function<void()> fn);
// A named picture of the image sheets, `w` x `h`, at (x, y) of parent.
engine::DisplayPtr picture(engine::Group* parent, const std::string& name, double x, double y, double w,
                           double h);

// Prices the player can pay and prices the player can't.
inline constexpr engine::Color affordableColour{0.7f, 0.5f, 0, 1};
inline constexpr engine::Color unaffordableColour{0.8f, 0, 0, 1};
inline constexpr engine::Color accentColour{0.4f, 0.4f, 1, 1};

}  // namespace gridmere::catalogueui

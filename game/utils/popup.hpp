#pragma once
// The two building blocks of every pop-up: the dark panel and the screen lock that keeps touches
// from reaching whatever lies below a pop-up.
#include <functional>
#include <memory>
#include <optional>

#include "engine/display.hpp"

namespace gridmere {

// A rounded rectangle width x height centred on (x, y) of `group` (0, 0 when absent), filled grey 0.1
// and outlined grey 0.25 `stroke` wide (1 when absent, no outline at 0), corner radius `radius`
// (5 when absent). Without a group the panel gets a new group of its own, placed in no layer (the
// panel keeps that group alive).
std::shared_ptr<engine::RoundedRect> addPanel(engine::Group* group, double width, double height,
                                              std::optional<double> x = std::nullopt,
                                              std::optional<double> y = std::nullopt,
                                              std::optional<double> stroke = std::nullopt,
                                              std::optional<double> radius = std::nullopt);

// A black rectangle three screens wide and high centred on the screen, at `alpha` (popupAlpha when
// absent) and hit-testable even when transparent. With onTouch every touch on it goes to onTouch,
// whose answer decides whether the touch goes further; without it every touch is taken. Taps on it
// are always taken.
std::shared_ptr<engine::RectShape> createScreenLock(engine::Group* group,
                                                    std::optional<double> alpha = std::nullopt,
                                                    engine::TouchListener onTouch = nullptr);

}  // namespace gridmere

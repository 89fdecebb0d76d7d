#pragma once
// Taps where a player would: at the middle of what is on screen, never at an edge or a corner of
// it, where the rounding of a later frame can put the point a hair outside. Header-only.
#include "engine/display.hpp"
#include "engine/runtime.hpp"

namespace testsupport {

// The middle of the object and everything under it, in content coordinates.
inline engine::Point centreOf(const engine::DisplayObject& o) {
    const engine::Bounds b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// A tap at the middle of the object, then `waitMs` of play.
inline void tapCentre(const engine::DisplayObject& o, double waitMs = 100) {
    const engine::Point p = centreOf(o);
    engine::runtime().input().tap(p.x, p.y);
    engine::runtime().advance(waitMs);
}

}  // namespace testsupport

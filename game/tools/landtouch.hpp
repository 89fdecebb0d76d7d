#pragma once
// The touch listener of every tile's land quad: a tap on the ground becomes the action of the
// active tool. Touches on a building's picture reach the building listener first; only those it
// leaves come on to the land beneath.
#include "engine/display.hpp"

namespace gridmere {

// Acts on phase "ended" while no pan or pinch holds the touch (touchMode ""); true when the tap
// acted (the touch is then consumed and the map's gesture reset).
bool landOnTouch(engine::TouchEvent& event, int gridX, int gridY);

}  // namespace gridmere

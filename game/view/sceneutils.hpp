#pragma once
// Small helpers of the city scene used by the overlays: the blurred still of the map that stands
// in for the live map behind full-screen overlays and city changes, and the scans for the next or
// previous building of a kind (the inspector's arrows).
#include <utility>

#include "engine/display.hpp"

namespace gridmere {

// Takes a picture of the map (the floating texts removed, the HUD hidden while it is taken), puts
// it blurred into the screen-capture layer and hides the live map. Where the renderer has no
// pixels there is no picture: nullptr, and the live map stays visible.
engine::DisplayPtr setScreenCapture();
// The live map back; the capture layer hidden and emptied.
void removeScreenCapture();

// The next tile holding `code` in reading order from (gx, gy) itself, wrapping round to (1, 1);
// (0, 0) when no tile holds it.
std::pair<int, int> getNextBuilding(int gx, int gy, const std::string& code);
// The same backwards, wrapping round to (200, 200).
std::pair<int, int> getPreviousBuilding(int gx, int gy, const std::string& code);

}  // namespace gridmere

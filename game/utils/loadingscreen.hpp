#pragma once
// The loading screen on the stage: start-up's (nine members, in a fixed order, app/startup.cpp),
// or the one a screen puts up in its place (the reset's, the city scene's while it loads); absent
// when gone. Whoever puts one up removes the one before it.
#include "engine/display.hpp"

namespace gridmere {

extern engine::GroupPtr& loadingImage;

// The picture of start-up's loading screen.
inline constexpr const char* loadingPicture = "images/loading.jpg";

// Frees the start-up loading screen's picture once that screen is gone (no other screen shows it;
// a new loading screen reads it again).
void releaseLoadingPicture();

}  // namespace gridmere

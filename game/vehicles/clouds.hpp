#pragma once
// The drifting clouds: while the weather setting is on, clouds with their shadows cross the map
// from one edge to the other and are replaced by new ones; they fade out as the player zooms in.
#include "engine/sheet.hpp"

namespace gridmere {

// Starts the clouds when weather is on: their number follows the measured frame rate (none at 15
// frames a second or fewer), one made every 5 s.
void addClouds();
// Fades every cloud out and removes it; the pending ones are not made.
void removeClouds();
// The cloud layer's alpha from the zoom: 1 up to zoom 1, 0 from zoom 1.5.
void setCloudAlpha();
// The number of clouds for a frame rate.
int cloudCount(double avgFPS);
// The cloud layer's alpha at a zoom.
double cloudAlphaForZoom(double zoom);
// The cloud sheet's eight frames (loaded again after its picture was released).
engine::ImageSheetPtr cloudSheet();

}  // namespace gridmere

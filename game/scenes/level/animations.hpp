#pragma once
// The two switches that stop and restart every animation of the map (traffic, clouds, emitters),
// and the cloud layer a screenshot may lay over the visible city.

namespace gridmere {

// Cars, boats, helicopters, trains, aeroplanes and drones on, the clouds' alpha, the emitters
// rescaled and started. Each step is protected on its own in release builds.
void enableAllAnimations();
// The same kinds off, the clouds' alpha set again (they keep drifting), the emitters stopped. Each
// step is always protected on its own: one failing engine does not stop the others.
void disableAllAnimations();
// show: a cloud over every tile of the 5 x 5 blocks near the screen whose building is lower than
// 120 (a group is made for a tile with no building picture); !show: those clouds and groups removed.
void addCloudLayer(bool show);

}  // namespace gridmere

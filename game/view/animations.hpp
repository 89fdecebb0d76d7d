#pragma once
// The two switches that stop and restart every animation of the map (traffic, clouds, emitters).

namespace gridmere {

// Cars, boats, helicopters, trains, aeroplanes and drones on, the clouds' alpha, the emitters
// rescaled and started. Each step is protected on its own in release builds.
void enableAllAnimations();
// The same kinds off, the clouds' alpha set again (they keep drifting), the emitters stopped. Each
// step is always protected on its own: one failing engine does not stop the others.
void disableAllAnimations();

}  // namespace gridmere

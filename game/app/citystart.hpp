#pragma once
// The city scene's start of play and its overlay bookkeeping, as functions the scene calls: the
// work does not depend on which scene shows the city.
#include <cstdint>
#include <functional>

namespace gridmere {

// Polls every 250 ms until the record is in (gameStats.gotData), then starts the views-and-likes
// poll, loads the own map and starts play on it (the city scene port's playGameNow). `onPlaying` runs right
// after play has started; while `stillThere` is false the poll stops and nothing else happens. Returns the
// poll's timer.
std::uint64_t startCityWhenDataReady(std::function<bool()> stillThere, std::function<void()> onPlaying);

// The end of the first run (the tutorial's end): a forced save of the new own city.
void endFirstRun();

// The overlay fields of the scene manager and the hand-back fields of gameStats as an overlay
// begins and ends over the city.
void cityOverlayBegan();
void cityOverlayEnded();

}  // namespace gridmere

#pragma once
// Reads the catalogue's building pictures into the texture buffer ahead of need, a few each frame
// once play has run a while, so that opening the catalogue or switching its tab later finds them
// decoded instead of reading a screenful of files in one frame. The list the catalogue would open
// on comes first, then every other record in catalogue order.
#include <cstddef>

namespace gridmere {

// Seconds of play before the first picture is read.
inline constexpr double pictureWarmupDelayMs = 5000;
// CPU time a frame may spend reading pictures (at least one is read a frame).
inline constexpr double pictureWarmupBudgetMs = 2;

// Starts (or starts again) the warm-up; any running one is dropped.
void startCataloguePictureWarmup();
void stopCataloguePictureWarmup();
// Whether a warm-up is running, and how many pictures are still to read.
bool cataloguePictureWarmupRunning();
std::size_t cataloguePicturesToWarm();

}  // namespace gridmere

#pragma once
// The two notices about the build that last saved the player's record: "GAME UPDATED" when it was
// an older build (once per run, offering the what's-new page) and "old version detected" when it
// was a newer one (saving stays off). Both wait until a map is loaded and leave the game running
// behind their locks.
#include <string>

#include "engine/display.hpp"

namespace gridmere {

void showGameUpdated();
void showOldVersion();

// The notice on screen, or none (tests).
engine::GroupPtr versionNotice();
// The what's-new page of the maker's web site: its path under the web address, and the address.
inline constexpr const char* whatsNewPath = "/games/gridmere2/whatsnew.htm";
std::string whatsNewAddress();

}  // namespace gridmere

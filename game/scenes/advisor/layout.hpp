#pragma once
// The advisor screen's layout on the 960 x 540 design.
#include "engine/display.hpp"
#include "model/constants.hpp"

namespace gridmere::advisorlayout {

inline constexpr double designW = 960, designH = 540;
inline constexpr double tabsY = 75, listTop = 100;
// INFO: five blocks from the tabs down, each an icon at the left and the advice beside it.
inline constexpr double infoTop = 100, infoBlockH = 88, iconX = 65, iconBox = 70, infoTextX = 120,
                        infoTextW = 800;
inline constexpr double historyRowH = 34;
// BUILDINGS: two lists side by side under their titles, a footer under each.
inline constexpr double titlesY = 122, buildingListTop = 142, footerH = 30;
inline constexpr double categoryRowH = 35, entryRowH = 75, entryW = (designW - 80) / 12;
inline constexpr int entriesPerRow = 6;

inline engine::Color toColor(const Colour& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
            static_cast<float>(c.a)};
}

}  // namespace gridmere::advisorlayout

#pragma once
// The bar of the road, dirt road, path, railway and texture tools: yes commits the action, no rolls
// it back; the texture tool adds the strip of ground textures along the top of the screen and the
// block-mode toggle. The buildings are dimmed while the bar is up.
#include <array>
#include <functional>
#include <string>

#include "engine/display.hpp"
#include "engine/widgets.hpp"

namespace gridmere {

// The textures the strip offers, in strip order (37 is not among them).
inline constexpr std::array<int, 39> textureStripOrder = {0,  6,  7,  18, 21, 28, 39, 24, 34, 20, 1,  8,  9,
                                                          2,  10, 11, 22, 27, 33, 19, 38, 23, 26, 29, 30, 31,
                                                          36, 3,  12, 13, 4,  14, 15, 32, 25, 35, 5,  16, 17};

// Completes the action bar shown for the current mode; a texture mode opens on the texture last
// chosen in this run ("texture0" at first). Empties the anchor.
void addRoadTrainRailwayOverlay();

// A tap on a strip button, and on the block-mode toggle.
void selectTexture(int texture);
void toggleBlockMode();

// The pieces the tool bars share. The x of the no button at the action bar's right end (the other
// buttons stand one icon and 5 px apart to its left).
double noButtonX();
// An icon of the icon sheet at (x, y) in the bar that acts on "ended" and takes every touch.
engine::GroupPtr addIconButton(engine::Group* parent, int frame, double x, double y,
                               std::function<void()> onTap);
// The black band with faded ends along the top of the screen and the row of buttons on it: a
// horizontal scroll view (60 high, its content from the band's left end), scrolling sideways only
// when asked. group: the band (its origin the band's centre).
struct ToolStrip {
    engine::GroupPtr group;
    std::shared_ptr<engine::widgets::ScrollView> strip;
};
ToolStrip addToolStrip(engine::Group* bar, bool scrolls);
// The block-mode toggle (icon 17 off, 36 on) at (x, y): a tap flips block mode and empties the
// anchor.
engine::GroupPtr addBlockModeToggle(engine::Group* bar, double x, double y);

}  // namespace gridmere

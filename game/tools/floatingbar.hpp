#pragma once
// The bar of the tools that commit one selection after another with the tool left open (bulldoze,
// tunnels, overpass): a floating yes and no that the tool's taps move to the tapped tile, and a
// close button at the right end of the action bar. Yes acts only while it is live (no fill effect);
// the taps make it live for a selection and grey it otherwise.
#include <functional>

namespace gridmere {

// Replaces the floating group `uiOverlay` (hidden, in the overlay UI layer) with one holding the
// yes and no buttons, keeps them at their screen size, and adds the close button to the action bar.
// Yes starts greyed.
void showFloatingToolBar(std::function<void()> onYes, std::function<void()> onNo,
                         std::function<void()> onClose);

// Greys the yes button (inert) or makes it live.
void setYesLive(bool live, const char* greyEffect = "filter.custom.grayscale");
bool yesIsLive();

}  // namespace gridmere

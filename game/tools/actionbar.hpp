#pragma once
// The action bar of the map editing tools: a band along the bottom of the screen with the hint of
// the active mode, an info button that opens the mode's help box and, while a new building is
// placed, its price and the centre-on button. Showing the bar begins a new tool action.
#include <string>
#include <string_view>

namespace gridmere {

// The hint and the help text (translation keys) of a tool mode; both empty for a mode without a
// text of its own.
struct ModeTexts {
    std::string_view hint, help;
};
ModeTexts modeTexts(std::string_view mode);

// Builds the bar for the current `uiMode`, replacing any bar shown; empties the edit cache and the
// anchor, hides the bottom HUD bar at once and fades the top bar out.
void showActionBar();

// The centre-on button's tap: centres the camera on the building being placed or moved.
void onCentreOnButton();

// Opens the help box of the bar shown (the info button's tap); nothing without a bar.
void openActionHelp();

}  // namespace gridmere

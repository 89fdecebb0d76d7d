#pragma once
// The shared state of the map editing tools and the two operations every tool relies on:
// hideOverlays, which tears down every piece of tool interface on the map and the screen, and
// showHideLand, which hides the land drawn under a building picture and shows it again. The
// lifecycle helpers (the HUD bars back, leaving a tool) are here too, so that every tool ends the
// same way.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

// Removes the action bar, the centre-on button, the picture of the building being placed or moved
// (its faded neighbours restored), the floating pop-up (a land offer's shading restored), the line
// highlights, the area-of-effect, runway and overlay layers, and the yes and no buttons; clears
// the anchor and the touch state; then a forced culling pass. It does not change `uiMode`.
void hideOverlays();

// Shows (greyed when asked) or hides the land under the footprint of `size` anchored at (gx, gy).
// Land that must stay under its building (its derived cell's needsABase) stays shown; off the map
// or on flat water nothing happens.
void showHideLand(int gx, int gy, int size, bool show, bool clearHiddenMark = false, bool grey = false);

// The pending charge of a building being placed back to 0.
void clearMoveCost();

// Fades the top and bottom HUD bars back to full opacity (in-quad easing).
void fadeHudBarsIn(double ms = 150);

// The common end of a tool: the mode back to "", hideOverlays, the HUD bars back, the pending
// charge and the anchor cleared. During the first-run tutorial the tutorial's step is shown again.
void leaveTool();

// Empties the edit cache and the anchor: the start of a new tool action.
void beginToolAction();

}  // namespace gridmere

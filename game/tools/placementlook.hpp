#pragma once
// The look of the building being placed or moved: its outline (a coloured border picture behind a
// copy of the building picture) with the yes button greyed or enabled with it, the footprint grid
// of diamonds under and around it, and the fading of the buildings nearby. Green: the shown anchor
// passes the placement rules; red: it does not; white marks a selected building.
#include <optional>
#include <string>

namespace gridmere {

enum class OutlineColour { Red, Green, White };

// The full form (refreshOnly false) makes the outline afresh; the refresh form recolours and
// mirrors it, fades the neighbours by distance and redraws the grid. (gx, gy): the selected tile,
// only with White. Nothing without `uiOverlay` and `uiMoveObject`.
void addBorder(OutlineColour colour, bool refreshOnly = false, std::optional<int> gx = std::nullopt,
               std::optional<int> gy = std::nullopt);

// The alpha of a grid diamond dx, dy tiles beyond the footprint of `size` anchored at (0, 0)
// (dx, dy from -size - 1 to 2): 1 on the footprint, 0.75 / 0.5 on the inner ring (sides / corners),
// 0.375 / 0.25 on the outer ring.
double gridDiamondAlpha(int dx, int dy, int size);

// The alpha a neighbour is faded to when its nearest tile is `distance` tiles from the footprint.
double neighbourFade(int distance);

}  // namespace gridmere

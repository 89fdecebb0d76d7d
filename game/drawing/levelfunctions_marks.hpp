#pragma once
// The global map functions that mark the map for the editing tools, the inspector and the heat map:
// the pulsing corner arrows around a building being placed, the tint of a placement's validity,
// emptying a display group, and the transparency of every building picture.
#include <string_view>

#include "engine/display.hpp"

namespace gridmere {

// The tag of the corner arrows' tweens; the tools end the arrows by cancelling it.
inline constexpr const char* moveArrowsTag = "moveArrows";

// Adds the four corner arrows of a building of `size` tiles, in `colour`, to the pop-up group over
// the selected tile (`uiOverlay`), spaced to the footprint's corners (sizes 1 .. 6; any other
// size puts them all at the centre), and starts their endless pulse. Returns the arrows' group
// (nullptr, and nothing added, while there is no pop-up group).
engine::GroupPtr getMoveArrows(int size, const engine::Color& colour);
// The spacing factor of the corner arrows for a building of `size` tiles.
double moveArrowSpacing(int size);

// Tints the object and its siblings (the children of its parent; an object without a parent: the
// object, or the children of a group) with the flat colour filter: "red", "green" or "yellow";
// "clear" takes the filter off. Groups, having no fill, are left alone; any other word does
// nothing. A failure is logged and ignored, except in debug runs.
void addTint(engine::DisplayObject* object, std::string_view colour);

// Removes every child of a group, the last first, emptying child groups before they go. Anything
// that is not a group is left alone.
void cleanGroup(engine::DisplayObject* object);

// Sets the alpha of the building pictures of the whole map and records it in `buildingAlpha` of
// `gameStats`. With keepTrees, trees keep their alpha; while the eye tool hides buildings, only
// trees take it. The land under every building is shown again (at alpha 1 only where it was not
// hidden on purpose).
void setBuildingTransparency(double alpha, bool keepTrees = false);

}  // namespace gridmere

#pragma once
// The terrain tool's land functions: raising and lowering a square patch of land around a tapped
// tile from a brush table, the line tools' and the placement commit's lowering too. The land rule
// (the tentative heights of a call, what may change, the dry run canLowerTerrain) is
// model/landshape.hpp; here the tiles a call changes are recorded in the edit cache of the running
// tool action, take their new heights and are redrawn.
#include "model/landshape.hpp"
#include "model/levelfunctions.hpp"

namespace gridmere {

// The texts of the refusals (translation keys).
inline constexpr const char* cantRaiseHigherText = "can't raise land any higher";
inline constexpr const char* cantRaiseText = "can't raise land as buildings would be affected";
inline constexpr const char* cantLowerLowerText = "can't lower land any lower";
inline constexpr const char* cantLowerText = "can't lower land as buildings would be affected";

// Raises the land around (gx, gy) so that the tile reaches its height + 1. Refused, with a floating
// text and no tile changed, at height 5 or when a tile whose height or slope would change carries
// transport or a building other than a tree. Returns whether the land changed.
bool raiseTerrain(int gx, int gy);
// Lowers the land around (gx, gy): a flat tile to its height - 1, a sloped one to its own height,
// sloped water to 0; flat water is refused. A tile whose height or slope would change may not carry
// transport, nor a building other than a tree (a building standing on water excepted). With force
// (the placement commit levelling the land under a building) the building of `own` may stand in
// the way, on its own tiles only. Returns whether the land changed.
bool lowerTerrain(int gx, int gy, bool force = false, const Footprint& own = {});

}  // namespace gridmere

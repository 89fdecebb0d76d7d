#pragma once
// The terrain tool's land functions: raising and lowering a square patch of land around a tapped
// tile from a brush table, and the dry run of a lowering that the placement rules, the line tools
// and the placement commit ask before they flatten a tile.
//
// A call works on a window of tiles around (gx, gy): the brush square B (|dx|, |dy| <= r) and the
// ring around it (max(|dx|, |dy|) = r + 1), whose slopes follow the new heights. The tentative
// heights and slopes of a call live in the call alone; no tile holds them afterwards. The brushes
// are the tables landHeightNup and landHeightNdown (constants.hpp).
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
// Whether lowerTerrain(gx, gy) would change the height or slope of no tile that carries transport
// or a building other than a tree, the tiles of `allowed` excepted (a building on water counts
// too). False for flat water. Changes nothing.
bool canLowerTerrain(int gx, int gy, const Footprint& allowed = {});

}  // namespace gridmere

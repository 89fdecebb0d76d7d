#pragma once
// Fitting a saved map grid of another side into the 200 x 200 map: a smaller map is centred in a
// new band of land, water, shore pieces and trees whose seam with the old map is smoothed; a larger
// one keeps its centre. For the own city the open-land grid moves with the map.
//
// A side whose offset is not a whole number of 5-tile blocks ((200 - n) / 10 a fraction) is placed
// at the nearest block boundary below the centre, so that the open land still lines up with the
// tiles; the rest of the band goes to the far side.
#include <nlohmann/json_fwd.hpp>

namespace gridmere {

// The offset of old tile [1][1] on the new map, in tiles (negative: the old map is cut), for a
// grid of side n; always a multiple of 5.
int mapResizeOffset(int n);

// Builds tiles 1 .. 200 of `buildings` from the grid (its border ring must be in place already).
// False, with nothing built, when the grid has no side.
bool resizeLoadedMap(const nlohmann::json& mapGrid);

}  // namespace gridmere

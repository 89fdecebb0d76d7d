#pragma once
// The global map functions on the derived tile grid `tileStats` (tilestats.hpp). They never fail on
// coordinates outside the map (1 .. 200): there a tile has no cell, is locked and is no building.
#include <array>
#include <optional>
#include <string>

#include "model/catalogue_codes.hpp"
#include "model/tilestats.hpp"

namespace gridmere {

// Whether (x, y) is a tile of the map (1 .. maxTilesX by 1 .. maxTilesY).
bool onMap(int x, int y);
// The cell of a map tile; nullptr when x or y lies outside 1 .. 200.
TileStatsCell* getTileStats(int x, int y);
// Outside the map: false. With excludeTrees: a building that is not a tree of gold 0 covers the
// tile; without: any building, trees included.
bool isTileABuilding(int x, int y, bool excludeTrees = false);
// Outside the map: true; else the cell's isLocked.
bool isTileLocked(int x, int y);
// The code of the building whose footprint covers tile (x, y) as the last footprint pass recorded
// it ("" for none and outside the map).
std::string buildingCoveringTile(int x, int y);
// The coast frame of a map tile (absent on land, covered or steep water, and outside the map).
std::optional<int> getWaterIndex(int x, int y);
// Whether a road, overpass, path, tunnel, railway, subway or car park lies in the footprint of a
// building of `size` anchored at (x, y) or in the one-tile ring around it (corners included): next
// to a road or next to a railway, as the networks tell them.
bool isNextToTransport(int x, int y, int size);

// The reach r of the city service on anchor tile (x, y), radius + floor(upgrade / 2); absent when
// the tile gives no service: it has none, or it needs a road and is not next to transport.
std::optional<double> cityServiceReach(int x, int y);
// The kinds of coverage a city service gives, in the order police, fire, health, education:
// "emergency" gives the first three; an unknown word none.
std::array<bool, 4> cityServiceKinds(const InternedText& service);

// How many city-service buildings reach the footprint of a building of `size` anchored at (x, y):
// police, fire, health and education, in that order. A service counts once however many of the
// footprint's tiles it reaches; "emergency" counts for police, fire and health. A service that
// needs a road counts only when next to transport. The inspector's figure: its own reach test (a
// square of side 2r + 1 around the service's anchor without the tiles at |dx| + |dy| >= 2r), apart
// from the coverage values of the coverage pass.
std::array<int, 4> getCountOfCityServicesForBuilding(int x, int y, int size);

}  // namespace gridmere

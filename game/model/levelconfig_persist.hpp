#pragma once
// What the loaders, the map save, the new-map generator and the map fitting share: the saved form
// of a tile, the tile built from a grid record, the shore rule and the tree codes.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "model/tilestring.hpp"

namespace gridmere {

struct MapTile;

// The record of a tile as the map save writes it (one field of the map grid format: `tileString`).
TileRecord tileRecordOf(const MapTile& tile);
std::string tileStringOf(const MapTile& tile);

// The catalogue type of a code, for the yield-timing rule of the tile records.
const BuildingTypeLookup& catalogueTypeLookup();

// Tile (x, y) of `buildings` rebuilt in place from a record of a saved grid (nullptr or a value
// that is no text: bare land of height 1).
void initTileFromRecord(int x, int y, const nlohmann::json* record);

// Puts "padlock" on the anchor tile of every locked block of the own city (nothing while the map
// holds another city) and recounts citySize (lockedareas.cpp).
void applyLockedAreas();

// The fourteen tree codes, chosen with equal chance.
extern const std::array<const char*, 14> treeCodes;

// The raised corners of tile (x, y) of `buildings`: a corner is raised when one of the three other
// tiles that share it is higher. Bits: 1 left, 2 top, 4 right, 8 front.
int raisedCorners(int x, int y);
// The shore piece for a water tile with exactly three raised corners ("" otherwise): by the corner
// that is not raised, front "t119", right "t122", top "t121", left "t120".
const char* shorePieceFor(int cornerMask);

}  // namespace gridmere

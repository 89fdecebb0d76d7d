#pragma once
// The transport networks: roads, paths, railways and subways. For now this holds their rules on
// the map as it stands (which piece joins its neighbours, what counts as next to a road or a
// railway, which roads form an avenue); the tools that lay the networks come here later.
#include <array>
#include <string>

namespace gridmere {

// The piece of a network from the mask of its joined neighbours (1: y - 1, 2: y + 1, 4: x - 1,
// 8: x + 1). The coast frames of open water follow the same table, except that a lone tile is 0.
inline constexpr std::array<int, 16> pieceForNeighbourMask = {16, 1, 3, 13, 4,  5,  8,  11,
                                                              2,  6, 7, 9,  14, 12, 10, 15};

// The piece of network `kind` ("road", "path", "railway" or "subway") for tile (x, y), chosen from
// its four neighbours on the map.
int getJoiningTiles(int x, int y, const std::string& kind);

// Re-chooses the subway piece of every subway tile of the 3 x 3 around (x, y), clamped to the map
// (a station "m94" takes piece 15), and redraws its subway picture.
void redrawSubway(int x, int y);

// Whether a tile of x - size .. x + 1 by y - size .. y + 1 on the map (the footprint of a building
// of that size anchored at (x, y) and the ring around it) counts as road, overpass, path or tunnel
// in the derived grid, carries a subway or holds a car park. Railways do not count.
bool isNextToRoad(int x, int y, int size);
// Whether a tile of the same area carries railway.
bool isNextToRailway(int x, int y, int size);

// Whether road tile (x, y) belongs to an avenue, from its road piece and its neighbours' pieces.
bool isAvenueRoad(int x, int y);

}  // namespace gridmere

#pragma once
// The transport networks on the map: roads (paved and dirt), paths, railways and subways. This is
// the one place that decides whether two tiles join, which piece a network tile shows and which
// sprite frame draws it, and it answers the questions about networks near a tile (is a building
// next to a road, is a tile a plain road). The redraws re-choose the pieces around a tile after a
// network changed and ask the tile drawing to redraw what they touched.
//
// Piece codes (`indexRoad`, `indexPath`, `indexRailway`, `indexSubway`; saved with the map):
//   0 no piece fits (a redraw takes the network off)    1..4 ends open y-1, x+1, y+1, x-1
//   5..8 corners (y-1,x-1) (y-1,x+1) (y+1,x+1) (y+1,x-1) 9..12 T without x-1, y-1, x+1, y+1
//   13 straight along y, 14 along x, 15 crossing, 16 lone piece
//   17..20 slopes: along y high y-1, along x high x+1, along y high y+1, along x high x-1
//   21..23 bridge along y (end at high y, span, end at low y), 24..26 along x (high x, span, low x)
//   27..30 tunnel mouths (tunnel codes 6, 1, 4, 3), 31..38 railway switches
// Neighbour mask: 1 for (x, y - 1), 2 for (x, y + 1), 4 for (x - 1, y), 8 for (x + 1, y).
// Tunnel code: 1 and 3 mouths at the low and high x end of a tunnel along x, 4 and 6 along y.
// Overpass code: ramps 1, 3 (along x) and 4, 6 (along y) as the tunnel mouths; decks 2 (x), 5 (y),
// 7..10 decks with a branch, 11 two decks crossing.
#include <array>
#include <optional>
#include <string_view>

namespace gridmere {

struct MapTile;

enum class Network { road, path, railway, subway };

// The piece of a network from the mask of its joined neighbours on flat land. The coast frames of
// open water follow the same table, except that a lone tile is 0.
inline constexpr std::array<int, 16> pieceForNeighbourMask = {16, 1, 3, 13, 4,  5,  8,  11,
                                                              2,  6, 7, 9,  14, 12, 10, 15};

// The piece of network `kind` ("road", "path", "railway" or "subway"; anything else gives 0) for
// tile (x, y), chosen from the tile and its four neighbours as they are now: 0 off the map or when
// no piece fits. Reads only the 3 x 3 block around the tile and changes nothing.
int getJoiningTiles(int x, int y, std::string_view kind);
int getJoiningTiles(int x, int y, Network kind);

// Whether road tile (x, y) lies in a lane of an avenue: a parallel road piece runs beside it.
bool isAvenueRoad(int x, int y);

// A tunnel mouth or an overpass ramp: tunnel or overpass code 1, 3, 4 or 6 on a tile that has it.
bool isTunnelExit(int x, int y);
bool isOverpassExit(int x, int y);

// ------------------------------------------------------------------ queries
// A tunnel mouth: the tunnel pieces 1, 3, 4 and 6.
bool isTunnelMouth(const MapTile& tile);
// Whether a tile of x - size .. x + 1 by y - size .. y + 1 on the map (the footprint of a building
// of that size anchored at (x, y) and the ring around it) counts as road, overpass, path or tunnel
// in the derived grid, carries a subway or holds a car park. Railways do not count.
bool isNextToRoad(int x, int y, int size);
// Whether a tile of the same area carries railway.
bool isNextToRailway(int x, int y, int size);
// A plain road a building may stand on: a road tile (x, y) of the map with no building or tree, no
// bridge, no tunnel mouth and no overpass.
bool isOnRoad(int x, int y);
// Whether the two next tiles in one of the four directions from (x, y) of the map are plain road
// (road, no bridge, no tunnel); a direction whose first tile is on the map's outer row is skipped.
bool isRoadConnectedProperly(int x, int y);

// ------------------------------------------------------------------ sprite frames
enum class NetworkSheet { roads, railway, paths, subway, bridges, bridges2, pathBridge };
struct SheetFrame {
    NetworkSheet sheet = NetworkSheet::roads;
    int frame = 0;  // 1-based
    bool mirrored = false;
    bool operator==(const SheetFrame&) const = default;
};
// The frames that draw the networks of tile (x, y) (none where the tile shows no picture of it).
std::optional<SheetFrame> roadFrame(int x, int y);
std::optional<SheetFrame> overpassFrame(const MapTile& tile);
std::optional<SheetFrame> pathFrame(const MapTile& tile);
std::optional<SheetFrame> railwayFrame(const MapTile& tile);
std::optional<SheetFrame> subwayFrame(const MapTile& tile);
// The arch under a road or path bridge (none on railway bridges, plain spans and dirt roads).
std::optional<SheetFrame> bridgeArchFrame(const MapTile& tile);

}  // namespace gridmere

#pragma once
// The tile operations of the network tools: laying and taking away roads, dirt roads, paths and
// railways with their bridges, the street-prop styles of roads and paths, and the previews of the
// tunnel and overpass tools. They are the `NetworkTools` port's own default; the map tile's
// forwarding methods (`MapTile::addRoad` ...) reach them through it. Every tile they change is
// recorded in the edit cache of the current tool action first, so that the tool's cancel puts the
// map back. Refusals float a translated text over the tapped tile.
#include <array>
#include <string>

#include "model/networks.hpp"
#include "ports/ports.hpp"

namespace gridmere {

struct MapTile;

class NetworkToolsModule final : public NetworkTools {
  public:
    bool addRoad(MapTile& tile, bool fromLine, const std::string& axis) override;
    bool addPath(MapTile& tile, bool fromLine, const std::string& axis) override;
    bool addRailway(MapTile& tile, bool fromLine, const std::string& axis) override;
    void upgradeRoad(MapTile& tile, int style) override;
    void upgradePath(MapTile& tile, int style) override;
    void addTunnel(MapTile& tile) override;
    void addOverpass(MapTile& tile) override;
    void redrawRoads(int x, int y) override;
    void redrawPaths(int x, int y) override;
    void redrawRailway(int x, int y) override;
    void redrawSubway(int x, int y) override;
};

// The arch code of span tile k (0 from the low end) of a road or path bridge n tiles long: the
// first period (roads 8, 7, 6, 5, 4; paths 3, 2) that divides n decides; -1 (a plain span) when
// none does, and always for railways.
int bridgeArchCode(Network net, int n, int k);

// The street-prop styles in the order the style strip offers them; 0 is the no-entry entry.
inline constexpr std::array<int, 29> streetPropStyles{0, 27, 29, 30, 28, 19, 20, 21, 22, 23, 24, 25, 26, 3, 4,
                                                      5, 6,  7,  8,  9,  10, 31, 32, 33, 34, 35, 36, 37, 38};

// Whether upgrade-all would dress the tile: a road piece that is no crossroads, overpass piece,
// bridge piece or tunnel mouth and has no style of its own (`roadLevel` above 1); a path piece
// without bridge code or style. The strip offers upgrade-all only while some tile passes, and the
// pass over the map styles exactly the tiles that pass.
bool takesUpgradeAll(const MapTile& tile, Network net);
// The style strip's upgrade-all: the style on every tile of the network (road or path) that
// `takesUpgradeAll`.
void upgradeAllRoads(int style);
void upgradeAllPaths(int style);

// A style id from the text behind a style tool's name ("27"); anything not a number is 0.
int styleFromText(const std::string& text);

}  // namespace gridmere

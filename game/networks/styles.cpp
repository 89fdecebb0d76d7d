// The street-prop styles of road and path tiles: setting a style, tapping the same style again to
// take it away, and style 0 (the no-entry entry of the strip) to clear it.
#include <charconv>

#include "model/building.hpp"
#include "model/networks.hpp"
#include "networks/tools.hpp"
#include "networks/toolsupport.hpp"

namespace gridmere {

using namespace nettools;

namespace {

// Like its path twin below, this records the tile before writing the new level, because the edit
// cache has to see the old style to be able to bring it back. Drawing comes last so that it shows
// the new level.
void setRoadLevel(MapTile& t, bool added, int level) {
    record(t.gridX, t.gridY, added);
    t.roadLevel = level;
    t.drawBackground();
}

void setPathUpgrade(MapTile& t, bool added, int level) {
    record(t.gridX, t.gridY, added);
    t.pathUpgrade = level;
    t.drawBackground();
}

}  // namespace

// The whole text must be a number: "27" gives 27, while "27a", a number too large for int and an
// empty text all give 0, which the callers take as the clearing style. from_chars reports through
// its error code and does not throw.
int styleFromText(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

// Road levels 0 and 1 both count as undressed, which matches upgradeRoad folding style 1 into 0. A
// path has no such second bare value, so its test is for exactly 0.
bool takesUpgradeAll(const MapTile& t, Network net) {
    if (t.indexBridge != 0) return false;
    if (net == Network::path) return t.isPath && t.pathUpgrade == 0;
    return t.isRoad && t.indexRoad != 15 && t.indexOverpass == 0 && t.roadLevel <= 1 &&
           !isTunnelExit(t.gridX, t.gridY);
}

// upgradeRoad takes a style away when it is applied twice, so the filter matters here: a tile that
// already shows style 27 is skipped and does not lose it.
void upgradeAllRoads(int style) {
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (MapTile& t = buildings[x][y]; takesUpgradeAll(t, Network::road)) t.upgradeRoad(style);
}

void upgradeAllPaths(int style) {
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y)
            if (MapTile& t = buildings[x][y]; takesUpgradeAll(t, Network::path)) t.upgradePath(style);
}

void NetworkToolsModule::upgradeRoad(MapTile& tile, int style) {
    if (!tile.isRoad || tile.indexBridge != 0 || isTunnelExit(tile.gridX, tile.gridY)) return;
    if (style == 1) style = 0;
    // A tile at level 27 tapped with 27 goes to 0, and tapped with 29 goes to 29. Clearing is
    // recorded as not added.
    if (style == 0 || (tile.roadLevel > 0 && tile.roadLevel == style))
        setRoadLevel(tile, false, 0);
    else
        setRoadLevel(tile, true, style);
    placeSound();
}

void NetworkToolsModule::upgradePath(MapTile& tile, int style) {
    if (!tile.isPath || tile.indexBridge != 0) return;
    if (tile.pathUpgrade > 0 && (style == 0 || style == tile.pathUpgrade))
        setPathUpgrade(tile, false, 0);
    else
        setPathUpgrade(tile, true, style);
    placeSound();
    placeSound();
}

}  // namespace gridmere

// The street-prop styles of road and path tiles: setting a style, tapping the same style again to
// take it away, and style 0 (the no-entry entry of the strip) to clear it.
#include <charconv>

#include "building.hpp"
#include "networks/networks.hpp"
#include "networks/tools.hpp"
#include "networks/toolsupport.hpp"

namespace gridmere {

using namespace nettools;

namespace {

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

int styleFromText(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

void NetworkToolsModule::upgradeRoad(MapTile& tile, int style) {
    if (!tile.isRoad || tile.indexBridge != 0 || isTunnelExit(tile.gridX, tile.gridY)) return;
    if (style == 1) style = 0;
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

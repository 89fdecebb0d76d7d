// The saved form of a tile and the tile built again from it: what the loaders, the map save, the
// new-map generator and the map fitting share.
#include <nlohmann/json.hpp>

#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelconfig_persist.hpp"
#include "model/levelfunctions.hpp"
#include "model/runstate.hpp"

namespace gridmere {

using nlohmann::json;

TileRecord tileRecordOf(const MapTile& t) {
    // Copied field by field: a saved field added to MapTile must be added here as well, or the
    // record keeps its default and the value is lost on saving.
    TileRecord r;
    r.landHeight = t.landHeight;
    r.building = t.building;
    r.isRoad = t.isRoad;
    r.isRailway = t.isRailway;
    r.isPath = t.isPath;
    r.isSubway = t.isSubway;
    r.isOverpass = t.isOverpass;
    r.isDirtRoad = t.isDirtRoad;
    r.mirrorBuilding = t.mirrorBuilding;
    r.indexRoad = t.indexRoad;
    r.indexPath = t.indexPath;
    r.indexRailway = t.indexRailway;
    r.upgrade = t.upgrade;
    r.timeLastYield = t.timeLastYield;
    r.pathLevel = t.pathLevel;
    r.pathUpgrade = t.pathUpgrade;
    r.indexTunnel = t.indexTunnel;
    r.isTunnel = t.isTunnel;
    r.groundType = t.groundType;
    r.indexBridge = t.indexBridge;
    r.roadLevel = t.roadLevel;
    r.indexSubway = t.indexSubway;
    r.indexOverpass = t.indexOverpass;
    r.timeLastXP = t.timeLastXP;
    r.canYield = t.canYield;
    return r;
}

// The choice to write yield times is made from the tile itself, because tileRecordOf does not copy
// type, yield or yieldGold.
std::string tileStringOf(const MapTile& t) {
    return encodeTileString(tileRecordOf(t), tileWritesYieldTimes(t.type, t.yield, t.yieldGold));
}

const BuildingTypeLookup& catalogueTypeLookup() {
    // Built on the first call and then shared. It searches the catalogue at each use, and a code
    // without an entry gives nullopt.
    static const BuildingTypeLookup lookup = [](const std::string& code) -> std::optional<std::string> {
        if (const BuildingSpec* spec = getBuilding(code)) return spec->type;
        return std::nullopt;
    };
    return lookup;
}

// Rebuilds the tile in place; x and y must lie within the grid. The decoder receives gameTime, so
// set the clock before loading tiles.
void initTileFromRecord(int x, int y, const json* record) {
    const TileRecord r = decodeTileValue(record, catalogueTypeLookup(), runState.gameTime);
    TileModule::initInto(buildings[x][y], x, y, r);
}

}  // namespace gridmere

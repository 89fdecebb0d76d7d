#pragma once
// The text form of one saved map tile (`tileString`): up to 18 comma-separated fields, empty fields
// for nothing, trailing commas cut ("1" is bare land of height 1, "0" is water). The map model
// builds its tiles from the decoded `TileRecord`; the map save writes records back with
// `encodeTileString`.
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "model/catalogue_codes.hpp"

namespace gridmere {

struct TileRecord {
    int landHeight = 1;          // field 1; 0 is water
    bool heightReadable = true;  // false when field 1 was not a number (landHeight then 1)
    BuildingCode building;       // field 2; "" for none ("padlock" is never saved)
    // field 3: transport flags 1 road, 2 railway, 4 path, 8 subway, 16 overpass, 32 dirt road
    bool isRoad = false, isRailway = false, isPath = false, isSubway = false, isOverpass = false,
         isDirtRoad = false;
    int mirrorBuilding = 0;          // 4
    int indexRoad = 0;               // 5
    int indexPath = 0;               // 6
    int indexRailway = 0;            // 7
    int upgrade = 0;                 // 8, 0 .. 10
    std::int64_t timeLastYield = 0;  // 9, game seconds
    int pathLevel = 0;               // 10
    int pathUpgrade = 0;             // 11
    int indexTunnel = 0;             // 12; 2 and 5 read as 0
    bool isTunnel = false;           //     indexTunnel above 0
    int groundType = 0;              // 13
    int indexBridge = 0;             // 14
    int roadLevel = 0;               // 15
    int indexSubway = 0;             // 16
    int indexOverpass = 0;           // 17
    std::int64_t timeLastXP = 0;     // 18, game seconds
    bool canYield = false;           // set by the timing rule when decoding

    int transportFlags() const;
    void setTransportFlags(long long flags);
    bool operator==(const TileRecord&) const = default;
};

// Answers the catalogue type of a building code ("residential", "commercial" ...), or nothing when
// the catalogue does not know the code.
using BuildingTypeLookup = std::function<std::optional<std::string>(BuildingCode code)>;

// Decodes a record. `gameTime` is the current game time (seconds) used by the timing rule; with no
// lookup every code counts as unknown (no timing rule).
TileRecord decodeTileString(std::string_view record, const BuildingTypeLookup& typeOf = {},
                            std::int64_t gameTime = 0);
// The same for a value of a saved grid: absent (nullptr) or not a text counts as "1".
TileRecord decodeTileValue(const nlohmann::json* record, const BuildingTypeLookup& typeOf = {},
                           std::int64_t gameTime = 0);

// Whether fields 9 and 18 (the yield and XP times) are written for a building of this type with
// these yields: the yielding types with a money or gold yield above 0.
bool tileWritesYieldTimes(std::string_view type, double yield, double yieldGold);

// The saved form. `writeYieldTimes` tells whether fields 9 and 18 are written
// (tileWritesYieldTimes of the tile's building). "padlock" is written as an empty field 2.
std::string encodeTileString(const TileRecord& tile, bool writeYieldTimes);

// The record a locked block's anchor tile is rebuilt from: field 2 "padlock", field 3 always a
// number, field 9 empty, no field 18, ending with the comma after field 17. Never saved.
std::string encodeLockedTileRecord(const TileRecord& tile);

// --- the saved grid (`mapGrid`): a JSON list of columns; column x (1 .. side) lists the texts of the
// tiles (x, 1) .. (x, side). Only the playable tiles are saved, never the border ring.

// The grid's side: the length of its first column (0 when the value is not a list of lists).
int mapGridSide(const nlohmann::json& grid);
// The record of tile (x, y), 1-based, or nullptr when the grid has none there (a short or missing
// column); decodeTileValue reads nullptr as bare land.
const nlohmann::json* mapGridRecord(const nlohmann::json& grid, int x, int y);
// A side x side grid whose record (x, y) is recordAt(x, y), both from 1.
nlohmann::json encodeMapGrid(int side, const std::function<std::string(int x, int y)>& recordAt);

}  // namespace gridmere

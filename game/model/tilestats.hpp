#pragma once
// The derived tile grid `tileStats`: a second grid beside `buildings`, indexed the same way
// [0..201][0..201] (map tiles 1 .. 200), holding what many readers need per tile and would be
// slow to work out from the anchors every time: the lock flag, the building covering the tile,
// the route codes of the traffic engines, stations, tolls, vehicle height, coast frames and ship
// water, service coverage, and the counters the statistics and the car engine keep there.
//
// Nothing here is saved or maintained: whatever changes the map reruns the passes its change
// touches, in the order footprints (rebuildBuildings), transport (rebuildTransportation, which
// ends with rebuildRunways), water (rebuildWater), coverage (rebuildTileStats). The locks
// (rebuildIsTileLocked) depend only on `unlockedAreas` of the city record and may run at any time.
//
// The queries on the grid are in levelfunctions_tiles.hpp.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/catalogue_codes.hpp"

namespace gridmere {

// One cell: a plain record, read and written directly (also by the statistics and the traffic
// engines, once per vehicle and frame). The fields are laid out by the pass that writes them, one
// cache line each: footprints and water, then transport, then coverage and the counters, so that a
// sweep of one pass over the 40,000 cells touches one line of each.
struct alignas(64) TileStatsCell {
    // ------------------------------------------------------------ footprints (rebuildBuildings)
    bool isLocked = true;     // the tile lies in a block of land not yet opened (rebuildIsTileLocked)
    bool isBuilding = false;  // a building, trees included, covers the tile
    bool isTree = false;      // the covering building is a tree whose tile gold is 0
    bool needsABase = false;  // the land picture under the building stays drawn
    // The anchor and size of the covering building: meaningful only while isBuilding is set
    // (the footprint pass does not clear them).
    int buildingX = 0, buildingY = 0;
    int size = 0;
    BuildingCode building;  // the covering building's code; "" when none covers the tile

    // ------------------------------------------------------------ water (rebuildWater)
    std::optional<int> waterTile;  // coast frame 0 .. 15 of open water; absent elsewhere
    bool canShipBeHere = false;    // ships may sail or berth here

    // ------------------------------------------------------------ transport (rebuildTransportation)
    InternedText type;              // the covering building's catalogue type (rebuildBuildings)
    bool isRoad = false;            // road, overpass, path or tunnel
    bool isValidForPerson = false;  // pedestrians may use the tile
    bool isRailway = false, isSubway = false;
    bool isStation = false;  // trains stop on this track tile
    bool isToll = false;     // the road or overpass tile is a toll
    int roadTile = 0;        // road route code; 0 none
    int overpassTile = 0;    // overpass route code (31 and up); 0 none
    int pathTile = 0;        // pedestrian route code; 0 none
    int railwayTile = 0;     // train route code; 0 none
    double height = 0;       // the surface height for vehicles, world units

    // ------------------------------------------------------------ coverage (rebuildTileStats)
    double police = 0, fire = 0, health = 0, education = 0;  // 0 .. 1

    // ------------------------------------------------------------ kept by the statistics run
    double pollution = 0;  // negative values are ecology
    int pollutionCount = 0, ecologyFromBuildingsCount = 0, ecologyFromNonBuildingsCount = 0;

    // ------------------------------------------------------------ kept by the car engine
    int roadCarCount = 0, overpassCarCount = 0;
};

// The grid object lives for the whole run; a reset replaces its cells, never the grid itself, so a
// reader holding a reference to it (the traffic engines) keeps a valid map.
//
// Beside the cells the grid keeps one byte a tile: whether the tile gives a building road access
// (its road, overpass, path or tunnel, its subway, or a car park covering it). The access sweeps
// read that byte for every tile around every building, where the cells would cost a cache line
// each; the footprint and transport passes, the only writers of `building`, `isRoad` and
// `isSubway`, bring it up to date as they write them.
class TileStatsGrid {
  public:
    static constexpr int side = 202;  // 0 .. 201
    TileStatsGrid();
    TileStatsCell* operator[](int x) { return &cells_[static_cast<std::size_t>(x) * side]; }
    const TileStatsCell* operator[](int x) const { return &cells_[static_cast<std::size_t>(x) * side]; }
    // Every cell replaced by a fresh one that holds only isLocked true.
    void reset();

    // The tile (x, y), 0 .. 201, gives road access, as its cell said when a pass last wrote it.
    bool givesRoadAccess(int x, int y) const { return roadAccess_[index(x, y)] != 0; }
    // Takes the network part of the road access of cell (x, y) from what the cell holds now (its
    // road or subway; the transport pass).
    void refreshRoadAccess(int x, int y);
    // The car-park part, kept by the footprint pass: cleared on every tile first, then set on the
    // tiles a car park covers.
    void clearCarparkAccess();
    void markCarparkAccess(int x, int y);

  private:
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>(x) * side + static_cast<std::size_t>(y);
    }
    // The two parts of a tile's road access byte, each kept by the pass that writes what it
    // depends on, so that neither pass reads the other's fields.
    static constexpr std::uint8_t networkAccess = 1, carparkAccess = 2;
    std::vector<TileStatsCell> cells_;
    std::vector<std::uint8_t> roadAccess_;
};
extern TileStatsGrid& tileStats;

// ------------------------------------------------------------------ runways
// One usable landing place: a civil or military strip, an aircraft-carrier deck or a stand for
// small aircraft. `inUse` belongs to the aeroplanes; the detection never sets it.
struct RunwayEntry {
    int x = 0, y = 0;                     // landing tile of a strip; anchor of a deck or stand
    std::string orientation;              // "x", "y", "+x", "-x", "+y", "-y"; "" (absent) for stands
    std::string whichOne;                 // "civil", "military", "aircraftCarrier" or "aircraft"
    std::optional<int> length;            // strips: floor(span / 2) + 1; decks: 2; absent for stands
    std::optional<int> sX, eX;            // strips along x: the low and high end
    std::optional<int> sY, eY;            // strips along y: the low and high end
    std::optional<int> offsetX, offsetY;  // decks: from the anchor to the landing point
    std::string building;                 // stands: "m81" or "m82"
    bool inUse = false;
};
// Replaced by a new list on every run of rebuildRunways.
extern std::vector<RunwayEntry>& validRunways;

// ------------------------------------------------------------------ the passes
// Every cell of 0..201 x 0..201 fresh and locked.
void resetTileStats();
// Footprints: spreads each anchor's building over its footprint.
void rebuildBuildings();
// Route codes, stations, tolls, vehicle height and the tiles' isAvenue; then rebuildRunways.
void rebuildTransportation();
// Every complete runway strip, carrier deck and aircraft stand into validRunways, and the strips'
// tiles into runState.runwayTiles ("|x,y" per tile, closed by "|").
void rebuildRunways();
// Coast frames and ship water (berths of harbour buildings included); then the boats get the grid.
void rebuildWater();
// isLocked of every map tile from cityRecord.unlockedAreas.
void rebuildIsTileLocked();
// Police, fire, health and education coverage of every map tile.
void rebuildTileStats();

// Module load: the grid reset (all locked) and no runways.
void initTileStats();

}  // namespace gridmere

#pragma once
// The placement rules of the editing tools: where a building of a given footprint may stand.
// A footprint of `size` anchored at (x, y) is x - size + 1 .. x by y - size + 1 .. y; its tiles
// off the map are left out.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class DisplayObject;
}

namespace gridmere {

struct BuildingSpec;

// Every tile of the footprint on the map is water and flat.
bool isOnWater(int x, int y, int size);
// A shore footprint: size 1, the tile is water and not flat; size 2, all four tiles water and 2 or
// 3 of them not flat; size 3, all nine water and 3 to 5 of them not flat; other sizes false.
// While the full statistics run steps (fullRecalcRunning), both ask for water alone.
bool isOnShore(int x, int y, int size);
// A water tile, or a subway tile, lies in the footprint grown by one tile on every side
// (x - size .. x + 1 by y - size .. y + 1, the footprint itself included).
bool isNextToWater(int x, int y, int size);
bool isNextToSubway(int x, int y, int size);

// What the placement rules read of the building being tested: a catalogue record when a placement
// starts, or the picture of the building being placed or moved.
struct PlacementObject {
    std::string building;  // the code
    int size = 1;
    // Where the placement or move began; absent on a catalogue record, (0, 0) for a building
    // dragged out of the catalogue or the warehouse (its record sits on the border tile).
    std::optional<int> startX, startY;
    int mirror = 1;  // horizontal scale of the picture's group: 1, or -1 when mirrored
    bool nextToWater = false, onWater = false, onShore = false, onRoad = false, canPlaceOnRoadRail = false;
};
PlacementObject placementObject(const BuildingSpec& spec);
// From the picture of the building being placed or moved: its record (MovingBuilding: code, size,
// start tile and the flags), the mirror from its parent group's xScale.
PlacementObject placementObject(const engine::DisplayObject& picture);

// Why a building may not stand on an anchor; None when it may.
enum class PlacementRefusal {
    None,
    OffMap,
    Road,
    Overpass,
    Water,
    Railway,
    Path,
    Occupied,
    Height,
    Locked,
    NotNextToWater,
    NotOnWater,
    NotOnShore,
    NotOnRoad,
    RoadPiece,
};

// Whether an on-road building ("p1" .. "p6" have their own pieces) with mirror factor `mirror`
// may stand on road piece `indexRoad`; any other code accepts every piece.
bool onRoadPieceAllowed(std::string_view code, int mirror, int indexRoad);

// The first rule that keeps `obj` (footprint `size`) off anchor (gx, gy). isNew: the free-tile
// search of a new building (trees are obstacles, no own footprint). On the start anchor only the
// building's own water and road needs are tested.
PlacementRefusal placementRefusal(int gx, int gy, const PlacementObject& obj, int size, bool isNew = false);
inline bool canPlace(int gx, int gy, const PlacementObject& obj, int size, bool isNew = false) {
    return placementRefusal(gx, gy, obj, size, isNew) == PlacementRefusal::None;
}
// The nearest anchor where canPlace holds: the four anchors one footprint away, then square rings
// of growing radius scanned x upward and, for each x, y upward; (-1, -1) when there is none. The
// start cell itself is the caller's to test.
std::pair<int, int> getFreeTile(int gx, int gy, const PlacementObject& obj, int size, bool isNew = false);

}  // namespace gridmere

#pragma once
// The record a building being placed or moved carries on its picture (`uiMoveObject`): what it is,
// what its catalogue entry asks of the ground, the tile it started from, where a yes would put it
// and where it is shown. The placing and moving tools write it; the placement rules, the overlay,
// the HUD and the renderer read it. It stays on the picture when the tool ends, as the picture's
// own fields would.
#include <optional>
#include <string>

#include "engine/display.hpp"

namespace gridmere {

struct MovingBuilding : engine::Component {
    struct Tile {
        int x = 0, y = 0;
        bool operator==(const Tile&) const = default;
    };
    std::string building;  // its catalogue code
    std::string displayName;
    int size = 1;  // tiles along a side
    int radius = 0;
    std::optional<Tile> start;    // the tile it started from
    int startMirrorBuilding = 0;  // its mirror there (1 mirrored)
    Tile grid;                    // where a yes puts it: the last tile it was shown on and could stand on
    std::optional<Tile> shown;    // the tile it is shown on, once a drag or the overlay put it there
    bool nextToWater = false, onWater = false, onShore = false, onRoad = false, canPlaceOnRoadRail = false;
    bool isActiveBuilding = false;  // it can be dragged
    bool isFocus = false;           // a finger holds it
    bool isValid = false;           // it may be placed where it is shown

    Tile startTile() const { return start.value_or(Tile{}); }
    // Where it is shown: the tile it was dragged to, else where a yes would put it.
    Tile shownTile() const { return shown.value_or(grid); }
};

// The record of picture `p`, made on first use.
inline MovingBuilding& movingBuilding(engine::DisplayObject& p) {
    return p.component<MovingBuilding>();
}
// The record of picture `p`, or null when it has none.
inline const MovingBuilding* movingBuildingIfAny(const engine::DisplayObject& p) {
    return p.findComponent<MovingBuilding>();
}

}  // namespace gridmere

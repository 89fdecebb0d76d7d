#pragma once
// Placing a new building and moving a placed one. While a new building is placed its tile record
// sits on its start tile (the never-drawn border tile (0, 0) when it was dragged out of an
// overlay); a moved building keeps its record on its own tile. Only the picture `uiMoveObject`
// moves; yes (commitPlacement) hands the record to the last valid anchor, no puts everything
// back. `uiMode` is "building" for a new building and "move" for a moved one.
#include <optional>
#include <string>

#include "engine/display.hpp"

namespace gridmere {

struct PlacementStart {
    bool charged = true;  // the building is paid for
    std::string code;
    // A screen point under which the building is picked up (a drag out of an overlay).
    std::optional<double> screenX, screenY;
    int upgrade = 0;
    // An anchor to start the search from (the copy button, rapid build).
    std::optional<int> gridX, gridY;
    bool quiet = false;  // no "no space" box (rapid build)
};
void startPlacingBuilding(const PlacementStart& start);

// The pop-up of yes, no, mirror (and store, for a move from level 10) around the building whose
// record is on tile (gx, gy). invalid true: red; false: green with the footprint grid at once;
// absent (a move): green, outline only.
void addMoveOverlay(int gx, int gy, std::optional<bool> invalid);

// The drag of the building being placed or moved (phases of a touch on its picture); true when
// the touch was taken.
bool dragMoveObject(engine::TouchEvent& event);
// A tap on land while placing or moving: the building goes to tile (gx, gy), and the tile is taken
// as the anchor at once when the building may stand there. True when it moved.
bool moveObjectToTile(int gx, int gy);

// The pop-up's buttons.
void onMoveNo();
void onMoveMirror();
void onMoveStore();

// The anchor the picture is shown at: (mX, mY), or (gridX, gridY) where unset.
struct ShownAnchor {
    int x = 0, y = 0;
};
ShownAnchor shownAnchor(const engine::DisplayObject& picture);
// The mirror flag of the picture's group: 1 when mirrored.
int pictureMirror(const engine::DisplayObject& picture);

}  // namespace gridmere

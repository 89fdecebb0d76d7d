#pragma once
// What the network tools share: the edit cache, the place sound, the refusal texts and the small
// tile tests of the tools. Internal to game/networks/.
#include <string>

#include "model/building.hpp"
#include "model/networks.hpp"

namespace gridmere::nettools {

// Records tile (x, y) in the edit cache of the current tool action before it changes.
void record(int x, int y, bool added);
void placeSound();
// Floats the translation of `key` over tile (x, y).
void refuse(const MapTile& tile, const std::string& key);

// Takes a tree standing on the tile away (other buildings stay).
void removeTree(MapTile& tile);
// Whether a building other than a tree covers tile (x, y).
bool coveredByBuilding(int x, int y);

// The flag and piece of one network on a tile, and its re-piecing around a tile.
void setFlag(MapTile& tile, Network net, bool on);
int& pieceOf(MapTile& tile, Network net);
bool carries(const MapTile& tile, Network net);
void redrawAround(Network net, int x, int y);

// The land lowering of the line tools: whether the land at the tile may be lowered, and the
// lowering itself. The tile is recorded as laid before its land changes (the terrain records the
// other tiles it changes), so that a cancel puts the land back too; the answer is whether this
// made the tile's record, which then stands for the piece about to be laid.
bool mayLower(int x, int y);
bool lowerRecorded(int x, int y);
// A tile whose record was made before a lowering and then got no piece: not counted as laid.
void unmarkAdded(int x, int y);

}  // namespace gridmere::nettools

namespace gridmere::nettools {

// Takes the previous preview back: the edit cache restored and emptied.
void undoPreview();

// Tints a picture of a tile (nothing without one).
void tint(const engine::DisplayPtr& picture, double r, double g, double b);

// The tool's pop-up moved over the tile, shown or hidden, its confirm enabled or greyed (a greyed
// confirm does nothing).
void placeToolPopup(const MapTile& tile, bool show, bool enableConfirm);
void hideToolPopup();

// The map tile at (x, y) when it lies on the map (1 .. 200), else nullptr.
MapTile* mapTile(int x, int y);

}  // namespace gridmere::nettools

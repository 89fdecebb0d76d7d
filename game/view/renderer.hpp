#pragma once
// The game's culling of the map: a tile's pictures are made once and live in the hidden pool
// layers of the city scene; the culling pass moves the pictures of the tiles near the screen into
// the visible twin layers and back again, and publishes the visible part of the map in map units
// (gameStats.xMinScreen ... for the culling box, gameStats.miniMapxMinScreen ... for the exact
// screen). The full render shows every tile, ten map columns a frame, for the city map's picture.
//
// Which tile object goes to which layer:
//   land, land side -> land          water, water side -> water (the animation runs while shown)
//   path -> path    road -> road     track -> track     overpass -> overpass
//   tunnel, street light, bridge, building -> building (by depth key; a runway's building -> road)
// Pictures go on top of their visible layer, except those of the building layer, which keep it in
// ascending depth key `z` (a forced pass sorts it again).
#include <functional>

namespace gridmere {

struct MapTile;

// The culling pass. Without force it runs only when the camera has moved more than 30 units
// sideways or 15 up or down, or the zoom has changed by more than 0.05, since the last pass that
// ran. Nothing while no city is loaded (gameStats.loaded).
void preRender(bool force = false);

// Shows the whole map over the next frames (ten columns a frame, done on the 21st) with every
// picture on top of its visible layer in column order; calls onDone when all is shown.
void fullRender(std::function<void()> onDone = nullptr);
// Every tile hidden and every picture back in its pool, then a forced pass.
void fullRenderEnd();

// What the last pass did (tests and benchmarks).
struct CullingCounts {
    int passes = 0;         // passes that ran since the last reset
    int blocksVisited = 0;  // of the last pass
    int tilesShown = 0, tilesHidden = 0;
};
const CullingCounts& cullingCounts();

// Moves one tile's pictures into the visible layers (shown) or back into their pools.
void moveTilePictures(MapTile& tile, bool shown);

}  // namespace gridmere

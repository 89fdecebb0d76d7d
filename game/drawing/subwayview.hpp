#pragma once
// The subway tool's underground view. While it is shown the surface is hidden (land, water, paths,
// roads, tracks, overpasses, weather, balloons, clouds and the land shading), the buildings stand
// faded on flat ground, every vehicle and emitter is stopped, and the grid layer draws the map's
// grid lines, faint ghosts of the surface networks and one invisible touch diamond per tile on
// screen that sends its taps to the land listener; subway stations, runways and tunnel mouths are
// drawn over the grid. Hiding the view brings the surface, the traffic and the animations back.
#include <string>

namespace gridmere {

struct MapTile;

void showSubwayView();
void hideSubwayView();
// Whether the view is shown (from showSubwayView until hideSubwayView).
bool subwayViewShown();

// Sets the one fill effect named ("" removes it) on every picture of the tile: land, water and
// their sides, road, path, track, bridge, overpass, tunnel mouth, street light, parked plane,
// building and balloons; for a group, on each of its direct children that has a fill. A picture
// that fails is skipped.
void setTileFillEffect(MapTile& tile, const std::string& effect);

// What the culling pass does for a tile while the view is shown. A tile on screen gets its touch
// diamond (once); a tile drawn for the first time takes the view's look: greyed unless it is a
// station or a runway, its building on flat ground (the surface height kept in the group's
// record), its bridge lowered, its street light and tunnel mouth hidden.
void addSubwayTouchDiamond(MapTile& tile);
void applySubwayLook(MapTile& tile);
// The look for a tile the view shows, unless it has taken it since the view opened (opening gives
// it to the tiles on screen only; the others take it as the culling pass shows them).
void applySubwayLookOnce(MapTile& tile);

// The ghost piece the view draws for a road or railway piece: slope ends, tunnel mouths at the
// high end and (roads only) bridge pieces as the straight piece of their axis; 0 for the tunnel
// mouths at the low end of a run (28, 29), which draw nothing.
int subwayGhostPiece(int piece, bool railway);

}  // namespace gridmere

#pragma once
// The redraws that make the pieces around a tile follow a change of its network (the layers below
// reach them through the NetworkTools port).
namespace gridmere {

// ------------------------------------------------------------------ redraws
// Each re-chooses the pieces of its network in the window around (x, y) (5 x 5, the subway 3 x 3,
// clamped to the map), asks the tile drawing to redraw the tiles and then runs the city view's
// culling pass. Bridge tiles and tunnel mouths keep their pieces.
//
// Roads: two passes over the window (pieces that follow their neighbours' pieces settle in the
// second), each tile's avenue flag with its piece; a tile that fits no piece loses its road. Then
// two crossings side by side are cut apart: of a pair along x the lower x becomes 11 and the other
// 9, along y 12 and 10.
void redrawRoads(int x, int y);
// One pass; a tile that fits no piece loses its path.
void redrawPaths(int x, int y);
// One pass; only tiles whose piece changed are redrawn; a tile that fits no piece loses its track.
void redrawRailway(int x, int y);
// One pass; the subway station "m94" always shows the crossing 15. A subway is never taken off.
void redrawSubway(int x, int y);

}  // namespace gridmere

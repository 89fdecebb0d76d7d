#pragma once
// The placement rules of the editing tools: where a building of a given footprint may stand.
// A footprint of `size` anchored at (x, y) is x - size + 1 .. x by y - size + 1 .. y; its tiles
// off the map are left out.

namespace gridmere {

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

}  // namespace gridmere

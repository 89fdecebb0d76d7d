#pragma once
// The yes of the placing and moving pop-up: the record goes to the chosen anchor, the land under
// it is cleared of trees and levelled, the derived grids are rebuilt, a moved base's aircraft
// follow it, a new building is counted, logged, charged and credited with its XP, and the map is
// saved a second later. With rapid build on the next copy is placed at once while affordable.
namespace gridmere {

// Commits the building of the pop-up built for start tile (gx, gy). Nothing unless the picture is
// on a valid anchor.
void commitPlacement(int gx, int gy);

}  // namespace gridmere

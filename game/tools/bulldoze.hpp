#pragma once
// The bulldoze tool: a tile or a rectangle of tiles is selected with land taps, and yes clears
// every road, dirt road, path, railway, overpass, bridge, tunnel and plain tree in it, never a
// building. The selection reaches beyond the rectangle so that nothing is left half: a bridge is
// taken whole, a tunnel with its far mouth, an overpass along its whole run (a junction of another
// run outside the rectangle becomes a plain deck of that run). The tool stays open for the next
// selection; its close button ends it and saves.
#include <optional>
#include <vector>

namespace gridmere {

// How a tile came into the selection.
enum class BulldozeMarkType {
    plain,      // a tile of the rectangle or of a bridge run
    tunnel,     // the far mouth of a tunnel
    overpassX,  // reached walking an overpass run along y: a junction keeps its x deck
    overpassY,  // reached walking an overpass run along x: a junction keeps its y deck
};

struct BulldozeMark {
    int x = 0, y = 0;
    BulldozeMarkType type = BulldozeMarkType::plain;
    bool userSelectedForDeletion = false;  // inside the rectangle
};

// The marks of the block (x1, y1) .. (x2, y2) with its extensions, one per tile, in marking order
// (x outer, y inner, each tile followed by what it reaches). Locked tiles are never marked.
std::vector<BulldozeMark> bulldozeMarks(int x1, int y1, int x2, int y2);

// Marks the block with its extensions (show: a red diamond over every marked tile, red tints on
// its trees and network pictures) or takes every mark and tint away (show false). The second
// corner defaults to the first.
void highlightGroundBlock(int x1, int y1, std::optional<int> x2, std::optional<int> y2, bool show);

// The tool's buttons: the floating yes and no over the tapped tile, the close button in the action
// bar.
void showBulldozeToolbar();

// Yes on the current selection: clears what the marks hold, or floats "nothing selected" when
// they hold nothing to clear. True when the map changed (the caller rebuilds and saves).
bool commitBulldoze();

}  // namespace gridmere

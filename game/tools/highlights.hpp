#pragma once
// The marks of the line tools: after a piece was laid, every tile a second tap could fill along a
// straight line gets a translucent diamond, its distance (or, on water, the bridge length so far)
// and an arrow along the run. The diamonds of land tiles carry the tile's gridX and gridY, which is
// what a run fill looks for (isTileHighlighted); red water diamonds carry none.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace gridmere {

struct MapTile;

// A diamond over the tile in the layer: its four vertices on the tile's ground, raised by its land
// height and bent by its corner lifts (followSlope), or flat at height 0.
std::shared_ptr<engine::Polygon> newTileDiamond(engine::Group* layer, const MapTile& t, bool followSlope);

// show true: marks the four runs from tile (x, y) (right, left, down, up) without removing what the
// layer holds; nothing when x or y is missing. show false: empties the whole highlight layer.
void highlightGround(std::optional<int> x, std::optional<int> y, bool show);

// One mark of a run, as highlightGround draws it.
struct RunMark {
    int x = 0, y = 0;
    std::string label;
    bool water = false;
};
// The marks of the four runs from (x, y) for the tool in `uiMode`, in drawing order.
std::vector<RunMark> highlightRuns(int x, int y);

}  // namespace gridmere

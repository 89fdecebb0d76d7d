#pragma once
// The finger on the overlays' bottom strips: a touch sent to one tile's picture, and the scenario
// finger that takes a building out of a strip onto the map: it presses on the tile's picture and
// rises 30 px (the overlay hands the drag to the map), then the same touch carries the building
// being placed to the nearest free tile of the middle of the screen and lets go. Header-only; the
// caller checks the steps in between.
#include <utility>
#include <vector>

#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/placement.hpp"
#include "support/game/tapcentre.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace testsupport {

// One touch sent straight to a strip tile's picture: began at (300, 400), moved by each (dx, dy)
// from there, then ended where it last was unless `end` is false.
inline void touchPicture(const engine::GroupPtr& picture, const std::vector<std::pair<double, double>>& moves,
                         bool end = true) {
    if (!picture) return;
    const double x0 = 300, y0 = 400;
    auto send = [&](engine::TouchEvent::Phase phase, double x, double y) {
        engine::TouchEvent t;
        t.phase = phase;
        t.x = x;
        t.y = y;
        t.xStart = x0;
        t.yStart = y0;
        t.target = picture.get();
        picture->dispatchTouch(t);
    };
    send(engine::TouchEvent::Phase::Began, x0, y0);
    for (const auto& [dx, dy] : moves) send(engine::TouchEvent::Phase::Moved, x0 + dx, y0 + dy);
    if (!end) return;
    const auto last = moves.empty() ? std::pair<double, double>{0, 0} : moves.back();
    send(engine::TouchEvent::Phase::Ended, x0 + last.first, y0 + last.second);
}

inline void riseOutOfStrip(engine::Point from) {
    auto& input = engine::runtime().input();
    input.touch(engine::TouchEvent::Phase::Began, from.x, from.y);
    engine::runtime().advance(20);
    input.touch(engine::TouchEvent::Phase::Moved, from.x, from.y - 10);
    engine::runtime().advance(20);
    input.touch(engine::TouchEvent::Phase::Moved, from.x, from.y - 30);
    engine::runtime().advance(20);
}

// The tile it was carried to; (0, 0) when nothing is being placed, no tile is free or the building
// being placed does not stand on that tile when the finger has let go.
inline std::pair<int, int> carryToFreeTile(engine::Point from) {
    using namespace gridmere;
    if (!uiMoveObject) return {0, 0};
    const GridPos mid = screenXYToGrid(W / 2, H / 2);
    const auto tile = getFreeTile(mid.x, mid.y, placementObject(*uiMoveObject), 1);
    if (tile.first <= 0) return {0, 0};
    const MapPoint to = gridToScreenXY(tile.first - 1, tile.second - 1);
    const engine::Point target = masterDisplayGroup->localToContent(to.x, to.y);
    auto& input = engine::runtime().input();
    input.touch(engine::TouchEvent::Phase::Moved, (from.x + target.x) / 2, (from.y + target.y) / 2);
    engine::runtime().advance(20);
    input.touch(engine::TouchEvent::Phase::Moved, target.x, target.y);
    engine::runtime().advance(20);
    input.touch(engine::TouchEvent::Phase::Ended, target.x, target.y);
    engine::runtime().advance(1100);
    if (!uiMoveObject || movingBuilding(*uiMoveObject).grid.x != tile.first ||
        movingBuilding(*uiMoveObject).grid.y != tile.second)
        return {0, 0};
    return tile;
}

// A tap at the middle of the yes button of the building being placed; false when there is none.
inline bool tapYes() {
    if (!gridmere::yesButton) return false;
    tapCentre(*gridmere::yesButton);
    return true;
}

}  // namespace testsupport

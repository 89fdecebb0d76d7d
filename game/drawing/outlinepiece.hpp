#pragma once
// What the pieces of a placement's outline carry: whether the outline's colour changes them (the
// move arrows, the grid's diamonds) and whether they belong to the grid, which is drawn anew at
// each step.
#include "engine/display.hpp"

namespace gridmere {

struct OutlinePiece : engine::Component {
    bool recolours = false;
    bool isGrid = false;
};

inline bool recoloursWithOutline(const engine::DisplayObject& o) {
    const OutlinePiece* p = o.findComponent<OutlinePiece>();
    return p && p->recolours;
}
inline bool isGridPiece(const engine::DisplayObject& o) {
    const OutlinePiece* p = o.findComponent<OutlinePiece>();
    return p && p->isGrid;
}

}  // namespace gridmere

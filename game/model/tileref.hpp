#pragma once
// The tile a display object stands for: a land diamond, a touch diamond, a mark, a highlight, a
// warning bubble. Taps and the tools read it back to find the tile.
#include "engine/display.hpp"

namespace gridmere {

struct TileRef : engine::Component {
    int gridX = 0, gridY = 0;
};

inline void setTileRef(engine::DisplayObject& o, int gridX, int gridY) {
    TileRef& r = o.component<TileRef>();
    r.gridX = gridX;
    r.gridY = gridY;
}
inline const TileRef* tileRefIfAny(const engine::DisplayObject& o) {
    return o.findComponent<TileRef>();
}
// `o` stands for tile (x, y).
inline bool refersToTile(const engine::DisplayObject& o, int x, int y) {
    const TileRef* r = tileRefIfAny(o);
    return r && r->gridX == x && r->gridY == y;
}

}  // namespace gridmere

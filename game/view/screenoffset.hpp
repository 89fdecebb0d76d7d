#pragma once
// The offset at zoom 1 that a piece of the floating pop-up `uiOverlay` carries: the camera puts
// the piece there again, scaled by 1 / zoom, on every zoom change, so that it keeps its screen size.
#include "engine/display.hpp"

namespace gridmere {

struct ScreenOffset : engine::Component {
    double posX = 0, posY = 0;
};

inline void setScreenOffset(engine::DisplayObject& o, double posX, double posY) {
    ScreenOffset& s = o.component<ScreenOffset>();
    s.posX = posX;
    s.posY = posY;
}
inline const ScreenOffset* screenOffsetIfAny(const engine::DisplayObject& o) {
    return o.findComponent<ScreenOffset>();
}
// A piece at offset (posX, posY).
inline bool hasScreenOffset(const engine::DisplayObject& o, double posX, double posY) {
    const ScreenOffset* s = screenOffsetIfAny(o);
    return s && s->posX == posX && s->posY == posY;
}

}  // namespace gridmere

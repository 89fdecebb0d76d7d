#pragma once
// The marks the interface's buttons and pop-ups carry from one touch event to the next: a button
// pressed (a touch began on it and has not ended there), a pop-up closing (its fade-out has begun).
#include "engine/display.hpp"

namespace gridmere {

struct TouchMarks : engine::Component {
    bool pressed = false;
    bool closing = false;
};

inline void setPressed(engine::DisplayObject& o, bool pressed) {
    o.component<TouchMarks>().pressed = pressed;
}
inline bool isPressed(const engine::DisplayObject& o) {
    const TouchMarks* m = o.findComponent<TouchMarks>();
    return m && m->pressed;
}
// Marks `o` closing; false when it already was, so that a pop-up fades out once.
inline bool startClosing(engine::DisplayObject& o) {
    TouchMarks& m = o.component<TouchMarks>();
    if (m.closing) return false;
    m.closing = true;
    return true;
}

}  // namespace gridmere

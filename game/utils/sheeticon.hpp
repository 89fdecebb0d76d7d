#pragma once
// The icon-sheet frame a button shows: the tutorial, the visit bar and the tests tell the buttons
// of a menu or a pop-up apart by it.
#include "engine/display.hpp"

namespace gridmere {

struct SheetIconFrame : engine::Component {
    int frame = 0;
};

inline void setSheetIconFrame(engine::DisplayObject& o, int frame) {
    o.component<SheetIconFrame>().frame = frame;
}
// The frame `o` shows, 0 when it carries none.
inline int sheetIconFrameOf(const engine::DisplayObject& o) {
    const SheetIconFrame* f = o.findComponent<SheetIconFrame>();
    return f ? f->frame : 0;
}
inline bool hasSheetIconFrame(const engine::DisplayObject& o) {
    return o.findComponent<SheetIconFrame>() != nullptr;
}

}  // namespace gridmere

/*
 * Turns raw pointer input into touch, tap and key events for display objects. touch() keeps a
 * record per touch id from Began to Ended or Cancelled, shows the event to the preview listeners,
 * then delivers it to the focused object or else to the objects under the point, front to back,
 * until one handles it. An Ended touch that stayed short and still is then offered as a tap
 * through a second hit test. Events nobody handles go to the fallback listeners.
 */
#include "engine/input.hpp"

#include <cmath>

namespace engine {

// Until setClock() supplies a real source, every touch carries time 0.
Input::Input() : now_([] { return 0.0; }) {}

namespace {
// An object marked hit testable takes hits even when hidden or fully transparent.
bool takesHits(const DisplayObject& o) {
    if (o.isHitTestable()) return true;
    return o.isVisible() && o.alpha() > 0;
}
}  // namespace

// Returns whether the subtree is hit, and appends the listening objects to out, front to back.
// needHit says that some group above listens, so even a subtree without listeners must be tested.
bool Input::collect(DisplayObject* obj, double cx, double cy, const Affine& parentToContent, bool taps,
                    bool needHit, std::vector<DisplayObject*>& out) const {
    ++visited_;
    if (!takesHits(*obj)) return false;
    // Nothing under here listens and no group above needs to know whether it is hit: skip it all.
    if (!needHit && obj->subtreeListenerCount() == 0) return false;
    const bool listens = taps ? obj->hasTapListeners() : obj->hasTouchListeners();
    const Affine toContent = parentToContent * obj->localTransform();
    const Point local = toContent.inverse().apply(cx, cy);
    // The cached bounds of the subtree rule out most groups without visiting their children.
    if (!obj->subtreeBounds().contains(local.x, local.y)) return false;
    if (obj->isGroup()) {
        auto* g = static_cast<Group*>(obj);
        // Children reaching beyond the clip cannot be hit there. The cast relies on clips() being
        // true only for a Container.
        if (g->clips() && !static_cast<Container*>(g)->clipBounds().contains(local.x, local.y)) return false;
        if (g->mask() && g->mask()->texture) {
            const auto& m = *g->mask();
            // The mask counts as a rectangle centred on its position; its pixels are not
            // consulted. A texture 100 wide at xScale 0.5 lets through points up to 25 either
            // side.
            const double mw = m.texture->width * m.xScale, mh = m.texture->height * m.yScale;
            if (std::abs(local.x - m.x) > mw / 2 || std::abs(local.y - m.y) > mh / 2) return false;
        }
        bool hit = false;
        const auto& kids = g->children();
        // Later children come first. The loop goes on after a hit, so overlapped siblings also get
        // their turn if the front one does not handle the event.
        for (std::size_t i = kids.size(); i-- > 0;)
            if (collect(kids[i].get(), cx, cy, toContent, taps, needHit || listens, out)) hit = true;
        // A group is hit through its children and hears of it after them.
        if (hit && listens) out.push_back(g);
        return hit;
    }
    if (!obj->hitsOwnGeometry(local.x, local.y)) return false;
    if (listens) out.push_back(obj);
    return true;
}

std::vector<DisplayObject*> Input::hitTest(double x, double y, bool taps) const {
    std::vector<DisplayObject*> out;
    visited_ = 0;
    if (!root_) return out;
    // The root's own transform is part of content space only through its children.
    const auto& kids = root_->children();
    const Affine rootT = root_->localTransform();
    for (std::size_t i = kids.size(); i-- > 0;) collect(kids[i].get(), x, y, rootT, taps, false, out);
    return out;
}

// A negative id sets the focus for all touches, while another id affects only that touch and is
// ignored if it is not active. A null object clears the focus.
void Input::setFocus(const DisplayPtr& obj, int id) {
    if (id < 0) {
        globalFocus_ = obj;
        if (!obj) globalFocus_.reset();
        return;
    }
    auto it = active_.find(id);
    if (it != active_.end()) it->second.focus = obj;
}

// A touch's own focus wins over the global one. A target that has been destroyed or is gone is
// passed over.
DisplayObject* Input::focus(int id) const {
    auto it = active_.find(id);
    if (it != active_.end())
        if (auto f = it->second.focus.lock(); f && !f->animationTargetGone()) return f.get();
    if (auto g = globalFocus_.lock(); g && !g->animationTargetGone()) return g.get();
    return nullptr;
}

bool Input::deliver(TouchEvent& e, int id) {
    if (DisplayObject* f = focus(id)) {
        // A listener may drop the last other reference to the object, so it is held until the
        // dispatch returns. The focused object gets the event alone: neither hit test nor fallback
        // follows, whatever it answers.
        auto keep = f->shared_from_this();
        return f->dispatchTouch(e);
    }
    for (DisplayObject* o : hitTest(e.x, e.y, false)) {
        auto keep = o->shared_from_this();
        if (o->dispatchTouch(e)) return true;
    }
    e.target = nullptr;
    return touchFallback.emitUntilHandled(e);
}

void Input::touch(TouchEvent::Phase phase, double x, double y, int id) {
    const double t = now_();
    TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.id = id;
    e.time = t;
    if (phase == TouchEvent::Phase::Began) {
        // A repeated Began for the same id starts afresh, dropping the old start point, focus and
        // moved flag.
        active_[id] = Active{x, y, t, {}, {}, false};
    } else if (!active_.count(id)) {
        return;  // a move or an end of a touch that never began here
    }
    Active& a = active_[id];
    e.xStart = a.xStart;
    e.yStart = a.yStart;
    // The flag stays set, so a finger that wanders off and comes back makes no tap.
    if (phase == TouchEvent::Phase::Moved && std::hypot(x - a.xStart, y - a.yStart) > tapSlop) a.moved = true;
    touchPreview.emit(e);
    // A preview listener may have ended this touch by a nested call, so the record is looked up
    // again; the reference a must not be used from here on.
    if (!active_.count(id)) return;
    deliver(e, id);
    if (phase == TouchEvent::Phase::Ended || phase == TouchEvent::Phase::Cancelled) {
        auto it = active_.find(id);
        if (it != active_.end()) {
            // The record is copied and erased before the tap is dispatched, so tap listeners find
            // the touch already finished.
            Active done = it->second;
            active_.erase(it);
            if (phase == TouchEvent::Phase::Ended) recogniseTap(e, done);
        }
    }
}

void Input::recogniseTap(const TouchEvent& e, const Active& a) {
    if (a.moved || std::hypot(e.x - a.xStart, e.y - a.yStart) > tapSlop || e.time - a.startTime > tapMaxMs)
        return;
    // Compared with the previous tap, not the first of the series, so a quick third tap counts 3.
    if (e.time - lastTapTime_ <= doubleTapMs && std::hypot(e.x - lastTapX_, e.y - lastTapY_) <= tapSlop * 3) {
        ++tapCount_;
    } else {
        tapCount_ = 1;
    }
    lastTapTime_ = e.time;
    lastTapX_ = e.x;
    lastTapY_ = e.y;
    TouchEvent tap = e;
    tap.numTaps = tapCount_;
    for (DisplayObject* o : hitTest(e.x, e.y, true)) {
        auto keep = o->shared_from_this();
        if (o->dispatchTap(tap)) return;
    }
    tap.target = nullptr;
    tapFallback.emitUntilHandled(tap);
}

void Input::key(const std::string& name, KeyEvent::Phase phase, bool shift, bool ctrl, bool alt) {
    KeyEvent k{name, phase, shift, ctrl, alt};
    keys.emitUntilHandled(k);
}

void Input::tap(double x, double y, int id) {
    touch(TouchEvent::Phase::Began, x, y, id);
    touch(TouchEvent::Phase::Ended, x, y, id);
}

void Input::drag(double x0, double y0, double x1, double y1, int steps, int id) {
    touch(TouchEvent::Phase::Began, x0, y0, id);
    // At least one step avoids a division by zero. Four steps from 0 to 100 move to 25, 50, 75 and
    // 100.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        touch(TouchEvent::Phase::Moved, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, id);
    }
    touch(TouchEvent::Phase::Ended, x1, y1, id);
}

}  // namespace engine

/*
 * Scrolls a group of children inside a fixed frame by moving that group, content_, to offsets of
 * zero or below. Drags, flings and direct calls go through applyOffset(), which clamps the offset,
 * updates the bar and calls onOffsetChanged; a tween moves content_ by itself, and frame() catches
 * up with it. onTouch() gets the touches that reach the view, while preview() watches those that
 * began on a child and takes one over once it has moved far enough. init() must run before the
 * offset is used, since it makes content_.
 */
#include <algorithm>
#include <cmath>

#include "engine/runtime.hpp"
#include "engine/widgets.hpp"

namespace engine::widgets {

ScrollView::ScrollView(const ScrollViewOptions& options)
    : Container(options.width, options.height), options_(options) {
    setAnchor(0, 0);
    const double left = options.x ? *options.x - options.width / 2 : options.left;
    const double top = options.y ? *options.y - options.height / 2 : options.top;
    setPosition(left, top);
}

// The runtime's listeners remove themselves once the view is gone (the destructor may run while the
// runtime itself is being torn down, so it does not reach for it).
ScrollView::~ScrollView() = default;

// Kept out of the constructor because shared_from_this() needs a shared_ptr that already owns the
// view. The listeners hold weak pointers, so they do not keep it alive.
void ScrollView::init() {
    background_ = display::newRect(this, 0, 0, width(), height());
    background_->setAnchor(0, 0);
    background_->setFillColor(options_.backgroundColor);
    background_->setHitTestable(true);  // touches reach the view where it shows nothing
    background_->setVisible(!options_.hideBackground);
    content_ = display::newGroup(this);
    bar_ = display::newRect(this, 0, 0, 4, 4);
    bar_->setAnchor(0, 0);
    bar_->setFillColor(0, 0, 0, 0.4f);
    bar_->setVisible(false);

    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    addTouchListener([weak](TouchEvent& e) {
        auto self = weak.lock();
        return self && self->onTouch(e);
    });
    // add() returns the id only after the lambda is built, so the lambda shares a cell that is
    // filled in afterwards, and can later remove its listener by that id.
    auto previewId = std::make_shared<ListenerId>(0), frameId = std::make_shared<ListenerId>(0);
    *previewId = previewId_ = runtime().input().touchPreview.add([weak, previewId](TouchEvent& e) {
        if (auto self = weak.lock())
            self->preview(e);
        else
            runtime().input().touchPreview.remove(*previewId);
    });
    *frameId = frameId_ = runtime().enterFrame.add([weak, frameId](const FrameEvent& f) {
        if (auto self = weak.lock())
            self->frame(f.time);
        else
            runtime().enterFrame.remove(*frameId);
    });
    updateBar();
}

void ScrollView::insert(const DisplayPtr& obj) {
    content_->insert(obj);
}

double ScrollView::scrollWidth() const {
    return std::max(options_.scrollWidth, width());
}
double ScrollView::scrollHeight() const {
    return std::max(options_.scrollHeight, height());
}
// The present offset is clamped again because a smaller width can leave it out of range. No scroll
// event is sent.
void ScrollView::setScrollWidth(double w) {
    options_.scrollWidth = w;
    applyOffset(content_->x(), content_->y(), false);
}
void ScrollView::setScrollHeight(double h) {
    options_.scrollHeight = h;
    applyOffset(content_->x(), content_->y(), false);
}

// The offset runs from view size minus scroll size up to 0: 300 - 500 gives -200 to 0, so -250
// becomes -200. An axis that cannot scroll is held at 0. The inner std::min keeps the lower bound
// from passing the upper, as std::clamp requires.
Point ScrollView::clamp(double x, double y) const {
    const double minX = canX() ? width() - scrollWidth() : 0, minY = canY() ? height() - scrollHeight() : 0;
    return {std::clamp(x, std::min(minX, 0.0), 0.0), std::clamp(y, std::min(minY, 0.0), 0.0)};
}

void ScrollView::notify(ScrollEvent::Phase phase, const std::string& direction) {
    if (!options_.listener) return;
    ScrollEvent e{phase, direction, this, content_->x(), content_->y()};
    auto keep = shared_from_this();
    options_.listener(e);
}

// With report false the listener hears nothing and atLimit_ stays as it was; onOffsetChanged is
// called either way.
void ScrollView::applyOffset(double x, double y, bool report, const std::string& direction) {
    const Point c = clamp(x, y);
    const bool limited = std::abs(c.x - x) > 1e-9 || std::abs(c.y - y) > 1e-9;
    content_->setPosition(c.x, c.y);
    // Recording the offset here keeps frame() from taking this change for a tween's step.
    seenX_ = c.x, seenY_ = c.y;
    updateBar();
    if (onOffsetChanged) onOffsetChanged();
    if (!report) return;
    notify(ScrollEvent::Phase::Moved, direction);
    // LimitReached is sent when a reported move first goes past an edge, and not again while the
    // moves stay past it. A wanted x of 20 is clamped to 0, so x > c.x and the edge is "left".
    if (limited && !atLimit_) {
        std::string where = x > c.x ? "left" : x < c.x ? "right" : y > c.y ? "up" : "down";
        notify(ScrollEvent::Phase::LimitReached, where);
    }
    atLimit_ = limited;
}

void ScrollView::setContentPosition(double x, double y) {
    stopMotion();
    applyOffset(x, y, false);
}

void ScrollView::stopMotion() {
    if (tween_) {
        runtime().transitions().cancel(tween_);
        tween_ = 0;
    }
    moving_ = false;
    vx_ = vy_ = 0;
}

// The target is clamped first, so a tween cannot aim past an edge. With a time of 0 or less, the
// jump, Stopped and onComplete all happen before the call returns.
void ScrollView::scrollToPosition(double x, double y, double timeMs, std::function<void()> onComplete,
                                  easing::Function ease) {
    stopMotion();
    const Point target = clamp(x, y);
    if (timeMs <= 0) {
        applyOffset(target.x, target.y, false);
        notify(ScrollEvent::Phase::Stopped);
        if (onComplete) onComplete();
        return;
    }
    TweenParams p;
    p.values = {{"x", target.x}, {"y", target.y}};
    p.time = timeMs;
    p.easing = ease ? ease : easing::outQuad;
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    // If the view is gone when the tween ends, the caller's onComplete is not run. The scroll size
    // may have changed meanwhile, so the final offset is clamped again.
    p.onComplete = [weak, onComplete] {
        auto self = weak.lock();
        if (!self) return;
        self->tween_ = 0;
        self->applyOffset(self->content_->x(), self->content_->y(), false);
        self->notify(ScrollEvent::Phase::Stopped);
        if (onComplete) onComplete();
    };
    tween_ = runtime().transitions().to(content_, std::move(p));
}

void ScrollView::scrollTo(const std::string& where, double timeMs, std::function<void()> onComplete,
                          easing::Function ease) {
    double x = content_->x(), y = content_->y();
    if (where == "left")
        x = 0;
    else if (where == "right")
        x = width() - scrollWidth();
    else if (where == "top")
        y = 0;
    else if (where == "bottom")
        y = height() - scrollHeight();
    scrollToPosition(x, y, timeMs, std::move(onComplete), ease);
}

void ScrollView::setBackgroundVisible(bool v) {
    options_.hideBackground = !v;
    background_->setVisible(v);
}

void ScrollView::setScrollBarVisible(bool v) {
    options_.hideScrollBar = !v;
    updateBar();
}

void ScrollView::updateBar() {
    if (!bar_) return;
    const bool vertical = canY(), horizontal = canX();
    if (options_.hideScrollBar || (!vertical && !horizontal)) {
        bar_->setVisible(false);
        return;
    }
    bar_->setVisible(true);
    // One bar serves both axes, and the vertical one wins. At height 400 with 1600 of content, the
    // bar is 400 * 400 / 1600 = 100 long and has 300 to travel; an offset of -600 is half of the
    // 1200 range, so it sits at 150.
    if (vertical) {
        const double len = std::max(10.0, height() * height() / scrollHeight());
        const double span = height() - len;
        const double f = -content_->y() / (scrollHeight() - height());
        bar_->setSize(4, len);
        bar_->setPosition(width() - 6, span * std::clamp(f, 0.0, 1.0));
    } else {
        const double len = std::max(10.0, width() * width() / scrollWidth());
        const double span = width() - len;
        const double f = -content_->x() / (scrollWidth() - width());
        bar_->setSize(len, 4);
        bar_->setPosition(span * std::clamp(f, 0.0, 1.0), height() - 6);
    }
}

void ScrollView::takeFocus(TouchEvent& e) {
    // Must come before setFocus(): cancelChild() asks the input which child holds this touch, and
    // the view is about to take its place.
    cancelChild(e);
    stopMotion();
    runtime().input().setFocus(shared_from_this(), e.id);
    dragging_ = true;
    touchId_ = e.id;
    startX_ = content_->x();
    startY_ = content_->y();
    touchX0_ = e.x;
    touchY0_ = e.y;
    lastMoveX_ = e.x, lastMoveY_ = e.y, lastMoveTime_ = e.time;
    std::erase_if(watching_, [&](const Watch& w) { return w.id == e.id; });
    notify(ScrollEvent::Phase::Began);
}

// Sends a cancelled copy of the event, so the caller's event keeps its phase. A descendant with
// the focus is the only one told; otherwise the descendants under the touch's starting point are
// tried until one accepts.
void ScrollView::cancelChild(TouchEvent& e) {
    TouchEvent c = e;
    c.phase = TouchEvent::Phase::Cancelled;
    Input& in = runtime().input();
    if (DisplayObject* f = in.focus(e.id); f && f != this && f->isDescendantOf(this)) {
        auto keep = f->shared_from_this();
        f->dispatchTouch(c);
        return;
    }
    for (DisplayObject* o : in.hitTest(e.xStart, e.yStart, false)) {
        if (o == this || !o->isDescendantOf(this)) continue;
        auto keep = o->shared_from_this();
        if (o->dispatchTouch(c)) return;
    }
}

void ScrollView::preview(TouchEvent& e) {
    using P = TouchEvent::Phase;
    if (animationTargetGone() || !isVisible()) return;
    if (e.phase == P::Began) {
        const Point l = contentToLocal(e.x, e.y);
        if (l.x < 0 || l.y < 0 || l.x > width() || l.y > height()) return;
        // Only a touch that lands on the view or its children: not one taken by something above it
        // (a pop-up, a screen lock).
        const auto hits = runtime().input().hitTest(e.x, e.y, false);
        if (hits.empty() || !hits.front()->isDescendantOf(this)) return;
        watching_.push_back({e.id, e.x, e.y});
        return;
    }
    auto it = std::find_if(watching_.begin(), watching_.end(), [&](const Watch& w) { return w.id == e.id; });
    if (it == watching_.end()) return;
    if (e.phase != P::Moved) {
        watching_.erase(it);
        return;
    }
    if (dragging_ && touchId_ == e.id) {  // the view follows this touch already
        watching_.erase(it);
        return;
    }
    // An axis counts only if the view scrolls that way, so a sideways swipe in a view that scrolls
    // only vertically stays with the child.
    const double dx = e.x - it->x0, dy = e.y - it->y0;
    const bool pastX = canX() && std::abs(dx) > options_.threshold;
    const bool pastY = canY() && std::abs(dy) > options_.threshold;
    if (!pastX && !pastY) return;
    const Watch w = *it;
    watching_.erase(it);
    // takeFocus() puts the drag's origin at the current point, so the true origin must be set
    // after it. For a touch that began at y = 300 and was taken over at 288, reaching 280 moves
    // the content by -20.
    takeFocus(e);
    // The content stays under the finger from where the touch began.
    touchX0_ = w.x0;
    touchY0_ = w.y0;
}

bool ScrollView::onTouch(TouchEvent& e) {
    using P = TouchEvent::Phase;
    switch (e.phase) {
        case P::Began:
            stopMotion();
            dragging_ = true;
            touchId_ = e.id;
            startX_ = content_->x();
            startY_ = content_->y();
            touchX0_ = e.x;
            touchY0_ = e.y;
            lastMoveX_ = e.x, lastMoveY_ = e.y, lastMoveTime_ = e.time;
            runtime().input().setFocus(shared_from_this(), e.id);
            std::erase_if(watching_, [&](const Watch& w) { return w.id == e.id; });
            notify(P::Began == e.phase ? ScrollEvent::Phase::Began : ScrollEvent::Phase::Moved);
            return true;
        case P::Moved: {
            if (!dragging_ || e.id != touchId_) return true;
            // Measured from the drag's start, not from the last move: a finger that goes 50 past
            // an edge must come back 50 before the content moves again.
            const double nx = canX() ? startX_ + (e.x - touchX0_) : content_->x();
            const double ny = canY() ? startY_ + (e.y - touchY0_) : content_->y();
            const double dt = e.time - lastMoveTime_;
            // Speed is in units per millisecond, from the last step alone: 12 units in 16 ms give
            // 0.75. Events with equal times keep the earlier speed instead of dividing by zero.
            if (dt > 0) {
                vx_ = (e.x - lastMoveX_) / dt;
                vy_ = (e.y - lastMoveY_) / dt;
            }
            lastMoveX_ = e.x, lastMoveY_ = e.y, lastMoveTime_ = e.time;
            std::string dir;
            if (canX() && e.x != touchX0_)
                dir = e.x < touchX0_ ? "left" : "right";
            else if (canY() && e.y != touchY0_)
                dir = e.y < touchY0_ ? "up" : "down";
            applyOffset(nx, ny, true, dir);
            return true;
        }
        case P::Ended:
        case P::Cancelled: {
            if (!dragging_ || e.id != touchId_) return true;
            dragging_ = false;
            touchId_ = -1;
            runtime().input().setFocus(nullptr, e.id);
            // A finger that rested before lifting does not fling.
            if (e.time - lastMoveTime_ > 100) vx_ = vy_ = 0;
            if (!canX()) vx_ = 0;
            if (!canY()) vy_ = 0;
            // Set before Ended is sent, so a listener that calls setContentPosition() also ends
            // the fling. Without a fling, no Stopped follows Ended.
            moving_ = options_.momentum && (std::abs(vx_) > 0.05 || std::abs(vy_) > 0.05);
            lastFrame_ = -1;
            notify(ScrollEvent::Phase::Ended);
            if (!moving_) vx_ = vy_ = 0;
            return true;
        }
    }
    return true;
}

void ScrollView::frame(double now) {
    if (animationTargetGone()) return;
    if (moving_) {
        const double dt = lastFrame_ < 0 ? 1000.0 / runtime().frameRate() : now - lastFrame_;
        // Friction is given per 1/60 second, which makes the slowdown independent of the frame
        // rate: 0.9 over 33.3 ms becomes 0.9 squared, or 0.81.
        const double keep = std::pow(options_.friction, dt / (1000.0 / 60));
        vx_ *= keep;
        vy_ *= keep;
        const double nx = content_->x() + vx_ * dt, ny = content_->y() + vy_ * dt;
        applyOffset(nx, ny, true);
        const Point c = contentPosition();
        // A fling ends when both speeds fall below 0.02, under the 0.05 needed to start one, or
        // when an edge cuts a step short on either axis.
        if ((std::abs(vx_) < 0.02 && std::abs(vy_) < 0.02) || (atLimit_ && (c.x != nx || c.y != ny))) {
            moving_ = false;
            vx_ = vy_ = 0;
            notify(ScrollEvent::Phase::Stopped);
        }
    }
    lastFrame_ = now;
    // The offset changed under a tween: keep the bar and the rows up to date.
    if (content_->x() != seenX_ || content_->y() != seenY_) {
        seenX_ = content_->x(), seenY_ = content_->y();
        updateBar();
        if (onOffsetChanged) onOffsetChanged();
    }
}

ScrollViewPtr newScrollView(Group* parent, const ScrollViewOptions& options) {
    auto v = std::make_shared<ScrollView>(options);
    if (!parent) parent = display::defaultParent();
    if (parent) parent->insert(v);
    v->init();
    return v;
}

}  // namespace engine::widgets

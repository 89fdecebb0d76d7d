/*
 * Runs a queue of position tweens from the runtime's frame event. `add` records start, change and
 * times against the pausable clock, `update` turns a frame away or hands it to `pass`, and `pass`
 * moves the live entries and calls their handlers. Ending a tween only clears its `live` flag;
 * `compact` erases the dead entries, but not while `passing_` is set, because `pass` walks the
 * queue by index.
 */
#include "utils/simpletransitions.hpp"

#include <algorithm>
#include <memory>

#include "model/protectedcall.hpp"

namespace gridmere {

// Paused at 1000 and resumed at 1600, the offset is 600, so at engine time 2000 the clock reads
// 1400.
double SimpleTransitions::clock() const {
    return pausedAt_.value_or(rt_->now()) - pauseOffset_;
}

std::size_t SimpleTransitions::size() const {
    return static_cast<std::size_t>(
        std::count_if(queue_.begin(), queue_.end(), [](const Entry& e) { return e.live; }));
}

void SimpleTransitions::add(const engine::DisplayPtr& object, std::optional<double> x,
                            std::optional<double> y, double timeMs, engine::easing::Function easing,
                            OnComplete onComplete) {
    if (!object || destroyed_) return;
    // The handler goes with a runtime reset; register it again.
    if (!frameListener_ || !rt_->enterFrame.contains(frameListener_))
        frameListener_ = rt_->enterFrame.add([this](const engine::FrameEvent& e) { update(e.time); });
    Entry e;
    e.object = object;
    e.raw = object.get();
    e.duration = timeMs < 0 ? 1 : timeMs;
    e.startTime = clock();
    e.endTime = e.startTime + e.duration;
    e.startX = object->x();
    e.startY = object->y();
    // An omitted coordinate gets its start value as target, so its change is 0. The pass still
    // writes it, which undoes a move made elsewhere while the tween runs.
    e.targetX = x.value_or(e.startX);
    e.targetY = y.value_or(e.startY);
    e.changeX = e.targetX - e.startX;
    e.changeY = e.targetY - e.startY;
    e.onComplete = std::move(onComplete);
    e.easing = easing;
    queue_.push_back(std::move(e));
}

void SimpleTransitions::cancel(const engine::DisplayObject* object) {
    if (!object) return;
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
        if (it->live && it->raw == object) {
            it->live = false;
            break;
        }
    }
    if (!passing_) compact();
}

void SimpleTransitions::pause() {
    if (!pausedAt_) pausedAt_ = rt_->now();
}

void SimpleTransitions::resume() {
    if (!pausedAt_) return;
    pauseOffset_ += rt_->now() - *pausedAt_;
    pausedAt_.reset();
}

void SimpleTransitions::destroy() {
    destroyed_ = true;
    for (Entry& e : queue_) e.live = false;
    // When a completion handler calls this, the entries stay in place for the pass still running,
    // and its guard removes them on the way out.
    if (!passing_) queue_.clear();
    if (frameListener_) rt_->enterFrame.remove(frameListener_);
    frameListener_ = 0;
}

void SimpleTransitions::update(double frameMs) {
    if (pausedAt_ || destroyed_ || passing_) return;
    callProtected("simpletransitions", [&] { pass(frameMs); });
}

void SimpleTransitions::pass(double frameMs) {
    // Acts on every way out of the pass, a throwing handler included: with `passing_` left set,
    // `update` would turn away each later frame.
    struct Guard {
        SimpleTransitions& self;
        ~Guard() {
            self.passing_ = false;
            self.compact();
        }
    } guard{*this};
    passing_ = true;
    const double now = frameMs - pauseOffset_;
    // Callbacks may append (behind the visit) and cancel (marking only), so indices stay valid;
    // entries are read by index, never held by reference across a callback.
    for (std::size_t i = queue_.size(); i-- > 0;) {
        if (!queue_[i].live) continue;
        engine::DisplayPtr object = queue_[i].object.lock();
        if (!object) {
            queue_[i].live = false;
            continue;
        }
        Entry& e = queue_[i];
        if (now >= e.endTime) {
            // The end takes the stored target rather than an eased fraction, so a late frame
            // cannot overshoot.
            object->setPosition(e.targetX, e.targetY);
            e.live = false;
            // Moved out and marked dead before the call: a handler that adds a tween may make
            // `queue_` reallocate, which leaves `e` dangling.
            OnComplete done = std::move(e.onComplete);
            if (done) done(object);
            if (destroyed_) return;
            continue;
        }
        // A tween added between a frame's stamp and its pass starts a little after `now`.
        double fraction = e.duration > 0 ? std::max(0.0, (now - e.startTime) / e.duration) : 0.0;
        if (e.easing) fraction = e.easing(fraction);
        object->setPosition(e.startX + e.changeX * fraction, e.startY + e.changeY * fraction);
    }
}

void SimpleTransitions::compact() {
    if (passing_) return;
    std::erase_if(queue_, [](const Entry& e) { return !e.live; });
}

namespace {
std::unique_ptr<SimpleTransitions>& instance() {
    // The runtime first, so that it outlives the queue at exit.
    engine::runtime();
    static std::unique_ptr<SimpleTransitions> one;
    return one;
}
}  // namespace

SimpleTransitions& simpleTransitions() {
    auto& one = instance();
    if (!one) one = std::make_unique<SimpleTransitions>(engine::runtime());
    return *one;
}

// A reference taken from `simpleTransitions()` earlier dangles after this; the next call there
// builds the new queue.
void resetSimpleTransitions() {
    instance().reset();
}

}  // namespace gridmere

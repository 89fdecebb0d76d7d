#pragma once
// Straight-line position tweens on a clock of their own that can be paused: one flat queue, one
// pass a frame. The ships and air vehicles move their sprites one step at a time with `add` and
// chain the next step from the completion callback.
//
// Positions are computed from the clock, never accumulated: a slow frame lands on the position the
// clock gives. The pass visits entries from the newest to the oldest, so when two tweens move one
// object the older one is applied last; a tween added by a completion callback first moves on the
// next frame.
#include <functional>
#include <optional>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/runtime.hpp"

namespace gridmere {

class SimpleTransitions {
  public:
    using OnComplete = std::function<void(const engine::DisplayPtr&)>;

    // Drives the queue from the runtime's frames (registered on the first `add`).
    explicit SimpleTransitions(engine::Runtime& runtime) : rt_(&runtime) {}
    ~SimpleTransitions() { destroy(); }
    SimpleTransitions(const SimpleTransitions&) = delete;
    SimpleTransitions& operator=(const SimpleTransitions&) = delete;

    // Moves `object` from where it stands to (x, y) in `timeMs` (negative: 1 ms). An omitted
    // coordinate stays as it is. Nothing for a missing object or after `destroy`.
    void add(const engine::DisplayPtr& object, std::optional<double> x, std::optional<double> y,
             double timeMs, engine::easing::Function easing = nullptr, OnComplete onComplete = {});
    // Removes the newest queued tween of `object`; no callback, the object stays where it is.
    void cancel(const engine::DisplayObject* object);
    // Nothing moves or completes while paused; after `resume` every tween has the time it had left.
    // A second `pause` keeps the first stamp; `resume` without `pause` does nothing.
    void pause();
    void resume();
    // Drops the queue and the frame handler for good.
    void destroy();

    // One pass at frame time `frameMs` (the runtime's frame handler calls this).
    void update(double frameMs);

    // The module clock: engine time minus the time spent paused (frozen while paused).
    double clock() const;
    bool paused() const { return pausedAt_.has_value(); }
    std::size_t size() const;

  private:
    struct Entry {
        std::weak_ptr<engine::DisplayObject> object;
        const engine::DisplayObject* raw = nullptr;
        double startTime = 0, endTime = 0, duration = 0;
        double startX = 0, startY = 0, changeX = 0, changeY = 0;
        double targetX = 0, targetY = 0;
        OnComplete onComplete;
        engine::easing::Function easing = nullptr;
        bool live = true;
    };
    void pass(double frameMs);
    void compact();

    engine::Runtime* rt_;
    std::vector<Entry> queue_;
    std::optional<double> pausedAt_;
    double pauseOffset_ = 0;
    engine::ListenerId frameListener_ = 0;
    bool passing_ = false;
    bool destroyed_ = false;
};

// The run's one queue, on the current runtime.
SimpleTransitions& simpleTransitions();
// Tests: a fresh queue.
void resetSimpleTransitions();

}  // namespace gridmere

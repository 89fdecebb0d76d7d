/*
 * Ties the stage, clock, input, timers and tweens together and runs them frame by frame. step()
 * does one frame in a fixed order: tasks, timers, enterFrame, tweens, sprites, rendering,
 * lateUpdate. advance() and runFrames() choose the time of each frame when the clock is virtual,
 * then call step(). Each phase runs under guarded(), so an exception ends that phase and is
 * reported while the frame goes on.
 */
#include "engine/runtime.hpp"

#include <chrono>
#include <cmath>
#include <exception>

#include "engine/log.hpp"

namespace engine {

namespace {
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// The callbacks capture this, so the runtime must stay at its address for as long as they are in
// use.
Runtime::Runtime() : clock_(std::make_unique<VirtualClock>()), stage_(std::make_shared<Group>()) {
    stage_->setName("stage");
    input_.setRoot(stage_.get());
    input_.setClock([this] { return now(); });
    timers_.setTimeSource([this] { return now(); });
    tweens_.setTimeSource([this] { return now(); });
    deviceClock_.anchor(*clock_);
    display_.defaultParent = stage_.get();
    display::attach(display_);
}

Runtime::~Runtime() {
    display::detach(display_);
}

// Null is ignored and the old clock stays. The schedule restarts because the new clock may stand
// at an unrelated time, which would otherwise show up as a huge or negative delta.
void Runtime::setClock(std::unique_ptr<Clock> clock) {
    if (!clock) return;
    clock_ = std::move(clock);
    deviceClock_.anchor(*clock_);
    restartSchedule();
}

// Makes the next step report a delta of 0.
void Runtime::restartSchedule() {
    firstFrame_ = true;
    lastFrameTime_ = clock_->nowMs();
}

// These tasks run at the head of each frame and, unlike the frame tasks, are not cleared by
// reset().
EngineTask Runtime::addEngineTask(std::function<void(Runtime&)> task) {
    EngineTask handle;
    handle.tasks_ = engineTasks_;
    handle.id_ = engineTasks_->add([this, task = std::move(task)] { task(*this); });
    return handle;
}

void Runtime::setFrameRate(int fps) {
    fps_ = fps > 0 ? fps : 30;
}

void Runtime::setRenderer(std::unique_ptr<Renderer> r) {
    renderer_ = std::move(r);
}

// If a listener itself throws a standard exception, the error counts as unhandled, so both
// messages are printed.
bool Runtime::reportError(const std::string& message, const std::string& trace) {
    ErrorEvent e{message, trace};
    bool handled = false;
    try {
        handled = unhandledError.emitUntilHandled(e);
    } catch (const std::exception& inner) {
        console::print(std::string("Error in the unhandled-error listener: ") + inner.what());
    }
    if (!handled) console::print("Runtime error: " + message + (trace.empty() ? "" : "\n" + trace));
    return handled;
}

void Runtime::guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        reportError(e.what());
    } catch (...) {
        reportError("unknown exception");
    }
}

void Runtime::step() {
    const auto t0 = std::chrono::steady_clock::now();
    // The time is read once, so every phase of the frame sees the same moment however long the
    // work takes.
    const double now = clock_->nowMs();
    FrameEvent fe;
    fe.time = now;
    fe.delta = firstFrame_ ? 0 : now - lastFrameTime_;
    fe.frame = ++frames_;
    firstFrame_ = false;
    lastFrameTime_ = now;

    guarded([&] { engineTasks_->emit(); });
    guarded([&] { frameTasks_.emit(); });
    const double tEvents = msSince(t0);

    timers_.setNow(now);
    tweens_.setNow(now);
    guarded([&] { timers_.update(now); });
    guarded([&] { enterFrame.emit(fe); });
    guarded([&] { tweens_.update(now); });
    guarded([&] {
        // One pass advances the sprites and keeps those still playing, in their order. A sprite
        // that ends in its own update is dropped at once; one stopped or taken off the stage by
        // another's update is dropped by the next frame's pass, before it would be advanced.
        // Sprites that start during the pass are kept.
        auto& sprites = display_.playingSprites;
        // An update may start sprites and so grow the vector, which can move its elements. Hence
        // the access by index and the size taken beforehand; entries from n on are new and are
        // kept by the second loop without being advanced.
        const std::size_t n = sprites.size();
        const auto playing = [](const Sprite& s) { return s.isPlaying() && !s.animationTargetGone(); };
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            auto s = sprites[i].lock();
            if (!s || !playing(*s)) continue;
            s->update(now);
            if (!s->isPlaying()) continue;
            // Closes gaps in place: if B of A, B, C has ended, C moves to slot 1 and the list
            // shrinks to two. The test avoids moving an element onto itself.
            if (kept != i) sprites[kept] = std::move(sprites[i]);
            ++kept;
        }
        for (std::size_t i = n; i < sprites.size(); ++i) {
            auto s = sprites[i].lock();
            if (!s || !playing(*s)) continue;
            if (kept != i) sprites[kept] = std::move(sprites[i]);
            ++kept;
        }
        sprites.resize(kept);
    });
    const double tUpdate = msSince(t0);

    if (renderer_) guarded([&] { renderer_->render(*stage_); });
    const double tRender = msSince(t0);

    guarded([&] { lateUpdate.emit(fe); });
    const double tLate = msSince(t0);

    // The marks all count from the start of the frame, so differences give the phases: marks of 1,
    // 4, 9 and 10 ms mean 1, 3, 5 and 1, with a total of 10.
    timings_.events = tEvents;
    timings_.update = tUpdate - tEvents;
    timings_.render = tRender - tUpdate;
    timings_.late = tLate - tRender;
    timings_.total = tLate;
}

// With an interval of 25, a first frame asked for at 30 gets index 2 and falls at 50; after a
// frame at 50 the next index is 3. The small tolerance keeps a rounding error from skipping a
// multiple.
std::uint64_t Runtime::nextFrameIndex(const VirtualClock& vc, double interval) const {
    // A first frame falls on the first multiple of the interval not before the clock's time.
    if (firstFrame_) return static_cast<std::uint64_t>(std::ceil(vc.nowMs() / interval - 1e-9));
    return static_cast<std::uint64_t>(std::llround(lastFrameTime_ / interval)) + 1;
}

// With a clock that is not virtual, ms is ignored and exactly one frame runs.
void Runtime::advance(double ms) {
    auto* vc = dynamic_cast<VirtualClock*>(clock_.get());
    if (!vc) {
        step();
        return;
    }
    const double target = vc->nowMs() + ms;
    const double interval = frameInterval();
    // Frames fall on whole multiples of the frame interval (computed from the count: no drift).
    std::uint64_t k = nextFrameIndex(*vc, interval);
    // With an interval of 25 and the last frame at 50, advancing by 60 from there runs frames at
    // 75 and 100 and leaves the clock at 110. The next frame still falls at 125.
    while (static_cast<double>(k) * interval <= target + 1e-9) {
        vc->set(static_cast<double>(k) * interval);
        step();
        ++k;
        // After a quit the clock stays at the last frame's time and does not move on to the
        // target.
        if (quit_) return;
    }
    vc->set(target);
}

// Stops early on quit. A clock that is not virtual is left alone, and the steps follow one another
// without waiting.
void Runtime::runFrames(std::uint64_t n) {
    auto* vc = dynamic_cast<VirtualClock*>(clock_.get());
    for (std::uint64_t i = 0; i < n && !quit_; ++i) {
        if (vc) {
            const double interval = frameInterval();
            const std::uint64_t k = nextFrameIndex(*vc, interval);
            vc->set(static_cast<double>(k) * interval);
        }
        step();
    }
}

// Empties the stage and drops listeners, timers and tweens, but keeps the clock, renderer, frame
// rate, frame count and engine tasks.
void Runtime::reset() {
    stage_->removeAll();
    stage_->setPosition(0, 0);
    stage_->setScale(1, 1);
    timers_.cancelAll();
    tweens_.cancelAll();
    tweens_.update(now());
    enterFrame.clear();
    lateUpdate.clear();
    system.clear();
    resize.clear();
    memoryWarning.clear();
    unhandledError.clear();
    input_.keys.clear();
    input_.touchFallback.clear();
    input_.tapFallback.clear();
    input_.touchPreview.clear();
    input_.setFocus(nullptr);
    frameTasks_.clear();
    display_.playingSprites.clear();
    display_.defaultParent = stage_.get();
    restartSchedule();
    quit_ = false;
    exitCode_ = 0;
}

Runtime& runtime() {
    static Runtime rt;
    return rt;
}

std::int64_t deviceUnixTime() {
    return runtime().deviceClock().unixTime();
}

}  // namespace engine

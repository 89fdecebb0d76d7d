#pragma once
// The runtime: one event loop, one clock, the stage, timers, tweens, input and the renderer.
//
// One frame (`step`) runs, in order: the engine services' tasks (HTTP, audio, particles,
// physics), the game's frame tasks, timers due, "enterFrame" listeners, tweens, playing sprites,
// the renderer, then "lateUpdate" listeners.
// Exceptions escaping a listener are caught and reported as "unhandledError"; when no listener
// takes the error (returns true) it is printed and the loop goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/clock.hpp"
#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/renderer.hpp"
#include "engine/signal.hpp"
#include "engine/timer.hpp"
#include "engine/tween.hpp"

namespace engine {

struct FrameEvent {
    double time = 0;   // ms of engine time
    double delta = 0;  // ms since the previous frame
    std::uint64_t frame = 0;
};

struct SystemEvent {
    enum class Type { ApplicationStart, ApplicationSuspend, ApplicationResume, ApplicationExit };
    Type type;
};

struct ResizeEvent {
    int windowWidth = 0, windowHeight = 0;
};

class Runtime;

// The frame task of an engine service (HTTP, audio, particles, physics): it runs at the start of
// every frame of the runtime it was added to, before the game's frame tasks, and `reset()` leaves
// it alone. It is removed when this handle is destroyed or reset; the handle may outlive the
// runtime (it then does nothing).
class EngineTask {
  public:
    EngineTask() = default;
    ~EngineTask() { reset(); }
    EngineTask(EngineTask&& o) noexcept : tasks_(std::move(o.tasks_)), id_(o.id_) { o.id_ = 0; }
    EngineTask& operator=(EngineTask&& o) noexcept {
        if (this != &o) {
            reset();
            tasks_ = std::move(o.tasks_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    EngineTask(const EngineTask&) = delete;
    EngineTask& operator=(const EngineTask&) = delete;
    void reset() {
        if (auto t = tasks_.lock(); t && id_) t->remove(id_);
        tasks_.reset();
        id_ = 0;
    }
    bool active() const { return id_ != 0 && !tasks_.expired(); }

  private:
    friend class Runtime;
    std::weak_ptr<Signal<>> tasks_;
    ListenerId id_ = 0;
};

struct ErrorEvent {
    std::string message;
    std::string stackTrace;
};

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- time
    // Installs a clock: the frame schedule starts again (the next frame is a first frame, at the new
    // clock's time) and the device clock follows the new clock from today's wall-clock date.
    void setClock(std::unique_ptr<Clock> clock);
    Clock& clock() { return *clock_; }
    // The date: the wall-clock date when the clock was installed, moved on by the runtime's clock
    // (so that under a virtual clock dates follow virtual time).
    DeviceClock& deviceClock() { return deviceClock_; }
    const DeviceClock& deviceClock() const { return deviceClock_; }
    double now() const { return clock_->nowMs(); }
    void setFrameRate(int fps);
    int frameRate() const { return fps_; }
    double frameInterval() const { return 1000.0 / fps_; }
    std::uint64_t frameCount() const { return frames_; }
    double lastFrameTime() const { return lastFrameTime_; }

    // Runs one frame at the clock's current time.
    void step();
    // Virtual clock only: moves time forward by `ms`, running every frame due in that span (frames
    // fall on multiples of the frame interval) with their timers and tweens, in order.
    void advance(double ms);
    // Virtual clock only: runs `n` frames.
    void runFrames(std::uint64_t n);

    // --- the scene
    Group& stage() { return *stage_; }
    const GroupPtr& stagePtr() const { return stage_; }
    TimerManager& timers() { return timers_; }
    TweenManager& transitions() { return tweens_; }
    Input& input() { return input_; }

    void setRenderer(std::unique_ptr<Renderer> r);
    Renderer* renderer() { return renderer_.get(); }
    const FrameTimings& timings() const { return timings_; }
    // The platform reports how long showing the last frame took (added to the frame's total).
    void setPresentTime(double ms) {
        timings_.present = ms;
        timings_.total += ms;
    }

    // --- events
    Signal<const FrameEvent&> enterFrame;
    Signal<const FrameEvent&> lateUpdate;
    Signal<const SystemEvent&> system;
    Signal<const ResizeEvent&> resize;
    Signal<> memoryWarning;
    Signal<const ErrorEvent&> unhandledError;
    Signal<const KeyEvent&>& key() { return input_.keys; }
    Signal<TouchEvent&>& touch() { return input_.touchFallback; }
    Signal<TouchEvent&>& tap() { return input_.tapFallback; }

    // The game's work run at the start of every frame, after the engine tasks. Returns an id for
    // removal. `reset()` removes them all.
    ListenerId addFrameTask(std::function<void()> task) { return frameTasks_.add(std::move(task)); }
    bool removeFrameTask(ListenerId id) { return frameTasks_.remove(id); }
    // An engine service's frame task (see EngineTask), given this runtime each frame.
    [[nodiscard]] EngineTask addEngineTask(std::function<void(Runtime&)> task);
    std::size_t engineTaskCount() const { return engineTasks_->size(); }

    // What the display factories and sprites of this runtime use (see display::Context). The
    // newest live runtime is the current one; a runtime's end makes the one before current again.
    display::Context& displayContext() { return display_; }

    // Reports an error as an "unhandledError" event; returns true when a listener took it.
    bool reportError(const std::string& message, const std::string& trace = {});
    // Runs `fn`, turning an escaping exception into an unhandled error.
    void guarded(const std::function<void()>& fn);

    // Quitting: the loop ends after the current frame.
    void requestQuit(int exitCode = 0) {
        quit_ = true;
        exitCode_ = exitCode;
    }
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    // Back to a fresh state (tests): empty stage, no timers, tweens, game frame tasks or listeners,
    // no playing sprites; the clock is kept, the frame schedule starts again.
    // Engine tasks stay.
    void reset();

  private:
    void restartSchedule();
    std::uint64_t nextFrameIndex(const VirtualClock& vc, double interval) const;
    std::unique_ptr<Clock> clock_;
    DeviceClock deviceClock_;
    GroupPtr stage_;
    display::Context display_;
    TimerManager timers_;
    TweenManager tweens_;
    Input input_;
    std::unique_ptr<Renderer> renderer_;
    Signal<> frameTasks_;
    std::shared_ptr<Signal<>> engineTasks_ = std::make_shared<Signal<>>();
    FrameTimings timings_;
    int fps_ = 30;
    std::uint64_t frames_ = 0;
    double lastFrameTime_ = 0;
    bool firstFrame_ = true;
    bool quit_ = false;
    int exitCode_ = 0;
};

// The runtime of this process.
Runtime& runtime();

// The device date of the process's runtime: seconds since the Unix epoch (see DeviceClock).
std::int64_t deviceUnixTime();

}  // namespace engine

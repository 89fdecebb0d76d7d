#pragma once
// The runtime: one event loop, one clock, the stage, timers, tweens, input and the renderer.
//
// One frame (`step`) runs, in order: frame tasks (HTTP, audio and other pollers), timers due,
// "enterFrame" listeners, tweens, playing sprites, the renderer, then "lateUpdate" listeners.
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
    void setClock(std::unique_ptr<Clock> clock);
    Clock& clock() { return *clock_; }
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

    // Work run at the start of every frame (pollers of HTTP, audio ...). Returns an id for removal.
    ListenerId addFrameTask(std::function<void()> task) { return frameTasks_.add(std::move(task)); }
    bool removeFrameTask(ListenerId id) { return frameTasks_.remove(id); }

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

    // Back to a fresh state (tests): empty stage, no timers, tweens or listeners, time kept.
    void reset();

  private:
    std::unique_ptr<Clock> clock_;
    GroupPtr stage_;
    TimerManager timers_;
    TweenManager tweens_;
    Input input_;
    std::unique_ptr<Renderer> renderer_;
    Signal<> frameTasks_;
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

}  // namespace engine

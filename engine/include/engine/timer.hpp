#pragma once
// One-shot and repeating timers, driven by the runtime's frames.
//
// A timer due at time t fires during the first frame whose time is >= t; a repeating timer keeps its
// own cadence (due times t, t + d, t + 2d ...), so several of its periods may fire within one long
// frame, in order. Timers due in the same frame fire in order of due time, then of creation.
#include <cstdint>
#include <deque>
#include <functional>
#include <queue>
#include <vector>

namespace engine {

using TimerId = std::uint64_t;

struct TimerEvent {
    TimerId source = 0;  // the timer's own handle: cancel(source) from inside the callback stops it
    int count = 0;       // how many times this timer has fired, this call included
    double time = 0.0;   // the frame time (ms)
};

class TimerManager {
  public:
    using Callback = std::function<void(const TimerEvent&)>;
    static constexpr int forever = 0;

    // Fires `cb` after `delayMs`, `iterations` times (0 or a negative count: without end).
    TimerId performWithDelay(double delayMs, Callback cb, int iterations = 1);

    bool cancel(TimerId id);
    // Pauses a running timer; returns the time it had left (ms), or a negative value when it is unknown.
    double pause(TimerId id);
    // Resumes a paused timer with the time it had left; returns that time, or a negative value.
    double resume(TimerId id);
    void cancelAll();

    bool exists(TimerId id) const { return find(id) != nullptr; }
    bool isPaused(TimerId id) const;
    std::size_t size() const { return live_; }

    // Runs every timer due at or before `nowMs`. Timers created during the update fire no earlier
    // than the next update.
    void update(double nowMs);
    // The current time: the time source's (the runtime's clock) or, without one, the last update's.
    double now() const { return source_ ? source_() : now_; }
    void setNow(double nowMs) { now_ = nowMs; }
    void setTimeSource(std::function<double()> source) { source_ = std::move(source); }

  private:
    struct Timer {
        double delay = 0;
        double due = 0;
        double remaining = 0;   // while paused
        std::uint64_t seq = 0;  // creation order: breaks ties between timers due at once
        int iterations = 1;
        int count = 0;
        std::uint32_t generation = 0;
        std::uint32_t version = 0;
        bool used = false;
        bool paused = false;
        Callback cb;
    };
    struct Entry {
        double due;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t version;
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    // A handle is the slot's generation and its index + 1, so a stale handle never finds a new timer.
    static TimerId handle(std::uint32_t slot, std::uint32_t generation) {
        return (static_cast<TimerId>(generation) << 32) | (slot + 1);
    }
    Timer* find(TimerId id);
    const Timer* find(TimerId id) const;
    void schedule(std::uint32_t slot, Timer& t);
    void release(std::uint32_t slot);

    // A deque: slots keep their address while callbacks add timers.
    std::deque<Timer> slots_;
    std::vector<std::uint32_t> free_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue_;
    std::vector<std::uint32_t> pendingStart_;
    std::vector<std::uint32_t> pendingFree_;  // finished or cancelled while their callback may be running
    std::size_t live_ = 0;
    bool updating_ = false;
    std::uint64_t seq_ = 0;
    double now_ = 0;
    std::function<double()> source_;
};

}  // namespace engine

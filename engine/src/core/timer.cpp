#include "engine/timer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

TimerId TimerManager::performWithDelay(double delayMs, Callback cb, int iterations) {
    const TimerId id = ++nextId_;
    Timer t;
    t.delay = std::max(0.0, delayMs);
    t.due = now() + t.delay;
    t.iterations = iterations <= 0 ? forever : iterations;
    t.cb = std::move(cb);
    auto& ref = timers_.emplace(id, std::move(t)).first->second;
    if (updating_) {
        pendingStart_.push_back(id);  // joins the queue once this update is over
    } else {
        schedule(id, ref);
    }
    return id;
}

void TimerManager::schedule(TimerId id, Timer& t) {
    ++t.version;
    queue_.push({t.due, id, id, t.version});
}

bool TimerManager::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end() || it->second.cancelled) return false;
    if (updating_) {
        // The callback may be running right now: keep it alive until the update is over.
        it->second.cancelled = true;
        ++it->second.version;
        pendingErase_.push_back(id);
        return true;
    }
    timers_.erase(it);
    return true;
}

void TimerManager::cancelAll() {
    if (updating_) {
        for (auto& [id, t] : timers_) cancel(id);
        return;
    }
    timers_.clear();
    queue_ = {};
    pendingStart_.clear();
}

bool TimerManager::exists(TimerId id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && !it->second.cancelled;
}

bool TimerManager::isPaused(TimerId id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.paused;
}

double TimerManager::pause(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return -1;
    Timer& t = it->second;
    if (t.paused) return t.remaining;
    t.paused = true;
    t.remaining = std::max(0.0, t.due - now());
    ++t.version;  // the queued entry goes stale
    return t.remaining;
}

double TimerManager::resume(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second.paused) return -1;
    Timer& t = it->second;
    t.paused = false;
    t.due = now() + t.remaining;
    if (updating_) {
        pendingStart_.push_back(id);
    } else {
        schedule(id, t);
    }
    return t.remaining;
}

void TimerManager::update(double nowMs) {
    now_ = nowMs;
    updating_ = true;
    while (!queue_.empty() && queue_.top().due <= nowMs) {
        const Entry e = queue_.top();
        queue_.pop();
        auto it = timers_.find(e.id);
        if (it == timers_.end() || it->second.version != e.version || it->second.paused || it->second.cancelled)
            continue;
        Timer& t = it->second;  // map nodes are stable while the callback adds timers
        ++t.count;
        const bool last = t.iterations != forever && t.count >= t.iterations;
        TimerEvent ev{e.id, t.count, nowMs};
        if (last) {
            t.cancelled = true;
            pendingErase_.push_back(e.id);
        } else {
            // A zero delay repeats once a frame rather than spinning within one.
            t.due = t.delay > 0 ? t.due + t.delay : std::nextafter(nowMs, nowMs + 1);
            schedule(e.id, t);
        }
        if (t.cb) t.cb(ev);
    }
    updating_ = false;
    for (TimerId id : pendingErase_) timers_.erase(id);
    pendingErase_.clear();
    for (TimerId id : pendingStart_) {
        auto it = timers_.find(id);
        if (it != timers_.end() && !it->second.paused) schedule(id, it->second);
    }
    pendingStart_.clear();
}

}  // namespace engine

/*
 * Runs callbacks once or repeatedly when the time passed to update() reaches their due time.
 * Timers live in reusable slots, while the queue holds entries that name a slot and the version it
 * had when queued. Scheduling, pausing and releasing raise that version, so an outdated entry is
 * skipped when it surfaces instead of being searched for. During update(), started and resumed
 * timers and released slots wait in pending lists, which it settles at the end.
 */
#include "engine/timer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

TimerManager::Timer* TimerManager::find(TimerId id) {
    return const_cast<Timer*>(static_cast<const TimerManager*>(this)->find(id));
}

const TimerManager::Timer* TimerManager::find(TimerId id) const {
    // The low half of an id is the slot number plus one, the high half its generation:
    // 0x0000000200000003 is slot 2 in generation 2. A low half of 0 matches nothing.
    const std::uint64_t index = (id & 0xffffffffu);
    if (index == 0 || index > slots_.size()) return nullptr;
    const Timer& t = slots_[index - 1];
    // Each reuse of a slot raises its generation, so the id of an ended timer does not reach the
    // slot's next occupant.
    if (!t.used || t.generation != static_cast<std::uint32_t>(id >> 32)) return nullptr;
    return &t;
}

TimerId TimerManager::performWithDelay(double delayMs, Callback cb, int iterations) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Timer& t = slots_[slot];
    t.delay = std::max(0.0, delayMs);
    t.due = now() + t.delay;
    t.remaining = 0;
    t.seq = ++seq_;
    t.iterations = iterations <= 0 ? forever : iterations;
    t.count = 0;
    ++t.generation;
    t.used = true;
    t.paused = false;
    t.cb = std::move(cb);
    ++live_;
    if (updating_) {
        pendingStart_.push_back(slot);  // joins the queue once this update is over
    } else {
        schedule(slot, t);
    }
    return handle(slot, t.generation);
}

void TimerManager::schedule(std::uint32_t slot, Timer& t) {
    ++t.version;
    queue_.push({t.due, t.seq, slot, t.version});
}

void TimerManager::release(std::uint32_t slot) {
    Timer& t = slots_[slot];
    if (!t.used) return;
    t.used = false;
    ++t.version;  // queued entries go stale
    --live_;
    if (updating_) {
        pendingFree_.push_back(slot);  // its callback may be running: free it after the update
    } else {
        t.cb = nullptr;
        free_.push_back(slot);
    }
}

bool TimerManager::cancel(TimerId id) {
    if (!find(id)) return false;
    release(static_cast<std::uint32_t>((id & 0xffffffffu) - 1));
    return true;
}

void TimerManager::cancelAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used) release(i);
    // During an update the queue stays, and its now stale entries are skipped one by one.
    if (!updating_) queue_ = {};
}

bool TimerManager::isPaused(TimerId id) const {
    const Timer* t = find(id);
    return t && t->paused;
}

double TimerManager::pause(TimerId id) {
    Timer* t = find(id);
    if (!t) return -1;
    if (t->paused) return t->remaining;
    t->paused = true;
    // Due at 1500 and paused at 1200 leaves 300; resumed at 5000, the timer is due at 5300. An
    // overdue timer keeps 0.
    t->remaining = std::max(0.0, t->due - now());
    ++t->version;  // the queued entry goes stale
    return t->remaining;
}

double TimerManager::resume(TimerId id) {
    Timer* t = find(id);
    if (!t || !t->paused) return -1;
    t->paused = false;
    t->due = now() + t->remaining;
    const auto slot = static_cast<std::uint32_t>((id & 0xffffffffu) - 1);
    if (updating_) {
        pendingStart_.push_back(slot);
    } else {
        schedule(slot, *t);
    }
    return t->remaining;
}

void TimerManager::update(double nowMs) {
    now_ = nowMs;
    updating_ = true;
    while (!queue_.empty() && queue_.top().due <= nowMs) {
        const Entry e = queue_.top();
        queue_.pop();
        Timer& t = slots_[e.slot];  // stable while callbacks add timers
        if (!t.used || t.version != e.version || t.paused) continue;
        ++t.count;
        const TimerEvent ev{handle(e.slot, t.generation), t.count, nowMs};
        if (t.iterations != forever && t.count >= t.iterations) {
            release(e.slot);  // the callback still runs: the slot is freed after the update
        } else {
            // A zero delay repeats once a frame rather than spinning within one.
            t.due = t.delay > 0 ? t.due + t.delay : std::nextafter(nowMs, nowMs + 1);
            // Queued before the callback runs, so a callback that pauses or cancels its own timer
            // makes this entry stale.
            schedule(e.slot, t);
        }
        if (t.cb) t.cb(ev);
    }
    updating_ = false;
    for (std::uint32_t slot : pendingFree_) {
        slots_[slot].cb = nullptr;
        free_.push_back(slot);
    }
    pendingFree_.clear();
    for (std::uint32_t slot : pendingStart_) {
        Timer& t = slots_[slot];
        // A slot listed twice still fires once per due time, as the second schedule() outdates the
        // first entry.
        if (t.used && !t.paused) schedule(slot, t);
    }
    pendingStart_.clear();
}

}  // namespace engine

#pragma once
// Timers and tweens held by their owner: a scope starts them through the runtime's managers, keeps
// their handles and cancels the live ones when it is destroyed or on cancelAll(). An owner (a
// scene, an overlay, a vehicle) keeps one as a member, so nothing it started fires after it went.
//
// A scope holds handles only: a timer or tween that finished on its own is forgotten at the next
// start, and a handle the manager no longer knows is skipped. Cancelling a timer from inside its own
// callback is safe, so an owner may go from within one of its timers.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/timer.hpp"
#include "engine/tween.hpp"

namespace engine {

class TimerScope {
  public:
    // On the process runtime's timers and tweens.
    TimerScope();
    TimerScope(TimerManager& timers, TweenManager& tweens);
    ~TimerScope() { cancelAll(); }
    TimerScope(const TimerScope&) = delete;
    TimerScope& operator=(const TimerScope&) = delete;

    // As TimerManager::performWithDelay; the timer is cancelled with the scope.
    TimerId performWithDelay(double delayMs, TimerManager::Callback cb, int iterations = 1);
    bool cancel(TimerId id);

    // As TweenManager::to / from; the tween is cancelled with the scope.
    TweenId to(const std::shared_ptr<Animatable>& target, TweenParams params);
    TweenId from(const std::shared_ptr<Animatable>& target, TweenParams params);
    bool cancelTween(TweenId id);

    // Cancels every live timer and tween of the scope; the scope can start new ones afterwards.
    void cancelAll();
    // How many of the scope's timers and tweens are still live.
    std::size_t live() const;

    TimerManager& timers() { return *timers_; }

  private:
    void prune();

    TimerManager* timers_;
    TweenManager* tweens_;
    std::vector<TimerId> timerIds_;
    std::vector<TweenId> tweenIds_;
    std::size_t pruneAt_ = 16;
};

}  // namespace engine

#include "engine/timerscope.hpp"

#include <algorithm>
#include <utility>

#include "engine/runtime.hpp"

namespace engine {

TimerScope::TimerScope() : TimerScope(runtime().timers(), runtime().transitions()) {}

TimerScope::TimerScope(TimerManager& timers, TweenManager& tweens) : timers_(&timers), tweens_(&tweens) {}

// Forgets the handles of timers and tweens that ended on their own, once the lists have grown, so
// that an owner that starts many short timers keeps a short list.
void TimerScope::prune() {
    if (timerIds_.size() + tweenIds_.size() < pruneAt_) return;
    std::erase_if(timerIds_, [this](TimerId id) { return !timers_->exists(id); });
    std::erase_if(tweenIds_, [this](TweenId id) { return !tweens_->exists(id); });
    pruneAt_ = std::max<std::size_t>(16, 2 * (timerIds_.size() + tweenIds_.size()));
}

TimerId TimerScope::performWithDelay(double delayMs, TimerManager::Callback cb, int iterations) {
    prune();
    const TimerId id = timers_->performWithDelay(delayMs, std::move(cb), iterations);
    timerIds_.push_back(id);
    return id;
}

bool TimerScope::cancel(TimerId id) {
    std::erase(timerIds_, id);
    return timers_->cancel(id);
}

TweenId TimerScope::to(const std::shared_ptr<Animatable>& target, TweenParams params) {
    prune();
    const TweenId id = tweens_->to(target, std::move(params));
    tweenIds_.push_back(id);
    return id;
}

TweenId TimerScope::from(const std::shared_ptr<Animatable>& target, TweenParams params) {
    prune();
    const TweenId id = tweens_->from(target, std::move(params));
    tweenIds_.push_back(id);
    return id;
}

bool TimerScope::cancelTween(TweenId id) {
    std::erase(tweenIds_, id);
    return tweens_->cancel(id);
}

void TimerScope::cancelAll() {
    // Moved out first: a callback run by a cancel (a tween's onCancel) may start or cancel others.
    auto timers = std::exchange(timerIds_, {});
    auto tweens = std::exchange(tweenIds_, {});
    for (TimerId id : timers) timers_->cancel(id);
    for (TweenId id : tweens)
        if (tweens_->exists(id)) tweens_->cancel(id);
}

std::size_t TimerScope::live() const {
    std::size_t n = 0;
    for (TimerId id : timerIds_) n += timers_->exists(id) ? 1 : 0;
    for (TweenId id : tweenIds_) n += tweens_->exists(id) ? 1 : 0;
    return n;
}

}  // namespace engine

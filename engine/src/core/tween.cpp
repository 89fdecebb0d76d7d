#include "engine/tween.hpp"

#include <algorithm>

namespace engine {
namespace {
enum Action { Cancel, Pause, Resume };
}

TweenId TweenManager::to(const std::shared_ptr<Animatable>& target, TweenParams params) {
    return add(target, std::move(params), false);
}

TweenId TweenManager::from(const std::shared_ptr<Animatable>& target, TweenParams params) {
    return add(target, std::move(params), true);
}

TweenId TweenManager::add(const std::shared_ptr<Animatable>& target, TweenParams params, bool isFrom) {
    if (!target) return 0;
    auto t = std::make_unique<Tween>();
    t->id = ++nextId_;
    t->target = target;
    t->raw = target.get();
    t->isFrom = isFrom;
    if (!params.easing) params.easing = easing::linear;
    params.time = std::max(0.0, params.time);
    for (const auto& [name, value] : params.values) {
        const int key = target->propertyKey(name);
        if (key < 0) continue;
        Prop p{key, 0, 0, value};
        if (isFrom) {
            // A "from" tween jumps to the given values at once and returns to the present ones.
            p.end = target->getProperty(key);
            p.start = params.delta ? p.end + value : value;
        }
        t->props.push_back(p);
    }
    if (isFrom)
        for (const auto& p : t->props) target->setProperty(p.key, p.start);
    t->p = std::move(params);
    t->startAt = now() + t->p.delay;
    byId_[t->id] = t.get();
    const TweenId id = t->id;
    tweens_.push_back(std::move(t));
    return id;
}

bool TweenManager::apply(Tween& t, int action) {
    if (t.done) return false;
    switch (action) {
        case Cancel:
            t.done = true;
            if (t.p.onCancel) t.p.onCancel();
            return true;
        case Pause:
            if (t.paused) return false;
            t.paused = true;
            t.pausedAt = now();
            if (t.p.onPause) t.p.onPause();
            return true;
        case Resume:
            if (!t.paused) return false;
            t.paused = false;
            t.startAt += now() - t.pausedAt;
            if (t.p.onResume) t.p.onResume();
            return true;
    }
    return false;
}

template <typename Pred>
int TweenManager::forEach(Pred pred, int action) {
    int n = 0;
    // Callbacks may add tweens: walk a snapshot of the ids.
    std::vector<Tween*> list;
    for (auto& t : tweens_)
        if (!t->done && pred(*t)) list.push_back(t.get());
    for (Tween* t : list) n += apply(*t, action) ? 1 : 0;
    if (!updating_) std::erase_if(tweens_, [this](const std::unique_ptr<Tween>& t) {
        if (t->done) byId_.erase(t->id);
        return t->done;
    });
    return n;
}

bool TweenManager::cancel(TweenId id) { return forEach([id](const Tween& t) { return t.id == id; }, Cancel) > 0; }
int TweenManager::cancelTag(const std::string& tag) {
    return forEach([&](const Tween& t) { return t.p.tag == tag; }, Cancel);
}
int TweenManager::cancelTarget(const Animatable* target) {
    return forEach([&](const Tween& t) { return t.raw == target; }, Cancel);
}
int TweenManager::cancelAll() { return forEach([](const Tween&) { return true; }, Cancel); }
bool TweenManager::pause(TweenId id) { return forEach([id](const Tween& t) { return t.id == id; }, Pause) > 0; }
int TweenManager::pauseTag(const std::string& tag) {
    return forEach([&](const Tween& t) { return t.p.tag == tag; }, Pause);
}
int TweenManager::pauseTarget(const Animatable* target) {
    return forEach([&](const Tween& t) { return t.raw == target; }, Pause);
}
int TweenManager::pauseAll() { return forEach([](const Tween&) { return true; }, Pause); }
bool TweenManager::resume(TweenId id) { return forEach([id](const Tween& t) { return t.id == id; }, Resume) > 0; }
int TweenManager::resumeTag(const std::string& tag) {
    return forEach([&](const Tween& t) { return t.p.tag == tag; }, Resume);
}
int TweenManager::resumeTarget(const Animatable* target) {
    return forEach([&](const Tween& t) { return t.raw == target; }, Resume);
}
int TweenManager::resumeAll() { return forEach([](const Tween&) { return true; }, Resume); }

bool TweenManager::exists(TweenId id) const {
    auto it = byId_.find(id);
    return it != byId_.end() && !it->second->done;
}

std::size_t TweenManager::size() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; }));
}

void TweenManager::update(double nowMs) {
    now_ = nowMs;
    ++updating_;
    const std::size_t n = tweens_.size();  // tweens added by callbacks start next frame
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.done || t.paused || nowMs < t.startAt) continue;
        // Single-threaded: a target that has not expired stays alive for this call.
        Animatable* target = t.target.expired() ? nullptr : const_cast<Animatable*>(t.raw);
        if (!target || target->animationTargetGone()) {
            t.done = true;  // dropped silently
            continue;
        }
        if (!t.started) {
            t.started = true;
            if (!t.isFrom) {
                for (auto& p : t.props) {
                    p.start = target->getProperty(p.key);
                    p.end = t.p.delta ? p.start + p.given : p.given;
                }
            }
            if (t.p.onStart) t.p.onStart();
            if (t.done) continue;
        }
        const double elapsed = nowMs - t.startAt;
        const double frac = t.p.time <= 0 ? 1.0 : std::min(1.0, elapsed / t.p.time);
        const double e = frac >= 1.0 ? 1.0 : t.p.easing(frac);
        for (const auto& p : t.props) target->setProperty(p.key, p.start + (p.end - p.start) * e);
        if (frac < 1.0) continue;
        ++t.iteration;
        const bool endless = t.p.iterations <= 0;
        if (endless || t.iteration < t.p.iterations) {
            // Next pass starts where this one should have ended, from the same start values.
            t.startAt += t.p.time > 0 ? t.p.time : (nowMs - t.startAt) + 1e-9;
            if (t.p.time > 0 && nowMs >= t.startAt + t.p.time) t.startAt = nowMs;
            if (t.p.onRepeat) t.p.onRepeat();
            continue;
        }
        t.done = true;
        if (t.p.onComplete) t.p.onComplete();
    }
    --updating_;
    if (updating_ == 0) {
        std::erase_if(tweens_, [this](const std::unique_ptr<Tween>& t) {
            if (t->done) byId_.erase(t->id);
            return t->done;
        });
    }
}

}  // namespace engine

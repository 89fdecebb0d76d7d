/*
 * Animates properties of objects over time. add() splits each tween in two: a Hot record in the
 * vector that update() walks, and a heap-allocated Tween with its callbacks, tag and further
 * properties, found by id. Cancelling and finishing mark both parts done; compact() erases them
 * later, and not during an update, whose loop relies on stable indexes. Cancel, pause and resume
 * share one path, in which forEach() collects the matching ids and apply() acts on each.
 */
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
    auto cold = std::make_unique<Tween>();
    cold->id = ++nextId_;
    cold->raw = target.get();
    if (!params.easing) params.easing = easing::linear;
    // A negative time becomes 0, which update() treats as reaching the end in a single step.
    params.time = std::max(0.0, params.time);

    Hot h;
    h.cold = cold.get();
    h.raw = target.get();
    // This reference does not keep the target alive; update() checks it for expiry before it uses
    // the raw pointer.
    h.target = target;
    h.time = params.time;
    h.easing = params.easing;
    h.iterations = params.iterations;
    h.isFrom = isFrom;
    for (const auto& [name, value] : params.values) {
        const int key = target->propertyKey(name);
        // A name the target does not know is skipped, and the tween still runs with the rest and
        // calls its callbacks.
        if (key < 0) continue;
        Prop p{key, 0, 0, value};
        if (isFrom) {
            // A "from" tween jumps to the given values at once and returns to the present ones.
            p.end = target->getProperty(key);
            p.start = params.delta ? p.end + value : value;
            target->setProperty(key, p.start);
        }
        // The first two properties sit in the Hot record, so update() need not follow the cold
        // pointer for them; further ones go to the Tween.
        if (h.inlineProps < 2) {
            h.props[h.inlineProps++] = p;
        } else {
            cold->moreProps.push_back(p);
            h.moreProps = true;
        }
    }
    h.startAt = now() + params.delay;
    cold->p = std::move(params);
    const TweenId id = cold->id;
    byId_[id] = cold.get();
    cold_.push_back(std::move(cold));
    hot_.push_back(std::move(h));
    return id;
}

// Returns whether the state changed: a finished tween, a second pause or a resume without a pause
// gives false. The callbacks come last because they may add tweens, which can move hot_ and leave
// h dangling.
bool TweenManager::apply(std::size_t index, int action) {
    Hot& h = hot_[index];
    if (h.done) return false;
    Tween& t = *h.cold;
    switch (action) {
        case Cancel:
            // Marked before onCancel runs, so exists() is already false inside the callback.
            h.done = t.done = true;
            ++finished_;
            if (t.p.onCancel) t.p.onCancel();
            return true;
        case Pause:
            if (h.paused) return false;
            h.paused = t.paused = true;
            t.pausedAt = now();
            if (t.p.onPause) t.p.onPause();
            return true;
        case Resume:
            if (!h.paused) return false;
            h.paused = t.paused = false;
            // Shifts the start by the length of the pause: started at 1000, paused at 1400 and
            // resumed at 2000, it now counts from 1600 and is still 400 in.
            h.startAt += now() - t.pausedAt;
            if (t.p.onResume) t.p.onResume();
            return true;
    }
    return false;
}

template <typename Pred>
int TweenManager::forEach(Pred pred, int action) {
    // Callbacks may add tweens: pick the matches first, by id, then act on each still present.
    std::vector<TweenId> ids;
    for (const Hot& h : hot_)
        if (!h.done && pred(*h.cold)) ids.push_back(h.cold->id);
    int n = 0;
    for (TweenId id : ids) {
        // The position is looked up afresh for each id, since an earlier callback may have changed
        // hot_; an id that has gone is passed over.
        for (std::size_t i = 0; i < hot_.size(); ++i) {
            if (hot_[i].cold->id != id) continue;
            n += apply(i, action) ? 1 : 0;
            break;
        }
    }
    if (!updating_) compact();
    return n;
}

void TweenManager::compact() {
    if (finished_ == 0) return;
    finished_ = 0;
    std::erase_if(hot_, [](const Hot& h) { return h.done; });
    std::erase_if(cold_, [this](const std::unique_ptr<Tween>& t) {
        // byId_ holds bare pointers, so its entry must go together with the Tween it points to.
        if (t->done) byId_.erase(t->id);
        return t->done;
    });
}

bool TweenManager::cancel(TweenId id) {
    return forEach([id](const Tween& t) { return t.id == id; }, Cancel) > 0;
}
int TweenManager::cancelTag(const std::string& tag) {
    return forEach([&](const Tween& t) { return t.p.tag == tag; }, Cancel);
}
int TweenManager::cancelTarget(const Animatable* target) {
    return forEach([&](const Tween& t) { return t.raw == target; }, Cancel);
}
int TweenManager::cancelAll() {
    return forEach([](const Tween&) { return true; }, Cancel);
}
bool TweenManager::pause(TweenId id) {
    return forEach([id](const Tween& t) { return t.id == id; }, Pause) > 0;
}
int TweenManager::pauseTag(const std::string& tag) {
    return forEach([&](const Tween& t) { return t.p.tag == tag; }, Pause);
}
int TweenManager::pauseTarget(const Animatable* target) {
    return forEach([&](const Tween& t) { return t.raw == target; }, Pause);
}
int TweenManager::pauseAll() {
    return forEach([](const Tween&) { return true; }, Pause);
}
bool TweenManager::resume(TweenId id) {
    return forEach([id](const Tween& t) { return t.id == id; }, Resume) > 0;
}
int TweenManager::resumeTag(const std::string& tag) {
    return forEach([&](const Tween& t) { return t.p.tag == tag; }, Resume);
}
int TweenManager::resumeTarget(const Animatable* target) {
    return forEach([&](const Tween& t) { return t.raw == target; }, Resume);
}
int TweenManager::resumeAll() {
    return forEach([](const Tween&) { return true; }, Resume);
}

bool TweenManager::exists(TweenId id) const {
    auto it = byId_.find(id);
    // A finished tween that still waits for compact() counts as gone.
    return it != byId_.end() && !it->second->done;
}

std::size_t TweenManager::size() const {
    return static_cast<std::size_t>(
        std::count_if(hot_.begin(), hot_.end(), [](const Hot& h) { return !h.done; }));
}

void TweenManager::update(double nowMs) {
    now_ = nowMs;
    // A counter rather than a flag: if a callback calls update() again, only the outermost call
    // compacts.
    ++updating_;
    const std::size_t n = hot_.size();  // tweens added by callbacks start next frame
    for (std::size_t i = 0; i < n; ++i) {
        {
            const Hot& h = hot_[i];
            if (h.done || h.paused || nowMs < h.startAt) continue;
        }
        // Single-threaded: a target that has not expired stays alive for this call.
        Animatable* target = hot_[i].target.expired() ? nullptr : const_cast<Animatable*>(hot_[i].raw);
        if (!target || target->animationTargetGone()) {
            hot_[i].done = hot_[i].cold->done = true;  // dropped silently
            ++finished_;
            continue;
        }
        if (!hot_[i].started) {
            Hot& h = hot_[i];
            h.started = true;
            // Start values are read on the first frame after the delay, so changes made while
            // waiting count. With the property at 50 and 30 given, the end is 30, or 80 with
            // delta. A "from" tween had its values set in add().
            if (!h.isFrom) {
                auto resolve = [&](Prop& p) {
                    p.start = target->getProperty(p.key);
                    p.end = h.cold->p.delta ? p.start + p.given : p.given;
                };
                for (int k = 0; k < h.inlineProps; ++k) resolve(h.props[k]);
                if (h.moreProps)
                    for (auto& p : h.cold->moreProps) resolve(p);
            }
            if (h.cold->p.onStart) {
                auto cb = h.cold->p.onStart;
                cb();  // may add tweens: hot_ may move, so look the record up again below
            }
            // onStart may have cancelled this very tween.
            if (hot_[i].done) continue;
        }
        Hot& h = hot_[i];
        const double elapsed = nowMs - h.startAt;
        // A time of 0 goes straight to the end and avoids a division by zero. At the end the
        // factor is exactly 1, whatever the easing function would return.
        const double frac = h.time <= 0 ? 1.0 : std::min(1.0, elapsed / h.time);
        const double e = frac >= 1.0 ? 1.0 : h.easing(frac);
        for (int k = 0; k < h.inlineProps; ++k) {
            const Prop& p = h.props[k];
            target->setProperty(p.key, p.start + (p.end - p.start) * e);
        }
        if (h.moreProps)
            for (const auto& p : h.cold->moreProps)
                target->setProperty(p.key, p.start + (p.end - p.start) * e);
        if (frac < 1.0) continue;
        ++h.iteration;
        Tween& cold = *h.cold;
        // An iteration count of 0 or less repeats without end.
        if (h.iterations <= 0 || h.iteration < h.iterations) {
            // The next pass starts where this one should have ended, from the same start values.
            h.startAt += h.time > 0 ? h.time : (nowMs - h.startAt) + 1e-9;
            // With time 200 and start 1000, a frame at 1210 sets the start to 1200, so the next
            // pass is already 10 in. A frame at 1450 is past that whole next pass too, so the
            // start becomes 1450 and the missed passes are dropped.
            if (h.time > 0 && nowMs >= h.startAt + h.time) h.startAt = nowMs;
            if (cold.p.onRepeat) cold.p.onRepeat();
            continue;
        }
        h.done = cold.done = true;
        ++finished_;
        if (cold.p.onComplete) cold.p.onComplete();
    }
    --updating_;
    if (updating_ == 0) compact();
}

}  // namespace engine

#pragma once
// Tweens ("transitions") of numeric properties over time.
//
// A tween waits `delay` ms, then moves each property from its value at that moment (`to`) or from
// the given value to its value at creation (`from`) over `time` ms along the easing, and repeats
// `iterations` times (0 or negative: without end). Tweens carry an optional tag; they can be
// cancelled, paused and resumed one by one, by tag, by target or all at once. A tween whose target
// is destroyed or removed from the scene is dropped silently, with no callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/animatable.hpp"
#include "engine/easing.hpp"

namespace engine {

using TweenId = std::uint64_t;

struct TweenParams {
    std::vector<std::pair<std::string, double>>
        values;  // property name and its end (to) or start (from) value
    double time = 500;
    double delay = 0;
    easing::Function easing = easing::linear;
    int iterations = 1;
    bool delta = false;  // values are changes relative to the current value
    std::string tag;
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::function<void()> onCancel;
    std::function<void()> onPause;
    std::function<void()> onResume;
    std::function<void()> onRepeat;
};

class TweenManager {
  public:
    TweenId to(const std::shared_ptr<Animatable>& target, TweenParams params);
    TweenId from(const std::shared_ptr<Animatable>& target, TweenParams params);

    bool cancel(TweenId id);
    int cancelTag(const std::string& tag);
    int cancelTarget(const Animatable* target);
    int cancelAll();

    bool pause(TweenId id);
    int pauseTag(const std::string& tag);
    int pauseTarget(const Animatable* target);
    int pauseAll();

    bool resume(TweenId id);
    int resumeTag(const std::string& tag);
    int resumeTarget(const Animatable* target);
    int resumeAll();

    bool exists(TweenId id) const;
    std::size_t size() const;

    void update(double nowMs);
    void setNow(double nowMs) { now_ = nowMs; }
    double now() const { return source_ ? source_() : now_; }
    void setTimeSource(std::function<double()> source) { source_ = std::move(source); }

  private:
    struct Prop {
        int key;
        double start = 0, end = 0;  // resolved when the tween starts
        double given = 0;           // the value passed in
    };
    // What the per-frame pass needs, packed and stored by value so that the pass walks memory in
    // order; the rest (callbacks, tag, further properties) stays in the tween's cold record.
    struct Tween;
    struct Hot {
        Tween* cold = nullptr;
        const Animatable* raw = nullptr;
        std::weak_ptr<Animatable> target;
        double startAt = 0;  // when the current iteration began (or begins, during the delay)
        double time = 0;
        easing::Function easing = nullptr;
        int iterations = 1;
        int iteration = 0;
        std::uint8_t inlineProps = 0;
        bool moreProps = false;
        bool started = false, paused = false, done = false, isFrom = false;
        Prop props[2];
    };
    struct Tween {
        TweenId id = 0;
        const Animatable* raw = nullptr;
        TweenParams p;
        std::vector<Prop> moreProps;  // beyond the two kept in the hot record
        bool done = false;
        bool paused = false;
        double pausedAt = 0;
    };
    TweenId add(const std::shared_ptr<Animatable>& target, TweenParams params, bool isFrom);
    template <typename Pred>
    int forEach(Pred pred, int action);
    bool apply(std::size_t index, int action);
    void compact();

    std::vector<Hot> hot_;
    std::vector<std::unique_ptr<Tween>> cold_;
    std::unordered_map<TweenId, Tween*> byId_;
    TweenId nextId_ = 0;
    double now_ = 0;
    std::function<double()> source_;
    int updating_ = 0;
    std::size_t finished_ = 0;  // tweens done since the last compaction
};

}  // namespace engine

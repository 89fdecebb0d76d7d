/*
 * Thin wrappers that turn a plain argument list into the runtime's tween parameters or timer
 * callback.
 */
#include "utils/motion.hpp"

#include "engine/runtime.hpp"
#include "engine/tween.hpp"

namespace gridmere {

void tweenTo(const engine::DisplayPtr& o, std::vector<std::pair<std::string, double>> values, double ms,
             engine::easing::Function easing, double delay, std::function<void()> done, std::string tag) {
    if (!o) return;
    engine::TweenParams p;
    p.values = std::move(values);
    p.time = ms;
    p.delay = delay;
    p.easing = easing;
    p.onComplete = std::move(done);
    // Without a tag the parameter keeps its own default instead of being set to an empty text.
    if (!tag.empty()) p.tag = std::move(tag);
    engine::runtime().transitions().to(o, std::move(p));
}

// The function is moved into the timer's closure, so whatever it captures by reference must still
// exist when the timer fires.
void after(double ms, std::function<void()> fn) {
    engine::runtime().timers().performWithDelay(ms,
                                                [fn = std::move(fn)](const engine::TimerEvent&) { fn(); });
}

}  // namespace gridmere

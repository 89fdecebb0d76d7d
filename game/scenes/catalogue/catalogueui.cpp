/*
 * Runs the catalogue's alpha tweens, its touch listeners for a single phase and its placed
 * pictures; a null object is passed over, so the result of picture, which can be null, may go
 * straight into the others.
 */
#include "scenes/catalogue/catalogueui.hpp"

#include "engine/runtime.hpp"
#include "engine/tween.hpp"
#include "utils/ui.hpp"

namespace gridmere::catalogueui {

void fadeTo(const engine::DisplayPtr& obj, double alpha, double ms, std::function<void()> done,
            double delayMs) {
    if (!obj) return;
    engine::TweenParams p;
    p.values = {{"alpha", alpha}};
    p.time = ms;
    p.delay = delayMs;
    if (done) {
        // Held weakly, because a strong capture would keep the object alive and the expired test
        // below could never stop done.
        std::weak_ptr<engine::DisplayObject> weak = obj;
        p.onComplete = [weak, done = std::move(done)] {
            if (!weak.expired()) done();
        };
    }
    engine::runtime().transitions().to(obj, std::move(p));
}

namespace {
// No earlier phase is remembered: with Ended, fn runs even when this object never saw the touch
// begin.
void onPhase(const engine::DisplayPtr& obj, engine::TouchEvent::Phase phase, std::function<void()> fn) {
    if (!obj) return;
    obj->setHitTestable(true);
    obj->addTouchListener([phase, fn = std::move(fn)](engine::TouchEvent& e) {
        if (e.phase == phase) fn();
        return true;
    });
}
}  // namespace

void onTouchEnded(const engine::DisplayPtr& obj, std::function<void()> fn) {
    onPhase(obj, engine::TouchEvent::Phase::Ended, std::move(fn));
}

void onTouchBegan(const engine::DisplayPtr& obj, std::function<void()> fn) {
    onPhase(obj, engine::TouchEvent::Phase::Began, std::move(fn));
}

engine::DisplayPtr picture(engine::Group* parent, const std::string& name, double x, double y, double w,
                           double h) {
    engine::DisplayPtr p = uiImage(parent, name, w, h);
    if (p) p->setPosition(x, y);
    return p;
}

}  // namespace gridmere::catalogueui

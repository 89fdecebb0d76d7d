/*
 * Carries the timers, moves, tweens and depth sorting that the aircraft classes build their
 * flights from. A flight advances by chaining: a delay or a finished move runs its callback, which
 * starts the next step. Body and shadow are the shared state, and a vehicle without a body counts
 * as gone, so clearing the body ends the chain. The vehicle must already be held by a shared
 * pointer when a step is scheduled, because the callbacks take their weak pointer from it.
 */
#include "vehicles/airvehicle.hpp"

#include <algorithm>
#include <cmath>

#include "drawing/levelfunctions_art.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/tween.hpp"
#include "model/levelfunctions.hpp"
#include "utils/simpletransitions.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {
engine::Runtime& rt() {
    return engine::runtime();
}
}  // namespace

int randomWhole(int lo, int hi) {
    return static_cast<int>(engine::randomInt(lo, hi));
}

// The frame handler and the timer hold the vehicle weakly: once it is gone they do nothing. The
// runtime is not touched here, since a vehicle may outlive it at the end of the program.
AirVehicle::~AirVehicle() = default;

// A second call replaces the pending one, whose fn then never runs. Negative delays become 0.
void AirVehicle::after(double ms, std::function<void()> fn) {
    cancelTimer();
    std::weak_ptr<AirVehicle> weak = weak_from_this();
    timerID = cityTimers().performWithDelay(std::max(0.0, ms),
                                            [weak, fn = std::move(fn)](const engine::TimerEvent&) {
                                                auto self = weak.lock();
                                                if (!self) return;
                                                // Cleared before fn runs, so that fn can call
                                                // after() again without its new timer being
                                                // cancelled or its id overwritten.
                                                self->timerID = 0;
                                                if (self->exists()) fn();
                                            });
}

void AirVehicle::cancelTimer() {
    if (timerID) cityTimers().cancel(timerID);
    timerID = 0;
}

void AirVehicle::glide(const engine::DisplayPtr& object, double x, double y, double ms,
                       engine::easing::Function easing, std::function<void()> done) {
    SimpleTransitions::OnComplete onComplete;
    if (done) {
        std::weak_ptr<AirVehicle> weak = weak_from_this();
        onComplete = [weak, done = std::move(done)](const engine::DisplayPtr&) {
            auto self = weak.lock();
            if (self && self->exists()) done();
        };
    }
    simpleTransitions().add(object, x, y, ms, easing, std::move(onComplete));
}

void AirVehicle::tween(const engine::DisplayPtr& object, std::vector<std::pair<std::string, double>> values,
                       double ms, engine::easing::Function easing, double delay, std::function<void()> done) {
    // With no object, done never runs either, so a chain that relies on it stops here.
    if (!object) return;
    engine::TweenParams p;
    p.values = std::move(values);
    p.time = ms;
    p.delay = std::max(0.0, delay);
    p.easing = easing ? easing : engine::easing::linear;
    if (done) {
        std::weak_ptr<AirVehicle> weak = weak_from_this();
        p.onComplete = [weak, done = std::move(done)] {
            auto self = weak.lock();
            if (self && self->exists()) done();
        };
    }
    rt().transitions().to(object, std::move(p));
}

void AirVehicle::cancelMotion() {
    // Covers body and shadow only: moves started on another object, such as a child of the body
    // group, keep running. Both systems are cancelled because glide and tween use different ones.
    for (const engine::DisplayObject* o : {static_cast<const engine::DisplayObject*>(graphic.get()),
                                           static_cast<const engine::DisplayObject*>(graphicShadow.get())}) {
        if (!o) continue;
        simpleTransitions().cancel(o);
        rt().transitions().cancelTarget(o);
    }
}

void AirVehicle::startSorting() {
    // An id alone is not enough: if the runtime no longer holds the listener, a new one is added.
    if (frameListener_ && rt().enterFrame.contains(frameListener_)) return;
    std::weak_ptr<AirVehicle> weak = weak_from_this();
    frameListener_ = rt().enterFrame.add([weak](const engine::FrameEvent&) {
        auto self = weak.lock();
        if (self && self->exists()) self->depthSort();
    });
}

void AirVehicle::stopSorting() {
    if (frameListener_) rt().enterFrame.remove(frameListener_);
    frameListener_ = 0;
}

// Either axis is enough, and the limits are inclusive. With dx 10 and dy 5, a shadow that went
// from (100, 50) to (104, 55) counts as moved, since 5 >= 5.
bool AirVehicle::shadowMoved(double dx, double dy) const {
    if (!graphicShadow) return false;
    return std::fabs(graphicShadow->x() - lastSortX_) >= dx ||
           std::fabs(graphicShadow->y() - lastSortY_) >= dy;
}

void AirVehicle::rememberSort() {
    if (graphicShadow) setLastSort(graphicShadow->x(), graphicShadow->y());
}

void AirVehicle::toFrontOfPlaneLayer() {
    if (!planeDisplayGroup) return;
    // The shadow goes in first so that the body is drawn over it.
    if (graphicShadow) planeDisplayGroup->insert(graphicShadow);
    if (graphic) planeDisplayGroup->insert(graphic);
}

// Resetting the body makes exists() false, which silences callbacks still pending.
void AirVehicle::removePictures() {
    if (graphic) graphic->removeSelf();
    if (graphicShadow) graphicShadow->removeSelf();
    graphic.reset();
    graphicShadow.reset();
}

std::shared_ptr<engine::Sprite> headingSprite(const std::string& first, int frames) {
    const engine::ImageSheetPtr sheet = planesSheet();
    engine::SpriteSequence seq;
    seq.name = first;
    const int start = sheet ? std::max(0, sheet->frameIndex(first)) : 0;
    const int last = sheet ? std::max(0, static_cast<int>(sheet->frames.size()) - 1) : 0;
    // Indexes past the sheet's end repeat its last frame: with 100 frames and a start of 95, eight
    // headings give 95 to 99, then 99 three times.
    for (int i = 0; i < frames; ++i) seq.frames.push_back(std::min(start + i, last));
    return std::make_shared<engine::Sprite>(sheet, std::vector<engine::SpriteSequence>{seq});
}

void showHeading(engine::Sprite* s, int n) {
    // Headings count from 1 and frames from 0, so 3 shows frame 2, while 0 gives frame 0 and 9
    // gives frame 7.
    if (s) s->setFrame(std::clamp(n, 1, 8) - 1);
}

void setDepthKey(engine::DisplayObject* o, double key) {
    if (o) setDepthKeyOf(*o, key);
}

}  // namespace gridmere

/*
 * Sends a single balloon across the map again and again, and pays gold when the player taps it.
 * newBalloon makes or reuses the balloon, starts a crossing and arms the timer that calls it
 * again. During a crossing, tweens move and fade the group while a frame handler counts down to
 * short burner flashes. Ending a crossing hides the balloon but keeps its pictures, so the next
 * one can start from the same object.
 */
#include "vehicles/balloon.hpp"

#include "drawing/levelfunctions_art.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/sfx.hpp"
#include "utils/shaders.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"
#include "view/messages.hpp"

namespace gridmere {

namespace {

// The balloon, once made, and the timer of its next crossing.
struct BalloonChain {
    std::shared_ptr<Balloon> balloon;
    // 0 while no crossing is scheduled.
    engine::TimerId timer = 0;
};
BalloonChain& chain() {
    return gamePart<BalloonChain>();
}

engine::Runtime& rt() {
    return engine::runtime();
}

int randomWhole(int lo, int hi) {
    return static_cast<int>(engine::randomInt(lo, hi));
}

}  // namespace

std::shared_ptr<Balloon> Balloon::make() {
    std::shared_ptr<Balloon> b(new Balloon());
    // Must be set before init or onFrame runs, since both take the weak pointers for their
    // callbacks from it.
    b->self_ = b;
    b->graphic = engine::display::newGroup(balloonDisplayGroup.get());
    b->graphic->setAlpha(0);
    // Day or night is looked at only here, so a reused balloon keeps or lacks its shadow until it
    // is made anew.
    if (!gameStats.isNight) {
        auto shadow = engine::display::newCircle(b->graphic.get(), 0, 0, 35);
        shadow->setFillColor(0, 0, 0, 1);
        shadow->setAlpha(0.1);
        shadow->setScale(1, 0.5);
        b->shadow = shadow;
    }
    b->image = namedFrame(vehicleSheet(), "balloon3");
    if (b->image) {
        b->graphic->insert(b->image);
        b->image->setY(-175);
        // A strong pointer here would form a cycle: the balloon owns the image, and the image owns
        // the listener.
        std::weak_ptr<Balloon> weak = b;
        b->image->addTouchListener([weak](engine::TouchEvent& e) {
            auto self = weak.lock();
            return self && self->onTouch(e);
        });
    }
    b->graphic->setScale(0.5, 0.5);
    b->framesTillBurn = randomWhole(20, 30);
    return b;
}

// Picks an edge of the map and flies to the opposite one, starting and ending 5 tiles or so
// outside it. Side 1 with r1 40 and r2 120 goes from grid (-5, 40) to (205, 120).
void Balloon::init() {
    if (!graphic) return;
    const int side = randomWhole(1, 4);
    const double r1 = randomWhole(1, 200), r2 = randomWhole(1, 200);
    MapPoint from, to;
    switch (side) {
        case 1:
            from = gridToScreenXY(-5, r1), to = gridToScreenXY(205, r2);
            break;
        case 2:
            from = gridToScreenXY(r1, -5), to = gridToScreenXY(r2, 205);
            break;
        case 3:
            from = gridToScreenXY(205, r1), to = gridToScreenXY(-5, r2);
            break;
        default:
            from = gridToScreenXY(r1, 205), to = gridToScreenXY(r2, -5);
            break;
    }
    graphic->setPosition(from.x, from.y);
    const double crossingMs = randomWhole(350, 450) * 1000.0;
    auto& tweens = rt().transitions();
    engine::TweenParams fadeIn;
    fadeIn.values = {{"alpha", 1}};
    fadeIn.time = 1000;
    fadeIn.tag = "balloon";
    tweens.to(graphic, fadeIn);
    engine::TweenParams move;
    move.values = {{"x", to.x}, {"y", to.y - 200}};
    move.time = crossingMs;
    std::weak_ptr<Balloon> weak = self_;
    // The move carries no tag, so destroy cancels it by tranID, and the two fades by their tag.
    move.onComplete = [weak] {
        if (auto self = weak.lock()) self->destroy();
    };
    tranID = tweens.to(graphic, move);
    engine::TweenParams fadeOut;
    fadeOut.values = {{"alpha", 0}};
    fadeOut.time = 1000;
    // Makes the fade-out finish together with the move: a crossing of 400000 ms starts fading at
    // 399000.
    fadeOut.delay = crossingMs - 1000;
    fadeOut.tag = "balloon";
    tweens.to(graphic, fadeOut);
    // isActive means a tap still earns gold; canAnimate means the balloon is in flight. A tap
    // clears only the first, so the balloon flies on.
    isActive = true;
    canAnimate = true;
    framesTillBurn = randomWhole(20, 30);
    if (!frameListener_)
        frameListener_ = rt().enterFrame.add([weak](const engine::FrameEvent&) {
            if (auto self = weak.lock()) self->onFrame();
        });
}

// Ends the crossing without removing the group, so init can be called again afterwards.
void Balloon::destroy() {
    engine::console::print("ballon:destroy");
    if (frameListener_) rt().enterFrame.remove(frameListener_);
    frameListener_ = 0;
    rt().transitions().cancelTag("balloon");
    if (tranID) rt().transitions().cancel(tranID);
    tranID = 0;
    if (burnTimer_) cityTimers().cancel(burnTimer_);
    burnTimer_ = 0;
    // The burn timer was just cancelled, so burnOut will not clear a flash in progress.
    if (image) image->setFillEffect("");
    // The move ends in the frame before the fade-out's last step: leave no trace of the balloon.
    if (graphic) graphic->setAlpha(0);
    canAnimate = false;
    isActive = false;
}

void Balloon::onFrame() {
    if (!canAnimate) return;
    // Fires on the one frame where the count reaches 0. It then runs on below 0 without firing,
    // until burnOut sets a new count of 5 to 30 frames.
    if (--framesTillBurn != 0) return;
    if (!image || image->isRemoved()) {
        destroy();
        return;
    }
    image->setFillEffect(shaders::saturate);
    image->setEffectParam("intensity", 2.5);
    std::weak_ptr<Balloon> weak = self_;
    burnTimer_ = cityTimers().performWithDelay(randomWhole(50, 250), [weak](const engine::TimerEvent&) {
        if (auto self = weak.lock()) self->burnOut();
    });
}

void Balloon::burnOut() {
    burnTimer_ = 0;
    if (!image || image->isRemoved()) {
        destroy();
        return;
    }
    image->setFillEffect("");
    framesTillBurn = randomWhole(5, 30);
}

bool Balloon::onTouch(const engine::TouchEvent& e) {
    if (e.phase != engine::TouchEvent::Phase::Ended || !isActive) return false;
    gameStats.collectBalloonGold();
    cityHud().animateResourcesIcon("gold", 1);
    // Prevents a second payment on the same crossing; init sets it again.
    isActive = false;
    addMessage(language.translate("you have been credited <> gold", 1), "", "", {1, 1, 1, 1}, 1000);
    callProtected(
        "balloonhit",
        [&] {
            EmitterPtr hit =
                particleEffects().newEmitter("effects/balloonhit.json", balloonDisplayGroup.get());
            if (!hit || !hit->display) return;
            // Centres the effect on the balloon rather than on its ground point: the image sits
            // 175 above the group's origin, and the group's scale of 0.5 makes that about 87.
            hit->display->setPosition(graphic->x(), graphic->y() - 87);
            hit->display->setScale(3, 1);
            hit->start();
            particleEffects().killEmitter(hit, 2000);
        },
        Protect::always);
    sfx.play(sfx.collect);
    cityView().resetTouch();
    return true;
}

void newBalloon() {
    std::shared_ptr<Balloon>& theBalloon = chain().balloon;
    // A balloon whose layer went with an earlier city scene is made again in the current one.
    if (theBalloon && (!theBalloon->graphic || theBalloon->graphic->isRemoved() ||
                       theBalloon->graphic->parent() != balloonDisplayGroup.get())) {
        // Stops the old tweens, frame handler and burn timer before the last reference held here
        // is dropped.
        theBalloon->destroy();
        theBalloon.reset();
    }
    // Without a balloon layer nothing is made, but the timer below is still armed, so the next
    // round tries again.
    if (!theBalloon && balloonDisplayGroup) theBalloon = Balloon::make();
    if (theBalloon) {
        // A crossing still under way is cut short, even if its gold was already collected.
        if (theBalloon->isActive || theBalloon->canAnimate) theBalloon->destroy();
        theBalloon->init();
        sfx.play(sfx.warning);
    }
    engine::TimerId& chainTimer = chain().timer;
    // Keeps a single chain: a direct call replaces the pending round, and the wait starts over
    // from now.
    if (chainTimer) cityTimers().cancel(chainTimer);
    chainTimer = cityTimers().performWithDelay(balloonRepeatMs, [](const engine::TimerEvent&) {
        // This timer has already fired, so its id is cleared before newBalloon would cancel it.
        chain().timer = 0;
        newBalloon();
    });
}

// Null until the first balloon is made. Afterwards it also returns a hidden balloon between
// crossings, so check isActive or canAnimate.
Balloon* currentBalloon() {
    return chain().balloon.get();
}

}  // namespace gridmere

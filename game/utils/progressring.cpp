/*
 * Draws a round gauge as a fan of thin wedges and animates it by tweening a single wedge, the
 * leader. create builds the wedges, adds the per-frame listener and empties the ring; goTo and
 * goToEnd then tween the leader's rotation, and follow copies it to the other wedges. moving_ ties
 * these together: follow leaves the wedges alone while it is false, and goTo puts a new move off
 * while it is true. Each ring has its own tag, so its tweens can be cancelled without touching
 * another ring's.
 */
#include "utils/progressring.hpp"

#include <algorithm>
#include <string>

#include "engine/runtime.hpp"
#include "engine/texture.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "utils/ui.hpp"

namespace gridmere::progressring {

namespace {
constexpr double radius = 50;
// Longer than the disc's radius of 50, so the straight outer edge of a wedge lies outside the
// disc.
constexpr double spoke = 1.25 * radius;  // 62.5
constexpr double rest = -5;              // the rotation of an empty wedge
// The tags given so far in this game.
struct Tags {
    std::uint64_t last = 0;
};

engine::Runtime& rt() {
    return engine::runtime();
}
}  // namespace

void ProgressRing::cancelTweens() {
    rt().transitions().cancelTag("progressring" + std::to_string(tag_));
}

ProgressRingPtr create(engine::Group* parent) {
    auto ring = std::make_shared<ProgressRing>();
    ring->tag_ = ++gamePart<Tags>().last;
    if (parent) parent->insert(ring);
    ring->setScale(0.75, 0.75);
    ring->build();
    // The follower and the retries hold the ring weakly: a ring that is gone ends its follower on
    // the next frame, and its pending retries find nothing to do.
    std::weak_ptr<ProgressRing> weak = ring;
    // The listener needs its own id to remove itself, but add returns the id only afterwards,
    // hence the shared cell.
    auto id = std::make_shared<engine::ListenerId>(0);
    *id = rt().enterFrame.add([weak, id](const engine::FrameEvent&) {
        if (auto r = weak.lock())
            r->follow();
        else
            rt().enterFrame.remove(*id);
    });
    ring->follower_ = *id;
    ring->reset();
    return ring;
}

void ProgressRing::build() {
    // Only the ring's band shows of the disc and the wedges.
    engine::TexturePtr maskTexture = engine::textures().load("images/assets/xpringmask.png");
    auto disc = engine::display::newCircle(this, 0, 0, radius);
    disc->setFillColor(0, 0, 0, 0.55f);
    auto fan = engine::display::newGroup(this);
    if (maskTexture) {
        disc->setMask(engine::Mask{maskTexture});
        fan->setMask(engine::Mask{maskTexture});
    }
    for (int i = 0; i < wedgeCount; ++i) {
        const double target = i * 5.0;
        // The third corner lies 0.2 of a spoke to the side, about 11 degrees. That is more than
        // the 5-degree step, so neighbouring wedges overlap and leave no gaps.
        auto w = engine::display::newPolygon(fan.get(), 0, 0, {{0, 0}, {0, -spoke}, {0.2 * spoke, -spoke}});
        // The corner (0, 0) is the ring's centre, so the wedge turns about it.
        w->setAnchor(0, 1);
        w->setPosition(0, 0);
        if (i == wedgeCount - 1)
            w->setFillColor(1, 1, 1, 1);
        else
            w->setFillColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                            static_cast<float>(textColour.b), 1);
        w->setRotation(rest);
        wedges_.push_back(w);
        targets_.push_back(target);
    }
    uiImage(this, "xpring", 108, 108);
}

void ProgressRing::reset() {
    cancelTweens();
    for (auto& w : wedges_) {
        w->setRotation(rest);
        w->setVisible(false);
    }
    leader()->setVisible(true);
}

void ProgressRing::goTo(double fraction, double ms) {
    if (moving_) {
        std::weak_ptr<ProgressRing> weak = std::static_pointer_cast<ProgressRing>(shared_from_this());
        rt().timers().performWithDelay(500, [weak, fraction, ms](const engine::TimerEvent&) {
            if (auto r = weak.lock()) r->goTo(fraction, ms);
        });
        return;
    }
    cancelTweens();
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (ms <= 0) {
        for (auto& w : wedges_) {
            w->setRotation(rest);
            w->setVisible(false);
        }
        return;
    }
    moving_ = true;
    engine::TweenParams p;
    // A fraction of 0.5 sends the leader to 175: wedges with targets up to 175 stop at their
    // marks, the later ones stay level with the leader.
    p.values = {{"rotation", fraction * 360 + rest}};
    p.time = ms;
    p.tag = "progressring" + std::to_string(tag_);
    std::weak_ptr<ProgressRing> weak = std::static_pointer_cast<ProgressRing>(shared_from_this());
    p.onComplete = [weak] {
        if (auto r = weak.lock()) {
            // This has to come before moving_ is cleared: follow returns early otherwise, and the
            // wedges could stop short of the leader's last position.
            r->follow();
            r->moving_ = false;
        }
    };
    rt().transitions().to(leader(), std::move(p));
}

void ProgressRing::goToEnd() {
    cancelTweens();
    // The time is in proportion to the way left: about 1014 ms from rest at -5, about 514 ms from
    // 175.
    const double t = 1000 - 1000 * leader()->rotation() / 360;
    moving_ = true;
    engine::TweenParams p;
    p.values = {{"rotation", 355}};
    p.time = t;
    p.tag = "progressring" + std::to_string(tag_);
    std::weak_ptr<ProgressRing> weak = std::static_pointer_cast<ProgressRing>(shared_from_this());
    p.onComplete = [weak] {
        if (auto r = weak.lock()) {
            r->moving_ = false;
            r->reset();
        }
    };
    rt().transitions().to(leader(), std::move(p));
}

void ProgressRing::follow() {
    if (isRemoved()) {
        // A removed ring moves no more.
        cancelTweens();
        if (follower_) rt().enterFrame.remove(std::exchange(follower_, 0));
        moving_ = false;
        return;
    }
    if (!moving_) return;
    const double lead = leader()->rotation();
    // Brings back a leader that goTo hid when called with ms 0.
    leader()->setVisible(lead >= rest);
    // With 73 wedges this is 36, whose target is 180. Wedges from there on show once their
    // rotation reaches 0, the earlier ones from -5.
    const std::size_t half = (wedges_.size() - 1) / 2;  // wedges from 180 degrees on
    for (std::size_t i = 0; i + 1 < wedges_.size(); ++i) {
        const double r = lead <= targets_[i] ? lead : targets_[i];
        wedges_[i]->setRotation(r);
        wedges_[i]->setVisible(i >= half ? r >= 0 : r >= rest);
    }
}

}  // namespace gridmere::progressring

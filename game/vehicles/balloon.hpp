#pragma once
// The hot-air balloon: one object for the run. Every 30 minutes it crosses the whole map in 350 to
// 450 s with its burner flickering; the first tap of a crossing credits 1 gold.
#include <cstdint>
#include <memory>

#include "engine/display.hpp"
#include "engine/signal.hpp"
#include "engine/timer.hpp"
#include "engine/tween.hpp"

namespace gridmere {

class Balloon {
  public:
    // Builds the picture (with its tap handler) and, by day, its ground shadow in the balloon layer.
    static std::shared_ptr<Balloon> make();

    // Starts a crossing (fade in, the move, fade out; the move's end calls `destroy`).
    void init();
    // Ends the crossing; the balloon stays in its layer, invisible, for the next one.
    void destroy();

    // The tap: pays once a crossing on the "ended" phase; any other touch is passed on.
    bool onTouch(const engine::TouchEvent& e);

    engine::GroupPtr graphic;
    std::shared_ptr<engine::Image> image;
    engine::DisplayPtr shadow;  // none when made at night
    bool isActive = false;
    bool canAnimate = false;
    int framesTillBurn = 0;
    engine::TweenId tranID = 0;

  private:
    Balloon() = default;
    void onFrame();
    void burnOut();
    engine::ListenerId frameListener_ = 0;
    engine::TimerId burnTimer_ = 0;
    std::weak_ptr<Balloon> self_;
};

// Makes the balloon the first time, starts a crossing, plays the warning sound and comes again
// 30 minutes later. One chain runs at a time: a call cancels the pending next one.
void newBalloon();
// The balloon, once made (tests, the debug view).
Balloon* currentBalloon();

inline constexpr double balloonRepeatMs = 1800000;

}  // namespace gridmere

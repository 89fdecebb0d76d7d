#pragma once
// The XP ring round the level number: a masked disc with 73 thin wedges that fan out clockwise
// from the top behind a white leader wedge. The leader's rotation is the ring's state (fill f is
// a rotation of f x 360 - 5 degrees); a per-frame follower lets every other wedge follow it up to
// its own 5-degree mark.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display.hpp"
#include "engine/signal.hpp"
#include "engine/timer.hpp"

namespace gridmere::progressring {

class ProgressRing final : public engine::Group {
  public:
    ProgressRing() = default;
    // Moves the fill to `fraction` (clamped to 0..1) over ms; ms 0 or less empties the ring at once
    // and hides even the leader. While a move runs the call is tried again every 500 ms.
    void goTo(double fraction, double ms);
    // Sweeps on to a full turn (about one second from empty), then empties the ring.
    void goToEnd();
    // Empty, with only the leader showing.
    void reset();

    bool moving() const { return moving_; }
    // The wedges by target angle 0, 5, .. 360; the last is the leader.
    const std::vector<std::shared_ptr<engine::Polygon>>& wedges() const { return wedges_; }
    const std::shared_ptr<engine::Polygon>& leader() const { return wedges_.back(); }

  private:
    friend std::shared_ptr<ProgressRing> create(engine::Group* parent);
    void build();
    void follow();
    void cancelTweens();

    std::vector<std::shared_ptr<engine::Polygon>> wedges_;
    std::vector<double> targets_;
    bool moving_ = false;
    engine::ListenerId follower_ = 0;
    std::uint64_t tag_ = 0;
};
using ProgressRingPtr = std::shared_ptr<ProgressRing>;

inline constexpr int wedgeCount = 73;

// A new ring in `parent` (drawn at scale 0.75), empty.
ProgressRingPtr create(engine::Group* parent);

}  // namespace gridmere::progressring

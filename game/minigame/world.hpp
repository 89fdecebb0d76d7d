#pragma once
// The world of a mini-game run: a ball pushed to the right over platforms generated ahead of it
// (each with a ceiling copy 600 above), spikes, a swinging spiked ball, one star and one portal
// placed again and again ahead, power-ups, gravity that flips on ceilings and floors, seven
// backdrop layers with star dots, and the removal of what has scrolled off to the left.
//
// The scene owns one MiniGameWorld: it calls restart() at the start of every run, step() on each
// frame of a live run, stepBall() on every frame while the mini-game is open, pressJump() and
// releaseJump() from its touch area and keys, and takeEvents() to learn what happened (time and
// score to add, death, falls, texts, banners, sounds, bursts). The world draws only into display
// groups; it needs no renderer.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display.hpp"
#include "engine/physics.hpp"
#include "engine/timerscope.hpp"

namespace engine {
class Emitter;
}

namespace gridmere::minigame {

// Screen measures in content units: the visible width and height (whole units) and its top-left
// corner (negative where letterbox margins widen the screen).
struct ScreenMeasures {
    int W = 800, H = 600;
    double X0 = 0, Y0 = 0;
    double D() const { return H - Y0; }
    // Content x at which the camera holds the ball.
    double cameraLead() const;
};

struct Abilities {
    int trail = 0, jump = 0, gliding = 0;  // 0 .. 3
    bool shield = false;
};

enum class PowerUp { Trail, Jump, Gliding, Shield, InvertGravity, SlowMotion };

// The power-up a star deals, by the levels held and the run's level; `forced` is set when the
// trail was chosen because it lagged behind the level.
PowerUp choosePowerUp(const Abilities& a, int runLevel, std::mt19937_64& rng, bool* forced = nullptr);
// Forward speed up to which the ball is pushed at x.
double speedLimitAt(double x);
// One in how many platforms made with the ball at x carries a spike (0: none).
int spikeOddsAt(double x);
// The platform colour of number 1 .. 7 (any other: white).
engine::Color colourByNumber(int n);

struct FlyingText {
    enum class Target { Score, Time };
    double x = 0, y = 0;  // content point it starts from
    std::string text;
    Target target = Target::Score;
};

struct Banner {
    std::string text;
    engine::Color colour{1, 1, 1, 1};
    bool praise = false;  // a landing's praise: shown in English only
};

enum class Burst { Star, Ring, Spike };

struct WorldEvents {
    int score = 0;         // to add to the run's score
    int seconds = 0;       // to add to the countdown
    bool died = false;     // an unshielded hazard hit the ball: the run is lost
    bool fellOut = false;  // the ball left the band of play: the run is lost
    std::vector<FlyingText> texts;
    std::vector<Banner> banners;
    std::vector<std::string> sounds;  // "pick", "jump"
    std::vector<Burst> bursts;        // at the ball, 20 units higher
};

class MiniGameWorld {
  public:
    // Builds the physics world (200 units a metre, gravity 10 down, started), the backdrop layers
    // and `worldGroup` in `view` (backdrop behind), the ball, the star, the portal and the spiked ball.
    MiniGameWorld(engine::Group* view, ScreenMeasures screen);
    ~MiniGameWorld();
    MiniGameWorld(const MiniGameWorld&) = delete;
    MiniGameWorld& operator=(const MiniGameWorld&) = delete;

    // Start of a run: every field to its start value, the ball alive at (100, 100) at rest, the
    // backdrop made again, platforms and everything scrolled-off removed, physics running at time
    // scale 1 with gravity 10 down. The jump may be held `jumpFramesLimit` frames.
    void restart(int jumpFramesLimit);
    // One frame of a live run: camera, spin, platforms, velocity, speed limit, slow motion,
    // backdrop, star/portal/spiked ball, clean-up every fifth frame, layers, colours, fall check.
    void step();
    // The ball's own frame work (its emitters follow it, the trail): also while the run is lost.
    void stepBall();
    // Stops the physics (the run is lost) and the ball's effects.
    void pause();
    void kill();

    void pressJump();
    void releaseJump();

    // What happened since the last call.
    WorldEvents takeEvents();

    // The run's level, counted by the scene.
    void setRunLevel(int level) { runLevel_ = level; }
    int runLevel() const { return runLevel_; }

    // Measures and state, for the scene and tests.
    struct Piece;
    engine::physics::World& physics() { return physics_; }
    engine::Group* worldGroup() const { return worldGroup_.get(); }
    engine::physics::Body& ballBody() const { return *ballBody_; }
    double ballX() const;
    double ballY() const;
    bool alive() const { return alive_; }
    bool onPlatform() const { return onPlatform_; }
    int airJumps() const { return jumps_; }
    double mapX() const { return mapX_; }
    double mapY() const { return mapY_; }
    double gravityY() const { return gravityY_; }
    bool gravityUp() const { return gravityUp_; }
    double speedLimit() const { return speedLimit_; }
    int itemsCollectedInJump() const { return items_; }
    const Abilities& ability() const { return ability_; }
    int plainStarCount() const { return plainStarCount_; }
    bool trailForced() const { return trailForced_; }
    std::optional<double> slowDown() const { return slowDown_; }
    double powerUpX() const { return powerUpX_; }
    double portalX() const { return portalX_; }
    double spikedBallX() const { return spikedBallX_; }
    std::size_t cullingCount() const { return culling_.size(); }
    int silhouettes(int layer) const;  // layer 1 .. 6
    engine::Color platformColour() const { return colour_; }
    const std::vector<std::shared_ptr<Piece>>& culling() const { return culling_; }
    Piece& star() const { return *star_; }
    Piece& portal() const { return *portal_; }
    Piece& spikedBall() const { return *spikedBall_; }
    bool starIsPowerUp() const { return starPowerUp_; }

    // Adds the next platform (with its spikes and ceiling copy).
    void newPlatform();
    // Adds silhouettes to the backdrop layers by the measured frame rate.
    void populateParallax();
    // Plays a burst at the ball's screen position 20 units higher, in `above` (drawn over the
    // scene), removed after 1000 ms.
    void playBurst(Burst kind, engine::Group* above);
    // Deals a power-up as a touched power-up star would, with its banner.
    void dealPowerUp(PowerUp p);

    struct Piece {
        enum class Kind { Bottom, Top, Spike, Star, Portal, SpikedBall, Silhouette };
        Kind kind = Kind::Bottom;
        engine::DisplayPtr object;
        engine::physics::BodyPtr body;
        std::shared_ptr<engine::Emitter> emitter;  // the portal's
        engine::DisplayPtr glow;                   // the star's
        bool active = false;
        double angle = 0;  // the spiked ball's swing
        bool hazard() const { return kind == Kind::Spike || kind == Kind::SpikedBall; }
    };

  private:
    long long roll(long long lo, long long hi);
    engine::DisplayPtr picture(engine::Group* g, const char* frame, double w, double h);
    std::shared_ptr<engine::RoundedRect> newBlock(engine::Group* g, double w, double h, double x, double y);
    std::shared_ptr<Piece> addStatic(Piece::Kind kind, double w, double h, double x, double y);
    void addSpike(double centreX, double w, double faceY, bool hanging);
    void makeBackdrop();
    void clearRun();
    void applyGravity();
    void onContact(engine::physics::CollisionEvent& e);
    void touchPlatform(const Piece& p);
    void touchStar();
    void touchPortal();
    void touchHazard(Piece& p);
    void retire(Piece& p, bool shrink);
    void placePickups();
    void cleanUp();
    void stepColours();
    engine::Point ballOnScreen() const;

    ScreenMeasures screen_;
    engine::physics::World physics_;
    std::mt19937_64 rng_;
    engine::Group* view_ = nullptr;
    engine::GroupPtr worldGroup_;
    std::vector<engine::GroupPtr> layers_;  // 1 .. 7 at index 0 .. 6
    std::vector<engine::DisplayPtr> dots_;
    engine::DisplayPtr ball_;
    engine::physics::BodyPtr ballBody_;
    std::shared_ptr<engine::Emitter> fire_, sparkles_, shieldFx_;
    std::shared_ptr<Piece> star_, portal_, spikedBall_;
    std::unordered_map<const engine::physics::Body*, std::weak_ptr<Piece>> byBody_;
    std::vector<std::shared_ptr<Piece>> culling_;
    WorldEvents events_;

    // Run fields.
    double mapX_ = 0, mapY_ = 0;
    bool firstPlatform_ = true;
    double powerUpX_ = 2000, portalX_ = 5000, spikedBallX_ = 30000;
    double speedLimit_ = 500;
    int jumpFramesLimit_ = 50, jumpFrames_ = 0;
    bool jump_ = false;
    bool gravityUp_ = false;
    double gravityY_ = 10;
    Abilities ability_;
    int items_ = 0;
    std::optional<double> slowDown_;
    double parallaxX_ = 0;
    double trailLastX_ = 0, trailLastY_ = 0;
    int runLevel_ = 1;
    bool trailForced_ = false;
    int plainStarCount_ = 0;
    bool starPowerUp_ = false;
    bool onPlatform_ = false;
    int jumps_ = 0;
    double trailSize_ = 50;
    bool alive_ = true;
    bool lost_ = false;
    std::uint64_t frames_ = 0;

    // The platform colour cycle runs on across runs.
    engine::Color colourFrom_, colourTo_, colour_;
    int colourNumber_ = 6, colourStep_ = 1;

    // The world's own timers (the bursts' removal), cancelled with it.
    engine::TimerScope timers_;
};

}  // namespace gridmere::minigame

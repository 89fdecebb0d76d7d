/*
 * Drives an endless run: step() moves the camera, lays platforms ahead of the ball, steers its
 * velocity, places pick-ups and discards what has scrolled off, while stepBall() moves the
 * emitters and draws the trail. Physics contacts come in through onContact(), which finds the
 * touched piece by its body and changes gravity, abilities or life. Results for the scene (score,
 * seconds, sounds, banners, texts, death) gather in events_ until takeEvents() hands them over.
 * Platforms, spikes and silhouettes are owned by culling_ and destroyed when passed; the star,
 * portal and spiked ball are single pieces that are hidden and placed again. restart() has to run
 * before a new run, as it also undoes pause().
 */
#include "minigame/world.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/easing.hpp"
#include "engine/particles.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/timer.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"

namespace gridmere::minigame {

using engine::physics::BodyDef;
using engine::physics::BodyType;
using engine::physics::ShapeDef;
using Kind = MiniGameWorld::Piece::Kind;

namespace {
constexpr double kBallStartX = 100, kBallStartY = 100;
// Measured from centre to centre. Floor and ceiling share one height of 50 to 150, so the open
// space between them is 450 to 550.
constexpr double kCeilingAbove = 600;
constexpr double kRetireBehind = 300;
// Calls of stepColours() that one fade between two neighbouring colours takes.
constexpr int kColourSteps = 500;

// Scales obj down over 500 ms. A null obj is ignored, which lets retire() pass the glow of a piece
// that has none. The completion callback holds a weak pointer, so it neither keeps the object
// alive nor touches one that is gone.
void shrinkAway(const engine::DisplayPtr& obj, bool hideAfter) {
    if (!obj) return;
    engine::TweenParams t;
    t.values = {{"xScale", 0.001}, {"yScale", 0.001}};
    t.time = 500;
    std::weak_ptr<engine::DisplayObject> weak = obj;
    if (hideAfter)
        t.onComplete = [weak] {
            if (auto o = weak.lock()) o->setVisible(false);
        };
    engine::runtime().transitions().to(obj, t);
}

void startEmitter(const std::shared_ptr<engine::Emitter>& e) {
    if (e) e->start();
}
void stopEmitter(const std::shared_ptr<engine::Emitter>& e) {
    if (e) e->stop();
}
}  // namespace

// The content x at which step() holds the ball: a quarter of the screen width, capped at 300. A
// width of 800 gives 200, and from 1200 upwards it stays 300.
double ScreenMeasures::cameraLead() const {
    return std::clamp(200.0 * W / 800.0, 0.0, 300.0);
}

// Trail comes first: while its level lags behind the run level it is returned without a draw, and
// *forced is set. At run level 4 a trail of 1 is still below 2, so Trail is forced. Otherwise one
// entry of the offer is drawn with equal chances. forced may be null.
PowerUp choosePowerUp(const Abilities& a, int runLevel, std::mt19937_64& rng, bool* forced) {
    if (forced) *forced = false;
    if (a.trail < 1 || (runLevel > 3 && a.trail < 2) || (runLevel > 6 && a.trail < 3)) {
        if (forced) *forced = true;
        return PowerUp::Trail;
    }
    std::vector<PowerUp> offer;
    if (a.trail < 3) offer.push_back(PowerUp::Trail);
    if (a.jump < 3) offer.push_back(PowerUp::Jump);
    if (a.gliding < 3) offer.push_back(PowerUp::Gliding);
    if (runLevel > 5 && !a.shield) offer.push_back(PowerUp::Shield);
    // These two have no level to max out and are offered unconditionally, so the list is never
    // empty and size() - 1 below cannot wrap around.
    offer.push_back(PowerUp::InvertGravity);
    offer.push_back(PowerUp::SlowMotion);
    std::uniform_int_distribution<std::size_t> pick(0, offer.size() - 1);
    return offer[pick(rng)];
}

// Flat at 500 up to x = 10000, then 1 more for each full 500 travelled: x = 20000 gives 520.
double speedLimitAt(double x) {
    return x > 10000 ? 500 + std::floor((x - 10000) / 500) : 500;
}

// The n of a "1 in n" chance, with 0 meaning no spikes at all. The bounds are exclusive: exactly
// 20000 still gives 0, and anything above it gives 5.
int spikeOddsAt(double x) {
    if (x > 80000) return 2;
    if (x > 60000) return 3;
    if (x > 40000) return 4;
    if (x > 20000) return 5;
    return 0;
}

engine::Color colourByNumber(int n) {
    switch (n) {
        case 1:
            return {1, 0, 0, 1};
        case 2:
            return {1, 0.5f, 0, 1};
        case 3:
            return {1, 0.9f, 0.1f, 1};
        case 4:
            return {0, 1, 0, 1};
        case 5:
            return {0, 1, 1, 1};
        case 6:
            return {1, 0.1f, 0.8f, 1};
        case 7:
            return {0.6f, 0.25f, 0.8f, 1};
        default:
            return {1, 1, 1, 1};
    }
}

// Layers are created before the world group, so the backdrop lies behind the run. The first six
// layers hold silhouettes and the seventh the dots. The contact listener captures this, so the
// object has to stay at one address while the ball's body lives.
MiniGameWorld::MiniGameWorld(engine::Group* view, ScreenMeasures screen)
    : screen_(screen), rng_(engine::randomSeed() ^ 0x6d696e6967616d65ull), view_(view) {
    physics_.setScale(200);
    physics_.setGravity(0, gravityY_);
    physics_.start();

    colourFrom_ = colourByNumber(5);
    colourTo_ = colourByNumber(6);
    colour_ = colourFrom_;

    for (int i = 0; i < 7; ++i) layers_.push_back(engine::display::newGroup(view_));
    worldGroup_ = engine::display::newGroup(view_);
    makeBackdrop();

    // The ball.
    ball_ = picture(worldGroup_.get(), "ball", 55, 55);
    ball_->setPosition(kBallStartX, kBallStartY);
    BodyDef ballDef;
    ballDef.shapes = {ShapeDef::circle(25).material(1, 1, 0)};
    ballDef.fixedRotation = true;
    ballBody_ = physics_.addBody(ball_, ballDef);
    ballBody_->collision.add([this](engine::physics::CollisionEvent& e) { onContact(e); });
    fire_ = engine::particles::newEmitter(worldGroup_.get(), "minigame/effects/fire.json");
    sparkles_ = engine::particles::newEmitter(worldGroup_.get(), "minigame/effects/sparkles.json");
    shieldFx_ = engine::particles::newEmitter(worldGroup_.get(), "minigame/effects/shield.json");
    if (fire_) fire_->setEmitInto(worldGroup_);
    if (sparkles_) sparkles_->setEmitInto(worldGroup_);
    // Leaves the three ball emitters stopped until dealPowerUp() starts them.
    kill();

    // Builds a piece that lasts as long as the world. It is a sensor, so the ball passes through
    // it and only the contact is reported. It is not put in culling_, so clearRun() and cleanUp()
    // leave it and its byBody_ entry alone. byBody_ holds weak pointers; the member that receives
    // the result is the owner.
    auto kinematic = [this](const engine::DisplayPtr& obj, ShapeDef shape, Kind kind) {
        auto p = std::make_shared<Piece>();
        p->kind = kind;
        p->object = obj;
        BodyDef d;
        d.type = BodyType::Kinematic;
        d.shapes = {shape.asSensor()};
        p->body = physics_.addBody(obj, d);
        obj->setVisible(false);
        byBody_[p->body.get()] = p;
        return p;
    };

    // The star and its glow.
    auto glow = picture(worldGroup_.get(), "starburst", 150, 150);
    glow->setBlendMode(engine::BlendMode::Add);
    glow->setFillColor(0.4f, 0.4f, 1);
    glow->setAlpha(0.3);
    glow->setVisible(false);
    auto starPic = picture(worldGroup_.get(), "star", 65, 65);
    starPic->setBlendMode(engine::BlendMode::Screen);
    star_ = kinematic(starPic, ShapeDef::circle(32), Kind::Star);
    star_->glow = glow;
    star_->body->setAngularVelocity(50);

    // The portal: an invisible box with its particles.
    auto portalBox = engine::display::newRect(worldGroup_.get(), 0, 0, 20, 80);
    portalBox->setAlpha(0);
    portal_ = kinematic(portalBox, ShapeDef::box(20, 80), Kind::Portal);
    portal_->emitter = engine::particles::newEmitter(worldGroup_.get(), "minigame/effects/portal.json");
    stopEmitter(portal_->emitter);

    spikedBall_ =
        kinematic(picture(worldGroup_.get(), "spikedball", 50, 50), ShapeDef::circle(22), Kind::SpikedBall);

    ball_->toFront();
}

MiniGameWorld::~MiniGameWorld() {
    for (auto& p : culling_) {
        if (p->body) p->body->remove();
        if (p->object) p->object->removeSelf();
    }
    for (auto& g : layers_) g->removeSelf();
    if (worldGroup_) {
        // A shake may still be running on the group when the world is destroyed.
        engine::runtime().transitions().cancelTarget(worldGroup_.get());
        worldGroup_->removeSelf();
    }
}

// Both ends are included. Reversed bounds are swapped because the standard distribution requires
// lo <= hi; callers compute some bounds from the screen size.
long long MiniGameWorld::roll(long long lo, long long hi) {
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<long long>(lo, hi)(rng_);
}

engine::DisplayPtr MiniGameWorld::picture(engine::Group* g, const char* frame, double w, double h) {
    if (auto img = assetsManager.getImage(g, frame, w, h).image) return img;
    // Without the sheets (headless checks) a plain shape of the same size stands in.
    return engine::display::newRect(g, 0, 0, w, h);
}

// x and y are the block's centre. A non-positive width or height turns both into 64, and a width
// below 64 is raised to 64 while the height stays. Callers that need the real width must therefore
// read it from the block, as populateParallax() does. The fill is the colour of the moment and
// does not follow later changes.
std::shared_ptr<engine::RoundedRect> MiniGameWorld::newBlock(engine::Group* g, double w, double h, double x,
                                                             double y) {
    if (w <= 0 || h <= 0) w = h = 64;
    w = std::max(w, 64.0);
    auto r = engine::display::newRoundedRect(g, x, y, w, h, 5);
    r->setFillColor(colour_);
    r->setStrokeColor(0, 0, 0);
    r->setStrokeWidth(1);
    return r;
}

double MiniGameWorld::ballX() const {
    return ball_->x();
}
double MiniGameWorld::ballY() const {
    return ball_->y();
}

// layer counts from 1, while layers_ is indexed from 0. The seventh layer holds dots, not
// silhouettes, so it gives 0 like any number out of range.
int MiniGameWorld::silhouettes(int layer) const {
    if (layer < 1 || layer > 6) return 0;
    return static_cast<int>(layers_[static_cast<std::size_t>(layer - 1)]->numChildren());
}

engine::Point MiniGameWorld::ballOnScreen() const {
    return ball_->localToContent(0, 0);
}

// Empties all seven layers and fills the last one with dots. The silhouette layers fade with their
// number, from 0.25 for the first to 0 for the sixth. dots_ is cleared along with the layers
// because its entries were children of the seventh.
void MiniGameWorld::makeBackdrop() {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        auto& layer = layers_[i];
        while (layer->numChildren() > 0) layer->child(0)->removeSelf();
        layer->setX(0);
        int n = static_cast<int>(i) + 1;
        layer->setAlpha(n == 7 ? 1.0 : std::max(0.0, 0.3 - 0.05 * n));
    }
    dots_.clear();
    const double D = screen_.D();
    for (double x = screen_.X0; x <= screen_.X0 + screen_.W; x += 10) {
        double side = 0.5 * static_cast<double>(roll(1, 3));
        double y = static_cast<double>(roll(0, static_cast<long long>(D)));
        auto dot = engine::display::newRect(layers_[6].get(), x, y, side, side);
        // Dots fade towards the bottom: opaque at y = 0, half at H / 2, gone from H on.
        dot->setAlpha(std::clamp(1 - y / screen_.H, 0.0, 1.0));
        dots_.push_back(dot);
    }
}

// Adds at most one silhouette per layer and call, up to a count that depends on the measured frame
// rate. An average of 28 allows 3 per layer, up to 160 wide; above 35 it is 5 per layer, up to 200
// wide. Without a measurement (0 or less) 60 is assumed.
void MiniGameWorld::populateParallax() {
    double fps = gameStats.avgFPS > 0 ? gameStats.avgFPS : 60;
    int n = 5;
    double w = 200, h = screen_.H - 200;
    if (fps <= 20)
        n = 1, w = 120, h = screen_.H - 320;
    else if (fps <= 25)
        n = 2, w = 140, h = screen_.H - 290;
    else if (fps <= 30)
        n = 3, w = 160, h = screen_.H - 260;
    else if (fps <= 35)
        n = 4, w = 180, h = screen_.H - 230;
    for (int i = 1; i <= 6; ++i) {
        if (silhouettes(i) >= n) continue;
        double sw = static_cast<double>(roll(50, static_cast<long long>(w)));
        double sh = static_cast<double>(roll(50, std::max(50LL, static_cast<long long>(h))));
        // Layer i is shifted by the world's x divided by 3i, so ballX() / 3i makes up for the
        // scroll so far. The rest puts the block's left edge near the right border, with up to 400
        // of random extra.
        double left = ballX() / (3.0 * i) + static_cast<double>(roll(0, 400)) + (screen_.W - screen_.X0);
        auto block = newBlock(layers_[static_cast<std::size_t>(i - 1)].get(), sw, sh, 0, 0);
        // Places the block by its centre so that its foot ends 10 below H.
        block->setPosition(left + block->width() / 2, screen_.H + 10 - sh / 2);
        auto p = std::make_shared<Piece>();
        p->kind = Kind::Silhouette;
        p->object = block;
        culling_.push_back(p);
    }
}

// The map entry goes before the body is removed: the key is the body's address, and a later body
// could be given the same one. Silhouettes have no body, hence the check.
void MiniGameWorld::clearRun() {
    for (auto& p : culling_) {
        if (p->body) {
            byBody_.erase(p->body.get());
            p->body->remove();
        }
        if (p->object) p->object->removeSelf();
    }
    culling_.clear();
}

// Puts the run's state back to its start and sets the physics going again. jumpFramesLimit caps
// how many steps a held jump lasts. populateParallax() comes last because it reads the ball's
// position, which has to be reset first.
void MiniGameWorld::restart(int jumpFramesLimit) {
    clearRun();
    makeBackdrop();
    events_ = {};
    // 0 is also the mark by which newPlatform() recognises the first platform of a run.
    mapX_ = 0;
    mapY_ = screen_.D() + 100;
    firstPlatform_ = true;
    powerUpX_ = 2000, portalX_ = 5000, spikedBallX_ = 30000;
    speedLimit_ = 500;
    jumpFramesLimit_ = jumpFramesLimit;
    jumpFrames_ = 0;
    jump_ = false;
    gravityUp_ = false;
    gravityY_ = 10;
    ability_ = {};
    items_ = 0;
    slowDown_.reset();
    parallaxX_ = 0;
    trailLastX_ = trailLastY_ = 0;
    runLevel_ = 1;
    trailForced_ = false;
    plainStarCount_ = 0;
    onPlatform_ = false;
    jumps_ = 0;
    trailSize_ = 50;
    alive_ = true;
    lost_ = false;
    kill();

    // After a death the shake tweens may still be pending. They add to x, so they would push the
    // group away from the origin set next.
    engine::runtime().transitions().cancelTarget(worldGroup_.get());
    worldGroup_->setPosition(0, 0);
    ball_->setPosition(kBallStartX, kBallStartY);
    ballBody_->setLinearVelocity(0, 0);
    ballBody_->setAwake(true);
    // A run can end during slow motion, and dropping slowDown_ alone would leave the physics at
    // 0.75.
    physics_.setTimeScale(1);
    applyGravity();
    physics_.start();
    populateParallax();
}

void MiniGameWorld::applyGravity() {
    physics_.setGravity(0, gravityY_);
}

// lost_ also stops the camera in step() and makes onContact() ignore new touches. restart() undoes
// both halves.
void MiniGameWorld::pause() {
    lost_ = true;
    physics_.pause();
}

// Stops the effects only; the levels in ability_ stay as they are.
void MiniGameWorld::kill() {
    stopEmitter(fire_);
    stopEmitter(sparkles_);
    stopEmitter(shieldFx_);
}

// The reset after the move is needed: moving empties the lists at best, while plain numbers such
// as the score and the seconds keep their values and would be counted again at the next call.
WorldEvents MiniGameWorld::takeEvents() {
    WorldEvents out = std::move(events_);
    events_ = {};
    return out;
}

// From a platform the jump is free and starts a new count of items_ for the move bonus. In the air
// it uses up one of jumps_, which landing refills from ability_.jump; at level 1 that is one extra
// jump per landing. With none left the press is ignored.
void MiniGameWorld::pressJump() {
    if (!onPlatform_ && jumps_ <= 0) return;
    // 0 tells the next step() to stop the vertical motion before it pushes.
    jumpFrames_ = 0;
    jump_ = true;
    if (!onPlatform_)
        --jumps_;
    else
        items_ = 0;
    onPlatform_ = false;
    events_.sounds.push_back("jump");
}

void MiniGameWorld::releaseJump() {
    jump_ = false;
}

// Makes a solid floor or ceiling block, with its colour at the edge facing the ball and black at
// the far one. culling_ owns the piece and byBody_ lets a contact find it.
std::shared_ptr<MiniGameWorld::Piece> MiniGameWorld::addStatic(Kind kind, double w, double h, double x,
                                                               double y) {
    auto block = newBlock(worldGroup_.get(), w, h, x, y);
    block->setBlendMode(engine::BlendMode::Add);
    block->setStrokeColor(colour_.r, colour_.g, colour_.b);
    engine::Gradient g;
    g.direction = engine::Gradient::Direction::Down;
    if (kind == Kind::Bottom) {
        block->setAlpha(0.75);
        g.from = colour_, g.to = {0, 0, 0, 1};
    } else {
        g.from = {0, 0, 0, 1}, g.to = colour_;
    }
    block->setGradient(g);
    auto p = std::make_shared<Piece>();
    p->kind = kind;
    p->object = block;
    BodyDef d;
    d.type = BodyType::Static;
    d.shapes = {ShapeDef::box(w, h).material(1, 0, 0)};
    p->body = physics_.addBody(block, d);
    byBody_[p->body.get()] = p;
    culling_.push_back(p);
    return p;
}

// faceY is the platform edge the spike sits on: the top of a floor, or the underside of a ceiling
// when hanging. The spike is shifted at random but kept off the ends: a width of 400 allows 150 to
// either side, and 100 or less puts it in the middle.
void MiniGameWorld::addSpike(double centreX, double w, double faceY, bool hanging) {
    double s = static_cast<double>(roll(20, 30));
    long long spread = std::max(0LL, static_cast<long long>(w / 2 - 50));
    double x = centreX + static_cast<double>(roll(-spread, spread));
    auto pic = picture(worldGroup_.get(), "spike", s, s);
    pic->setPosition(x, hanging ? faceY + s / 2 : faceY - s / 2);
    if (hanging) pic->setRotation(180);
    auto p = std::make_shared<Piece>();
    p->kind = Kind::Spike;
    p->object = pic;
    // onContact() skips inactive pieces, so without this the spike would do no harm.
    p->active = true;
    BodyDef d;
    d.type = BodyType::Kinematic;
    d.shapes = {ShapeDef::box(s, s).asSensor()};
    p->body = physics_.addBody(pic, d);
    byBody_[p->body.get()] = p;
    culling_.push_back(p);
}

// Appends one floor to the right of mapX_, the right edge of the last one, and moves mapX_ and
// mapY_ on to it. Heights wander by up to 80 from the previous platform. Beyond x = 10000 the
// upper limits grow: at 12000, k is 10, so widths reach 1010 and gaps 210.
void MiniGameWorld::newPlatform() {
    const double bx = ballX();
    const double k = bx > 10000 ? (bx - 10000) / 200 : 0;
    double w = static_cast<double>(roll(200, static_cast<long long>(1000 + k)));
    double h = static_cast<double>(roll(50, 150));
    double gap = static_cast<double>(roll(25, static_cast<long long>(200 + k)));
    double y = mapY_ - static_cast<double>(roll(-80, 80));
    double left = mapX_ + gap;
    // The first floor is fixed at 1000 wide from x = 0, so that it lies below the ball's start at
    // x = 100.
    if (mapX_ == 0) {
        w = 1000;
        left = 0;
    }
    double cx = left + w / 2;
    addStatic(Kind::Bottom, w, h, cx, y);
    mapX_ = left + w;
    mapY_ = y;
    const int odds = spikeOddsAt(bx);
    if (odds > 0 && roll(1, odds) == 1) addSpike(cx, w, y - h / 2, false);
    // The first floor gets no ceiling. Later ones get one of the same size, with its own draw for
    // a hanging spike.
    if (!firstPlatform_) {
        double cy = y - kCeilingAbove;
        addStatic(Kind::Top, w, h, cx, cy);
        if (odds > 0 && roll(1, odds) == 1) addSpike(cx, w, cy + h / 2, true);
    }
    firstPlatform_ = false;
    // New blocks are added on top of the group and would cover the ball.
    ball_->toFront();
}

// Bodies not in the map, or whose piece is already gone, are ignored. The end of a platform
// contact is handled before the lost_ check, so onPlatform_ is still cleared after the run is
// over.
void MiniGameWorld::onContact(engine::physics::CollisionEvent& e) {
    auto it = byBody_.find(e.other);
    if (it == byBody_.end()) return;
    auto piece = it->second.lock();
    if (!piece) return;
    using Phase = engine::physics::CollisionEvent::Phase;
    const bool platform = piece->kind == Kind::Bottom || piece->kind == Kind::Top;
    if (e.phase == Phase::Ended) {
        if (platform) onPlatform_ = false;
        return;
    }
    if (e.phase != Phase::Began || lost_) return;
    if (platform) return touchPlatform(*piece);
    // Retired pick-ups and hazards that were hit stay harmless.
    if (!piece->active) return;
    switch (piece->kind) {
        case Kind::Star:
            return touchStar();
        case Kind::Portal:
            return touchPortal();
        case Kind::Spike:
        case Kind::SpikedBall:
            return touchHazard(*piece);
        default:
            return;
    }
}

// Landing refills the air jumps, ends a held jump and pays the bonus for things picked up since
// the last platform. Gravity changes only when the ball lands on the other side: touching a
// ceiling while gravityUp_ is false makes the pull point up, so the ball stays there.
void MiniGameWorld::touchPlatform(const Piece& p) {
    onPlatform_ = true;
    jumps_ = ability_.jump;
    // 0 means "no previous point", so stepBall() does not fill in the trail between the flight and
    // the landing.
    trailLastX_ = 0;
    const double size = 10 - 2 * ability_.gliding;
    if (p.kind == Kind::Bottom && gravityUp_) {
        gravityUp_ = false;
        gravityY_ = size;
    } else if (p.kind == Kind::Top && !gravityUp_) {
        gravityUp_ = true;
        gravityY_ = -size;
    }
    applyGravity();
    jump_ = false;
    // One item pays nothing, two pay 30, three 40, and four or more 50.
    int bonus = 0;
    const char* praise = nullptr;
    if (items_ > 3)
        bonus = 50, praise = "FANTASTIC MOVE";
    else if (items_ == 3)
        bonus = 40, praise = "GREAT MOVE";
    else if (items_ == 2)
        bonus = 30, praise = "NICE MOVE";
    if (bonus) {
        events_.score += bonus;
        events_.banners.push_back({praise, {1, 0.5f, 0, 1}, true});
        events_.texts.push_back({screen_.X0 + screen_.W / 2.0, screen_.Y0 + screen_.H / 2.0,
                                 "+" + std::to_string(bonus), FlyingText::Target::Score});
    }
    items_ = 0;
}

// Clearing active first makes further contacts harmless. The body and the object are kept, since
// the star, portal and spiked ball are shown again later and a spike waits for cleanUp().
void MiniGameWorld::retire(Piece& p, bool shrink) {
    p.active = false;
    if (p.body) p.body->setLinearVelocity(0, 0);
    if (shrink) {
        shrinkAway(p.object, true);
        shrinkAway(p.glow, true);
    } else {
        p.object->setVisible(false);
        if (p.glow) p.glow->setVisible(false);
    }
    stopEmitter(p.emitter);
}

void MiniGameWorld::touchStar() {
    ++items_;
    events_.sounds.push_back("pick");
    events_.seconds += 10;
    events_.bursts.push_back(Burst::Star);
    retire(*star_, true);
    // Whether this star carries a power-up was settled in placePickups(); which one is chosen
    // here, from the abilities at the moment of the touch.
    if (starPowerUp_) {
        bool forced = false;
        PowerUp p = choosePowerUp(ability_, runLevel_, rng_, &forced);
        if (forced) trailForced_ = true;
        dealPowerUp(p);
    }
    auto at = ballOnScreen();
    events_.texts.push_back({at.x, at.y, "+10", FlyingText::Target::Time});
}

// Raises the ability, capped at level 3, and picks the banner from the new level. The Trail levels
// differ in kind: 1 draws pictures behind the ball, 2 starts the fire instead, and 3 adds sparkles
// and brings the pictures back at half size, with the fire still burning.
void MiniGameWorld::dealPowerUp(PowerUp p) {
    auto banner = [this](const char* text) { events_.banners.push_back({text, {1, 1, 1, 1}, false}); };
    auto level = [](int n, const char* a, const char* b, const char* c) {
        return n <= 1 ? a : n == 2 ? b : c;
    };
    switch (p) {
        case PowerUp::Trail:
            ability_.trail = std::min(3, ability_.trail + 1);
            if (ability_.trail == 2) startEmitter(fire_);
            if (ability_.trail == 3) {
                trailSize_ = 25;
                startEmitter(sparkles_);
            }
            banner(level(ability_.trail, "TRAIL", "DOUBLE TRAIL", "MAX TRAIL"));
            break;
        case PowerUp::Jump:
            ability_.jump = std::min(3, ability_.jump + 1);
            banner(level(ability_.jump, "DOUBLE JUMP", "TREBLE JUMP", "MAX JUMP"));
            break;
        case PowerUp::Gliding: {
            ability_.gliding = std::min(3, ability_.gliding + 1);
            const double size = 9 - ability_.gliding;  // 8, 7, 6
            // Keeps the direction of the pull, so gliding taken while gravity is inverted does not
            // turn it back.
            gravityY_ = gravityY_ < 0 ? -size : size;
            applyGravity();
            banner(level(ability_.gliding, "GLIDING", "DOUBLE GLIDING", "MAX GLIDING"));
            break;
        }
        case PowerUp::Shield:
            ability_.shield = true;
            startEmitter(shieldFx_);
            banner("SHIELD");
            break;
        case PowerUp::InvertGravity:
            // gravityUp_ is left alone here. It tells which side the ball last landed on and
            // follows in touchPlatform() once the ball arrives.
            gravityY_ = -gravityY_;
            applyGravity();
            banner("INVERT GRAVITY");
            break;
        case PowerUp::SlowMotion:
            // A counter rather than a speed at first; step() counts it up and uses it as the time
            // scale near the end.
            slowDown_ = -10;
            physics_.setTimeScale(0.75);
            banner("SLOW MOTION");
            break;
    }
}

// The position is in content coordinates, so above should be a group that does not scroll with the
// world. The emitter is removed after 1000 ms through a weak pointer, as its group may have gone
// sooner.
void MiniGameWorld::playBurst(Burst kind, engine::Group* above) {
    const char* file = kind == Burst::Star   ? "minigame/effects/goldstars.json"
                       : kind == Burst::Ring ? "minigame/effects/whiteexplosion.json"
                                             : "minigame/effects/explosion.json";
    auto e = engine::particles::newEmitter(above, file);
    if (!e) return;
    const auto at = ballOnScreen();
    e->setPosition(at.x, at.y - 20);
    if (kind == Burst::Spike) e->setScale(2, 1);
    std::weak_ptr<engine::Emitter> weak = e;
    timers_.performWithDelay(1000, [weak](const engine::TimerEvent&) {
        if (auto live = weak.lock()) live->removeSelf();
    });
}

void MiniGameWorld::touchPortal() {
    // Counts towards the move bonus just like a star.
    ++items_;
    events_.bursts.push_back(Burst::Ring);
    retire(*portal_, true);
    events_.sounds.push_back("pick");
    events_.score += 50;
    events_.seconds += 5;
    auto at = ballOnScreen();
    events_.texts.push_back({at.x, at.y, "+50", FlyingText::Target::Score});
    events_.texts.push_back({at.x, at.y, "+5", FlyingText::Target::Time});
}

void MiniGameWorld::touchHazard(Piece& p) {
    // The hazard stays a sensor once hit: shrunk out of sight it must not block the ball.
    retire(p, true);
    // A shield takes exactly one hit: it is used up and the run goes on, with the hazard already
    // retired.
    if (ability_.shield) {
        ability_.shield = false;
        stopEmitter(shieldFx_);
        return;
    }
    // The shake: seven moves of the world that together bring it back where it stood.
    const double moves[] = {10, -20, 30, -40, 30, -20, 10};
    // Each move starts when the one before ends, 280 ms in all. The group stands at 10, -10, 20,
    // -20, 10, -10 and finally 0 from its place.
    for (int i = 0; i < 7; ++i) {
        engine::TweenParams t;
        t.values = {{"x", moves[i]}};
        t.delta = true;
        t.time = 40;
        t.delay = 40.0 * i;
        t.easing = engine::easing::inOutBack;
        engine::runtime().transitions().to(worldGroup_, t);
    }
    // Sets lost_, which also keeps step() from writing the group's x over the shake.
    pause();
    alive_ = false;
    events_.bursts.push_back(Burst::Spike);
    kill();
    events_.died = true;
}

// Each kind has a trigger x. Once the ball passes it, the piece appears one screen width beyond
// the trigger, and the trigger moves on by a random distance. With W = 800 the first star is
// triggered at 2000 and stands at 2800, and the next trigger lies between 3601 and 5700.
void MiniGameWorld::placePickups() {
    const double bx = ballX();
    const double W = screen_.W;
    auto show = [](Piece& p, double x, double y) {
        p.active = true;
        p.object->setVisible(true);
        p.object->setScale(1, 1);
        p.object->setPosition(x, y);
        if (p.glow) {
            p.glow->setVisible(true);
            p.glow->setScale(1, 1);
            p.glow->setPosition(x, y);
        }
        // A piece hit shortly before may still be shrinking; that tween would make the newly
        // placed piece tiny and then hide it.
        engine::runtime().transitions().cancelTarget(p.object.get());
        if (p.glow) engine::runtime().transitions().cancelTarget(p.glow.get());
    };

    // The star.
    if (star_->active && bx > star_->object->x() + kRetireBehind) retire(*star_, false);
    if (bx > powerUpX_) {
        show(*star_, powerUpX_ + W, mapY_ - static_cast<double>(roll(200, 300)));
        // Until a trail has been forced, each star carries a power-up. After that it is 1 in 4,
        // and the fourth star that draws plain is turned into a power-up. Lucky draws in between
        // do not reset that count.
        if (!trailForced_) {
            starPowerUp_ = true;
        } else {
            starPowerUp_ = roll(1, 4) == 1;
            if (!starPowerUp_ && ++plainStarCount_ > 3) {
                plainStarCount_ = 0;
                starPowerUp_ = true;
            }
        }
        powerUpX_ += static_cast<double>(roll(2, 4)) * W + static_cast<double>(roll(1, 500));
    }

    // The portal.
    if (portal_->active && bx > portal_->object->x() + kRetireBehind) retire(*portal_, false);
    if (bx > portalX_) {
        double x = portalX_ + W, y = mapY_ - static_cast<double>(roll(200, 300));
        show(*portal_, x, y);
        if (auto& e = portal_->emitter) {
            e->setPosition(x - 0.35 * 20, y);
            e->setVisible(true);
            e->setScale(1, 1);
            e->start();
        }
        portalX_ += static_cast<double>(roll(3, 5)) * W + static_cast<double>(roll(1, 500));
    }

    // The spiked ball swings in a loop while active; retired, it rests.
    Piece& sb = *spikedBall_;
    if (sb.active) {
        sb.angle += 2;
        if (sb.angle > 360) sb.angle = 0;
        const double rad = sb.angle * std::numbers::pi / 180;
        const double a = static_cast<double>(roll(150, 250)), b = static_cast<double>(roll(300, 500));
        sb.body->setLinearVelocity(std::cos(rad) * a, std::sin(rad) * b);
        if (bx > sb.object->x() + kRetireBehind) retire(sb, false);
    }
    if (bx > spikedBallX_) {
        show(sb, spikedBallX_ + W, mapY_ - static_cast<double>(roll(400, 500)));
        sb.angle = 0;
        // Distance to the next trigger in screen widths: 5 to 6 at first, 4 to 5 from level 6, 3
        // to 4 from level 10 and 2 to 3 from level 14, plus up to 1000.
        int m = 5, n = 6;
        if (runLevel_ >= 14)
            m = 2, n = 3;
        else if (runLevel_ >= 10)
            m = 3, n = 4;
        else if (runLevel_ >= 6)
            m = 4, n = 5;
        spikedBallX_ += static_cast<double>(roll(m, n)) * W + static_cast<double>(roll(1, 1000));
    }
}

// Destroys what lies more than 100 beyond the left border. The list is walked backwards so that
// erasing an entry does not shift those still to be visited.
void MiniGameWorld::cleanUp() {
    for (std::size_t i = culling_.size(); i-- > 0;) {
        auto& p = culling_[i];
        if (p->object->localToContent(p->object->width(), 0).x >= screen_.X0 - 100) continue;
        if (p->body) {
            byBody_.erase(p->body.get());
            p->body->remove();
        }
        p->object->removeSelf();
        culling_.erase(culling_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const double D = screen_.D();
    for (auto& dot : dots_) {
        if (dot->localToContent(dot->width(), 0).x >= screen_.X0 - 10) continue;
        double y = static_cast<double>(roll(0, static_cast<long long>(D)));
        // Dots are reused: each moves one screen width and 20 to the right, with a new height and
        // the alpha that goes with it.
        dot->setPosition(dot->x() + screen_.W + 20, y);
        dot->setAlpha(std::clamp(1 - y / screen_.H, 0.0, 1.0));
    }
}

// Moves the colour for new blocks one step along the cycle 1 to 7 and back to 1. Halfway from 1 to
// 2, at step 250, green is 0.25. When a fade is complete its target becomes the next start, so
// there is no jump.
void MiniGameWorld::stepColours() {
    if (++colourStep_ >= kColourSteps) {
        colourFrom_ = colourByNumber(colourNumber_);
        colourNumber_ = colourNumber_ >= 7 ? 1 : colourNumber_ + 1;
        colourTo_ = colourByNumber(colourNumber_);
        colourStep_ = 1;
    }
    const float t = static_cast<float>(colourStep_) / kColourSteps;
    colour_ = {colourFrom_.r + (colourTo_.r - colourFrom_.r) * t,
               colourFrom_.g + (colourTo_.g - colourFrom_.g) * t,
               colourFrom_.b + (colourTo_.b - colourFrom_.b) * t, 1};
}

// The ball's position is read once at the top and used throughout. The camera moves first because
// the platform test and the layers depend on the group's new x.
void MiniGameWorld::step() {
    ++frames_;
    const double bx = ballX(), by = ballY();

    // The camera holds the ball at the lead, and vertically within the band.
    if (!lost_) {
        const double oldX = worldGroup_->x();
        worldGroup_->setX(screen_.cameraLead() - bx);
        // Sums up the scroll; each time it passes 250, a further round of silhouettes is tried
        // below.
        parallaxX_ += oldX - worldGroup_->x();
        const double cy = worldGroup_->y() + by;
        if (cy < screen_.Y0 + 150)
            worldGroup_->setY(screen_.Y0 + 150 - by);
        else if (cy > screen_.D() - 150)
            worldGroup_->setY(screen_.D() - 150 - by);
    }

    // The picture spins by the speed limit; the body's rotation is fixed.
    ball_->setRotation(ball_->rotation() + speedLimit_ / 30);

    // Keeps ground ready about two screen widths ahead, adding at most one platform per step.
    if (mapX_ < -worldGroup_->x() + 2 * (screen_.W - 2 * screen_.X0)) newPlatform();

    // The velocity, with the held jump.
    auto v = ballBody_->linearVelocity();
    // The first step only stops the vertical motion; the following ones push by 125 away from the
    // current side, reaching 500 after four. With a limit of 30 a held jump gets 29 pushes.
    if (jump_) {
        if (jumpFrames_ == 0) {
            jumpFrames_ = 1;
            v.y = 0;
        } else if (jumpFrames_ < jumpFramesLimit_) {
            ++jumpFrames_;
            v.y = gravityUp_ ? std::min(500.0, v.y + 125) : std::max(-500.0, v.y - 125);
        }
    }
    // Speeds the ball up gradually, from rest to 500 in 25 steps, and again after something has
    // slowed it.
    if (v.x < speedLimit_) v.x += 20;
    v.y = std::clamp(v.y, -500.0, 500.0);
    ballBody_->setLinearVelocity(v.x, v.y);

    if (bx > 10000) speedLimit_ = speedLimitAt(bx);

    // From -10 it takes about 1075 steps to reach 0.75, during which the time scale stays at 0.75.
    // Then it climbs with the counter to 1 in about 25 more.
    if (slowDown_) {
        *slowDown_ += 0.01;
        if (*slowDown_ >= 1) {
            physics_.setTimeScale(1);
            slowDown_.reset();
        } else if (*slowDown_ >= 0.75) {
            physics_.setTimeScale(*slowDown_);
        }
    }

    if (parallaxX_ > 250) {
        parallaxX_ = 0;
        populateParallax();
    }

    placePickups();
    if (frames_ % 5 == 0) cleanUp();

    // Layer 1 moves at a third of the world's speed, layer 2 at a sixth, and the dots at 1/21.
    // populateParallax() relies on the same divisor.
    for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i]->setX(worldGroup_->x() / (3.0 * (i + 1)));
    stepColours();

    // Measured from the centre of the newest platform. More room is left above, where inverted
    // gravity can carry the ball.
    if (by > mapY_ + screen_.D() || by < mapY_ - 2 * screen_.D()) events_.fellOut = true;
}

void MiniGameWorld::stepBall() {
    for (auto& e : {fire_, sparkles_, shieldFx_})
        if (e) e->setPosition(ball_->x(), ball_->y());
    if ((ability_.trail == 1 || ability_.trail == 3) && alive_) {
        auto trail = [this](double x, double y) {
            auto pic = picture(worldGroup_.get(), "trail", trailSize_, trailSize_);
            pic->setBlendMode(engine::BlendMode::Add);
            pic->setPosition(x, y);
            engine::TweenParams t;
            t.values = {{"xScale", 0.5}, {"yScale", 0.5}, {"alpha", 0}};
            t.time = 750;
            std::weak_ptr<engine::DisplayObject> weak = pic;
            t.onComplete = [weak] {
                if (auto o = weak.lock()) o->removeSelf();
            };
            engine::runtime().transitions().to(pic, t);
        };
        const double x = ball_->x(), y = ball_->y();
        trail(x, y);
        // Fills the gap since the last picture, one every 5 units along the straight line between
        // the two points. A move of 17 adds four, at 1, 6, 11 and 16 back. Requiring more than 5
        // also keeps the division away from zero.
        const double dx = std::floor(x - trailLastX_);
        if (trailLastX_ > 0 && dx > 5)
            for (double back = 1; back < dx; back += 5)
                trail(x - back, y + (trailLastY_ - y) * back / (x - trailLastX_));
        trailLastX_ = x;
        trailLastY_ = y;
        // The new trail pictures were added above the ball.
        ball_->toFront();
    }
}

}  // namespace gridmere::minigame

/*
 * Runs a timed jumping game as an overlay scene. createScene builds the world, the score line and
 * the hidden result panel; enterScene attaches the listeners; runStep then moves the world each
 * frame and counts score and time when the clock second changes. Touch and keys meet in
 * jumpPressed and jumpReleased. What happens in the world comes back as events, and lost() ends
 * the run. From the panel, pressPlay restarts within the same scene and pressClose hands back to
 * the city. runLive_, isLost_ and buttonsEnabled_ decide which of these steps may act.
 */
#include "minigame/play.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "engine/utf8.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/overlayhandback.hpp"
#include "utils/popup.hpp"

namespace gridmere {

namespace {

engine::Runtime& rt() {
    return engine::runtime();
}

const engine::Color white{1, 1, 1, 1};
const engine::Color levelBlue{0.4f, 0.4f, 1, 1};

engine::Color accent() {
    return {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
            static_cast<float>(textColour.b), 1};
}

// The screen as it is when the module loads: whole units of the visible area and its corner.
minigame::ScreenMeasures measureScreen() {
    minigame::ScreenMeasures s;
    // The cast cuts the fraction off: a width of 853.7 is laid out as 853.
    s.W = static_cast<int>(W);
    s.H = static_cast<int>(H);
    s.X0 = originX;
    s.Y0 = originY;
    return s;
}

std::shared_ptr<engine::Text> newLabel(engine::Group* g, const std::string& text, double x, double y,
                                       const std::string& font, double size, engine::Color colour) {
    auto t = engine::display::newText(g, text, x, y, font, size);
    t->setFillColor(colour);
    return t;
}

}  // namespace

// Minutes and two-digit seconds: 65 gives "1:05", 59 gives "0:59". Zero and below give a bare "0",
// so the tick that takes the countdown to -1 never shows a negative time.
std::string timeText(int seconds) {
    if (seconds <= 0) return "0";
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

MiniGamePlay::MiniGamePlay() : screen_(measureScreen()) {}

MiniGamePlay::~MiniGamePlay() {
    // The scene manager destroys the scene when the overlay hides; a scene dropped without its
    // destroy event still lets go of every listener and timer.
    listenForFrames(false);
    listenForKeys(false);
    // destroyScene and pressClose zero the handle after removing the listener, so it is not
    // removed a second time here.
    if (ballListener_) rt().enterFrame.remove(ballListener_);
    // The scene's timers go with its scope.
}

// ------------------------------------------------------------------------------- building

void MiniGamePlay::createScene(const SceneEvent&) {
    engine::Group* v = view.get();
    const double left = screen_.X0, top = screen_.Y0;
    const double cx = left + screen_.W / 2.0, cy = top + screen_.H / 2.0;

    bg_ = engine::display::newRect(v, cx, cy, screen_.W, screen_.H);
    bg_->setGradient(
        engine::Gradient{{0.25f, 0.25f, 0.25f, 1}, {0, 0, 0, 1}, engine::Gradient::Direction::Up});

    // The backdrop layers and the world (ball, star, portal, spiked ball) go in between.
    world_ = std::make_unique<minigame::MiniGameWorld>(v, screen_);
    world_->restart(firstJumpFrames);
    std::weak_ptr<Scene> weak = weak_from_this();
    // The ball has its own frame listener beside runStep's. lost() leaves it in place, so stepBall
    // is still called behind the result panel until pressClose or destroyScene removes it.
    ballListener_ = rt().enterFrame.add([this, weak](const engine::FrameEvent&) {
        if (weak.lock() && world_) world_->stepBall();
    });

    // Creation order is drawing order: the HUD lies over the world, and inside it the black cover
    // lies over the score line, with the result panel over the cover.
    hudGroup_ = engine::display::newGroup(v);
    touchRect_ = engine::display::newRect(hudGroup_.get(), cx, cy, screen_.W, screen_.H);
    // Invisible but still hit-testable: the whole screen is the jump button.
    touchRect_->setAlpha(0);
    touchRect_->setHitTestable(true);
    touchRect_->addTouchListener([this, weak](engine::TouchEvent& e) {
        if (!weak.lock()) return true;
        // A cancelled touch counts as a release; otherwise the jump would stay held after the
        // touch was taken away.
        if (e.phase == engine::TouchEvent::Phase::Began)
            jumpPressed();
        else if (e.phase == engine::TouchEvent::Phase::Ended ||
                 e.phase == engine::TouchEvent::Phase::Cancelled)
            jumpReleased();
        return true;
    });
    touchRect_->addTapListener([](engine::TouchEvent&) { return true; });

    score_ = newLabel(hudGroup_.get(), "0", left + 20, top + 25, numberFont, 24, white);
    score_->setAnchor(0, 0.5);
    timeRemaining_ = newLabel(hudGroup_.get(), timeText(runSeconds), left + screen_.W - 20, top + 25,
                              numberFont, 24, white);
    timeRemaining_->setAnchor(1, 0.5);
    countdown_ = runSeconds;
    // Zero is earlier than any clock second, so the first frame of the first run ticks at once.
    // restartLevel stores the current second instead, and its first tick waits for the next one.
    lastGameTick_ = 0;

    fade_ = engine::display::newRect(hudGroup_.get(), cx, cy, screen_.W, screen_.H);
    fade_->setFillColor(0, 0, 0, 1);

    buildGameOver();

    // Bursts and the opening text are drawn over everything else of the scene.
    above_ = engine::display::newGroup(v);

    alarmSound_ = sfx.audio().loadSound("audio/alarm.mp3");
    pickSound_ = sfx.audio().loadSound("audio/pick.mp3");
    jumpSound_ = sfx.audio().loadSound("audio/jump.mp3");
}

// Built once at alpha 0 and reused after every lost run. Its buttons exist from the start, which
// is why their handlers test isLost_ before acting.
void MiniGamePlay::buildGameOver() {
    const double cx = screen_.X0 + screen_.W / 2.0, cy = screen_.Y0 + screen_.H / 2.0;
    gameOver_ = engine::display::newGroup(hudGroup_.get());
    gameOver_->setAlpha(0);
    engine::Group* g = gameOver_.get();
    // The lock covers the screen around its centre wherever the group stands.
    createScreenLock(g, 0.5);
    auto panel = engine::display::newGroup(g);
    panel->setPosition(cx, cy);
    addPanel(panel.get(), 600, 300, 0, 0);
    // Positions are relative to the panel's centre: the bar spans -150 to -100, the top 50 units
    // of the 300-unit panel.
    auto titleBar = engine::display::newRect(panel.get(), 0, -125, 600, 50);
    titleBar->setFillColor(0.2f, 0.2f, 0.2f, 1);
    titleBar->setAlpha(0.5);
    newLabel(panel.get(), "GAME OVER", 0, -125, textFont, 22, accent());

    // Puts the caption's right edge at -10 and the value's left edge at 10, so a longer number
    // grows to the right and the gap stays. Returns the value label for lost() to fill.
    auto label = [&](const std::string& key, double y) {
        auto t = newLabel(panel.get(), language.translate(key), -10, y, textFont, 24, white);
        t->setAnchor(1, 0.5);
        auto value = newLabel(panel.get(), "0", 10, y, textFont, 24, white);
        value->setAnchor(0, 0.5);
        return value;
    };
    gameScore_ = label("score", -50);
    bestScore_ = label("best", 0);

    auto button = [&](const std::string& key, double x, void (MiniGamePlay::*act)()) {
        ButtonOptions b;
        b.group = panel.get();
        b.x = x;
        b.y = 90;
        b.width = 175;
        b.height = 45;
        b.font = textFont;
        b.size = 15;
        b.text = language.translate(key);
        std::weak_ptr<Scene> weak = weak_from_this();
        b.onEvent = [this, weak, act](const ButtonEvent& e) {
            if (e.phase == "release" && weak.lock()) (this->*act)();
        };
        return newButton(b);
    };
    playButton_ = button("PLAY", 150, &MiniGamePlay::pressPlay);
    closeButton_ = button("CLOSE", -150, &MiniGamePlay::pressClose);
}

void MiniGamePlay::enterScene(const SceneEvent&) {
    listenForFrames(true);
    listenForKeys(true);
    fadeCover(0, 100);

    const double cx = screen_.X0 + screen_.W / 2.0, cy = screen_.Y0 + screen_.H / 2.0;
    auto hint =
        newLabel(above_.get(), language.translate("TAP TO JUMP") + "...", cx, cy, monserratBlack, 40, white);
    hint->setAlpha(0);
    // The hint fades in from 250 to 750 ms, stands until 1500 and is gone at 2000, when the second
    // tween removes it.
    tweenTo(hint, {{"alpha", 1}}, 500, engine::easing::linear, 250);
    std::weak_ptr<engine::DisplayObject> weakHint = hint;
    tweenTo(hint, {{"alpha", 0}}, 500, engine::easing::linear, 1500, [weakHint] {
        if (auto h = weakHint.lock()) h->removeSelf();
    });

    buttonsEnabled_ = true;
    // runStep does nothing until this is set, so no second is counted before the scene has
    // entered.
    runLive_ = true;
    runsStarted_ = 1;
}

void MiniGamePlay::exitScene(const SceneEvent&) {}

void MiniGamePlay::destroyScene(const SceneEvent&) {
    listenForFrames(false);
    listenForKeys(false);
    if (ballListener_) rt().enterFrame.remove(ballListener_);
    ballListener_ = 0;
    // Drops the banners and flying texts that later() has postponed.
    timers.cancelAll();
    for (SfxAudio::Handle* h : {&alarmSound_, &pickSound_, &jumpSound_}) {
        if (*h) sfx.audio().dispose(*h);
        *h = 0;
    }
    world_.reset();
}

// ------------------------------------------------------------------------------- listeners

void MiniGamePlay::listenForFrames(bool on) {
    // The handle doubles as the on/off state, 0 meaning off. Asking twice for the same state is
    // harmless, whereas a second listener would step the world twice a frame.
    if (on && !frameListener_) {
        std::weak_ptr<Scene> weak = weak_from_this();
        frameListener_ = rt().enterFrame.add([this, weak](const engine::FrameEvent&) {
            if (weak.lock()) runStep();
        });
    } else if (!on && frameListener_) {
        rt().enterFrame.remove(frameListener_);
        frameListener_ = 0;
    }
}

void MiniGamePlay::listenForKeys(bool on) {
    if (on && !keyListener_) {
        std::weak_ptr<Scene> weak = weak_from_this();
        keyListener_ = rt().key().add([this, weak](const engine::KeyEvent& k) {
            if (!weak.lock()) return false;
            if (k.keyName == "space" || k.keyName == "up") {
                // A phase other than Down counts as letting go.
                if (k.phase == engine::KeyEvent::Phase::Down)
                    jumpPressed();
                else
                    jumpReleased();
                return true;
            }
            // The back key would leave the city scene's covered state half done: it is taken.
            return k.keyName == "back" || k.keyName == "escape";
        });
    } else if (!on && keyListener_) {
        rt().key().remove(keyListener_);
        keyListener_ = 0;
    }
}

void MiniGamePlay::jumpPressed() {
    if (!world_) return;
    // Drops a release still waiting from the previous press; runStep would otherwise apply it to
    // the new jump and cut it short.
    releasePending_ = false;
    framesSincePress_ = 0;
    world_->pressJump();
}

// Gives even the quickest tap a minimum jump. A release that comes too early is only noted, and
// runStep passes it on later: with a shortest jump of 5 frames, a tap let go after 2 reaches the
// world after the fifth step. When no run is live nothing counts frames, so the release goes
// through at once.
void MiniGamePlay::jumpReleased() {
    if (!world_) return;
    if (runLive_ && framesSincePress_ < shortestJumpFrames) {
        releasePending_ = true;
        return;
    }
    world_->releaseJump();
}

// ------------------------------------------------------------------------------- the run

void MiniGamePlay::runStep() {
    if (!runLive_ || !world_) return;
    const std::int64_t second = engine::deviceUnixTime();
    // Many frames share one clock second, and only the first of them ticks. A stall over several
    // seconds still counts as a single tick.
    if (second > lastGameTick_) {
        tick(second);
        // tick() may have ended the run through lost(), and a world that is killed and paused must
        // not be stepped again.
        if (!runLive_) return;
    }

    world_->step();
    ++framesSincePress_;
    if (releasePending_ && framesSincePress_ >= shortestJumpFrames) {
        releasePending_ = false;
        world_->releaseJump();
    }

    // The level rises at most once a frame.
    if (world_->ballX() > runLevel_ * 10000.0) {
        // Level n ends at x = n * 10000: passing 10000 starts level 2, passing 20000 level 3.
        ++runLevel_;
        world_->setRunLevel(runLevel_);
        showBanner(language.translate("LEVEL <>", runLevel_), levelBlue);
    }

    // Comes after the step, so a death or pick-up takes effect in the frame it happened.
    takeWorldEvents();
}

void MiniGamePlay::tick(std::int64_t second) {
    lastGameTick_ = second;
    const double x = world_->ballX();
    // One point for each full 100 units since the last tick. From 1000 to 1350 gives 3 points; the
    // odd 50 units are not carried over, because lastPlayerX_ moves to 1350. The floor also makes
    // moving back by 50 cost a point.
    runScore_ += static_cast<int>(std::floor((x - lastPlayerX_) * 0.01));
    lastPlayerX_ = x;
    score_->setText(std::to_string(runScore_));
    --countdown_;
    timeRemaining_->setText(timeText(countdown_));
    // The tick that reaches 0 does not end the run; the next one, at -1, does. The alarm sounds on
    // the ticks that leave 10 down to 0.
    if (countdown_ < 0)
        lost();
    else if (countdown_ < 11)
        playSound("alarm");
}

// Empties the world's event list. Points and seconds change only the counters here, and the labels
// catch up at the next tick. lost() must stay last, so that points earned in the fatal frame reach
// the final score.
void MiniGamePlay::takeWorldEvents() {
    minigame::WorldEvents e = world_->takeEvents();
    runScore_ += e.score;
    countdown_ += e.seconds;
    for (const std::string& s : e.sounds) playSound(s);
    for (minigame::Burst b : e.bursts) world_->playBurst(b, above_.get());
    for (const minigame::Banner& b : e.banners)
        if (!b.praise || gameStats.language == "en") showBanner(b.text, b.colour);
    for (const minigame::FlyingText& t : e.texts) flyText(t.x, t.y, t.text, t.target);
    if (e.died || e.fellOut) lost();
}

// A name other than these three, or a sound without a handle, stays silent.
void MiniGamePlay::playSound(const std::string& name) {
    const SfxAudio::Handle h = name == "alarm"  ? alarmSound_
                               : name == "pick" ? pickSound_
                               : name == "jump" ? jumpSound_
                                                : 0;
    if (h) sfx.play(h);
}

void MiniGamePlay::lost() {
    // Time running out and a death can both lead here; the flag lets a run end, and its score be
    // recorded, only once.
    if (isLost_ || !world_) return;
    isLost_ = true;
    listenForFrames(false);
    listenForKeys(false);
    world_->kill();
    // Besides stopping runStep, this lets a jump release go straight to the world instead of
    // waiting for frames that no longer come.
    runLive_ = false;
    world_->pause();

    if (gameStats.recordMiniGameScore(runScore_)) {
        // Kept at once: a best score must not wait for some later save of the record.
        gameStats.saveData();
        gameStats.updateScore();
    }
    // Filled in before the fade, since the reused panel still holds the previous run's figures.
    gameScore_->setText(comma_value(static_cast<double>(runScore_)));
    bestScore_->setText(comma_value(gameStats.score));
    tweenTo(gameOver_, {{"alpha", 1}}, 250, engine::easing::linear, 50);
}

void MiniGamePlay::pressPlay() {
    if (!buttonsEnabled_ || !isLost_) return;
    // Blocks further presses of both buttons while the panel fades. The cover turns black in 100
    // ms and the panel is gone after 200, so the world is reset out of sight.
    buttonsEnabled_ = false;
    fadeCover(1, 100);
    tweenTo(gameOver_, {{"alpha", 0}}, 200, engine::easing::linear, 0, [weak = weak_from_this(), this] {
        if (!weak.lock()) return;
        restartLevel();
        buttonsEnabled_ = true;
    });
}

void MiniGamePlay::pressClose() {
    if (!buttonsEnabled_ || !isLost_) return;
    // Stays false from here on, so the scene hands back only once.
    buttonsEnabled_ = false;
    if (ballListener_) rt().enterFrame.remove(ballListener_);
    ballListener_ = 0;
    tweenTo(gameOver_, {{"alpha", 0}}, 200, engine::easing::linear, 0, [weak = weak_from_this()] {
        if (!weak.lock()) return;
        handBack("endMiniGame");
    });
}

void MiniGamePlay::restartLevel() {
    // Without this the next lost() would return at once and the run could not end.
    isLost_ = false;
    countdown_ = runSeconds;
    lastGameTick_ = engine::deviceUnixTime();
    runScore_ = 0;
    // Must go back with the world: with 8000 left from the last run, a ball at 300 would score -77
    // on the first tick.
    lastPlayerX_ = 0;
    score_->setText("0");
    timeRemaining_->setText(timeText(runSeconds));
    runLevel_ = 1;
    releasePending_ = false;
    world_->restart(laterJumpFrames);

    // Set only after the counters and the world have been reset, so runStep cannot act on values
    // of the old run.
    runLive_ = true;
    ++runsStarted_;
    listenForFrames(true);
    listenForKeys(true);
    fadeCover(0, 100);
}

void MiniGamePlay::fadeCover(double to, double ms) {
    // Stops a fade still under way, so that two tweens do not pull the cover's alpha in different
    // directions.
    rt().transitions().cancelTarget(fade_.get());
    tweenTo(fade_, {{"alpha", to}}, ms);
}

// ------------------------------------------------------------------------------- texts

void MiniGamePlay::later(double ms, std::function<void(MiniGamePlay&)> fn) {
    // The timer holds the scene only weakly. While fn runs, the locked pointer keeps the scene
    // alive, so fn may use the reference freely.
    std::weak_ptr<Scene> weak = weak_from_this();
    timers.performWithDelay(ms, [weak, fn = std::move(fn)](const engine::TimerEvent&) {
        if (auto self = std::static_pointer_cast<MiniGamePlay>(weak.lock())) fn(*self);
    });
}

// Shows one longer text at a time. While a banner is up, a text of more than three characters
// tries again every second; a short one such as "+10" appears at once. A banner lasts 2000 ms, so
// a text that arrives 500 ms into it is put off to 1500 and then shown at 2500.
void MiniGamePlay::showBanner(const std::string& text, engine::Color colour) {
    if (bannerShowing_ && engine::utf8::length(text) > 3) {
        later(1000, [text, colour](MiniGamePlay& self) { self.showBanner(text, colour); });
        return;
    }
    const double cx = screen_.X0 + screen_.W / 2.0, cy = screen_.Y0 + screen_.H / 2.0;
    auto banner = newLabel(hudGroup_.get(), language.translate(text), cx, cy, monserratBlack, 30, colour);
    bannerShowing_ = true;
    banner->setAlpha(0);
    banner->setScale(0.001, 0.001);
    tweenTo(banner, {{"alpha", 1}, {"xScale", 1}, {"yScale", 1.25}}, 300, engine::easing::outSine);
    std::weak_ptr<engine::DisplayObject> weakBanner = banner;
    std::weak_ptr<Scene> weak = weak_from_this();
    // Starts 1000 ms after the banner appears, leaving it readable between growing in and bursting
    // out.
    tweenTo(banner, {{"alpha", 0}, {"xScale", 5}, {"yScale", 5}}, 1000, engine::easing::inCubic, 1000,
            [weak, weakBanner, this] {
                // The label is removed even if the scene has gone; the flag belongs to the scene
                // and is touched only while that lives.
                if (auto b = weakBanner.lock()) b->removeSelf();
                if (weak.lock()) bannerShowing_ = false;
            });
}

// Waits for a banner as showBanner does but does not set bannerShowing_, so several texts can fly
// together.
void MiniGamePlay::flyText(double x, double y, const std::string& text, minigame::FlyingText::Target target) {
    if (bannerShowing_ && engine::utf8::length(text) > 3) {
        later(1000, [x, y, text, target](MiniGamePlay& self) { self.flyText(x, y, text, target); });
        return;
    }
    const auto& to = target == minigame::FlyingText::Target::Score ? score_ : timeRemaining_;
    auto t = newLabel(hudGroup_.get(), language.translate(text), x, y, monserratBlack, 30, white);
    // Sideways and downward or upward movement use different easings over the same 1500 ms, which
    // bends the path. Only the second tween removes the text, so both need to keep the same
    // length.
    tweenTo(t, {{"x", to->x()}, {"alpha", 0}}, 1500, engine::easing::outQuad);
    std::weak_ptr<engine::DisplayObject> weakText = t;
    tweenTo(t, {{"y", to->y()}}, 1500, engine::easing::inOutSine, 0, [weakText] {
        if (auto o = weakText.lock()) o->removeSelf();
    });
}

// This and the three readers below give an empty string until the labels have been built.
std::string MiniGamePlay::scoreShown() const {
    return score_ ? score_->text() : "";
}
std::string MiniGamePlay::timeShown() const {
    return timeRemaining_ ? timeRemaining_->text() : "";
}
std::string MiniGamePlay::gameScoreShown() const {
    return gameScore_ ? gameScore_->text() : "";
}
std::string MiniGamePlay::bestScoreShown() const {
    return bestScore_ ? bestScore_->text() : "";
}

}  // namespace gridmere

/*
 * Rolls for weather at a fixed interval and runs one weather at a time from fade-in to fade-out.
 * rollWeather() sets its own next timer and may call start(), which puts the layers and a particle
 * emitter into weatherDisplayGroup and sets the timers for the end and, in a storm, for the first
 * strike. strike() then sets its own successor until stop() cancels it. All of them share the one
 * WeatherState, and delayed callbacks fetch it again because reset() may have emptied it
 * meanwhile.
 */
#include "scenes/weather.hpp"

#include <cmath>
#include <optional>

#include "engine/easing.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/motion.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sfx.hpp"
#include "utils/ui.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

// The bolt, the dark layer and the flash layer are made once and reused by every weather. The
// state is never destroyed: its pictures must not outlive the texture store at exit.
struct WeatherState {
    engine::DisplayPtr bolt, dark, flash;
    EmitterPtr emitter;
    // The next roll, the end of the weather and the next strike; 0 means that no timer is noted.
    engine::TimerId chain = 0, stopTimer = 0, strike = 0;
    bool storm = false;
    int strikes = 0;
    // Empty means that roll() uses the engine's random numbers.
    weather::RandomWhole random;
};

WeatherState& state() {
    static WeatherState* s = new WeatherState();
    return *s;
}

engine::Runtime& rt() {
    return engine::runtime();
}

int roll(long long lo, long long hi) {
    WeatherState& s = state();
    return static_cast<int>(s.random ? s.random(lo, hi) : engine::randomInt(lo, hi));
}

// Clearing the id makes a second cancel do nothing.
void cancel(engine::TimerId& id) {
    if (id) cityTimers().cancel(id);
    id = 0;
}

engine::TimerId later(double ms, std::function<void()> fn) {
    return cityTimers().performWithDelay(ms, [fn = std::move(fn)](const engine::TimerEvent&) { fn(); });
}

// Makes only the layers that do not exist yet, all invisible and without a parent; start() puts
// them into the weather group.
void makeLayers() {
    WeatherState& s = state();
    if (!s.bolt) {
        s.bolt = uiImage(nullptr, "lightning", std::nullopt, std::nullopt);
        if (s.bolt) {
            s.bolt->setAlpha(0);
            s.bolt->setBlendMode(engine::BlendMode::Add);
            // Anchored at the middle of its top edge, the bolt grows downwards from its position
            // when bolt() stretches it.
            s.bolt->setAnchor(0.5, 0);
        }
    }
    if (!s.dark) {
        // Twice the screen's size around its centre, so the layer reaches half a screen beyond
        // each edge.
        auto r = engine::display::newRect(nullptr, originX + centreX, originY + centreY, 2 * W, 2 * H);
        r->setFillColor(0, 0, 0, 1);
        r->setAlpha(0);
        s.dark = r;
    }
    if (!s.flash) {
        auto r = engine::display::newRect(nullptr, originX + centreX, originY + centreY, 2 * W, 2 * H);
        r->setFillColor(1, 1, 1, 1);
        r->setAlpha(0);
        r->setBlendMode(engine::BlendMode::Add);
        s.flash = r;
    }
}

// Raises the white layer to peak in `up` ms and lets it fall in `down` ms. A flash still running
// is cancelled first, so that two tweens do not pull at the same alpha.
void flashTo(double peak, double up, double down) {
    WeatherState& s = state();
    if (!s.flash) return;
    rt().transitions().cancelTarget(s.flash.get());
    tweenTo(s.flash, {{"alpha", peak}}, up, engine::easing::inQuad, 0, [up, down] {
        if (state().flash) tweenTo(state().flash, {{"alpha", 0}}, down, engine::easing::outQuad);
    });
}

void bolt() {
    WeatherState& s = state();
    // Counted before the picture is checked, so strikesSoFar() also grows when there is no bolt
    // picture.
    ++s.strikes;
    if (!s.bolt) return;
    const int u = roll(100, 200);
    rt().transitions().cancelTarget(s.bolt.get());
    s.bolt->setAlpha(0);
    // The top of the bolt lies 10 to 200 px above the screen's upper edge, so its start is out of
    // sight, and at least 100 px in from the sides.
    s.bolt->setPosition(
        roll(static_cast<long long>(originX + 100), static_cast<long long>(originX + W - 100)),
        roll(static_cast<long long>(originY - 200), static_cast<long long>(originY - 10)));
    const double h = s.bolt->height();
    double sx = roll(6, 10) / 10.0;
    // Half of the bolts are mirrored, which gives one picture more variety.
    if (roll(1, 2) == 1) sx = -sx;
    double sy = roll(8, 12) / 10.0;
    // Fits the picture to the screen height, times 0.8 to 1.2: with h = 400, H = 800 and a roll of
    // 10 the scale is 2. The test avoids dividing by zero.
    if (h > 0) sy *= H / h;
    s.bolt->setScale(sx, sy);
    s.bolt->setRotation(roll(-10, 10));
    tweenTo(s.bolt, {{"alpha", 1}}, u, engine::easing::inQuad, 0, [u] {
        if (state().bolt) tweenTo(state().bolt, {{"alpha", 0}}, u);
    });
}

void strike() {
    WeatherState& s = state();
    // This timer has just fired, so its id must not be cancelled any more.
    s.strike = 0;
    const int t = roll(100, 200);
    bolt();
    if (gameStats.music == 1) sfx.play(sfx.thunder);
    // With t = 150 the flash rises for 150 ms and falls for 300 ms.
    flashTo(weather::flashAlpha, t, 2.0 * t);
    // Every other strike on average gets a second bolt 200 to 700 ms later. Its timer id is not
    // kept, so stop() does not reach it.
    if (roll(1, 2) == 1) {
        const int t2 = roll(100, 200);
        later(2.0 * t2 + roll(0, 300), [] {
            if (gameStats.music == 1) sfx.play(sfx.thunder2);
            bolt();
            const int sMs = roll(50, 100);
            flashTo(weather::flashAlpha, sMs, 2.0 * sMs);
        });
    }
    // Keeping the id lets stop() or a new start() break the chain of strikes.
    s.strike = later(roll(4000, 8000), [] { callProtected("weather strike", strike); });
}

bool winter() {
    // Taken from the device's local date, so the season follows the player's calendar.
    const int month = rt().deviceClock().localTime().tm_mon;  // 0 January .. 11 December
    return month == 11 || month == 0 || month == 1;
}

void rollWeather() {
    WeatherState& s = state();
    // The next roll is set outside this protected call, so an error while starting a weather does
    // not end the chain.
    callProtected("weatherTick", [] {
        const bool isWinter = winter();
        const bool roll10 = roll(1, 10) == 5;
        if (roll10 && sceneManager.activeScene != "cityMap" && gameStats.firstLoad == 0 &&
            gameStats.weather == 1) {
            // Outside winter the second roll is not drawn and it rains. In winter one start in
            // five is rain, the others snow. A test source must supply its numbers in this order.
            const bool rain = !isWinter || roll(1, 5) == 1;
            weather::start(rain ? "rain" : "snow");
        } else if (weatherDisplayGroup) {
            weatherDisplayGroup->setAlpha(0);
        }
    });
    // A call from outside the timer replaces the pending roll; without this two chains would run
    // side by side.
    cancel(s.chain);
    s.chain = later(weather::rollIntervalMs, [] { rollWeather(); });
}

}  // namespace

void WeatherModule::weatherTick() {
    rollWeather();
}

namespace weather {

void start(const std::string& kind) {
    WeatherState& s = state();
    // Without the screen layer nothing is changed, not even the raining flag.
    if (!weatherDisplayGroup) return;
    makeLayers();
    for (const engine::DisplayPtr& o : {s.dark, s.flash, s.bolt})
        if (o) weatherDisplayGroup->insert(o);
    weatherDisplayGroup->setAlpha(0);
    // Set for snow as well, so the flag tells that a weather runs, not which one.
    gameStats.raining = true;
    s.storm = false;
    s.strikes = 0;
    // Leftovers of an earlier weather go first, so a restart has neither two chains of strikes nor
    // two emitters.
    cancel(s.strike);
    if (s.emitter) particleEffects().killEmitter(s.emitter, 0);
    s.emitter.reset();

    const bool snow = kind == "snow";
    if (!snow) sfx.startRain();
    s.emitter = particleEffects().newEmitter(snow ? "effects/snow.json" : "effects/rain.json",
                                             weatherDisplayGroup.get());
    if (!snow && s.dark) {
        // Drawn only for rain with a dark layer; snow neither darkens the screen nor strikes.
        s.storm = roll(1, 5) == 1;
        rt().transitions().cancelTarget(s.dark.get());
        tweenTo(s.dark, {{"alpha", s.storm ? stormDarkness : rainDarkness}}, 1000);
        if (s.storm) s.strike = later(2000, [] { callProtected("weather strike", strike); });
        // Puts the darkness behind everything else in the group, so it does not dim the flash and
        // the bolt.
        s.dark->toBack();
    }
    if (s.emitter && s.emitter->display) {
        s.emitter->display->setPosition(originX + centreX, originY - 50);
        // Particles start up to 50 px beyond both sides: with W = 480 the variance is 290 around
        // the centre.
        if (s.emitter->emitter) s.emitter->emitter->params().positionVarianceX = W / 2 + 50;
    }
    rt().transitions().cancelTarget(weatherDisplayGroup.get());
    tweenTo(weatherDisplayGroup, {{"alpha", 1}}, 1000);
    engine::console::print(std::string("weather: ") + (snow ? "snow" : s.storm ? "storm" : "rain"));
    // A weather started during another one gets its full minute, because the earlier end is
    // cancelled.
    cancel(s.stopTimer);
    s.stopTimer = later(durationMs, [] { stop(); });
}

void stop() {
    WeatherState& s = state();
    s.stopTimer = 0;
    if (s.dark) {
        rt().transitions().cancelTarget(s.dark.get());
        tweenTo(s.dark, {{"alpha", 0}}, 1000);
    }
    if (weatherDisplayGroup) {
        rt().transitions().cancelTarget(weatherDisplayGroup.get());
        tweenTo(weatherDisplayGroup, {{"alpha", 0}}, 1000);
    }
    // Read before it is cleared: after settingOff() it is already false, and the rain sound
    // stopped there is not stopped again.
    const bool wasRaining = gameStats.raining;
    gameStats.raining = false;
    // The emitter is kept until the next start() or reset(), so hasEmitter() stays true after the
    // end.
    if (s.emitter) s.emitter->stop();
    cancel(s.strike);
    // The rain track would otherwise play its repeats to the end after the rain has gone.
    if (wasRaining) sfx.stopRain();
}

void settingOff() {
    // Hidden through visibility, not alpha, so a fade still running cannot bring the layer back.
    if (weatherDisplayGroup) weatherDisplayGroup->setVisible(false);
    sfx.stopRain();
    gameStats.raining = false;
}

bool isStorm() {
    return state().storm;
}
bool hasEmitter() {
    return static_cast<bool>(state().emitter);
}
double darkness() {
    // The value of the moment, also in the middle of a fade; 0 before the layer is first made.
    return state().dark ? state().dark->alpha() : 0;
}
double flash() {
    return state().flash ? state().flash->alpha() : 0;
}
int strikesSoFar() {
    return state().strikes;
}

void setRandomSource(RandomWhole source) {
    state().random = std::move(source);
}

void reset() {
    WeatherState& s = state();
    s.chain = s.stopTimer = s.strike = 0;  // the runtime's reset drops the timers themselves
    s.emitter.reset();
    s.storm = false;
    s.strikes = 0;
    s.random = nullptr;
    // Removed from the display and released, so the next start() makes new ones.
    for (engine::DisplayPtr* o : {&s.bolt, &s.dark, &s.flash})
        if (*o) {
            (*o)->removeSelf();
            o->reset();
        }
}

}  // namespace weather

}  // namespace gridmere

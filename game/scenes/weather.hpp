#pragma once
// Rain, snow and storms over the city. Every 180 s a roll may start a weather for one minute in
// the screen layer weatherDisplayGroup (above the map, below the HUD): a particle emitter of rain
// or snow falling from the top edge; rain also darkens the screen, and one rain in five is a storm
// with lightning bolts, white flashes and thunder.
#include <functional>
#include <string>

#include "ports/sceneports.hpp"

namespace gridmere {

// The port's owner: the roll chain.
class WeatherModule final : public CityWeather {
  public:
    // One roll, then the next one 180 s later. The city scene starts the chain once a run.
    void weatherTick() override;
};

namespace weather {

inline constexpr double rollIntervalMs = 180000;
inline constexpr double durationMs = 60000;
inline constexpr double stormDarkness = 0.25, rainDarkness = 0.1, flashAlpha = 0.3;

// Starts a weather: "snow" gives snow, anything else rain (a storm one time in five).
void start(const std::string& kind);
// Ends the weather: the darkening and the layer fade out, the emitter stops emitting, the rain
// sound stops and the next strike is cancelled (a follow-up strike already set flashes once more).
void stop();
// The weather setting was switched off: the layer is hidden, the rain sound stops and `raining`
// is cleared at once; the weather's own stop still comes at its time.
void settingOff();

// What is showing, for the screens and tests.
bool isStorm();
bool hasEmitter();
double darkness();   // the dark layer's alpha
double flash();      // the flash layer's alpha
int strikesSoFar();  // bolts drawn since the weather started

// The rolls and the strikes draw whole numbers from lo to hi from this source (by default the
// game's random draws); tests set their own.
using RandomWhole = std::function<long long(long long lo, long long hi)>;
void setRandomSource(RandomWhole source);

// Tests: no weather, no chain, the game's random source.
void reset();

}  // namespace weather

}  // namespace gridmere

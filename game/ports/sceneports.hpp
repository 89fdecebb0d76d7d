#pragma once
// Ports of the city scene's frame: the pieces of the scene that live in their own modules (the HUD,
// the pop-ups, the weather, the tutorial and the showing of a city). The frame calls them at the
// moments of its start of play and its timers; each slot's default is its module.
#include <string>

#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/runtime.hpp"

namespace gridmere {

// ------------------------------------------------------------------ camera and input
// The listeners of the camera and input that the frame registers. Owner: the camera and input
// (CameraInput, scenes/level/cityinput.hpp), the port's own default.
class CityInput {
  public:
    virtual ~CityInput() = default;
    // After each frame: pans, zooms, glides and culls.
    virtual void onLateUpdate(const engine::FrameEvent& e) = 0;
    // A touch on the map (the runtime's touch listener); true when taken.
    virtual bool onMapTouch(engine::TouchEvent& e) = 0;
    virtual void onSystemEvent(const engine::SystemEvent& e) = 0;
    // The back key and the zoom keys; true when taken.
    virtual bool onKey(const engine::KeyEvent& e) = 0;
    // Ends the map's gesture.
    virtual void resetTouch() = 0;
};

// ------------------------------------------------------------------ the HUD
// The HUD bars, their badges and the notifications request. Owner: the HUD (game/hud/), which is
// the port's own default: before its bars are built every call finds nothing to change.
class CityHud {
  public:
    virtual ~CityHud() = default;
    // Builds the HUD in the HUD layer.
    virtual void createHud() = 0;
    // Fades the HUD bars in over `ms` (the top bar, the bottom bar or both).
    virtual void fadeInBars(bool top, bool bottom, double ms) = 0;
    // After a take-over: the level number shows the new level; the help button goes from level 10.
    virtual void showTakenOverLevel() = 0;
    // Places the bars on the screen edges again (after a resize).
    virtual void placeBars() = 0;
    virtual void refreshNewBuildingsBadge() = 0;
    // The eye button back to its first state (the eye tool was turned off).
    virtual void resetEyeButton() = 0;
    // Asks the data server for the player's notifications.
    virtual void requestNotifications() = 0;
    // The save mark while a save runs; the badge of new visits and likes.
    virtual void show_saveIcon(bool on) = 0;
    virtual void show_NewVisits(int n) = 0;
    // A help button without its highlight, when none is shown (a city reset).
    virtual void ensureHelpButton() = 0;
    // Money or gold icons flying to their counter: the whole part of count, at most 25.
    virtual void animateResourcesIcon(const std::string& kind, double count) = 0;
};

// ------------------------------------------------------------------ the scene's pop-ups
// The daily-bonus wheel, the seasonal present, the version notices and the screenshot dialog.
// Owner: CityPopupsModule (scenes/dailybonus.hpp, the port's own default), which builds the wheel,
// the notices (scenes/notices.hpp) and the dialog (scenes/screenshot.hpp) and hands the present to
// scenes/present.hpp.
class CityPopups {
  public:
    virtual ~CityPopups() = default;
    // Shows the daily-bonus wheel; the caller has set sceneManager.canOverlay false, and the wheel
    // sets it true again when it closes.
    virtual void showDailyBonus() = 0;
    // Whether a present was placed in this run (collected or not: a run places at most one).
    virtual bool hasPresent() const = 0;
    // Makes a present; false when it found no place (it is then discarded).
    virtual bool makePresent() = 0;
    // "GAME UPDATED" once the city is loaded; "old version detected" for a record of a newer build.
    virtual void showGameUpdated() = 0;
    virtual void showOldVersion() = 0;
    // The screenshot dialog of the more menu.
    virtual void showScreenshotDialog() = 0;
};

// ------------------------------------------------------------------ the weather
// Owner: the weather (WeatherModule, scenes/weather.hpp), the port's own default.
class CityWeather {
  public:
    virtual ~CityWeather() = default;
    // Starts the weather roll chain (it repeats itself).
    virtual void weatherTick() = 0;
};

// ------------------------------------------------------------------ the first-run tutorial
// Owner: the tutorial (TutorialModule, scenes/tutorial.hpp), the port's own default.
class CityTutorial {
  public:
    virtual ~CityTutorial() = default;
    // Shows the tutorial step of gameStats.tutorialStep.
    virtual void showTutorialStep() = 0;
};

// ------------------------------------------------------------------ showing a city
// The emitters, fires and the shown city's own pieces; the eye tool. Owner: CityShowingModule
// (scenes/level/showing.hpp), the port's own default.
class CityShowing {
  public:
    virtual ~CityShowing() = default;
    virtual void refreshEmitters() = 0;
    // Starts or stops the emitters of the buildings on the map.
    virtual void startStopEmitters(bool start) = 0;
    // Shows the pieces of the city now on the map (its bar, its own layers).
    virtual void showCity() = 0;
    // Sets up to five buildings burning in the visited city.
    virtual void startFiresInCityBeingVisited() = 0;
    // Turns the eye tool off.
    virtual void turnEyeToolOff() = 0;
};

// ------------------------------------------------------------------ the city screens
// The heat map over the city. Owner: the heat map (`HeatMapModule`, game/scenes/heatmap/heatmap.hpp),
// the slot's default.
class CityScreens {
  public:
    virtual ~CityScreens() = default;
    // Opens the heat map; it clears gameStats.gridView when it closes.
    virtual void showHeatmaps() = 0;
};

}  // namespace gridmere

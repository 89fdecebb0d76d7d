#pragma once
// Start-up: the entry of the game. launchGame runs the first step at once (build globals,
// constants, splash, scene manager, the two process-wide listeners) and brings the services up
// over three timers: 500 ms later the modules in their fixed order and the request for the game
// data, then after 4000 ms (500 ms in debug builds) the texture caches, the console decision and
// the loading screen, and 1500 ms after that the change to the city scene "level".
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/runtime.hpp"
#include "utils/loadingscreen.hpp"
#include "utils/startuphooks.hpp"

namespace gridmere {

struct StartupSettings {
    bool debug = false;
    bool offline = false;
    bool profile = false;                 // the profiler panel instead of the frame-rate meter (debug builds)
    std::string server;                   // the data server's base address ("" plays offline)
    std::string website;                  // the web site's base address
    std::optional<std::string> deviceId;  // replaces the platform's identifier (tests)
    bool skipTutorial = false;            // a new city starts with the tutorial skipped
};

enum class StartupStage { NotStarted, Launched, ServicesLoaded, LoadingScreen, SceneEntered, Failed };

// Step 1 of start-up; the rest follows on the runtime's timers.
void launchGame(const StartupSettings& settings);
StartupStage startupStage();

// The maker's splash; absent when gone. The loading screen, `loadingImage`, is declared in
// utils/loadingscreen.hpp.
extern engine::GroupPtr& splashImage;

// The two process-wide listeners.
bool unhandledErrorListener(const engine::ErrorEvent& event);
bool lowMemoryListener();
// Reports a failed check: in release builds it reaches unhandledErrorListener and the game goes
// on; in debug builds it is printed. Returns the condition.
bool gameCheck(bool condition, const std::string& what);

// Low-memory counters of this run (the record's lowMemoryCount lives in gameStats).
extern int& lowMemoryCountInSession;

// The hooks a game starts with (`StartupHooks`, utils/startuphooks.hpp).
StartupHooks defaultStartupHooks();

// Builds the composition root at start-up, every port on its default module (app/composition.cpp).
// The city scene binds its own ports while it exists.
void composeGame();

// Registers the game's scene modules with the scene manager.
void registerGameScenes();

// Ends start-up's hold on the runtime (tests, and at exit): its two listeners off, the loading
// screen and the splash removed, the console on again. A fresh game starts from the rest.
void resetStartup();

}  // namespace gridmere

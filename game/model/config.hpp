#pragma once
// Launch settings and build globals: what the program is, how it is laid out on the screen, and
// the flags of this build. Read by start-up before any other module.
#include <string>
#include <string_view>
#include <vector>

#include "buildsettings.hpp"
#include "engine/identity.hpp"

namespace gridmere {

// Launch settings.
struct LaunchSettings {
    // The content area, 540 x 960 in portrait terms, laid out in landscape (see constants.hpp),
    // scaled to fit the screen with letterbox margins, centred.
    int contentShort = 540;
    int contentLong = 960;
    int fps = 30;
    const char* shaderPrecision = "high";
    const char* applicationName = "Gridmere 2";
    const char* applicationVersion = "1.38";
    const char* mode = "release";
};
inline constexpr LaunchSettings config{};
// What the engine is told the program is, at start-up: its name, its documents directory
// (gridmere2), temporary directory prefix (gridmere2-), HTTP user agent (Gridmere2), saved picture
// names (Gridmere2_...) and the names of its environment settings (GRIDMERE_ADS, GRIDMERE_SIGNIN,
// GRIDMERE_GLES).
engine::AppIdentity appIdentity();

// Build globals, set first thing at launch.
// The build globals, owned by the game (app/game.hpp).
struct BuildGlobals {
    std::string _buildNumber = buildsettings::buildNumber;
    std::string _buildCode = buildsettings::buildCode;
    bool _debug = false;
    bool _profile = false;
};
extern std::string& _buildNumber;  // "1.38": shown on the loading screen, saved in the record
extern std::string& _buildCode;    // "1380"
extern bool& _debug;               // debug build: errors surface, console stays on, short waits
extern bool& _profile;             // the profiler panel instead of the frame-rate meter

// The developer device list (a build setting, empty by default): devices that keep console
// output in release builds.
const std::vector<std::string>& developerDevices();
bool isDeveloperDevice(std::string_view deviceId);
// Replaces the list (tests).
void setDeveloperDevices(std::vector<std::string> ids);

// The game's identity and addresses, set by start-up (they refer into the running game,
// app/game.hpp).
// The data server's base address (scheme and host); empty: no server.
extern std::string& dataServerAddress;
// The device identifier: the city's identity on the data server.
extern std::string& _deviceID;
// Set when the record in hand was written by a newer build: no document is saved then.
extern bool& _customerDebug;
// True when the device reported a network connection at the last connectivity test.
extern bool& _gameOnline;
// The running build number as a number (from the build settings; tests may set another).
double runningBuildNumber();
void setRunningBuildNumber(double number);

// The web site's base address (the games list and its pictures); empty when none was given.
extern std::string& websiteAddress;
// The address of a page of the web site (`path` starts with "/"): under the given web site when
// there is one, under the one the game was built with otherwise.
std::string websitePage(const std::string& path);

// Back to the values of this build (tests).
void resetBuildGlobals();

}  // namespace gridmere

#pragma once
// The identity of the program the engine runs: the engine itself knows no product. The game passes
// its identity in at start-up (AppOptions::identity, or setAppIdentity before anything reads it);
// until then neutral defaults apply.
#include <string>

namespace engine {

struct AppIdentity {
    std::string name = "App";                // shown to the player (the window title by default)
    std::string documentsDirectory = "app";  // $XDG_DATA_HOME/<this> or ~/.local/share/<this>
    std::string temporaryPrefix = "app-";    // <system temp>/<this><uid>
    std::string resourceFolder = "app";      // installed resources: <prefix>/share/<this>
    std::string userAgent = "engine";        // the HTTP User-Agent
    std::string picturePrefix = "Picture_";  // saved pictures: <this><date>_<time>.png
    // Names of the environment settings of the stand-ins and the window.
    std::string adsSetting = "APP_ADS";        // the rewarded-video stand-in (ads::configureFromEnvironment)
    std::string signInSetting = "APP_SIGNIN";  // the sign-in stand-in (signin::configureFromEnvironment)
    std::string glesSetting = "APP_GLES";      // "1": try OpenGL ES first
};

void setAppIdentity(AppIdentity identity);
const AppIdentity& appIdentity();

}  // namespace engine

#pragma once
// What the online flows (visiting a city, taking over a city found through sign-in, the offers and
// messages they show) ask of modules that live beside them: the loaders that build a map grid into
// `buildings`, the statistics run, the map save, the renderer's forced pass, the city scene's start
// of play and its screen lock, and the message and yes/no boxes.
//
// Each slot has a small working default; the owning module replaces it when it lands.
// `resetOnlineSeams()` puts every slot back to its default (tests).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace gridmere {

struct OnlineSeams {
    // Builds `buildings` from a map grid as the shown city (the loaders' applySavedMap; `myMap`
    // tells whose city it is). False when the grid cannot be built. Default: no map model is
    // connected, so only the shape of the grid is checked (a non-empty list of columns).
    std::function<bool(const nlohmann::json& grid)> applySavedMap;
    // The full statistics run; `done` is called when it ends. Default: `done` at once.
    std::function<void(std::function<void()> done)> reCalculateStatsFull;
    // An unforced map save of the shown city. Default: nothing (the take-over has already written
    // the map grid it received).
    std::function<void()> saveMap;
    // The renderer's forced culling pass. Default: nothing.
    std::function<void()> preRender;
    // Start of play on the shown city (playGameNow of the city scene). Default: `loaded` true.
    std::function<void(bool newCity)> playGameNow;
    // Stops every animation of the city and fades the map layer to alpha 0 over 500 ms.
    // Default: nothing.
    std::function<void()> stopCityAndFadeOut;
    // A take-over ended without a new city: the player's own city is still in place, in memory and
    // on the device. The city scene unlocks the screen, fades the map back in and lets the tick
    // run again. Default: nothing.
    std::function<void()> takeOverFailed;
    // The city scene's beginSocialSync: locks the screen with "syncing with <provider>, please
    // wait...", stops the tick and income collection, then calls gameStats.syncToExistingMap.
    // Default: syncToExistingMap at once.
    std::function<void(const std::string& provider, const std::string& deviceId)> beginSocialSync;
    // A message box (title and text keys). Default: msgbox.
    std::function<void(const std::string& title, const std::string& text)> showMessage;
    // A yes/no box with the warning sign, without the option to remember the choice; `answer` gets
    // "YES" or "NO". Default: yesNoBox.
    std::function<void(const std::string& title, const std::string& text,
                       std::function<void(const std::string& answer)> answer)>
        askYesNo;
    // Hides the overlay that is showing. Default: sceneManager.hideOverlay().
    std::function<void()> hideOverlay;
};
extern OnlineSeams onlineSeams;
void resetOnlineSeams();

}  // namespace gridmere

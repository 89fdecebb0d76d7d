#pragma once
// Showing and hiding a city: the city on screen hides behind a blurred still of itself with a
// banner naming the city that comes (hideCity), and play reveals the next one (showCity). A visited
// city gets a few fires; the emitters of the map are switched and rescaled here; and quitting from
// the city saves it first (saveAndClose).
#include <string>

#include "model/constants.hpp"
#include "ports/sceneports.hpp"

namespace gridmere {

struct MapTile;

inline constexpr int firesPerVisit = 5;
inline constexpr int fireDrawsPerFire = 10001;

// The port's owner, its own default.
class CityShowingModule final : public CityShowing {
  public:
    // Rescales every running emitter of the map to the zoom and starts it again (not while the heat
    // map or the subway tool is shown); emitters that are not fully shown are left alone.
    void refreshEmitters() override;
    // Starts and shows, or stops and hides, every building emitter.
    void startStopEmitters(bool start) override;
    // The live map back; the banner fades out and goes.
    void showCity() override;
    // Up to five buildings of the visited city burn (none once 100 fires were put out today).
    void startFiresInCityBeingVisited() override;
    void turnEyeToolOff() override;
};

// Hides the shown city for the city named (its residents, level and likes on the banner).
void hideCity(const std::string& name, double population, int level, double likes);
// Saves the own city (an action in progress is ended first, as on suspend) and quits; quits at once
// when there is nothing of the player's to save.
void saveAndClose();

// Whether a building of a visited city may be set burning: a building (not the locked-land marker),
// not a decoration, runway or building standing on a road, and without an emitter of its own.
bool canBurnInVisit(const MapTile& tile);

}  // namespace gridmere

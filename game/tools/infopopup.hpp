#pragma once
// The pop-up over a building selected with no tool active: its name and figures and, in the
// player's own city, the buttons to the inspector, the upgrade (or the building's mini-game or
// flight), the delete tool and a copy, with the white outline and move arrows. In advanced mode
// six figure bars and the building's pollution footprint on the ground come with it. It lives in
// `uiOverlay` until hideOverlays; its pieces keep one size on screen at any zoom.
#include <array>
#include <cstddef>
#include <string>

#include "model/building.hpp"

namespace gridmere {

// The pop-up of the building anchored at (gx, gy); the edit cache and any previous pop-up go first.
// A tile without a drawn building shows nothing.
void addInfoOverlay(int gx, int gy);

// The building cannot be upgraded now: it is at level 10, a need is unmet (road, railway, water,
// shore, power, food, trash, or the road piece it stands on), or it is still being built.
bool upgradeBlocked(const MapTile& t);
// Not blocked, and the money covers the next level (gold buildings upgrade free).
bool upgradable(const MapTile& t);

// The name's font size for a name of that many bytes.
double infoTitleSize(std::size_t bytes);
// The figures under the name, one line each: residents, jobs and the upgrade level, each only
// when above 0; "" when none applies.
std::string infoFigures(const MapTile& t);

// One of the six figure bars of advanced mode.
struct InfoBar {
    double scale = 0;
    std::string text;
    bool greyed = false;
};
// Happiness, ecology, police, fire, health and education, in that order.
std::array<InfoBar, 6> infoBars(const MapTile& t);

// The copy button: the placement of a further copy (level 0, mirrored as the source) from the
// nearest free tile around (gx, gy), charged at the price of one more copy. When the player cannot
// pay it, a message says how much is missing and nothing is placed.
void copyBuilding(int gx, int gy);

}  // namespace gridmere

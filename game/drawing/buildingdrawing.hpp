#pragma once
// The building operations of the tile drawing module: a building is drawn once, on its anchor
// tile, as one group at the tile's front point holding its picture (a tree of the trees sheet or
// a picture of the texture cache), an invisible hit rectangle cut to the picture's outline, and
// the extras of a few kinds (a night glow, a subway station's piece, a parked plane, a flag). The
// update adds what follows the city's state: the warning bubble of the first unmet need with its
// grey-out, the particle emitters and looping animations of the building's art, and the rockets
// and balloons of the launch pads and the balloon field.
#include <optional>
#include <string>

#include "engine/display.hpp"

namespace gridmere {

struct MapTile;

namespace buildingdraw {

// The grey a warned building fades to, and the tints of a building on a locked tile and of a tree
// at night.
inline constexpr float greyedOut = 0.35f;

// The bubble image of the first need the tile's building lacks ("popupnoroad", "popupnorail",
// "popupnopower", "popupnofreshwater", "popupnowater", "popupnofood", "popupnotrash"), or "" when
// it lacks nothing.
std::string warningBubbleOf(const MapTile& tile);

// The frame of the planes sheet, its scale and its offset in the group for a parked plane of
// `code` ("p131" not mirrored: "plane15" at -0.4 by 0.4, (4, -18)); absent for a code outside
// 125 .. 136.
struct ParkedPlane {
    std::string frame;
    double xScale = 0.4, yScale = 0.4, x = 0, y = 0;
};
std::optional<ParkedPlane> parkedPlaneOf(const std::string& code, int mirror);

engine::DisplayPtr drawBuilding(MapTile& tile, bool keepVisible);
void updateBuilding(MapTile& tile, bool keepVisible);
void removeBuilding(MapTile& tile, std::optional<double> delayMs);
void addBubble(MapTile& tile, const std::string& imageName, bool alreadyShown);
void unlockTile(MapTile& tile, bool shadeOnly);

}  // namespace buildingdraw

}  // namespace gridmere

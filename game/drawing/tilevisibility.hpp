#pragma once
// How a drawn tile looks beyond its pictures, the operations of the tile drawing module that the
// culling pass and the views call: a tile coming on screen is drawn on first sight, shown, its
// emitters restarted at the current zoom and the open view applied (eye tool, heat map, subway
// view, fire); leaving the screen hides it and pauses its emitters. The eye tool's marks, the heat
// map's tint, a building's fire and the bursts of building and removing live here too
// (TileDrawingModule::showHide, showEyeTool, setColour, startFire, animate).
#include <string_view>

namespace gridmere {

struct MapTile;

struct EyeToolColour {
    double r = 0, g = 0, b = 0;
    bool operator==(const EyeToolColour&) const = default;
};

// The fill of the eye tool's coloured mark for a building of catalogue type `type` (trees among
// the decorations are a shade lighter than the other decorations).
EyeToolColour eyeToolColour(std::string_view type, bool tree);

// Whether a building keeps its normal look while the eye tool shows the category `filter` (a type
// name or "special"): trees, runways and taxiways always do, arcologies count as residential and
// as the employment their catalogue record names, every building as its own type and special
// buildings as "special". The others are greyed.
bool eyeToolShowsNormally(const MapTile& tile, std::string_view filter);

}  // namespace gridmere

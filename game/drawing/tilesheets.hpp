#pragma once
// The image sheets of the ground drawing (network pieces, bridges, water, walls, traffic lights),
// made once per look: the bridge sheets come from the day or night folder of the run's look.
#include <string>

#include "engine/texture.hpp"

namespace gridmere {

struct TileSheets {
    std::string look;  // "day" or "night": the folder of the bridge sheets
    engine::ImageSheetPtr roads, railway, bridges, bridges2, paths, pathBridge, subway, trafficLights, edges,
        water;
    // The two wall fills (edges frames 1 and 2) as textures of their own, for polygon fills.
    engine::TexturePtr landWall, waterWall;
};

// The sheets of the current look (`dayOrNight` of gameStats; "day" while none is chosen), loaded
// on first use and again when the look has changed. A sheet that cannot be read stays null.
const TileSheets& tileSheets();
// Forgets the loaded sheets (tests).
void resetTileSheets();

// The water mask of a slope mask number 1 .. 14 ("images/assets/textures/<n>.png"); null for 0.
engine::TexturePtr waterMaskTexture(int mask);

}  // namespace gridmere

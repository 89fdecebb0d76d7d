#pragma once
// Globals of modules beside the map model that the map model reads: the city scene's map layers,
// and the active tool (the statistics' building counts are in levelfunctions_stats.hpp). Each has one owner,
// which writes it; `resetMapSeams()` empties them (tests). The services of those modules are ports
// (ports/compositionroot.hpp).
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "ports/ports.hpp"
#include "scenes/level/layers.hpp"

namespace gridmere {

// The city scene's layers (the camera `masterDisplayGroup` among them): scenes/level/layers.hpp.

// ------------------------------------------------------------------ editing tools
// The active tool, "" when none.
extern std::string uiMode;
// The building being placed or moved: the tile it started from and its picture group (absent
// while no building is being placed or moved).
struct MoveObject {
    int startX = 0, startY = 0;
    engine::GroupPtr group;
};
extern std::optional<MoveObject> uiMoveObject;

void resetMapSeams();

}  // namespace gridmere

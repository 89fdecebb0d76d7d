#pragma once
// Globals of modules beside the map model that the map model reads: the city scene's map layers,
// and the active tool (the statistics' building counts are in levelfunctions_stats.hpp). Each has one owner,
// which writes it; `resetMapSeams()` empties them (tests). The services of those modules are ports
// (ports/compositionroot.hpp).
#include <string>

#include "engine/display.hpp"

namespace gridmere {

// The city scene's layers (the camera `masterDisplayGroup` among them) are in view/layers.hpp.

// ------------------------------------------------------------------ editing tools
// The editing tool's state, owned by the game (app/game.hpp).
struct ToolModeState {
    std::string uiMode;
    engine::DisplayPtr uiMoveObject;
};
ToolModeState& toolModeState();
// The active tool, "" when none; setUiMode is its one writer.
extern const std::string& uiMode;
void setUiMode(std::string mode);
// The picture group of the building being placed or moved, with the tile it started from in its
// record (model/movingbuilding.hpp); absent while none is.
extern engine::DisplayPtr& uiMoveObject;

void resetMapSeams();

}  // namespace gridmere

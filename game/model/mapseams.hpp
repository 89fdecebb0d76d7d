#pragma once
// Globals of modules beside the map model that the map model reads: the active tool (the city
// scene's map layers are in view/layers.hpp, the statistics' building counts in
// levelfunctions_stats.hpp). Each has one owner, which writes it; a fresh game empties them. The
// services of those modules are ports (ports/compositionroot.hpp).
#include <string>

#include "engine/display.hpp"

namespace gridmere {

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

}  // namespace gridmere

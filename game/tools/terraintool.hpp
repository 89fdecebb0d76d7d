#pragma once
// The terrain tool's bar: the raise and lower switch and the close button in the action bar,
// opened in "landup" or "landdown"; closing recalculates the city and saves it. The land itself
// is changed by raiseTerrain and lowerTerrain (view/terrain.hpp), called by the land touch.
#include <optional>
#include <string>

#include "engine/display.hpp"

namespace gridmere {

// Fills the action bar of the terrain mode set in `uiMode` ("landup" or "landdown"): stops the
// boats, makes the buildings half transparent.
void addDeformLandOverlay(const std::string& mode);

// The close button's tap: the tool ends, the city is recalculated and saved 2 s later.
void closeTerrainTool();

// Switches the open tool between raising and lowering.
void setTerrainMode(const std::string& mode);

// The top bar's y when the tool opened, kept on the bar while the tool is open.
struct TopBarSavedY : engine::Component {
    std::optional<double> y;
};

}  // namespace gridmere

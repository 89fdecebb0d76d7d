#pragma once
// The eye tool: the city as a plan. Not a tool mode; the map stays tappable while it is on.
#include <string>

namespace gridmere {

// On (all buildings with "" or "all", or one category) or off. Switching on repaints the buildings
// on screen now (the culling pass gives the others the plan look as they come on screen);
// switching off restores every building of the map.
void applyEyeTool(bool hidden, const std::string& category);

}  // namespace gridmere

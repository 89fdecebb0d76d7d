#pragma once
// Globals of modules beside the map model that the map model reads: the city scene's map layers,
// the active tool and the statistics' building counts. Each has one owner, which writes it;
// `resetMapSeams()` empties them (tests). The services of those modules are ports
// (ports/compositionroot.hpp).
#include <string>
#include <unordered_map>

#include "engine/display.hpp"
#include "ports/ports.hpp"
#include "scenes/level/layers.hpp"

namespace gridmere {

// The city scene's layers (the camera `masterDisplayGroup` among them): scenes/level/layers.hpp.

// ------------------------------------------------------------------ editing tools
// The active tool, "" when none.
extern std::string uiMode;

// ------------------------------------------------------------------ statistics
// Copies of each building code on the map, rebuilt by every statistics run (absent counts 0).
extern std::unordered_map<std::string, int> buildingsPlaced;
int placedCount(const std::string& code);

void resetMapSeams();

}  // namespace gridmere

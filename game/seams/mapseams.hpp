#pragma once
// Globals of modules beside the map model that the map model reads: the city scene's map layers,
// the active tool and the statistics' building counts. Each has one owner, which writes it;
// `resetMapSeams()` empties them (tests). The services of those modules are ports
// (ports/compositionroot.hpp).
#include <string>
#include <unordered_map>

#include "engine/display.hpp"
#include "ports/ports.hpp"

namespace gridmere {

// ------------------------------------------------------------------ city scene (layers, camera)
// The map group (the camera: x, y is the screen position of map point (0, 0), xScale the zoom),
// the visible building layer kept in ascending depth key and the aircraft layer. Made by the city
// scene; absent until then.
extern engine::GroupPtr masterDisplayGroup;
extern engine::GroupPtr display_buildingDisplayGroup;
extern engine::GroupPtr planeDisplayGroup;

// ------------------------------------------------------------------ editing tools
// The active tool, "" when none.
extern std::string uiMode;

// ------------------------------------------------------------------ statistics
// Copies of each building code on the map, rebuilt by every statistics run (absent counts 0).
extern std::unordered_map<std::string, int> buildingsPlaced;
int placedCount(const std::string& code);

void resetMapSeams();

}  // namespace gridmere

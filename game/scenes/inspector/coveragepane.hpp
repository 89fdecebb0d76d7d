#pragma once
// The lower part of the building inspector: six labelled bars in three rows of two for the
// building's happiness and ecology and its police, fire, health and education coverage. A bar
// whose service does not reach that kind of building is drawn grey, with its value.
#include <array>

#include "engine/display.hpp"
#include "utils/ui.hpp"

namespace gridmere {

struct MapTile;

// Empties the group and draws the six bars for the building (happiness, ecology, police, fire,
// health, education); they grow to their values over 1 s.
std::array<UiBarPtr, 6> drawCoveragePane(engine::Group* group, const MapTile& t);

}  // namespace gridmere

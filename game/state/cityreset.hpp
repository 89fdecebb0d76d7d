#pragma once
// The city reset (gameStats.resetMyMap): the terrain inputs the reset dialog's values give.
#include <optional>

namespace gridmere {

struct ResetTerrain {
    double edgeExponent = 3;
    double treeDensity = 0.5;
};

// water and trees 0 .. 100 (absent: the defaults): edgeExponent 3 - water / 50, treeDensity
// trees / 100 clamped to 0.01 .. 1.
ResetTerrain resetTerrainInputs(std::optional<double> water, std::optional<double> trees);

}  // namespace gridmere

#pragma once
// One row of a list of cities, as the leaderboard and the city information screen draw it: the
// panel, the rank, the level (a star from level 1000), the name, the row's figure, the VISIT
// button by the visiting rule and the city's star strip.
#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "scenes/visiting/visitflow.hpp"
#include "utils/ui.hpp"

namespace gridmere {

inline constexpr double cityRowHeight = 52;

struct CityRowLook {
    std::string nameText;  // already cut or translated by the screen
    double nameSize = 18;
    std::string figureText;  // right-aligned
    double shiftLeft = 0;    // the figure, VISIT and star strip move this much to the left
    std::function<void()> onVisit;
};

struct DrawnCityRow {
    UiButtonPtr visit;  // none on the player's own row
    engine::DisplayPtr stars;
};

// Draws row `index` (from 1; even rows at half opacity) of `city` into `row`.
DrawnCityRow drawCityRow(engine::Group* row, int index, const ListedCity& city, const CityRowLook& look);

}  // namespace gridmere

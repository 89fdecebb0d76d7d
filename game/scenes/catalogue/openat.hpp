#pragma once
// How the screens that lead the player to one building hand over to the catalogue overlay.
#include <string>

#include "model/runstate.hpp"

namespace gridmere {

// Replaces the catalogue's remembered choices by `menu`, clears both result fields, hides the
// overlay shown now and shows the catalogue "addbuilding" at the building `code`.
void showCatalogueAt(const std::string& code, BuildingMenu menu);

}  // namespace gridmere

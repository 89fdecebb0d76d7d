#pragma once
// The delete tool ("delete") and the store tool ("warehouse"): both act on a selection of whole
// buildings, kept in the edit cache (one entry on each selected building's anchor). Yes deletes the
// selection for good, or moves it into the warehouse when every kind fits; no puts the selected
// tiles back (which clears their tints) and ends the tool.
#include "model/building.hpp"

namespace gridmere {

// The yes and no buttons of the delete tool in the action bar; the mode becomes "delete" and no
// building is held as the moving picture.
void addDeleteButtons();
// The same for the store tool ("warehouse").
void showWarehouseToolbar();

// Yes of the delete tool: one plain building goes at once; more than one, or one gold building,
// only after the player confirms. With nothing selected the tool just ends.
void onDeleteYes();
// Yes of the store tool: every selected building goes into the warehouse when every kind fits
// (a kind already stored always fits; a new kind takes a free space); otherwise the player is told
// how many spaces are missing and the tool stays as it was.
void onStoreYes();
// No of either tool.
void onDeleteStoreNo();

// Removes every building of the edit cache, newest first, and ends the tool; the map is saved a
// second later. Also the end of the inspector's delete (a cache of that one building).
void deleteSelectedBuildings();

// A building leaving the map takes what it supplied out of what the city sells: each selling
// amount drops by the building's share of that resource, within 0 and the city's supply.
void cutSellingFor(const MapTile& t);

// The text of the refusal when `missing` selected kinds do not fit into the warehouse.
std::string warehouseSpaceMessage(int missing);

}  // namespace gridmere

#pragma once
// Which buildings of the catalogue are new to the player: the HUD's badge counts them and the
// catalogue counts them per tab.

namespace gridmere {

struct BuildingSpec;

// A building new to the player: a displayed record of which none is placed or stored that is
// marked new while the app was updated, or unlocks at the city's level above 1.
bool isNewToPlayer(const BuildingSpec& spec, bool appUpdated);

}  // namespace gridmere

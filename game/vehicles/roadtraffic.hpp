#pragma once
// Road traffic on and off: how many vehicles the city has and where they start. `enableCars`
// builds a new car engine from the current network and figures (replacing the previous one, whose
// handler and sprites go with it), publishes the counts in gameStats and spawns; `disableCars`
// empties the engine. Nothing starts while gameStats.detail is 0 or the city has no residents,
// commercial or industrial figures.
#include <vector>

#include "vehicles/vehiclemanager.hpp"

namespace gridmere {

void enableCars();
void disableCars();

// The engine of the road vehicles; nullptr before the first enableCars.
VehicleManager* carManager();

// The candidate start tiles, in scan order (x, then y): plain straight roads with two plain road
// tiles following in a row, and overpass decks; none in a tunnel.
std::vector<TilePos> carCandidateTiles();

// The service vehicle a building anchored at (x, y) sends: 16 police, 15 fire, 1 ambulance, 2 .. 6 a
// bus, 0 none (or when the tile has given one already in this registry).
struct ServiceRegistry {
    std::vector<bool> given = std::vector<bool>(202 * 202, false);
};
int serviceVehicleType(int x, int y, ServiceRegistry& registry);

// The spawn list of enableCars with the figures it writes (maxCars, maxCarsAdjusted and the
// totals); exposed for tests.
std::vector<SpawnRecord> computeCarSpawns();

// Drops the engine (tests).
void resetRoadTraffic();

}  // namespace gridmere

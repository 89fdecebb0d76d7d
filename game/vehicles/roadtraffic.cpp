/*
 * Turns the city grid and the figures in gameStats into a list of vehicle starts and holds the one
 * engine that drives them. enableCars replaces the engine, has computeCarSpawns gather start
 * tiles, size the traffic and pick the types, then spawns the list and starts the walkers. Service
 * vehicles come from buildings beside the start tiles and are added on top of the general cars and
 * trucks. computeCarSpawns also writes its counts to gameStats, so calling it has effects beyond
 * its result. disableCars empties the engine but leaves it in the holder.
 */
#include "vehicles/roadtraffic.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/log.hpp"
#include "engine/random.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/networks.hpp"
#include "state/levelconfig.hpp"
#include "vehicles/peoplemanager.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

// Never destroyed at exit: the engine's end touches the runtime, the layers and the derived grid,
// which the program's own end takes down in an order of its own.
std::unique_ptr<VehicleManager>& engineHolder() {
    static auto* holder = new std::unique_ptr<VehicleManager>();
    return *holder;
}

constexpr int serviceCap = 200, serviceCapReduced = 100;

int randomBus() {
    return static_cast<int>(engine::randomInt(2, 6));
}

std::string whole(double v) {
    return std::to_string(static_cast<long long>(std::floor(v)));
}

}  // namespace

// The pointer ends with the engine, when enableCars replaces it or resetRoadTraffic drops it, so
// fetch it anew instead of keeping it.
VehicleManager* carManager() {
    return engineHolder().get();
}

void resetRoadTraffic() {
    engineHolder().reset();
    resetCarModuleState();
}

std::vector<TilePos> carCandidateTiles() {
    std::vector<TilePos> out;
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) {
            const MapTile& t = buildings[x][y];
            // Tested first, so a tile that is flagged as both road and tunnel stays out.
            if (t.isTunnel) continue;
            const bool straight =
                t.isRoad && (t.indexRoad == 13 || t.indexRoad == 14) && isRoadConnectedProperly(x, y);
            const bool deck = t.isOverpass && (t.indexOverpass == 2 || t.indexOverpass == 5);
            if (straight || deck) out.push_back({x, y});
        }
    return out;
}

int serviceVehicleType(int x, int y, ServiceRegistry& registry) {
    if (x < 1 || y < 1 || x > maxTilesX || y > maxTilesY) return 0;
    // Rows of 202, so (3, 5) gives 611. The bounds test above must come first, and both map
    // maximums must stay below 202 to keep keys distinct and inside the table.
    const std::size_t key = static_cast<std::size_t>(x) * 202 + static_cast<std::size_t>(y);
    if (registry.given[key]) return 0;
    const BuildingCode& b = buildings[x][y].building;
    int type = 0;
    if (b == "g1" || b == "g38" || b == "g134")
        type = 16;
    else if (b == "g2" || b == "g39" || b == "g135")
        type = 15;
    else if (b == "g4" || b == "g137" || b == "g158" || b == "m1" || b == "c254")
        type = randomBus();
    else if (b == "g3" || b == "g10" || b == "g136")
        type = 1;
    else if (b == "g80") {
        static constexpr int kinds[] = {16, 15, 1};
        type = kinds[engine::randomInt(0, 2)];
    }
    // Marked only when a vehicle is given, so a building that borders several start tiles sends
    // one vehicle, not one per tile.
    if (type > 0) registry.given[key] = true;
    return type;
}

std::vector<SpawnRecord> computeCarSpawns() {
    std::vector<TilePos> candidates = carCandidateTiles();
    const double C = static_cast<double>(candidates.size());
    const double residential = gameStats.residential, industrial = gameStats.industrial;
    const bool trucks = residential > 0 || industrial > 0;
    // Trucks' share in percent: half the industrial to residential ratio, at most 15. Industrial
    // 20 to residential 100 gives 10; 50 to 100 is cut to 30 and gives 15. Without residents the
    // division is avoided.
    const int share = residential > 0
                          ? static_cast<int>(std::floor(std::min(industrial / residential * 100, 30.0) / 2))
                          : (industrial > 0 ? 15 : 0);

    int n = static_cast<int>(std::floor(std::min(C / 1.5, static_cast<double>(maxCars))));
    if (gameStats.detail == 2) n = n / 2;
    gameStats.maxCars = n;
    engine::console::print("max cars = " + std::to_string(n) + ", roadCount = " + whole(C));
    engine::console::print("industrial % = " + std::to_string(share));

    const double B = (gameStats.busStations + gameStats.busStationUpgrades / 10.0) * 1000;
    const double R = (gameStats.trainStations + gameStats.trainStationUpgrades / 10.0) * 2000;
    // Public transport takes at most half the residents off the road. With 10000 residents, one
    // bus and one train station, P is 3000 and 200 cars become 140. P above 0 implies residents,
    // so the division below cannot meet zero.
    const double P = std::min(B + R, residential / 2);
    if (P > 0) n = static_cast<int>(std::floor(n - n * P / residential));
    if (gameStats.isNight) n = n / 2;
    gameStats.maxCarsAdjusted = n;
    engine::console::print("adjusted (from public transport) max cars = " + std::to_string(n) +
                           ", roadCount = " + whole(C));

    std::vector<SpawnRecord> service, road;
    ServiceRegistry registry;
    const int cap = gameStats.detail == 2 ? serviceCapReduced : serviceCap;
    int found = 0, buses = 0;
    // Runs before the random draw below, which reorders and shrinks the candidates.
    for (const TilePos& c : candidates) {
        static constexpr TilePos around[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        int type = 0;
        for (const TilePos& d : around)
            if ((type = serviceVehicleType(c.x + d.x, c.y + d.y, registry)) > 0) break;
        if (type > 0) {
            ++found;
            // At detail 2 every second find is dropped, yet its building stays marked in the
            // registry and is not asked again.
            if (gameStats.detail != 2 || found % 2 == 0) {
                service.push_back({c.x, c.y, type});
                if (isBusType(type)) ++buses;
            }
        }
        if (static_cast<int>(service.size()) > cap) break;
    }

    int cars = 0, truckCount = 0;
    for (int i = 0; i < n && !candidates.empty(); ++i) {
        const std::size_t k =
            static_cast<std::size_t>(engine::randomInt(0, static_cast<long long>(candidates.size()) - 1));
        const TilePos tile = candidates[k];
        // The last candidate fills the gap, so no tile is drawn twice for general traffic and
        // removal needs no shifting.
        candidates[k] = candidates.back();
        candidates.pop_back();
        const int r = static_cast<int>(engine::randomInt(0, 100));
        int type;
        if (trucks && r <= share) {
            type = static_cast<int>(engine::randomInt(17, 24));
            ++truckCount;
        } else {
            type = static_cast<int>(engine::randomInt(7, 14));
            ++cars;
        }
        road.push_back({tile.x, tile.y, type});
    }

    gameStats.totalCars = cars;
    gameStats.totalTrucks = truckCount;
    gameStats.totalBuses = buses;
    gameStats.totalSpecialCars = static_cast<int>(service.size()) - buses;
    engine::console::print("cars = " + std::to_string(cars) + ", trucks = " + std::to_string(truckCount) +
                           ", buses = " + std::to_string(buses) +
                           ", special = " + std::to_string(gameStats.totalSpecialCars));
    service.insert(service.end(), road.begin(), road.end());
    return service;
}

void enableCars() {
    if (gameStats.detail <= 0) return;
    if (gameStats.residential + gameStats.commercial + gameStats.industrial <= 0) return;
    // The old engine goes first: its handler, sprites and tile counts with it.
    engineHolder().reset();
    trafficConfig config = carTrafficConfig();
    // The holder is already empty here; assigning over a live engine would build the new one while
    // the old one still existed.
    engineHolder() = std::make_unique<VehicleManager>(config);
    const std::vector<SpawnRecord> spawns = computeCarSpawns();
    engineHolder()->createVehicles(spawns, 1, carDisplayGroup, display_overpassDisplayGroup);
    // Undoes the alpha of 0 that disableCars leaves on the layer.
    if (carDisplayGroup) carDisplayGroup->setAlpha(1);
    enablePeople();
}

void disableCars() {
    if (carDisplayGroup) carDisplayGroup->setAlpha(0);
    if (engineHolder()) engineHolder()->destroyAllTraffic();
    disablePeople();
    gameStats.totalCars = gameStats.totalTrucks = gameStats.totalBuses = gameStats.totalSpecialCars = 0;
}

}  // namespace gridmere

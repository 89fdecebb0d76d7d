// The city's vehicles by kind for the statistics overlay.
#include "scenes/stats/vehiclecounts.hpp"

#include "model/building.hpp"
#include "model/tilestats.hpp"
#include "scenes/stats/tabwalk.hpp"
#include "state/levelconfig.hpp"
#include "vehicles/boats.hpp"
#include "vehicles/helicopters.hpp"
#include "vehicles/ships.hpp"

namespace gridmere {

// Copies the road and rail totals from gameStats, then counts the rest afresh on each call from
// the map tiles and the vehicle lists.
TransportCounts transportCounts() {
    TransportCounts c;
    const auto& g = gameStats;
    c.cars = g.totalCars;
    c.trucks = g.totalTrucks;
    c.emergencyVehicles = g.totalSpecialCars;
    c.buses = g.totalBuses;
    c.trains = g.totalTrains;
    // Returning here leaves the remaining fields at their initial 0, and also skips the fixed
    // airliner figure added further down.
    if (g.detail <= 0) return c;

    // A balloon building stands for two balloons, so three c173 tiles add 6, while a rocket or
    // subway tile adds one.
    forEachMapTile([&](const MapTile& t) {
        if (t.building == codes::m96 || t.building == codes::m97)
            ++c.rockets;
        else if (t.building == codes::c173)
            c.hotAirBalloons += 2;
        else if (t.building == codes::m94)
            ++c.subway;
    });
    // A null manager leaves its count at 0.
    if (const BoatManager* m = speedboatManager()) c.speedboats = static_cast<int>(m->agentCount());
    if (const BoatManager* m = yachtManager()) c.yachts = static_cast<int>(m->agentCount());
    // The conditional picks one of the two counters by reference, so the += 1 lands in the chosen
    // field.
    for (const auto& h : helicopters) (h->isMilitary ? c.militaryHelicopters : c.passengerHelicopters) += 1;
    c.drones = static_cast<int>(drones.size());

    for (const RunwayEntry& r : validRunways) {
        if (r.whichOne == "civil")
            ++c.passengerAeroplanes;
        else if (r.whichOne == "military" || r.whichOne == "aircraftCarrier")
            ++c.militaryAeroplanes;
        else if (r.whichOne == "aircraft")
            ++c.privateAircraft;
    }
    // Added whether or not a civil runway exists: three "civil" entries give 9 at detail 2 and 15
    // at any other positive detail.
    c.passengerAeroplanes += g.detail == 2 ? 6 : 12;  // the airliners passing over the city

    // A ship whose type matches no branch is counted nowhere, so TransportCounts::ships() can be
    // lower than the length of this list.
    for (const ShipPtr& s : ships) {
        const std::string& type = s->type;
        if (type == "cargo")
            ++c.cargoShips;
        else if (type == "passenger")
            ++c.passengerShips;
        else if (type == "ferry")
            ++c.ferries;
        else if (type == "fishing")
            ++c.fishingShips;
        else if (type == "coastguard")
            ++c.coastguard;
        else if (type == "military1" || type == "military2")
            ++c.militaryShips;
    }
    return c;
}

}  // namespace gridmere

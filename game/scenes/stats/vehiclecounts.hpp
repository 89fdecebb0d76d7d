#pragma once
// The vehicles of the city by kind, as the statistics overlay's transport page lists them: the
// road and rail counters of the traffic engines, and the boats, helicopters and drones that are on
// the map now (a marina whose boats found no water, or a pad whose craft are not out, adds none).
// Ships are counted by their type, rockets, balloons and subway stations by their buildings, and
// aeroplanes by the usable runways with the airliners that pass over the city. With animations off
// (detail 0) every figure but the road and rail counters is 0.
namespace gridmere {

struct TransportCounts {
    // on land
    int cars = 0, trucks = 0, emergencyVehicles = 0, buses = 0, trains = 0, subway = 0;
    // at sea
    int speedboats = 0, yachts = 0;
    int passengerShips = 0, cargoShips = 0, ferries = 0, fishingShips = 0, coastguard = 0, militaryShips = 0;
    // in the air
    int hotAirBalloons = 0, rockets = 0, drones = 0;
    int passengerHelicopters = 0, militaryHelicopters = 0;
    int privateAircraft = 0, passengerAeroplanes = 0, militaryAeroplanes = 0;

    int ships() const {
        return passengerShips + cargoShips + ferries + fishingShips + coastguard + militaryShips;
    }
    int helicopters() const { return passengerHelicopters + militaryHelicopters; }
    int aeroplanes() const { return privateAircraft + passengerAeroplanes + militaryAeroplanes; }
};

TransportCounts transportCounts();

}  // namespace gridmere

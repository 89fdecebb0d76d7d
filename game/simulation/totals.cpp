// Steps 8 to 11: which buildings are supplied and what they give, the city's totals and today's
// history, the income multiplier and rated happiness, and the ranking.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "model/cityrecord.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/runstate.hpp"
#include "model/tilestats.hpp"
#include "simulation/steps.hpp"

namespace gridmere::stats {

namespace {
namespace types {
const InternedText residential{"residential"}, commercial{"commercial"}, industrial{"industrial"},
    community{"community"}, utilities{"utilities"}, decorations{"decorations"}, farming{"farming"},
    transport{"transport"}, military{"military"}, space{"space"}, arcology{"arcology"};
}

// Job sums by type, in the order of the run state's job fields.
struct Jobs {
    double commercial = 0, industrial = 0, community = 0, transport = 0, utilities = 0, farming = 0,
           military = 0, space = 0;
    // The sum a building's jobs go to; nullptr for types that offer none.
    double* of(const MapTile& t) {
        const InternedText& k = t.type;
        if (k == types::commercial) return &commercial;
        if (k == types::industrial) return &industrial;
        if (k == types::community) return &community;
        if (k == types::transport) return &transport;
        if (k == types::utilities) return &utilities;
        if (k == types::farming) return &farming;
        if (k == types::military) return &military;
        if (k == types::space) return &space;
        if (k == types::arcology) {
            const BuildingSpec* s = specOf(t.building);
            return (s && s->employment == "commercial") ? &commercial : &industrial;
        }
        return nullptr;
    }
};

// Today's entry (entry 1) of a history series; a missing or empty series starts as {0}.
void writeToday(nlohmann::json& days, const char* series, double value) {
    nlohmann::json& s = days[series];
    if (!s.is_array() || s.empty()) s = nlohmann::json::array({0});
    s[0] = value;
}
nlohmann::json& history() {
    nlohmann::json& days = cityRecord.lastThirtyDays.get();
    if (!days.is_object()) days = nlohmann::json::object();
    return days;
}
}  // namespace

double upgradedHappiness(const TileFields& t, double h) {
    const InternedText& k = t.type;
    if (k == types::community || k == types::decorations || k == types::farming || k == types::arcology)
        return h * (1 + 0.1 * t.upgrade);
    return h - t.upgrade;
}

double pollutionBase(const TileFields& t, double p) {
    const int u = t.upgrade;
    if (p > 0) return p + u;
    if (t.type == types::decorations || t.type == types::space) return p * (1 + 0.1 * u);
    if (t.type == types::transport) return p * (1 + 0.25 * u);
    return p;
}

void supplyTestAndValues() {
    RunState& g = runState;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            prefetchAhead(t, &TileDetails::residential, &TileDetails::happiness, &TileDetails::rt_residential,
                          &TileDetails::rt_price);
            if (TileDetails* d = t.detailsIfAny())
                d->rt_residential = d->rt_jobs = d->rt_happiness = d->rt_price = 0;
            if (t.building.empty() || t.activeBuilding) continue;
            const bool road = (!t.needsRoad || t.hasRoad) && !(t.onRoad && !t.isOnRoad);
            const bool water = !((t.nextToWater || t.needsWater) && !t.hasWater) &&
                               !(t.onWater && !t.isOnWater) && !(t.onShore && !t.isOnShore);
            const bool power = !t.needsPower || t.hasPower;
            const bool railway = !t.needsRailway || t.hasRailway;
            const bool food = !t.needsFood || t.hasFood;
            const bool trash = !t.needsTrash || t.hasTrash;
            TileDetails& d = t.details();
            if (road && water && power && railway && food && trash) {
                const int u = t.upgrade;
                d.rt_residential = upgradedPeople(d.residential, u);
                d.rt_jobs = upgradedPeople(d.jobs, u);
                d.rt_happiness = upgradedHappiness(t, d.happiness);
                d.rt_price = upgradedValue(t.price, t.gold, u);
                t.canYield = true;
                if (t.type == types::transport) {
                    const BuildingCode& c = t.building;
                    if (c == codes::m1 || c == codes::c254 || c == codes::p5 || c == codes::p6) {
                        ++g.busStations;
                        g.busStationUpgrades += u;
                    } else if (c == codes::m2) {
                        ++g.trainStations;
                        g.trainStationUpgrades += u;
                    }
                }
            } else {
                d.rt_power = d.rt_water = d.rt_food = d.rt_trash = 0;
                t.canYield = false;
                t.hasYield = false;
                if (t.needsRoad && !t.hasRoad) ++g.buildingsWithoutRoads;
                if (!railway) ++g.buildingsWithoutRailway;
            }
        }
}

namespace {

// What the network tiles add to the city's pollution and ecology (5 per road tile; 20 per water
// tile, 5 per road tile of a level above 0, 10 per railway and 25 per subway tile), one tile after
// another in map order, as the totals take them.
void addNetworks(double& pollution, double& ecology) {
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const MapTile& t = buildings[x][y];
            if (t.isWater) ecology += 20;
            if (t.isRoad) {
                pollution += 5;
                if (t.roadLevel > 0) ecology += 5;
            }
            if (t.isRailway) ecology += 10;
            if (t.isSubway) ecology += 25;
        }
}

// Whether adding whole numbers to `sum`, up to `added` in all, is exact in any order: the sum is
// a whole number and stays far below 2^53.
bool wholeSumStaysExact(double sum, double added) {
    return sum == std::floor(sum) && std::fabs(sum) + added < 0x1p52;
}

}  // namespace

void cityTotals() {
    double residents = 0, happiness = 0, netWorth = 0, pollution = 0;
    Jobs jobs;
    // The network tiles are counted in the same sweep (their flags share the first line of the tile
    // record with the building code); their whole-number figures are added after the buildings'.
    long long waterTiles = 0, roadTiles = 0, leveledRoadTiles = 0, railwayTiles = 0, subwayTiles = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            prefetchAhead(t, &TileDetails::rt_residential, &TileDetails::rt_pollution,
                          &TileDetails::happinessFactor);
            __builtin_prefetch(&tileStats[x][y + tilesAhead].police);
            waterTiles += t.isWater;
            railwayTiles += t.isRailway;
            subwayTiles += t.isSubway;
            if (t.isRoad) {
                ++roadTiles;
                leveledRoadTiles += t.roadLevel > 0;
            }
            if (!isCountedBuilding(t)) continue;
            TileDetails& d = t.details();
            const TileStatsCell& cell = tileStats[x][y];
            double m = 0.1 * std::clamp(cell.police, 0.0, 1.0) + 0.1 * std::clamp(cell.fire, 0.0, 1.0) +
                       0.1 * std::clamp(cell.health, 0.0, 1.0) + 0.1 * std::clamp(cell.education, 0.0, 1.0);
            if (!isBuildingATree(t.building) && !isBuildingALandscape(t.building)) {
                m = m + 0.1 * d.pollutionFactor;
                d.happinessFactor = m;
                d.rt_happiness = d.rt_happiness + std::fabs(d.rt_happiness) * m;
                d.rt_residential = std::floor(d.rt_residential + std::fabs(d.rt_residential) * m);
                d.rt_jobs = std::floor(d.rt_jobs + std::fabs(d.rt_jobs) * m);
                if (d.rt_residential > 0) residents += d.rt_residential;
                if (d.rt_jobs > 0)
                    if (double* sum = jobs.of(t)) *sum += d.rt_jobs;
            }
            happiness += d.rt_happiness;
            netWorth += d.rt_price;
            if (d.rt_pollution < 0)
                runSums.ecology += -d.rt_pollution;
            else
                pollution += d.rt_pollution;
        }
    double ecology = runSums.ecology;
    const double addedPollution = 5.0 * static_cast<double>(roadTiles);
    const double addedEcology =
        20.0 * static_cast<double>(waterTiles) + 5.0 * static_cast<double>(leveledRoadTiles) +
        10.0 * static_cast<double>(railwayTiles) + 25.0 * static_cast<double>(subwayTiles);
    // The buildings' run-time pollution is a whole number, so the tiles' figures may be added at
    // once; a sum with a fraction (a figure not rounded yet) takes them tile by tile as before.
    if (wholeSumStaysExact(pollution, addedPollution) && wholeSumStaysExact(ecology, addedEcology)) {
        pollution += addedPollution;
        ecology += addedEcology;
    } else {
        addNetworks(pollution, ecology);
    }
    runSums.ecology = ecology;

    RunState& s = runState;
    if (!s.myMap) return;
    s.commercialJobs = std::floor(jobs.commercial);
    s.industrialJobs = std::floor(jobs.industrial);
    s.communityJobs = std::floor(jobs.community);
    s.transportJobs = std::floor(jobs.transport);
    s.utilityJobs = std::floor(jobs.utilities);
    s.farmingJobs = std::floor(jobs.farming);
    s.militaryJobs = std::floor(jobs.military);
    s.spaceJobs = std::floor(jobs.space);
    CityRecord& g = cityRecord;
    g.residential = std::round(residents);
    g.commercial = std::round(jobs.commercial + jobs.community);
    g.industrial = std::round(jobs.industrial + jobs.transport + jobs.utilities + jobs.farming + jobs.space +
                              jobs.military);
    g.happiness = std::round(happiness);
    g.netWorth = std::round(netWorth);
    g.pollution = std::round(pollution);
    g.ecology = std::round(ecology);

    nlohmann::json& days = history();
    writeToday(days, "residential", std::floor(residents));
    writeToday(days, "commercial", std::floor(jobs.commercial));
    writeToday(days, "industrial", std::floor(jobs.industrial));
    writeToday(days, "community", std::floor(jobs.community));
    writeToday(days, "utilities", std::floor(jobs.utilities));
    writeToday(days, "transport",
               std::floor(jobs.transport) + std::floor(jobs.military) + std::floor(jobs.space));
    writeToday(days, "netWorth", std::floor(netWorth));
    writeToday(days, "ecology", std::floor(ecology));
    writeToday(days, "pollution", std::floor(pollution));
    writeToday(days, "happiness", std::floor(happiness));
    writeToday(days, "food", std::floor(s.food));
    nlohmann::json& income = days["income"];
    if (!income.is_array() || income.empty()) income = nlohmann::json::array({0});
}

void incomeMultiplier() {
    RunState& s = runState;
    if (!s.myMap) return;
    CityRecord& g = cityRecord;
    const double L = g.level;
    double e = 0;
    if (g.residential != 0) {
        const double R = g.residential, J = g.commercial + g.industrial;
        double i = J < R ? std::floor((R - J) / R * 100) : std::floor((J - R) / J * 100);
        i = std::min(i, 100.0);
        g.happiness = g.happiness * (100 - i) / 100;
        e = (100 - i) / 100;
        if (e < 1 && L <= 50) e = 1 - (1 - e) * (L - 1) / 50;
    }
    // Without a reference happiness (a map without decorations), happiness above it rates as high
    // as it can, below it as low, and none at all as even.
    double h = g.startHappiness != 0 ? g.happiness / g.startHappiness
               : g.happiness > 0     ? 1.5
               : g.happiness < 0     ? 0.5
                                     : 1.0;
    h = std::clamp(h, 0.5, 1.5);
    if (h < 1 && L <= 50) h = 1 - (1 - h) * (L - 1) / 50;
    s.rt_Happiness = std::clamp(h, 0.5, 1.5);
    s.incomeMulitplier = std::clamp(e * h, 0.0, 1.5);
    writeToday(history(), "rt_happiness", s.rt_Happiness);
}

void ranking() {
    if (!runState.myMap) return;
    CityRecord& g = cityRecord;
    double transportTiles = 0, waterTiles = 0, builtArea = 0, treeArea = 0;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            if (tileStats[x][y].isLocked) continue;
            const MapTile& t = buildings[x][y];
            if (t.isRoad || t.isRailway || t.isPath) ++transportTiles;
            if (t.isWater) ++waterTiles;
            if (!t.building.empty()) {
                const double area = static_cast<double>(t.size) * t.size;
                builtArea += area;
                if (isBuildingATree(t.building)) treeArea += area;
            }
        }
    double bands[3] = {0, 0, 0};
    for (const auto& [code, count] : buildingsPlaced) {
        if (isBuildingATree(code) || isBuildingALandscape(code) || isBuildingTransportation(code)) continue;
        if (count > 1000)
            ++bands[2];
        else if (count > 500)
            ++bands[1];
        else if (count > 200)
            ++bands[0];
    }
    auto pct = [](double a, double b) { return std::floor(a / b * 100); };
    const double open = 400.0 + g.citySize * 25;
    // No building on open land: no share of it is transport.
    const double transportShare = builtArea > 0 ? pct(transportTiles, builtArea) : 0;
    g.ranking = {transportShare, pct(treeArea, open), pct(waterTiles, open), bands[0], bands[1], bands[2]};
}

}  // namespace gridmere::stats

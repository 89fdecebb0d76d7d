// Steps 1 and 3: which buildings reach a road, a railway and water, what the producers supply,
// what the consumers need and get, the warnings, and the limits on selling and buying.
#include <array>
#include <cmath>
#include <string>

#include "engine/log.hpp"
#include "model/cityrecord.hpp"
#include "model/networks.hpp"
#include "model/placement.hpp"
#include "model/runstate.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "simulation/steps.hpp"
#include "simulation/trade.hpp"

namespace gridmere::stats {

namespace {

// Whether a road-side stop stands on a road piece that fits its code and mirror. Slopes, bridges
// and tunnel mouths (pieces 0 and above 16) always fit; other road-side codes need only a road.
bool roadPieceFits(const TileFields& t) {
    const int piece = t.indexRoad;
    if (piece <= 0 || piece > 16) return true;
    auto in = [piece](std::initializer_list<int> allowed) {
        for (int a : allowed)
            if (a == piece) return true;
        return false;
    };
    const BuildingCode& c = t.building;
    const int m = t.mirrorBuilding;
    if (c == codes::p1 || c == codes::p3 || c == codes::p2 || c == codes::p4) {
        const bool along = (c == codes::p1 || c == codes::p3) ? m == 0 : m == 1;
        return along ? in({1, 3, 13}) : in({2, 4, 14});
    }
    if (c == codes::p5) return m == 0 ? in({1, 2, 3, 9, 13}) : in({2, 3, 4, 10, 14});
    if (c == codes::p6) return m == 0 ? in({1, 2, 4, 12, 14}) : in({1, 3, 4, 11, 13});
    return true;
}

// One resource as the steps see it: the city's figures and a building's.
struct Resource {
    double* supply;
    double* demand;
    double* rest;
    double* sale;
    double* purchase;
};
std::array<Resource, 4> cityResources() {
    CityRecord& r = cityRecord;
    RunState& s = runState;
    return {{{&r.power, &s.powerRequired, &s.powerRemainging, &r.powerSelling, &r.powerBuying},
             {&s.water, &s.waterRequired, &s.waterRemainging, &r.waterSelling, &r.waterBuying},
             {&s.food, &s.foodRequired, &s.foodRemainging, &r.foodSelling, &r.foodBuying},
             {&s.trash, &s.trashRequired, &s.trashRemainging, &r.trashSelling, &r.trashBuying}}};
}

void warn(const MapTile& t, bool withPosition, const char* what) {
    if (!engine::console::enabled()) return;
    const std::string name = t.details().displayName;
    std::string line = withPosition ? std::to_string(t.gridX) + "," + std::to_string(t.gridY) + "  " : "";
    engine::console::print(line + name + what);
}

// What one tile supplies: a producer whose road and water location needs are met gives the first
// of power, water, food and trash that it produces, and that one only (index 0 .. 3); -1 for none.
struct TileSupply {
    int resource = -1;
    double amount = 0;
};
inline TileSupply supplyOf(const MapTile& t) {
    // The building being placed supplies nothing until it stands.
    if (t.building.empty() || t.activeBuilding) return {};
    const TileDetails* d = t.detailsIfAny();
    if (!d) return {};
    const std::array<double, 4> v = {d->power, d->water, d->food, d->trash};
    if (v[0] <= 0 && v[1] <= 0 && v[2] <= 0 && v[3] <= 0) return {};
    if (t.needsRoad && !t.hasRoad) return {};
    if (t.nextToWater && !t.hasWater) return {};
    for (std::size_t r = 0; r < 4; ++r)
        if (v[r] > 0) return {static_cast<int>(r), v[r] * (1 + 0.1 * t.upgrade)};
    return {};
}

inline void addSupplyOf(const MapTile& t, std::array<double, 4>& sum) {
    const TileSupply s = supplyOf(t);
    if (s.resource >= 0) sum[static_cast<std::size_t>(s.resource)] += s.amount;
}

Supply roundedDown(const std::array<double, 4>& sum) {
    return {std::floor(sum[0]), std::floor(sum[1]), std::floor(sum[2]), std::floor(sum[3])};
}

}  // namespace

void accessAndSupply() {
    // The access flags of a tile depend only on the map around it, never on the flags of other
    // buildings, so its supply is counted in the same sweep, while the tile is at hand (one pass
    // over the map instead of two): the sums take the tiles in the order countSupply takes them,
    // so they are countSupply's totals to the bit.
    std::array<double, 4> sum{};
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            prefetchAhead(t, &TileDetails::power, &TileDetails::trash);
            if (t.building.empty() || t.activeBuilding) continue;
            t.needsRedraw = false;
            const int s = t.size;
            if (t.needsRoad)
                t.hasRoad = isNextToRoad(x, y, s) || isNextToRailway(x, y, s) || isNextToSubway(x, y, s);
            if (t.needsRailway) t.hasRailway = isNextToRailway(x, y, s);
            if (t.nextToWater) t.hasWater = isNextToWater(x, y, s);
            if (t.onWater) t.isOnWater = isOnWater(x, y, s);
            if (t.onShore) t.isOnShore = isOnShore(x, y, s);
            if (t.onRoad) t.isOnRoad = t.isRoad && roadPieceFits(t);
            addSupplyOf(t, sum);
        }

    RunState& g = runState;
    g.buildingsWithoutRoads = g.buildingsWithoutRailway = 0;
    g.busStations = g.busStationUpgrades = g.trainStations = g.trainStationUpgrades = 0;
    runSums.ecology = 0;

    const Supply supply = roundedDown(sum);
    const std::array<double, 4> totals = {supply.power, supply.water, supply.food, supply.trash};
    const auto city = cityResources();
    for (std::size_t r = 0; r < 4; ++r) {
        const Resource& c = city[r];
        *c.supply = *c.rest = totals[r];
        *c.demand = 0;
        if (!g.myMap) continue;
        if (*c.sale > *c.supply) *c.sale = *c.supply;
        *c.rest -= *c.sale;
        *c.rest += *c.purchase;
    }
}

}  // namespace gridmere::stats

namespace gridmere {

ResourceSupply suppliedBy(const MapTile& t) {
    const stats::TileSupply s = stats::supplyOf(t);
    ResourceSupply out;
    double* figures[] = {&out.power, &out.water, &out.food, &out.trash};
    if (s.resource >= 0) *figures[s.resource] = s.amount;
    return out;
}

}  // namespace gridmere

namespace gridmere::stats {

Supply countSupply() {
    std::array<double, 4> sum{};
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) addSupplyOf(buildings[x][y], sum);
    return roundedDown(sum);
}

void demandAndShortages() {
    advisorWarning().show_cityAdvisorWarning(false);
    const RunState& g = runState;
    const auto city = cityResources();
    bool anyRedraw = false;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            prefetchAhead(t, &TileDetails::power, &TileDetails::trash, &TileDetails::rt_power,
                          &TileDetails::rt_utilities);
            if (TileDetails* d = t.detailsIfAny())
                d->rt_power = d->rt_water = d->rt_food = d->rt_trash = d->rt_utilities = 0;
            if (t.building.empty() || t.activeBuilding) continue;
            TileDetails& d = t.details();
            const std::array<double, 4> v = {d.power, d.water, d.food, d.trash};
            std::array<double*, 4> rt = {&d.rt_power, &d.rt_water, &d.rt_food, &d.rt_trash};
            const int u = t.upgrade;
            if (g.myMap) {
                for (std::size_t r = 0; r < 4; ++r) {
                    // Off its water, a building needs no water.
                    if (r == 1 && ((t.nextToWater && !t.hasWater) || (t.onWater && !t.isOnWater))) continue;
                    if (v[r] < 0) {
                        const Resource& c = city[r];
                        const double need = std::fabs(v[r] - u);
                        bool met = need <= *c.rest;
                        if (!met) {
                            const double shortfall = need - *c.rest;
                            if (shortfall <= *c.sale) {
                                *c.sale -= shortfall;
                                *c.rest += shortfall;
                                met = true;
                            }
                        }
                        *c.demand += need;
                        // Only what was given leaves the rest: an unmet consumer takes nothing, so
                        // the consumers after it are served from what is really left.
                        if (met) *c.rest -= need;
                        *rt[r] = v[r] - u;
                        const bool has = met;
                        if (r == 0) t.hasPower = has;
                        if (r == 1) t.hasWater = has;
                        if (r == 2) t.hasFood = has;
                        if (r == 3) t.hasTrash = has;
                    } else if (v[r] > 0) {
                        *rt[r] = v[r] * (1 + 0.1 * u);
                    }
                }
            } else {
                t.hasPower = t.hasWater = t.hasFood = t.hasTrash = true;
                for (std::size_t r = 0; r < 4; ++r) *rt[r] = v[r] * (1 + 0.1 * u);
            }
            d.rt_utilities = d.rt_power + d.rt_water + d.rt_food + d.rt_trash;

            // The first unmet need is shown; a warning whose need has gone is taken down.
            bool badge = false;
            bool redraw = true;
            if (t.onRoad && !t.isOnRoad) {
                warn(t, true, " has an invalid road");
            } else if (t.needsRoad && !t.hasRoad) {
                warn(t, true, " has no road/rail/track");
            } else if (t.needsRailway && !t.hasRailway) {
                warn(t, false, " has no railway");
            } else if (t.needsPower && !t.hasPower) {
                warn(t, false, " has no power");
                badge = true;
            } else if ((t.nextToWater && !t.hasWater) || (t.onWater && !t.isOnWater) ||
                       (t.onShore && !t.isOnShore)) {
                warn(t, false, " has no water");
            } else if (t.needsWater && !t.hasWater) {
                warn(t, true, " has no water");
                badge = true;
            } else if (t.needsFood && !t.hasFood) {
                warn(t, false, " has no food");
                badge = true;
            } else if (t.needsTrash && !t.hasTrash) {
                warn(t, false, " has no trash");
                badge = true;
            } else {
                redraw = t.warningDisplayed;
            }
            if (redraw) {
                t.needsRedraw = true;
                anyRedraw = true;
            }
            if (badge) advisorWarning().show_cityAdvisorWarning(true);
        }
    // The coverage depends on the services' road access: rebuilt in the next frame (step 4).
    if (anyRedraw) runSums.coverageStale = true;
    if (!g.myMap) return;
    for (const Resource& c : city)
        if (*c.sale > *c.supply - *c.demand) *c.sale = *c.supply - *c.demand;
    for (const Resource& c : city)
        if (*c.rest < 0) {
            *c.sale += *c.rest;
            *c.rest = 0;
        }
    for (const Resource& c : city)
        if (*c.sale < 0) *c.sale = 0;
    for (const Resource& c : city)
        if (*c.purchase > purchaseLimit(*c.demand)) *c.purchase = purchaseLimit(*c.demand);
    for (const Resource& c : city)
        if (*c.purchase < 0) *c.purchase = 0;
}

void rebuildStaleCoverage() {
    if (!runSums.coverageStale) return;
    runSums.coverageStale = false;
    rebuildTileStats();
}

}  // namespace gridmere::stats

#pragma once
// The steps of the statistics run and the rules they share (inside the simulation).
#include "model/building.hpp"

namespace gridmere::stats {

// ------------------------------------------------------------------ upgrade rules (u = 0 .. 10)
// A resource consumed (v < 0) grows by u units; one produced grows by a tenth per level.
inline double upgradedResource(double v, int u) {
    return v < 0 ? v - u : v * (1 + 0.1 * u);
}
inline double upgradedPeople(double v, int u) {
    return v * (1 + 0.2 * u);
}
// Community, decorations, farming and arcology buildings: happiness grows by a tenth per level;
// every other type loses one per level.
double upgradedHappiness(const TileFields& t, double h);
// From the price, else from the gold at 100,000 each, times (1 + u); else 0.
inline double upgradedValue(double price, double gold, int u) {
    if (price > 0) return price * (1 + u);
    if (gold > 0) return gold * 100000 * (1 + u);
    return 0;
}
// Pollution grows by u; decorations and space greener by a tenth, transport by a quarter per level.
double pollutionBase(const TileFields& t, double p);

// A building the steps look at: a code other than "" and "padlock", not the one being placed.
inline bool isCountedBuilding(const TileFields& t) {
    return !t.building.empty() && t.building != codes::padlock && !t.activeBuilding;
}

// ------------------------------------------------------------------ sweeping the grid
// The sweeps take the grid column by column and are bound by memory: a tile is four cache lines
// and a building's figures block lies elsewhere on the heap, so each tile read in turn would wait
// for its loads one after the other. A sweep asks, at each tile, for the first two lines of the
// tile `tilesAhead` further down the column and for the lines of the fields it reads in the
// figures block of the building `detailsAhead` further down (the tile itself then in the cache),
// so that the loads overlap. The grid is one array, x major, with the ring around the map: the
// tiles ahead of any map tile lie in it.
inline constexpr int tilesAhead = 8;
inline constexpr int detailsAhead = 4;
template <typename... Field>
inline void prefetchAhead(const MapTile& t, Field TileDetails::*... fields) {
    const char* far = reinterpret_cast<const char*>(&t + tilesAhead);
    __builtin_prefetch(far);
    __builtin_prefetch(far + 64);
    const MapTile& near = *(&t + detailsAhead);
    if (near.building.empty()) return;
    if (const TileDetails* d = near.detailsIfAny()) (__builtin_prefetch(&(d->*fields)), ...);
}

// Sums that one step starts and a later one finishes.
struct RunSums {
    double ecology = 0;          // set to 0 in step 1, summed in step 9
    bool coverageStale = false;  // step 3 flagged a building: step 4 rebuilds the coverage
};
extern RunSums& runSums;

// ------------------------------------------------------------------ the steps
// Step 1: access flags, supply, the sale cut to the supply (own map).
void accessAndSupply();
// The four supply totals, rounded down.
struct Supply {
    double power = 0, water = 0, food = 0, trash = 0;
};
Supply countSupply();
// Step 3: demand, shortages, warnings, the limits on selling and buying (own map).
void demandAndShortages();
// Step 4: the service coverage again when step 3 flagged a building (it depends on road access;
// a frame of its own keeps step 3's frame short).
void rebuildStaleCoverage();
// Steps 5, 6 and 7 on map columns from .. to (to at most 200).
void drawUndrawnAndFlagged(int fromColumn, int toColumn);
void spreadPollutionColumns(int fromColumn, int toColumn);
void pollutionFactorColumns(int fromColumn, int toColumn);
// Adds a source's contribution to the cells of its window (sizes 1 .. 6; any other: nothing).
void spreadPollution(int x, int y, double amount, int size, bool fromBuilding);
// -sum of the cell pollution over the footprint / (size x size x 100), clamped to -1 .. 1.
double footprintPollutionFactor(int x, int y, int size);
// Step 8: supply test, yields, values, station counts.
void supplyTestAndValues();
// Step 9: coverage and pollution modifier, city totals, today's history.
void cityTotals();
// Step 10: income multiplier and rated happiness (own map).
void incomeMultiplier();
// Step 11: ranking (own map).
void ranking();

}  // namespace gridmere::stats

#pragma once
// The statistics run: every building's run-time figures (what it receives, houses, employs,
// yields and emits) and the city's figures in the city record and the run state, recomputed in numbered
// steps, one step a frame (steps 5 to 7 in chunks of map columns).
//
// A normal run (`reCalculateStats`) follows every change and takes 51 frames; the full run
// (`reCalculateStatsFull`) follows every load, under a loading bar, and takes 50. The steps work on
// `buildings`, `tileStats`, `cityRecord` and `runState` alone: step 5 draws through the tile's drawing
// operations, steps 12 and 13 rebuild the goals through their port, and the full run reports its
// progress to a sink, so the whole run works on a grid with no renderer.
//
// The run's own counters (`recalcRunning`, `recalcStep`...) and `buildingsPlaced` are in
// levelfunctions_stats.hpp.
#include <functional>
#include <memory>

#include "model/catalogue_codes.hpp"

namespace gridmere {

struct MapTile;

// ------------------------------------------------------------------ what the full run shows
// The loading bar of the full run (game/app binds the UI kit's bar); no sink: nothing is shown.
class FullRunProgress {
  public:
    virtual ~FullRunProgress() = default;
    // The bar appears with the value 0 and this maximum.
    virtual void begin(int maximum) = 0;
    virtual void setValue(int value) = 0;
    // The run is over: the bar goes.
    virtual void end() = 0;
    // Texture memory in use, in bytes, for the run's console lines (0 when unknown).
    virtual std::size_t textureMemoryBytes() const { return 0; }
};

// The goal rebuilds of steps 12 and 13 and the advisor's badge of step 3 are ports
// (ports/compositionroot.hpp: goalRecalculations(), advisorWarning()).

// ------------------------------------------------------------------ the drivers
// Requests a normal run. A request made before the run in hand has stepped is served by it; one
// made while a run steps or a map save is under way is kept and served by one more run once the
// current run (or the save) is over.
void reCalculateStats();
// Starts the full run; `onDone` is called in the frame that ends it, after `runState.loaded` is
// set. It takes over from a run already stepping (normal or full: the earlier caller's onDone is
// called too, once, at the end).
void reCalculateStatsFull(std::function<void()> onDone, std::shared_ptr<FullRunProgress> progress = nullptr);

// Performs step `recalcStep` (1 .. 11) on the columns fromColumn .. toColumn (steps 5 to 7; the
// others ignore them) and advances the step when it is done (steps 5 to 7: after the chunk that
// reaches the last column). False for any other step. Only the drivers call it.
bool reCalculateStatistics(int fromColumn, int toColumn);

// Rebuilds `buildingsPlaced`: every anchor tile except "", "padlock" and the building being placed.
void countBuildings();
// Tiles holding `code` (the building being placed included), and how many of them are at upgrade 10.
struct BuildingCount {
    int count = 0;
    int atTopUpgrade = 0;
    bool operator==(const BuildingCount&) const = default;
};
BuildingCount getCountOfBuildings(BuildingCode code);
// The run-time figures of the building anchored at (x, y), at once, from its catalogue figures,
// its upgrade and the factors of the last run (as if it were supplied).
void reCalculateStatisticsForBuilding(int x, int y);

// What a building adds to the city's supply as the run counts it: a producer whose road and water
// needs are met gives figure x (1 + upgrade / 10) of the first of power, water, food and trash that
// it produces, and nothing of the others; any other tile, and the building being placed, nothing.
struct ResourceSupply {
    double power = 0, water = 0, food = 0, trash = 0;
};
ResourceSupply suppliedBy(const MapTile& t);

// The drivers idle, no handler, no pending request, no counts (tests).
void resetStatistics();

}  // namespace gridmere

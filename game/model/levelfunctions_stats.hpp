#pragma once
// The statistics run's shared state, kept with the global map functions: the step the run is on
// and whether a run (normal or full) is stepping, which the placement rules read, and the copies
// of each building code on the map, which the prices and the goals read. The statistics run
// (simulation/statistics.hpp) is the only writer.
#include <optional>
#include <string>
#include <unordered_map>

namespace gridmere {

// A run (normal or full) is stepping.
// The statistics run's progress and the placed counts, owned by the game (app/game.hpp).
struct StatisticsRunState {
    bool recalcRunning = false;
    int recalcStep = 1;
    std::optional<int> recalcFromColumn;
    int recalcToColumn = 0;
    bool fullRecalcRunning = false;
    std::unordered_map<std::string, int> buildingsPlaced;
};
extern bool& recalcRunning;
// The step to perform on the next frame (1 when idle).
extern int& recalcStep;
// First map column of the next chunk of steps 5 to 7; none outside those steps.
extern std::optional<int>& recalcFromColumn;
// Last column of the current chunk.
extern int& recalcToColumn;
// The full run (after a load) is active: the water-location tests skip their flatness test.
extern bool& fullRecalcRunning;

// Copies of each building code on the map (anchor tiles), rebuilt by every run and by the
// placement tools; empty after a load until the first run counts (absent counts 0).
extern std::unordered_map<std::string, int>& buildingsPlaced;
int placedCount(const std::string& code);

// Idle, and no counts (tests, and a new map).
void resetStatisticsRunState();

}  // namespace gridmere

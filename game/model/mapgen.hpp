#pragma once
// New landscapes: Perlin-noise land pushed down towards the map edges, up to four rivers flowing in
// from the edges, smoothing, three land heights, hole filling, shore pieces and scattered trees; on
// the very first play the starter city of "data/startcity.json" at the centre.
#include <array>
#include <functional>
#include <optional>

namespace gridmere {

struct NewMapOptions {
    double edgeExponent = 3;   // 3 is taken as the sixth power (the least edge water)
    double treeDensity = 0.5;  // 0.01 .. 1
    bool addRivers = true;
};

// Sets `loaded` false at once, makes the map 1000 ms later, runs the full statistics and then sets
// `myMap` and `loaded` and calls onReady. `fromLoader` (true from the loader, false from the
// reset) does not change the map.
void spawnNewMap(std::function<void()> onReady, bool fromLoader,
                 std::optional<double> edgeExponent = std::nullopt,
                 std::optional<double> treeDensity = std::nullopt,
                 std::optional<bool> addRivers = std::nullopt);

// The landscape itself, in one call, into `buildings` (without the statistics run). Deterministic
// for the engine's random seed.
void generateNewMap(const NewMapOptions& options);

// Passes of the generator on `buildings`, for tests.
// The amount the edge falloff takes from the noise of tile (x, y).
double edgeFalloff(int x, int y, double edgeExponent);
// The four rivers (from y = 1, y = 200, x = 1, x = 200 in that order) painted into the tiles' noise
// (0.1); the number of rows or columns each painted.
std::array<int, 4> paintRivers();
// Raises tile (x, y) to the height of two opposite neighbours (across, along or on a diagonal)
// that are level with each other and higher than it; true when it rose.
bool fillHoleAt(int x, int y);
// Water tiles whose four corners touch higher land rise one step (and are land then); water tiles
// with three such corners get a shore piece.
void placeShorePieces();

}  // namespace gridmere

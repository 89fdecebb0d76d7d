#pragma once
// The engine's one random source. `--seed N` seeds it so runs repeat exactly.
#include <cstdint>
#include <random>

namespace engine {

std::mt19937_64& rng();
void seedRandom(std::uint64_t seed);
std::uint64_t randomSeed();
// Uniform in [0, 1).
double random01();
// Uniform integer in [lo, hi], both included.
long long randomInt(long long lo, long long hi);

}  // namespace engine

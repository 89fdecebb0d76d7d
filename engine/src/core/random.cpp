/*
 * Draws numbers from one shared Mersenne Twister and remembers its seed, so seeding again with
 * that value repeats the sequence.
 */
#include "engine/random.hpp"

namespace engine {
namespace {
std::uint64_t gSeed = 20260101;
std::mt19937_64 gRng{gSeed};
}  // namespace

std::mt19937_64& rng() {
    return gRng;
}
void seedRandom(std::uint64_t seed) {
    gSeed = seed;
    gRng.seed(seed);
}
std::uint64_t randomSeed() {
    return gSeed;
}
double random01() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(gRng);
}
long long randomInt(long long lo, long long hi) {
    // The distribution requires lo <= hi; a reversed range returns lo without a draw.
    if (hi < lo) return lo;
    return std::uniform_int_distribution<long long>(lo, hi)(gRng);
}

}  // namespace engine

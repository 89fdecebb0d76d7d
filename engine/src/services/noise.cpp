/*
 * Computes repeatable 2D gradient noise from a shuffled table of the numbers 0 to 255. reseed
 * fills the table from a seed, noise hashes the four lattice corners around a point through it and
 * blends their gradients, and fractal sums several scales of that. The free functions work on one
 * shared generator and one shared frequency, without locking, so a reseed or a new frequency
 * changes what at returns from then on.
 */
#include "engine/noise.hpp"

#include <algorithm>
#include <cmath>

namespace engine::noise {
namespace {

// SplitMix32-style generator: fixed arithmetic, so the permutation is the same everywhere
// (std::shuffle and the standard distributions are not specified bit for bit).
std::uint32_t nextRandom(std::uint32_t& state) {
    // The state advances by a fixed step through the reference; unsigned overflow wraps, which the
    // mixing relies on.
    std::uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

// Eases t so that slope and curvature are zero at 0 and 1, which hides the cell borders; fade(0.5)
// is 0.5.
double fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
double lerp(double t, double a, double b) {
    return a + t * (b - a);
}

// Eight gradient directions of equal length (the axes and the diagonals, scaled to length 1).
double grad(std::uint8_t hash, double x, double y) {
    constexpr double d = 0.70710678118654752;
    switch (hash & 7) {
        case 0:
            return x;
        case 1:
            return -x;
        case 2:
            return y;
        case 3:
            return -y;
        case 4:
            return d * (x + y);
        case 5:
            return d * (-x + y);
        case 6:
            return d * (x - y);
        default:
            return d * (-x - y);
    }
}

Perlin2D gShared(0);
// One lattice cell spans 16 units of the caller's coordinates.
double gFrequency = 1.0 / 16.0;

}  // namespace

void Perlin2D::reseed(std::uint32_t seed) {
    seed_ = seed;
    std::uint32_t state = seed;
    // Starting from the identity makes the result depend on the seed alone, not on the previous
    // table.
    for (int i = 0; i < 256; ++i) perm_[i] = static_cast<std::uint8_t>(i);
    // Fisher-Yates shuffle from the top down: j lies in 0 to i, and since entries are only
    // swapped, each value stays in the table exactly once.
    for (int i = 255; i > 0; --i) {
        int j = static_cast<int>(nextRandom(state) % static_cast<std::uint32_t>(i + 1));
        std::swap(perm_[i], perm_[j]);
    }
    // The second copy saves wrapping the index: perm_[xi] + yi + 1 can reach 255 + 255 + 1 = 511.
    for (int i = 0; i < 256; ++i) perm_[256 + i] = perm_[i];
}

double Perlin2D::noise(double x, double y) const {
    double fx = std::floor(x), fy = std::floor(y);
    // Floor before masking keeps negative coordinates continuous: x = -0.25 gives cell 255 and
    // offset 0.75. The pattern repeats every 256 cells.
    int xi = static_cast<int>(static_cast<long long>(fx) & 255);
    int yi = static_cast<int>(static_cast<long long>(fy) & 255);
    double xf = x - fx, yf = y - fy;
    double u = fade(xf), v = fade(yf);
    // Hashes of the four corners; the first letter is the step in x, the second the step in y.
    int aa = perm_[perm_[xi] + yi], ab = perm_[perm_[xi] + yi + 1];
    int ba = perm_[perm_[xi + 1] + yi], bb = perm_[perm_[xi + 1] + yi + 1];
    double x1 =
        lerp(u, grad(static_cast<std::uint8_t>(aa), xf, yf), grad(static_cast<std::uint8_t>(ba), xf - 1, yf));
    double x2 = lerp(u, grad(static_cast<std::uint8_t>(ab), xf, yf - 1),
                     grad(static_cast<std::uint8_t>(bb), xf - 1, yf - 1));
    // With unit gradients the 2D value stays within +-sqrt(1/2); scale it to +-1.
    return std::clamp(lerp(v, x1, x2) * 1.41421356237309505, -1.0, 1.0);
}

// Dividing by the summed amplitudes keeps the result within -1 to 1 for positive persistence: with
// 4 octaves at 0.5 the total is 1.875. An octave count below 1 is treated as 1.
double Perlin2D::fractal(double x, double y, int octaves, double persistence, double lacunarity) const {
    double sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int i = 0; i < std::max(1, octaves); ++i) {
        sum += amplitude * noise(x * frequency, y * frequency);
        total += amplitude;
        amplitude *= persistence;
        frequency *= lacunarity;
    }
    // A negative persistence can cancel the total, as -1 does with two octaves.
    return total > 0 ? sum / total : 0;
}

void reseed(std::uint32_t seed) {
    gShared.reseed(seed);
}
std::uint32_t currentSeed() {
    return gShared.seed();
}
void setFrequency(double frequency) {
    // Zero, negative and NaN values are ignored and the old frequency stays.
    if (frequency > 0) gFrequency = frequency;
}
// Maps -1..1 to 0..1. At (0, 0) each octave sits on a lattice corner, where noise is 0, so the
// result is 0.5.
double at(double x, double y) {
    return 0.5 + 0.5 * gShared.fractal(x * gFrequency, y * gFrequency, 4);
}
Perlin2D& shared() {
    return gShared;
}

}  // namespace engine::noise

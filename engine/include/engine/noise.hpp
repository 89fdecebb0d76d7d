#pragma once
// 2D Perlin noise ("improved" gradient noise), deterministic for a seed on every platform.
#include <cstdint>

namespace engine::noise {

class Perlin2D {
  public:
    explicit Perlin2D(std::uint32_t seed = 0) { reseed(seed); }
    // A new permutation from the seed; the same seed always gives the same noise.
    void reseed(std::uint32_t seed);
    std::uint32_t seed() const { return seed_; }

    // Gradient noise in [-1, 1]; 0 at whole-number points; continuous and smooth between them.
    double noise(double x, double y) const;
    // Sum of `octaves` layers, each at `lacunarity` times the frequency and `persistence` times the
    // amplitude of the one before, normalised back to [-1, 1].
    double fractal(double x, double y, int octaves, double persistence = 0.5, double lacunarity = 2.0) const;

  private:
    std::uint32_t seed_ = 0;
    std::uint8_t perm_[512];
};

// The engine's shared noise source. `at` samples fractal noise (4 octaves) at (x, y) times the
// frequency, mapped to [0, 1] (0.5 on average). Default frequency: 1/16 (features some 16 units wide).
void reseed(std::uint32_t seed);
std::uint32_t currentSeed();
void setFrequency(double frequency);
double at(double x, double y);
Perlin2D& shared();

}  // namespace engine::noise

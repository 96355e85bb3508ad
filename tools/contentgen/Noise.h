// Tileable value noise and fractal sums of it, for ground, bark and leaf textures.
// Depends on nothing. Limits: 2D only; values in [0, 1].
#pragma once

#include <cstdint>

namespace ws::contentgen {

class Noise {
public:
    explicit Noise(uint32_t seed) : m_seed(seed) {}
    /// Smooth noise at (x, y) with `period` lattice cells before it repeats (period >= 1).
    float value(float x, float y, int periodX, int periodY) const;
    /// Sum of `octaves` layers, each at twice the frequency and `gain` times the amplitude,
    /// normalised to [0, 1]; tiles every `period` units of x and y at the base frequency.
    float fbm(float x, float y, int period, int octaves, float gain = 0.5f) const;
    /// 1 - |2v - 1| summed like fbm: sharp ridges, for cracks and crevices.
    float ridged(float x, float y, int period, int octaves, float gain = 0.5f) const;

private:
    float lattice(int x, int y) const;
    uint32_t m_seed;
};

}  // namespace ws::contentgen

/*
 * Computes noise with no stored tables: lattice points are hashed to fixed values, and value()
 * blends the four around a point. The two fractal sums call it once per octave. Tiling rests on
 * wrapping lattice indices and on doubling the period together with the frequency.
 */
#include "Noise.h"

#include <cmath>

namespace ws::contentgen {
namespace {

uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The remainder of a negative number is negative in C++: -1 with period 4 gives -1, moved up to 3.
int wrap(int v, int period) {
    int m = v % period;
    return m < 0 ? m + period : m;
}

// Slope and curvature are zero at t = 0 and 1, so cells join without visible creases.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float Noise::lattice(int x, int y) const {
    // Keeping 24 bits lets float hold the number exactly, so the result stays below 1.
    return float(hash(uint32_t(x) * 73856093u ^ hash(uint32_t(y) * 19349663u ^ m_seed)) >> 8) / 16777216.0f;
}

float Noise::value(float x, float y, int px, int py) const {
    if (px < 1) px = 1;
    if (py < 1) py = 1;
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    // With px = 4, cell 3 blends columns 3 and 0, meeting cell 0 without a seam.
    int x0 = wrap(ix, px), x1 = wrap(ix + 1, px), y0 = wrap(iy, py), y1 = wrap(iy + 1, py);
    float a = lattice(x0, y0), b = lattice(x1, y0), c = lattice(x0, y1), d = lattice(x1, y1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Noise::fbm(float x, float y, int period, int octaves, float gain) const {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        int p = period << o;
        float f = float(1 << o);
        sum += amp * value(x * f + 37.0f * float(o), y * f + 11.0f * float(o), p, p);  // shift: octaves decorrelate
        norm += amp;
        amp *= gain;
    }
    // Dividing by the summed weights keeps the result in [0, 1]; zero octaves give 0.
    return norm > 0 ? sum / norm : 0.0f;
}

float Noise::ridged(float x, float y, int period, int octaves, float gain) const {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        int p = period << o;
        float f = float(1 << o);
        sum += amp * (1.0f - std::abs(2.0f * value(x * f + 37.0f * float(o), y * f + 11.0f * float(o), p, p) - 1.0f));
        norm += amp;
        amp *= gain;
    }
    return norm > 0 ? sum / norm : 0.0f;
}

}  // namespace ws::contentgen

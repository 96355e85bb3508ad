// A small seeded generator (PCG32) so that generated content is the same on every machine and
// standard library: the distributions of <random> are not specified bit for bit.
#pragma once

#include <cstdint>

namespace ws::contentgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(0) {
        next();
        m_state += seed;
        next();
    }
    /// 32 random bits.
    uint32_t next() {
        uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + 1442695040888963407ULL;
        auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        auto rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    /// Uniform in [0, 1).
    float uniform() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    /// Uniform in [-1, 1).
    float bipolar() { return uniform() * 2.0f - 1.0f; }
    /// Integer in [0, n); 0 when n is 0.
    uint32_t below(uint32_t n) { return n ? next() % n : 0; }

private:
    uint64_t m_state;
};

}  // namespace ws::contentgen

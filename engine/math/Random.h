// Seedable random numbers. Integer draws exclude the upper bound, float draws include it.
#pragma once

#include <cstdint>
#include <random>

namespace ws {

class Random {
public:
    /// Seeds the shared generator; runs are repeatable from the same seed.
    static void seed(uint32_t s) { engine().seed(s); }
    /// Integer in [lo, hi); lo when hi <= lo.
    static int range(int lo, int hi) {
        if (hi <= lo) return lo;
        std::uniform_int_distribution<int64_t> d(lo, int64_t(hi) - 1);
        return int(d(engine()));
    }
    /// Float in [lo, hi], both ends included; the bounds may come in either order.
    static float range(float lo, float hi) {
        if (hi < lo) std::swap(lo, hi);
        // 24 bits of the draw over [0, 2^24] so that both ends are reachable.
        std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
        return lo + (hi - lo) * (float(d(engine())) / float(1u << 24));
    }
    /// Float in [0, 1].
    static float value() { return range(0.0f, 1.0f); }

private:
    static std::mt19937& engine() {
        static std::mt19937 e{12345u};
        return e;
    }
};

}  // namespace ws

// Whether the free-turn offer is on screen, read by the ad facade when a rewarded video
// completes. The offer's component joins this class with the spin-wheel work.
#pragma once

namespace wildscope {

class GetFreeTurn {
public:
    /// True while the free-turn offer is enabled.
    static inline bool IsGetFreeTurn = false;
};

}  // namespace wildscope

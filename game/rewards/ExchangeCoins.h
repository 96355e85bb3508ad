// Whether the coin-exchange offer is on screen, read by the ad facade when a rewarded video
// completes. The exchange panel's component joins this class with the rewards work.
#pragma once

namespace wildscope {

class ExchangeCoins {
public:
    /// True while the exchange panel is enabled.
    static inline bool IsExchangeCoins = false;
};

}  // namespace wildscope

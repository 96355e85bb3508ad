// The exchange panel: shows the diamond and gem balances and, once a rewarded video has unlocked
// its button, turns all of them into coins (a diamond is 50 coins, a gem 20).
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class FortuneWheelManager;

class ExchangeCoins : public ws::Component {
public:
    static constexpr int kCoinsPerDiamond = 50;
    static constexpr int kCoinsPerGem = 20;

    /// True while the exchange panel is enabled.
    static inline bool IsExchangeCoins = false;

    ws::Ref<ws::Text> Diamonds;
    ws::Ref<ws::Text> Crystals;
    int exchanged_diamonds = 0;
    int exchanged_gems = 0;
    int total_coins = 0;
    ws::Ref<ws::Text> showed_text;
    ws::Ref<wildscope::FortuneWheelManager> FortuneWheelManager;

    void onEnable() override;
    void onDisable() override;
    /// The exchange button.
    void onExchange();

    static void reflect(ws::TypeBuilder<ExchangeCoins>& t);
};

}  // namespace wildscope

/*
 * Turns the whole diamond and gem balance of Coins_manager into coins. Enabling the panel fills
 * its labels, finds the wheel manager and raises a static flag that disabling lowers again.
 * onExchange computes the payment from the live balances, stores the results, refreshes the wheel
 * screen's labels and finally locks its own button through RewardedVideo.
 */
#include "game/rewards/ExchangeCoins.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/World.h"
#include "game/core/PlayerPrefManager.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/rewards/RewardedVideo.h"
#include "game/services/CustomAnalytics.h"

namespace wildscope {

namespace {
// A huge stored balance must not wrap into a negative payment.
int coinsFor(int amount, int rate) {
    // The product is formed in 64 bits and then clamped: 50,000,000 diamonds at 50 give
    // 2,147,483,647, because 2,500,000,000 does not fit an int.
    return int(std::clamp<long long>(static_cast<long long>(amount) * rate, INT32_MIN, INT32_MAX));
}
}  // namespace

void ExchangeCoins::onEnable() {
    FortuneWheelManager = ws::findObjectOfType<wildscope::FortuneWheelManager>();
    Coins_manager& cm = *Coins_manager::instance;
    Diamonds->text = std::to_string(cm.diamonds);
    Crystals->text = std::to_string(cm.Gems);
    IsExchangeCoins = true;
    ws::Log::info(std::string("IsExchangeCoins Enabled  ") + flagText(IsExchangeCoins));
}

void ExchangeCoins::onDisable() {
    IsExchangeCoins = false;
    ws::Log::info(std::string("IsExchangeCoins   ") + flagText(IsExchangeCoins));
}

void ExchangeCoins::onExchange() {
    Coins_manager& cm = *Coins_manager::instance;
    // Both payments must be read before the balances are zeroed below. With 3 diamonds and 4 gems
    // they are 150 and 80, so total_coins becomes 230.
    exchanged_diamonds = coinsFor(cm.diamonds, kCoinsPerDiamond);
    exchanged_gems = coinsFor(cm.Gems, kCoinsPerGem);
    total_coins = PlayerPrefManager::addSaturating(exchanged_diamonds, exchanged_gems);
    cm.coins = PlayerPrefManager::addSaturating(cm.coins, total_coins);
    ws::Settings::setInt("Coins", cm.coins);
    ws::Settings::setInt("Diamonds", 0);
    ws::Settings::setInt("Gems", 0);
    showed_text->text = std::to_string(cm.coins) + " Coins You Get After Exchanging";
    wildscope::FortuneWheelManager& d = *FortuneWheelManager;
    d.CurrentCoinsText->text = std::to_string(cm.coins);
    d.Gems->text = "0";
    d.Diamonds->text = "0";
    // Zeroing the stored values is not enough: a balance left in these fields would be paid again
    // by the next exchange.
    cm.Gems = 0;
    cm.diamonds = 0;
    if (RewardedVideo* video = RewardedVideo::reloadAfterReward("Reload RewardedVideo Exchange"))
        video->ExchnageCoinsButton->interactable = false;
    CustomAnalytics::logLevelStarted("Coins", "Exchange");
}

void ExchangeCoins::reflect(ws::TypeBuilder<ExchangeCoins>& t) {
    t.field("Diamonds", &ExchangeCoins::Diamonds)
        .field("Crystals", &ExchangeCoins::Crystals)
        .field("exchanged_diamonds", &ExchangeCoins::exchanged_diamonds)
        .field("exchanged_gems", &ExchangeCoins::exchanged_gems)
        .field("total_coins", &ExchangeCoins::total_coins)
        .field("showed_text", &ExchangeCoins::showed_text)
        .field("FortuneWheelManager", &ExchangeCoins::FortuneWheelManager)
        .method("onExchange", &ExchangeCoins::onExchange);
}

}  // namespace wildscope

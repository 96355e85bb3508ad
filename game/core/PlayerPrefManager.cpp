/*
 * Adds to and reads three currency balances that live in the stored settings. An add reads the
 * balance, sums with saturation and writes the result back. The static reference is filled by
 * onCreate() or by an Instance() call that finds a wallet in the scene, whichever comes first.
 */
#include "game/core/PlayerPrefManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/World.h"
#include "game/core/StoredKeys.h"

namespace wildscope {

// Sums in 64 bits, where two ints cannot overflow, and then limits the result: 2147483647 plus 5
// stays 2147483647. The lower limit is the int minimum rather than zero, so 10 plus -30 gives -20.
int PlayerPrefManager::addSaturating(int stored, int delta) {
    long long sum = static_cast<long long>(stored) + delta;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

PlayerPrefManager* PlayerPrefManager::Instance() {
    // The scene is searched only while the reference is empty. A failed search registers nothing,
    // so the next call searches again.
    if (!_instance) {
        if (auto* found = ws::findObjectOfType<PlayerPrefManager>(true)) _instance = ws::Ref<PlayerPrefManager>(found);
    }
    return _instance.getOrNull();
}

void PlayerPrefManager::onCreate() {
    if (!_instance) {
        _instance = ws::Ref<PlayerPrefManager>(this);
    } else if (&_instance->object() != &object()) {
        // The test compares objects, not just whether a wallet is registered, so this one survives
        // when Instance() registered it before its own onCreate() ran.
        ws::destroy(&object());
    }
}

void PlayerPrefManager::onStart() { ws::Log::info("initialized PlayerPrefManager"); }

void PlayerPrefManager::SetGameCoins(int coins) {
    ws::Settings::setInt(keys::Coins, addSaturating(ws::Settings::getInt(keys::Coins, 0), coins));
}
void PlayerPrefManager::SetGameDiamonds(int diamond) {
    ws::Settings::setInt(keys::Diamonds, addSaturating(ws::Settings::getInt(keys::Diamonds, 0), diamond));
}
void PlayerPrefManager::SetGameGems(int Gems) {
    ws::Settings::setInt(keys::Gems, addSaturating(ws::Settings::getInt(keys::Gems, 0), Gems));
}
void PlayerPrefManager::SetGameReward(int coins, int diamond, int Gems) {
    SetGameCoins(coins);
    SetGameDiamonds(diamond);
    SetGameGems(Gems);
}
int PlayerPrefManager::GetGameCoins() const { return ws::Settings::getInt(keys::Coins, 0); }
int PlayerPrefManager::GetGameDiamonds() const { return ws::Settings::getInt(keys::Diamonds, 0); }
int PlayerPrefManager::GetGameGems() const { return ws::Settings::getInt(keys::Gems, 0); }

void PlayerPrefManager::reflect(ws::TypeBuilder<PlayerPrefManager>& t) {
    t.method("SetGameCoins", &PlayerPrefManager::SetGameCoins)
        .method("SetGameDiamonds", &PlayerPrefManager::SetGameDiamonds)
        .method("SetGameGems", &PlayerPrefManager::SetGameGems)
        .method("SetGameReward", &PlayerPrefManager::SetGameReward);
}

}  // namespace wildscope

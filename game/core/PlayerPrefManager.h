// The currency wallet: add and read the coin, diamond and gem balances in the stored settings.
// It caches nothing; one live instance registers itself per scene and later duplicates remove
// their own object.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PlayerPrefManager : public ws::Component {
public:
    static inline ws::Ref<PlayerPrefManager> _instance;

    /// The registered wallet, or one found in the scene (registered then); nullptr if none.
    static PlayerPrefManager* Instance();

    void onCreate() override;
    void onStart() override;

    /// Despite the names, these add to the balance; a negative amount subtracts.
    void SetGameCoins(int coins);
    void SetGameDiamonds(int diamond);
    void SetGameGems(int Gems);
    void SetGameReward(int coins, int diamond, int Gems);
    int GetGameCoins() const;
    int GetGameDiamonds() const;
    int GetGameGems() const;

    /// stored + delta, saturating at the 32-bit limits instead of wrapping.
    static int addSaturating(int stored, int delta);

    static void reflect(ws::TypeBuilder<PlayerPrefManager>& t);
};

}  // namespace wildscope

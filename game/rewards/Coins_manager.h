// The wheel screen's balance keeper and prize payer: picks the visit's mini-game, charges a spin,
// pays prizes into the stored balances and decides two-pointer spins. One per scene, reached
// through `instance`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class FortuneWheelManager;

class Coins_manager : public ws::Component {
public:
    static inline ws::Ref<Coins_manager> instance;
    /// -1: pick a mini-game at random; otherwise the index of the one to show. Kept across visits.
    static inline int MiniGamesIndex = -1;

    int coins = 0;
    int diamonds = 0;
    int Gems = 0;
    ws::Ref<wildscope::FortuneWheelManager> FortuneWheelManager;
    /// Tags reported by the two pointers of the two-pointer wheel.
    std::string string1;
    std::string string2;
    /// The mini-game panels; exactly one is shown.
    std::vector<ws::Ref<ws::SceneObject>> Games;
    ws::Ref<ws::SceneObject> No_Enough_Coins;
    /// Index in Games of the mini-game on show this visit.
    int no = 0;

    void onCreate() override;
    void onStart() override;

    void TaptoSpin();
    void OnWinCoins();
    void OnWinDiamonds();
    void OnWin10Diamonds();
    void OnWinGems();
    /// Decides a two-pointer spin; called by name 1 s after the first pointer reports.
    void compare();
    void NotEnoughCoins();
    void ActiveGame();
    /// Picks the mini-game of the next visits (-1: at random again).
    void SetMiniGamesIndex(int index);

    static void reflect(ws::TypeBuilder<Coins_manager>& t);

private:
    /// The display's shown amounts and counter of one balance.
    struct Counter {
        int wildscope::FortuneWheelManager::*previous;
        int wildscope::FortuneWheelManager::*current;
        ws::Sequence (wildscope::FortuneWheelManager::*run)();
    };
    /// Adds to a balance, stores it and counts its label from the old to the new value.
    void add(int& balance, const char* key, int amount, Counter counter);
    void addCoins(int amount);
    void addDiamonds(int amount);
    void addGems(int amount);
};

/// The mini-game interstitial, when the scene has a MiniGamesAds; otherwise nothing.
void showMiniGameInterstitial();
/// "True" or "False", as the log lines write flags.
const char* flagText(bool b);

}  // namespace wildscope

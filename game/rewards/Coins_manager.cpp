/*
 * Keeps each balance in step in three places: the field here, the stored setting and the amounts
 * the FortuneWheelManager display counts between. onCreate publishes the instance; onStart then
 * picks the mini-game, loads the balances and seeds the display. After that, prizes and charges
 * both pass through add, a charge being a negative amount. FortuneWheelManager and its text labels
 * have to be set by the time onStart runs.
 */
#include "game/rewards/Coins_manager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/core/PlayerPrefManager.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/services/MiniGamesAds.h"

namespace wildscope {

namespace {
constexpr int kWelcomeBonus = 2000;
// This is a position in Games, compared with no, so reordering that list means changing it as
// well.
constexpr int kTwoPointerGame = 4;
constexpr int kTwoPointerCost = 50;
}  // namespace

void showMiniGameInterstitial() {
    if (auto* ads = ws::findObjectOfType<MiniGamesAds>()) ads->ShowInterstitial();
}

const char* flagText(bool b) { return b ? "True" : "False"; }

void Coins_manager::onCreate() { instance = this; }

void Coins_manager::onStart() {
    no = MiniGamesIndex == -1 ? ws::Random::range(0, int(Games.size())) : MiniGamesIndex;
    ActiveGame();
    coins = ws::Settings::getInt("Coins", 0);
    diamonds = ws::Settings::getInt("Diamonds", 0);
    Gems = ws::Settings::getInt("Gems", 0);
    // The flag is stored along with the first payment, so later starts skip the bonus. The new
    // balance is written directly because the display is not seeded yet; addCoins would already
    // start its counter.
    if (ws::Settings::getInt("first_time", 0) == 0) {
        ws::Settings::setInt("first_time", 1);
        coins = PlayerPrefManager::addSaturating(coins, kWelcomeBonus);
        ws::Settings::setInt("Coins", coins);
    }
    // The field of the same name hides the class inside this class, so the type needs its
    // namespace here.
    wildscope::FortuneWheelManager& d = *FortuneWheelManager;
    // The display's own wheel counts on CurrentCoinsAmount: start it from the real balance.
    d.CurrentCoinsAmount = d.PreviousCoinsAmount = coins;
    d.CurrentAmountDiamonds = d.PreviousAmountDiamonds = diamonds;
    d.CurrentAmountGems = d.PreviousAmountGems = Gems;
    d.CurrentCoinsText->text = std::to_string(coins);
    d.Gems->text = std::to_string(Gems);
    d.Diamonds->text = std::to_string(diamonds);
}

void Coins_manager::ActiveGame() {
    // An index set through SetMiniGamesIndex is not checked there, so one outside the list is
    // caught here and no panel is switched on.
    if (no < 0 || size_t(no) >= Games.size()) {
        ws::Log::error("Coins_manager: no mini-game " + std::to_string(no) + " (there are " +
                       std::to_string(Games.size()) + ")");
        return;
    }
    Games[size_t(no)]->setActive(true);
}

void Coins_manager::SetMiniGamesIndex(int index) { MiniGamesIndex = index; }

void Coins_manager::NotEnoughCoins() { No_Enough_Coins->setActive(true); }

void Coins_manager::TaptoSpin() {
    // The two-pointer game has its own fixed price; the other games take theirs from the display's
    // TurnCost.
    addCoins(-(no == kTwoPointerGame ? kTwoPointerCost : FortuneWheelManager->TurnCost));
}

void Coins_manager::add(int& balance, const char* key, int amount, Counter counter) {
    wildscope::FortuneWheelManager& d = *FortuneWheelManager;
    // The old value has to be saved before the balance changes, and both amounts have to be set
    // before the counting sequence starts. For 500 coins and an amount of -50, previous is 500,
    // and 450 is stored and becomes current. The member pointers in counter let one routine serve
    // all three currencies.
    d.*counter.previous = balance;
    balance = PlayerPrefManager::addSaturating(balance, amount);
    ws::Settings::setInt(key, balance);
    d.*counter.current = balance;
    d.startSequence((d.*counter.run)());
}

void Coins_manager::addCoins(int amount) {
    add(coins, "Coins", amount,
        {&FortuneWheelManager::PreviousCoinsAmount, &FortuneWheelManager::CurrentCoinsAmount, &FortuneWheelManager::UpdateCoinsAmount});
}

void Coins_manager::addDiamonds(int amount) {
    add(diamonds, "Diamonds", amount,
        {&FortuneWheelManager::PreviousAmountDiamonds, &FortuneWheelManager::CurrentAmountDiamonds,
         &FortuneWheelManager::UpdateDiamondsAmount});
}

void Coins_manager::addGems(int amount) {
    add(Gems, "Gems", amount,
        {&FortuneWheelManager::PreviousAmountGems, &FortuneWheelManager::CurrentAmountGems, &FortuneWheelManager::UpdateGemsAmount});
}

void Coins_manager::OnWinCoins() { addCoins(ws::Random::range(100, 1500)); }

void Coins_manager::OnWinDiamonds() {
    ws::Log::info("here diamonds");
    addDiamonds(1);
}

void Coins_manager::OnWin10Diamonds() {
    ws::Log::info("here 10 diamonds");
    addDiamonds(10);
}

void Coins_manager::OnWinGems() {
    ws::Log::info("here gems");
    addGems(10);
}

void Coins_manager::compare() {
    wildscope::FortuneWheelManager& d = *FortuneWheelManager;
    ws::Log::error("Count " + std::to_string(d.SpinCount));
    // SpinCount goes up only at the end of this method, so the test sees the count from before
    // this spin is added.
    if (d.SpinCount == 1 && no == kTwoPointerGame) {
        ws::Log::error("Count " + std::to_string(no));
        showMiniGameInterstitial();
    }
    // Only two equal tags pay. Jewels gives 10 gems, Coins a random amount of coins, and Gift one
    // of those two by a further draw.
    if (string1 == string2) {
        if (string1 == "Jewels") {
            OnWinGems();
        } else if (string1 == "Coins") {
            OnWinCoins();
        } else if (string1 == "Gift") {
            if (ws::Random::range(0, 2) == 0) OnWinCoins();
            else OnWinGems();
        } else {
            // Any other matching pair pays all three: random coins, 10 gems and 1 diamond.
            OnWinCoins();
            OnWinGems();
            OnWinDiamonds();
        }
    } else {
        ws::Log::info("Better Luck Next Time");
    }
    d.SpinCount += 1;
}

// compare is called by name, so the text registered here has to match what its callers use.
void Coins_manager::reflect(ws::TypeBuilder<Coins_manager>& t) {
    t.field("coins", &Coins_manager::coins)
        .field("diamonds", &Coins_manager::diamonds)
        .field("Gems", &Coins_manager::Gems)
        .field("FortuneWheelManager", &Coins_manager::FortuneWheelManager)
        .field("string1", &Coins_manager::string1)
        .field("string2", &Coins_manager::string2)
        .field("Games", &Coins_manager::Games)
        .field("No_Enough_Coins", &Coins_manager::No_Enough_Coins)
        .field("no", &Coins_manager::no)
        .method("TaptoSpin", &Coins_manager::TaptoSpin)
        .method("OnWinCoins", &Coins_manager::OnWinCoins)
        .method("OnWinDiamonds", &Coins_manager::OnWinDiamonds)
        .method("OnWin10Diamonds", &Coins_manager::OnWin10Diamonds)
        .method("OnWinGems", &Coins_manager::OnWinGems)
        .method("compare", &Coins_manager::compare)
        .method("NotEnoughCoins", &Coins_manager::NotEnoughCoins)
        .method("ActiveGame", &Coins_manager::ActiveGame)
        .method("SetMiniGamesIndex", &Coins_manager::SetMiniGamesIndex);
}

}  // namespace wildscope

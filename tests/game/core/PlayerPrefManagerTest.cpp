/*
 * Checks the wallet component that keeps its balances in the settings store. Despite their names,
 * the Set methods add a signed amount to the stored balance, stopping at the integer limits. One
 * wallet at a time stays registered as the instance, and a later one removes its own object.
 */
#include <gtest/gtest.h>

#include "support/GameWorld.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/core/PlayerPrefManager.h"

namespace {

using wildscope::PlayerPrefManager;

class WalletTest : public wstest::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        engine->newScene("T");
    }
};

TEST_F(WalletTest, AddsAndSubtractsFromTheStoredBalances) {
    auto* w = engine->createObject("Wallet")->addComponent<PlayerPrefManager>();
    w->SetGameCoins(100);
    EXPECT_EQ(ws::Settings::getInt("Coins", -1), 100);
    // Adds -30 to the stored 100, leaving 70.
    w->SetGameCoins(-30);
    EXPECT_EQ(w->GetGameCoins(), 70);
    // The arguments are coins, diamonds and gems: coins go from 70 to 80, gems to 2, and diamonds
    // stay at 0.
    w->SetGameReward(10, 0, 2);
    EXPECT_EQ(w->GetGameCoins(), 80);
    EXPECT_EQ(w->GetGameGems(), 2);
    EXPECT_TRUE(ws::Settings::hasKey("Diamonds"));  // written even when adding nothing
    EXPECT_EQ(w->GetGameDiamonds(), 0);
}

TEST_F(WalletTest, BalancesSaturateAtTheIntegerLimitsInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case { int stored, delta, expected; };
    // The first three sums pass a limit and stop there; the last two stay in range and must come
    // out exact.
    for (Case c : {Case{kMax - 5, 10, kMax}, Case{kMax, 1, kMax}, Case{kMin + 1, -5, kMin}, Case{kMax, -1, kMax - 1}, Case{-5, 3, -2}})
        EXPECT_EQ(PlayerPrefManager::addSaturating(c.stored, c.delta), c.expected) << c.stored << " + " << c.delta;
    ws::Settings::setInt("Coins", kMax - 1);
    engine->createObject("Wallet")->addComponent<PlayerPrefManager>()->SetGameCoins(100);
    EXPECT_EQ(ws::Settings::getInt("Coins", 0), kMax);
}

TEST_F(WalletTest, ASecondWalletRemovesItsOwnObjectAndTheFirstStaysRegistered) {
    auto* first = engine->createObject("A")->addComponent<PlayerPrefManager>();
    auto* secondObject = engine->createObject("B");
    secondObject->addComponent<PlayerPrefManager>();
    ws::Ref<ws::SceneObject> second(secondObject);
    // The second object goes away in the course of this frame, so it is watched through a Ref,
    // which turns false, and not through the raw pointer.
    engine->frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(PlayerPrefManager::Instance(), first);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "initialized PlayerPrefManager"), 1);
}

}  // namespace

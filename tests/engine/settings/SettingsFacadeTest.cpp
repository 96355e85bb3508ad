// ws::Settings forwards to the current store and falls back to its own in-memory store.
#include <gtest/gtest.h>

#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Settings.h"

namespace ws {
namespace {

// Puts the built-in store back however the test ends, so no later test reaches a store that lived
// on this test's stack.
struct RestoreStore {
    ~RestoreStore() { Settings::setStore(nullptr); }
};

TEST(SettingsFacade, ForwardsToTheCurrentStoreAndFallsBack) {
    RestoreStore restore;
    Settings::setStore(nullptr);
    // The built-in store outlives a single test, so it is emptied before use.
    Settings::deleteAll();
    Settings::setInt("Unlocked", 4);

    MemorySettingsStore mine;
    Settings::setStore(&mine);
    // The new store has no such key, so the default 0 comes back, not the 4 held by the built-in
    // one.
    EXPECT_EQ(Settings::getInt("Unlocked", 0), 0);
    Settings::setString("GameId", "wildscope");
    EXPECT_EQ(mine.getString("GameId", ""), "wildscope");
    EXPECT_EQ(Settings::keys(), std::vector<std::string>{"GameId"});

    Settings::setStore(nullptr);  // back to the built-in store, which kept its value
    EXPECT_EQ(Settings::getInt("Unlocked", 0), 4);
    EXPECT_FALSE(Settings::hasKey("GameId"));
}

TEST(SettingsFacade, AFailedWriteThrowsAndChangesNothing) {
    RestoreStore restore;
    MemorySettingsStore mine;
    Settings::setStore(&mine);
    // Written while writes still succeed, so there is a value for the failed calls to leave alone.
    Settings::setInt("Coins", 5);
    mine.setWritesFail(true);
    EXPECT_THROW(Settings::setInt("Coins", 6), SettingsError);
    EXPECT_THROW(Settings::setString("Coins", "x"), SettingsError);
    EXPECT_THROW(Settings::deleteKey("Coins"), SettingsError);
    EXPECT_THROW(Settings::deleteAll(), SettingsError);
    // Reads still work while writes fail.
    EXPECT_EQ(Settings::getInt("Coins", 0), 5);
}

}  // namespace
}  // namespace ws

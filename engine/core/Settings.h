// ws::Settings: the static facade the game calls for its stored settings
// (`Settings::getInt("Unlocked", 0)`). It forwards to the current SettingsStore; with none set, a
// process-wide in-memory store is used, so headless runs and tests need no set-up.
// Depends on SettingsStore and MemorySettingsStore. Limits: the facade does not own a store set with
// setStore, and is meant for the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SettingsStore.h"

namespace ws {

class Settings {
public:
    /// Makes `store` current (not owned; it must outlive its use). nullptr goes back to the built-in
    /// in-memory store, which keeps what was written to it before.
    static void setStore(SettingsStore* store);
    /// The current store (never null).
    static SettingsStore& store();

    /// The int under `key`, or `def` when absent or a string.
    static int getInt(std::string_view key, int def = 0) { return store().getInt(key, def); }
    /// Stores an int; durable when the call returns for a durable store. Throws SettingsError.
    static void setInt(std::string_view key, int value) { store().setInt(key, value); }
    /// The string under `key`, or `def` when absent or an int.
    static std::string getString(std::string_view key, std::string_view def = {}) { return store().getString(key, def); }
    /// Stores a string. Throws SettingsError.
    static void setString(std::string_view key, std::string_view value) { store().setString(key, value); }
    /// True when `key` holds a value of either type.
    static bool hasKey(std::string_view key) { return store().hasKey(key); }
    /// Removes `key` if present. Throws SettingsError.
    static void deleteKey(std::string_view key) { store().deleteKey(key); }
    /// Removes every key. Throws SettingsError.
    static void deleteAll() { store().deleteAll(); }
    /// Every stored key in byte order.
    static std::vector<std::string> keys() { return store().keys(); }
};

}  // namespace ws

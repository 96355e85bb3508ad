// Stored settings: the abstract key-value store behind ws::Settings. Values are 32-bit ints or
// strings; a key holds one of the two, and reading it as the other type gives the caller's default.
// Depends on nothing but the standard library. Limits: no floats, no enumeration beyond keys(), and
// implementations are not required to be safe to call from several threads at once.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

/// Thrown when a store cannot complete a write (disk full, read-only file, I/O error).
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// The int stored under `key`, or `def` when the key is absent or holds a string.
    virtual int getInt(std::string_view key, int def) = 0;
    /// Stores `value` under `key`, replacing a value of either type. Throws SettingsError.
    virtual void setInt(std::string_view key, int value) = 0;
    /// The string stored under `key`, or `def` when the key is absent or holds an int.
    virtual std::string getString(std::string_view key, std::string_view def) = 0;
    /// Stores `value` under `key`, replacing a value of either type. Throws SettingsError.
    virtual void setString(std::string_view key, std::string_view value) = 0;
    /// True when `key` holds a value of either type.
    virtual bool hasKey(std::string_view key) = 0;
    /// Removes `key`; nothing happens when it is absent. Throws SettingsError.
    virtual void deleteKey(std::string_view key) = 0;
    /// Removes every key. Throws SettingsError.
    virtual void deleteAll() = 0;
    /// Every stored key in byte order (for tests and the play-script driver).
    virtual std::vector<std::string> keys() = 0;
};

}  // namespace ws

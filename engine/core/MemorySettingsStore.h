// An in-memory SettingsStore: the default store of ws::Settings and the store of unit tests.
// Depends on SettingsStore only. Limits: nothing survives the process.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/core/SettingsStore.h"

namespace ws {

class MemorySettingsStore final : public SettingsStore {
public:
    int getInt(std::string_view key, int def) override;
    void setInt(std::string_view key, int value) override;
    std::string getString(std::string_view key, std::string_view def) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    std::vector<std::string> keys() override;

    /// For tests of error handling: while on, every write throws SettingsError and changes nothing.
    void setWritesFail(bool on) { m_writesFail = on; }

private:
    void checkWritable(std::string_view key) const;

    std::map<std::string, std::variant<int, std::string>, std::less<>> m_values;
    bool m_writesFail = false;
};

}  // namespace ws

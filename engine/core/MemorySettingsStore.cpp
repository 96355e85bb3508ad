/*
 * Keeps settings in one map whose values are either an int or a string. A getter returns the
 * default both for an absent key and for a value of the other type, while a setter replaces the
 * old value whatever its type. Writers call checkWritable before they touch the map, so a
 * simulated failure leaves it as it was.
 */
#include "engine/core/MemorySettingsStore.h"

namespace ws {

int MemorySettingsStore::getInt(std::string_view key, int def) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    // Types are not converted: after setString("n", "5"), getInt("n", 1) gives 1.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

void MemorySettingsStore::setInt(std::string_view key, int value) {
    checkWritable(key);
    auto it = m_values.find(key);
    if (it == m_values.end()) m_values.emplace(std::string(key), value);
    else it->second = value;
}

std::string MemorySettingsStore::getString(std::string_view key, std::string_view def) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void MemorySettingsStore::setString(std::string_view key, std::string_view value) {
    checkWritable(key);
    // The map's transparent comparison lets find take the view directly; a std::string key is
    // built only for a new entry.
    auto it = m_values.find(key);
    if (it == m_values.end()) m_values.emplace(std::string(key), std::string(value));
    else it->second = std::string(value);
}

bool MemorySettingsStore::hasKey(std::string_view key) { return m_values.find(key) != m_values.end(); }

void MemorySettingsStore::deleteKey(std::string_view key) {
    checkWritable(key);
    // Deleting an absent key does nothing.
    auto it = m_values.find(key);
    if (it != m_values.end()) m_values.erase(it);
}

void MemorySettingsStore::deleteAll() {
    checkWritable("");
    m_values.clear();
}

std::vector<std::string> MemorySettingsStore::keys() {
    std::vector<std::string> out;
    out.reserve(m_values.size());
    // Keys come out in the map's byte order, so "a10" precedes "a2".
    for (const auto& [k, v] : m_values) out.push_back(k);
    return out;
}

void MemorySettingsStore::checkWritable(std::string_view key) const {
    if (m_writesFail) throw SettingsError("settings write failed (simulated) for key \"" + std::string(key) + "\"");
}

}  // namespace ws

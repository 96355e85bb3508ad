/*
 * Keeps the pointer to the current store and falls back to a static in-memory store, built on
 * first use, when it is null.
 */
#include "engine/core/Settings.h"

#include "engine/core/MemorySettingsStore.h"

namespace ws {
namespace {
MemorySettingsStore& builtinStore() {
    static MemorySettingsStore s;
    return s;
}
SettingsStore* g_current = nullptr;
}  // namespace

void Settings::setStore(SettingsStore* store) { g_current = store; }

SettingsStore& Settings::store() { return g_current ? *g_current : builtinStore(); }

}  // namespace ws

/*
 * Looks assets up by type and name together, so one name under two types means two separate
 * assets. A request tries the loaded assets, then the recorded failures, and only then runs the
 * type's loader. A failure is recorded, which keeps later requests from running the loader again.
 */
#include "engine/core/Asset.h"

#include "engine/core/Log.h"

namespace ws {

Asset* AssetDatabase::load(const std::type_info& type, const std::string& name) {
    auto key = std::make_pair(std::type_index(type), name);
    if (auto it = m_assets.find(key); it != m_assets.end()) return it->second.get();
    if (m_missing.count(key)) return nullptr;
    auto loader = m_loaders.find(std::type_index(type));
    std::unique_ptr<Asset> asset;
    if (loader != m_loaders.end()) {
        try {
            asset = loader->second(name, m_contentDir);
        } catch (const std::exception& e) {
            Log::error("asset '" + name + "': " + e.what());
        }
    }
    if (!asset) {
        // Also reached when the type has no loader; registering one later does not help this name
        // until add or clear drops the record.
        m_missing[key] = true;
        Log::error("missing asset '" + name + "'");
        return nullptr;
    }
    asset->setName(name);
    return m_assets.emplace(key, std::move(asset)).first->second.get();
}

Asset* AssetDatabase::add(const std::type_info& type, const std::string& name, std::unique_ptr<Asset> asset) {
    asset->setName(name);
    auto key = std::make_pair(std::type_index(type), name);
    m_missing.erase(key);
    auto& slot = m_assets[key];
    // An asset already held under this key is destroyed here, and Refs to it then test false.
    slot = std::move(asset);
    return slot.get();
}

}  // namespace ws

// Assets (clips, materials, sprites, meshes, prefab templates) are Objects owned by the asset
// database and referred to by name from scene files.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Object.h"

namespace ws {

class Asset : public Object {
public:
    ~Asset() override = default;
};

/// Loads assets by name on first use and keeps them for the life of the engine. Each asset type
/// registers a loader; a missing asset is logged once and gives an empty reference.
class AssetDatabase {
public:
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& name, const std::string& contentDir)>;

    void setContentDir(std::string dir) { m_contentDir = std::move(dir); }
    const std::string& contentDir() const { return m_contentDir; }

    template <class T>
    void registerLoader(Loader loader) { m_loaders[std::type_index(typeid(T))] = std::move(loader); }
    bool hasLoader(const std::type_info& type) const { return m_loaders.count(std::type_index(type)) != 0; }

    /// The asset of `type` named `name`, loading it if needed; nullptr (and one error line) if missing.
    Asset* load(const std::type_info& type, const std::string& name);
    template <class T>
    T* load(const std::string& name) { return dynamic_cast<T*>(load(typeid(T), name)); }
    /// Adds an asset made in code (tests, generated content).
    Asset* add(const std::type_info& type, const std::string& name, std::unique_ptr<Asset> asset);
    void clear() { m_assets.clear(); m_missing.clear(); }

private:
    std::string m_contentDir;
    std::map<std::type_index, Loader> m_loaders;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> m_assets;
    std::map<std::pair<std::type_index, std::string>, bool> m_missing;
};

}  // namespace ws

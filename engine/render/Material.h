// A material asset: which program draws it, its main colour and texture, and named float, colour
// and texture properties the game reads and sets (setFloat("_Width", ..), setColor("_TintColor", ..)).
// Loaded from content/materials/NAME.json; `instance()` makes the per-renderer copy named
// "NAME (Instance)". Pushed to the render server when it changed (revision counter).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace ws {

class RenderServer;
struct Data;

class Material : public Asset {
public:
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    Ref<Texture> mainTexture;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    bool doubleSided = false;

    /// Number standing for a property name (same name, same number, for the whole run).
    static int propertyToId(const std::string& name);
    static const std::string& propertyName(int id);

    /// True for "_Color", "_MainTex" and every named property this material has.
    bool hasProperty(const std::string& name) const;
    bool hasProperty(int id) const { return hasProperty(propertyName(id)); }
    void setFloat(const std::string& name, float v);
    void setFloat(int id, float v) { setFloat(propertyName(id), v); }
    /// The value, or 0 when absent.
    float getFloat(const std::string& name) const;
    float getFloat(int id) const { return getFloat(propertyName(id)); }
    /// "_Color" is the main colour.
    void setColor(const std::string& name, Color c);
    void setColor(int id, Color c) { setColor(propertyName(id), c); }
    /// The value, or white when absent.
    Color getColor(const std::string& name) const;
    Color getColor(int id) const { return getColor(propertyName(id)); }
    /// "_MainTex" is the main texture.
    void setTexture(const std::string& name, Texture* t);
    Texture* getTexture(const std::string& name) const;
    const std::map<std::string, float>& floats() const { return m_floats; }
    const std::map<std::string, Color>& colors() const { return m_colors; }

    /// A copy of this material named "<name> (Instance)".
    std::unique_ptr<Material> instance() const;
    /// Reads the material file format: shader, color, texture, textureScale, textureOffset,
    /// doubleSided, floats {}, colors {}, textures {}; unknown keys and bad values are logged.
    /// `resolveTexture` maps a texture name to the asset (may return nullptr).
    bool readData(const Data& d, const std::string& file, const std::function<Texture*(const std::string&)>& resolveTexture);

    /// The server-side description (textures resolved on `server`).
    MaterialDesc describe(RenderServer& server) const;
    /// Its id on `server`, created or updated when the material changed.
    MaterialId serverId(RenderServer& server);
    uint32_t revision() const { return m_revision; }

private:
    void touch() { ++m_revision; }
    std::map<std::string, float> m_floats;
    std::map<std::string, Color> m_colors;
    std::map<std::string, Ref<Texture>> m_textures;
    uint32_t m_revision = 1;
    uint32_t m_syncedRevision = 0;
    MaterialId m_id;
    const RenderServer* m_server = nullptr;
};

}  // namespace ws

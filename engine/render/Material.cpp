/*
 * Keeps a material's values on the game side and mirrors them to a render server on demand.
 * Setters and readData change values and raise a revision number; serverId compares it with the
 * revision last sent, then creates, updates or reuses the server copy, whose contents come from
 * describe. Property names can be swapped for integers through a process-wide table, and the int
 * overloads turn a number back into its name before the lookup.
 */
#include "engine/render/Material.h"

#include <deque>
#include <unordered_map>

#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/render/RenderServer.h"
#include "engine/render/TextLayout.h"

namespace ws {
namespace {

// An id is the name's index in names plus one, so 0 stands for no property. names is a deque
// because push_back leaves references to its elements valid, and propertyName hands such
// references out; a vector would move the strings when it grows.
struct PropertyIds {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;
};
PropertyIds& properties() {
    static PropertyIds p;
    return p;
}

bool readColor(const Data& d, Color& out) {
    if (d.isString()) return TextLayout::parseColor(d.text, out);
    // Three numbers leave alpha at the preset 1: [1, 0.5, 0] becomes (1, 0.5, 0, 1). Components
    // are neither scaled nor clamped, and out is written after the last one has passed.
    if (d.isArray() && (d.items.size() == 3 || d.items.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < d.items.size(); ++i) {
            if (!d.items[i].isNumber()) return false;
            v[i] = float(d.items[i].number);
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return false;
}

bool readVec2(const Data& d, Vec2& out) {
    if (!d.isArray() || d.items.size() != 2 || !d.items[0].isNumber() || !d.items[1].isNumber()) return false;
    out = {float(d.items[0].number), float(d.items[1].number)};
    return true;
}

}  // namespace

int Material::propertyToId(const std::string& name) {
    PropertyIds& p = properties();
    auto it = p.ids.find(name);
    if (it != p.ids.end()) return it->second;
    int id = int(p.names.size()) + 1;
    p.names.push_back(name);
    p.ids.emplace(name, id);
    return id;
}

// An id out of range gives a reference to a static empty string. setFloat and setColor ignore an
// empty name, so writing through an unknown id there changes nothing.
const std::string& Material::propertyName(int id) {
    static const std::string kNone;
    PropertyIds& p = properties();
    return id >= 1 && size_t(id) <= p.names.size() ? p.names[size_t(id) - 1] : kNone;
}

bool Material::hasProperty(const std::string& name) const {
    return name == "_Color" || name == "_MainTex" || m_floats.count(name) || m_colors.count(name) || m_textures.count(name);
}

void Material::setFloat(const std::string& name, float v) {
    if (name.empty()) return;
    m_floats[name] = v;
    touch();
}

float Material::getFloat(const std::string& name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

void Material::setColor(const std::string& name, Color c) {
    if (name.empty()) return;
    if (name == "_Color") color = c;
    else m_colors[name] = c;
    touch();
}

Color Material::getColor(const std::string& name) const {
    if (name == "_Color") return color;
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Color::white() : it->second;
}

void Material::setTexture(const std::string& name, Texture* t) {
    if (name == "_MainTex") mainTexture = Ref<Texture>(t);
    else m_textures[name] = Ref<Texture>(t);
    touch();
}

Texture* Material::getTexture(const std::string& name) const {
    if (name == "_MainTex") return mainTexture.getOrNull();
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.getOrNull();
}

// Members are copied by hand, so a new one must be added here too. Revision, server and id keep
// their defaults, which makes the copy's first serverId call create its own server material;
// textures are shared through their Refs.
std::unique_ptr<Material> Material::instance() const {
    auto m = std::make_unique<Material>();
    m->shader = shader;
    m->color = color;
    m->mainTexture = mainTexture;
    m->textureScale = textureScale;
    m->textureOffset = textureOffset;
    m->doubleSided = doubleSided;
    m->m_floats = m_floats;
    m->m_colors = m_colors;
    m->m_textures = m_textures;
    m->setName(name() + " (Instance)");
    return m;
}

bool Material::readData(const Data& d, const std::string& file, const std::function<Texture*(const std::string&)>& resolveTexture) {
    if (!d.isObject()) {
        Log::error(file + ": a material must be an object");
        return false;
    }
    bool ok = true;
    // Logs and carries on, so one load reports the bad keys together and still applies the good
    // ones. Keys absent from the file keep their present value.
    auto bad = [&](const std::string& what) {
        Log::error(file + ": " + what);
        ok = false;
    };
    for (const auto& [key, v] : d.fields) {
        if (key == "shader") {
            std::string s = v.isString() ? v.text : "";
            if (s == "lit") shader = ShaderKind::Lit;
            else if (s == "unlit") shader = ShaderKind::Unlit;
            else if (s == "sky") shader = ShaderKind::Sky;
            else if (s == "transparent") shader = ShaderKind::Transparent;
            else bad("shader must be lit, unlit, sky or transparent");
        } else if (key == "color") {
            if (!readColor(v, color)) bad("color must be \"#RRGGBB[AA]\", a colour name or [r, g, b(, a)]");
        } else if (key == "texture") {
            // The resolver is tested first because calling an empty std::function throws. A failed
            // lookup clears the main texture, whereas a malformed vector below leaves the old
            // value.
            Texture* t = v.isString() && resolveTexture ? resolveTexture(v.text) : nullptr;
            if (!t) bad("texture '" + (v.isString() ? v.text : std::string("?")) + "' not found");
            mainTexture = Ref<Texture>(t);
        } else if (key == "textureScale") {
            if (!readVec2(v, textureScale)) bad("textureScale must be [x, y]");
        } else if (key == "textureOffset") {
            if (!readVec2(v, textureOffset)) bad("textureOffset must be [x, y]");
        } else if (key == "doubleSided") {
            if (v.isBool()) doubleSided = v.boolean;
            else bad("doubleSided must be true or false");
        } else if (key == "floats" && v.isObject()) {
            for (const auto& [n, f] : v.fields) {
                if (f.isNumber()) m_floats[n] = float(f.number);
                else bad("float property " + n + " must be a number");
            }
        } else if (key == "colors" && v.isObject()) {
            for (const auto& [n, c] : v.fields) {
                Color col;
                if (readColor(c, col)) m_colors[n] = col;
                else bad("colour property " + n + " has a bad value");
            }
        } else if (key == "textures" && v.isObject()) {
            for (const auto& [n, t] : v.fields) {
                Texture* tex = t.isString() && resolveTexture ? resolveTexture(t.text) : nullptr;
                if (!tex) bad("texture property " + n + " not found");
                m_textures[n] = Ref<Texture>(tex);
            }
        } else {
            // Also reached by floats, colors or textures whose value is not an object, since those
            // branches test the type along with the key.
            bad("unknown material key '" + key + "'");
        }
    }
    touch();
    return ok;
}

MaterialDesc Material::describe(RenderServer& server) const {
    MaterialDesc d;
    d.name = name();
    d.shader = shader;
    d.color = color;
    if (Texture* t = mainTexture.getOrNull()) d.texture = t->serverId(server);
    d.textureScale = textureScale;
    d.textureOffset = textureOffset;
    d.floats = m_floats;
    d.colors = m_colors;
    for (const auto& [n, t] : m_textures)
        if (Texture* tex = t.getOrNull()) d.textures[n] = tex->serverId(server);
    d.doubleSided = doubleSided;
    return d;
}

// A new material has revision 1 and synced revision 0, so the first call creates it and records 1.
// After setFloat the revision is 2, and the next call updates the same id in place; with equal
// numbers the id is returned at once.
MaterialId Material::serverId(RenderServer& server) {
    // The pointer is compared first because an id from one server means nothing to another. An id
    // this server no longer knows also leads to a fresh create.
    if (m_server != &server || !server.material(m_id)) {
        m_server = &server;
        m_id = server.createMaterial(describe(server));
        m_syncedRevision = m_revision;
    } else if (m_syncedRevision != m_revision) {
        server.setMaterial(m_id, describe(server));
        m_syncedRevision = m_revision;
    }
    return m_id;
}

}  // namespace ws

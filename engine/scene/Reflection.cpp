/*
 * Turns scene data into field values and looks up fields, methods and types by name. The readers
 * in detail report through ReadContext, which counts the errors, and writeField compares that
 * count to tell whether a read worked. Field and method lookups start at the component's own type
 * and go on through its bases, so a subclass comes before the type it derives from. FieldInfo
 * works on an untyped pointer, which has to come from the type that declares the field.
 */
#include "engine/scene/Reflection.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace ws {

std::string ReadContext::where() const {
    // A place of "objects", "3" gives "/objects/3".
    std::string w;
    for (const auto& p : place) w += "/" + p;
    return w.empty() ? "/" : w;
}

void ReadContext::error(std::string_view message) {
    ++errors;
    Log::error(file + ": at " + where() + ": " + std::string(message));
}

namespace detail {

bool readNumber(const Data& d, double& out, ReadContext& ctx) {
    if (d.isNumber()) { out = d.number; return true; }
    if (d.isBool()) { out = d.boolean ? 1 : 0; return true; }
    ctx.error("expected a number");
    return false;
}

// n may be at most 4, the length of names. On false, elements ahead of the bad one may already be
// overwritten.
bool readFloats(const Data& d, float* out, int n, ReadContext& ctx) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (d.isArray()) {
        if (int(d.items.size()) != n) {
            ctx.error("expected a list of " + std::to_string(n) + " numbers");
            return false;
        }
        for (int i = 0; i < n; ++i) {
            if (!d.items[size_t(i)].isNumber()) { ctx.error("expected a list of numbers"); return false; }
            out[i] = float(d.items[size_t(i)].number);
        }
        return true;
    }
    if (d.isObject()) {
        // Keys that are absent or not numbers leave their element as it was: {"y": 2} changes only
        // y.
        for (int i = 0; i < n; ++i)
            if (const Data* v = d.find(names[i]); v && v->isNumber()) out[i] = float(v->number);
        return true;
    }
    ctx.error("expected a list of " + std::to_string(n) + " numbers");
    return false;
}

Data writeFloats(const float* v, int n) {
    Data a = Data::makeArray();
    for (int i = 0; i < n; ++i) a.items.push_back(Data::makeNumber(v[i]));
    return a;
}

bool parseColor(const Data& d, Color& out, ReadContext& ctx) {
    if (d.isString()) {
        const std::string& s = d.text;
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            int v[4] = {0, 0, 0, 255};
            // For "#FF8000", i = 0, 2, 4 fill in 255, 128, 0 and alpha keeps 255; with nine
            // characters i = 6 sets alpha.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int h = hex(s[i + 1]), l = hex(s[i + 2]);
                if (h < 0 || l < 0) { ctx.error("bad colour '" + s + "'"); return false; }
                v[i / 2] = h * 16 + l;
            }
            out = Color::rgb8(v[0], v[1], v[2], v[3]);
            return true;
        }
        ctx.error("bad colour '" + s + "'");
        return false;
    }
    if (d.isArray() && (d.items.size() == 3 || d.items.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        if (!readFloats(d, v, int(d.items.size()), ctx)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    ctx.error("expected a colour");
    return false;
}

SceneObject* resolveObjectRef(const Data& d, ReadContext& ctx) {
    if (!d.isString()) { ctx.error("expected an object path"); return nullptr; }
    const std::string& s = d.text;
    if (s.rfind("prefab:", 0) == 0) {
        SceneObject* p = ctx.resolvePrefab ? ctx.resolvePrefab(std::string_view(s).substr(7)) : nullptr;
        if (!p) ctx.error("missing prefab '" + s.substr(7) + "'");
        return p;
    }
    SceneObject* o = ctx.resolveObject ? ctx.resolveObject(s) : nullptr;
    if (!o) ctx.error("no object at path '" + s + "'");
    return o;
}

Data objectPath(const Object* o) {
    if (!o) return {};
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return Data::makeString(so->path());
    // A component is written as the path of its object; reading a Ref finds it again by type with
    // getComponent.
    if (auto* c = dynamic_cast<const Component*>(o)) return Data::makeString(c->object().path());
    return Data::makeString(o->name());
}

void startSequenceOn(Component& c, Sequence s, std::string_view name) {
    Engine::current().startSequence(c, std::move(s), name);
}

}  // namespace detail

// owner is written only on a match. Callers need it because self() of the declaring type gives the
// pointer that the field's functions cast back.
const FieldInfo* TypeInfo::findField(std::string_view name, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->m_base)
        for (const auto& f : t->m_fields)
            if (f.name == name) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base)
        for (const auto& m : t->m_methods)
            if (m.name == name) return &m;
    return nullptr;
}

// Component goes in first and gets id 0, so add finds it as the default base. It has no create
// function, so creatable() is false for it.
TypeRegistry::TypeRegistry() {
    auto info = std::make_unique<TypeInfo>();
    info->m_name = "Component";
    info->m_self = [](Component* c) -> void* { return c; };
    info->m_isInstance = [](const Component&) { return true; };
    insert(typeid(Component), std::move(info));
}

TypeInfo& TypeRegistry::insert(const std::type_info& type, std::unique_ptr<TypeInfo> info) {
    TypeInfo* p = info.get();
    if (auto it = m_byName.find(p->m_name); it != m_byName.end())
        throw std::logic_error("component type registered twice: " + p->m_name);
    p->m_id = int(m_types.size());
    m_types.push_back(std::move(info));
    m_byName.emplace(p->m_name, p);
    m_byType[std::type_index(type)] = p;
    return *p;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

// Matches the exact C++ type; a subclass that was not registered gives null and not its base.
const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
    auto it = m_byType.find(std::type_index(type));
    return it == m_byType.end() ? nullptr : it->second;
}

// A method without parameters fits any argument: if Open() is registered before Open(int), a call
// with 3 runs Open(). A call that returns false has not run the method, so the next overload can
// be tried.
bool invokeByName(Component& c, std::string_view name, const Value& arg) {
    // Overloads of one name: the first whose argument fits wins.
    for (const TypeInfo* t = &c.type(); t; t = t->base())
        for (const auto& m : t->methods())
            if (m.name == name && m.call(c, arg)) return true;
    return false;
}

// The number of values has to match too, so an empty span reaches only methods without parameters.
bool invokeWithArgs(Component& c, std::string_view name, std::span<const Value> args) {
    for (const TypeInfo* t = &c.type(); t; t = t->base())
        for (const auto& m : t->methods())
            if (m.name == name && m.callWith(c, args)) return true;
    return false;
}

Data readField(const Component& c, std::string_view field, bool* found) {
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = c.type().findField(field, &owner);
    if (found) *found = f != nullptr;
    if (!f) return {};
    return f->write(owner->self(&c));
}

bool writeField(Component& c, std::string_view field, const Data& d, ReadContext& ctx) {
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = c.type().findField(field, &owner);
    if (!f) {
        ctx.error("no field '" + std::string(field) + "' on " + c.type().name());
        return false;
    }
    // The context may already hold errors from other fields, so only the change counts: 2 before
    // and 3 after gives false.
    int before = ctx.errors;
    f->read(owner->self(&c), d, ctx);
    return ctx.errors == before;
}

}  // namespace ws

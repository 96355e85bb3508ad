// Reflection without a generator: each component type lists its fields and by-name methods in a
// static `reflect(TypeBuilder<T>&)` next to the class; a TypeRegistry is filled by explicit calls
// (registerEngineTypes, registerGameTypes). The scene loader sets fields from data, the cloner
// copies them with references remapped, and buttons, messages and scripts call methods by name.
//
//   static void reflect(ws::TypeBuilder<MainMenuScript>& t) {
//       t.field("loadingText", &MainMenuScript::loadingText).method("OnOK", &MainMenuScript::OnOK);
//   }
//
// Field types: bool, int, float, double, std::string, Vec2/3/4, Color, Quat, enums, Ref<T>,
// std::vector of any of these, and plain structs with their own static reflect(StructBuilder<S>&).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Data.h"
#include "engine/core/Value.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"

namespace ws {

/// Maps objects of a cloned hierarchy to their copies.
struct CloneMap {
    std::unordered_map<const Object*, Object*> map;
    Object* remap(Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

/// Where field data comes from and how its references are found. Errors name the file and place.
struct ReadContext {
    std::string file;
    std::vector<std::string> place;
    std::function<SceneObject*(std::string_view path)> resolveObject;
    std::function<SceneObject*(std::string_view name)> resolvePrefab;
    AssetDatabase* assets = nullptr;
    int errors = 0;

    std::string where() const;
    void error(std::string_view message);
    struct Scope {
        ReadContext& ctx;
        Scope(ReadContext& c, std::string part) : ctx(c) { ctx.place.push_back(std::move(part)); }
        ~Scope() { ctx.place.pop_back(); }
    };
};

// ---- codecs: read from data, write to data (for queries), copy with remapping -----------------

template <class M, class Enable = void>
struct Codec;

namespace detail {
bool readNumber(const Data& d, double& out, ReadContext& ctx);
bool readFloats(const Data& d, float* out, int n, ReadContext& ctx);
Data writeFloats(const float* v, int n);
bool parseColor(const Data& d, Color& out, ReadContext& ctx);
SceneObject* resolveObjectRef(const Data& d, ReadContext& ctx);
Data objectPath(const Object* o);
}  // namespace detail

template <>
struct Codec<bool> {
    static void read(bool& m, const Data& d, ReadContext& ctx) {
        if (d.isBool()) m = d.boolean;
        else if (d.isNumber()) m = d.number != 0;
        else ctx.error("expected true or false");
    }
    static Data write(const bool& m) { return Data::makeBool(m); }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

template <class M>
struct Codec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void read(M& m, const Data& d, ReadContext& ctx) {
        double v;
        if (d.isBool()) m = M(d.boolean);
        else if (detail::readNumber(d, v, ctx)) m = M(math::saturateToInt(v));
    }
    static Data write(const M& m) { return Data::makeNumber(double(m)); }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
};

template <class M>
struct Codec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static void read(M& m, const Data& d, ReadContext& ctx) {
        double v;
        if (detail::readNumber(d, v, ctx)) m = M(math::saturateToInt(v));
    }
    static Data write(const M& m) { return Data::makeNumber(double(int(m))); }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
};

template <class M>
struct Codec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static void read(M& m, const Data& d, ReadContext& ctx) {
        double v;
        if (detail::readNumber(d, v, ctx)) m = M(v);
    }
    static Data write(const M& m) { return Data::makeNumber(double(m)); }
    static void copy(const M& s, M& d, const CloneMap&) { d = s; }
};

template <>
struct Codec<std::string> {
    static void read(std::string& m, const Data& d, ReadContext& ctx) {
        if (d.isString()) m = d.text;
        else if (d.isNull()) m.clear();
        else ctx.error("expected a text");
    }
    static Data write(const std::string& m) { return Data::makeString(m); }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

template <>
struct Codec<Vec2> {
    static void read(Vec2& m, const Data& d, ReadContext& ctx) { detail::readFloats(d, &m.x, 2, ctx); }
    static Data write(const Vec2& m) { return detail::writeFloats(&m.x, 2); }
    static void copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};
template <>
struct Codec<Vec3> {
    static void read(Vec3& m, const Data& d, ReadContext& ctx) { detail::readFloats(d, &m.x, 3, ctx); }
    static Data write(const Vec3& m) { return detail::writeFloats(&m.x, 3); }
    static void copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};
template <>
struct Codec<Vec4> {
    static void read(Vec4& m, const Data& d, ReadContext& ctx) { detail::readFloats(d, &m.x, 4, ctx); }
    static Data write(const Vec4& m) { return detail::writeFloats(&m.x, 4); }
    static void copy(const Vec4& s, Vec4& d, const CloneMap&) { d = s; }
};
/// Colours read as [r, g, b] / [r, g, b, a] fractions or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
    static void read(Color& m, const Data& d, ReadContext& ctx) { detail::parseColor(d, m, ctx); }
    static Data write(const Color& m) { return detail::writeFloats(&m.r, 4); }
    static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};
/// Rotations read as Euler angles [x, y, z] in degrees, or a quaternion [x, y, z, w].
template <>
struct Codec<Quat> {
    static void read(Quat& m, const Data& d, ReadContext& ctx) {
        float v[4] = {0, 0, 0, 1};
        if (d.isArray() && d.items.size() == 4) {
            if (detail::readFloats(d, v, 4, ctx)) m = Quat{v[0], v[1], v[2], v[3]}.normalized();
        } else if (detail::readFloats(d, v, 3, ctx)) {
            m = Quat::euler(v[0], v[1], v[2]);
        }
    }
    static Data write(const Quat& m) {
        Vec3 e = m.eulerAngles();
        return detail::writeFloats(&e.x, 3);
    }
    static void copy(const Quat& s, Quat& d, const CloneMap&) { d = s; }
};

/// References: scene objects and components by path, prefab templates as "prefab:NAME", assets by name.
template <class T>
struct Codec<Ref<T>> {
    static void read(Ref<T>& m, const Data& d, ReadContext& ctx) {
        if (d.isNull() || (d.isString() && d.text.empty())) { m.reset(); return; }
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (!d.isString()) { ctx.error("expected an asset name"); return; }
            if (!ctx.assets) { ctx.error("no asset database to load '" + d.text + "'"); return; }
            T* a = ctx.assets->template load<T>(d.text);
            if (!a) ctx.error("missing asset '" + d.text + "'");
            m = Ref<T>(a);
        } else {
            SceneObject* o = detail::resolveObjectRef(d, ctx);
            if (!o) return;
            if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
                m = Ref<T>(o);
            } else if constexpr (std::is_same_v<T, Transform>) {
                static_assert(sizeof(T) == 0, "refer to the SceneObject; its transform() follows");
            } else {
                T* c = o->template getComponent<T>();
                if (!c) ctx.error("object '" + o->path() + "' has no component of the referenced type");
                m = Ref<T>(c);
            }
        }
    }
    static Data write(const Ref<T>& m) { return detail::objectPath(m.getOrNull()); }
    static void copy(const Ref<T>& s, Ref<T>& d, const CloneMap& map) {
        T* p = s.getOrNull();
        if (!p) { d = s; return; }
        Object* r = map.remap(static_cast<Object*>(p));
        d = Ref<T>(dynamic_cast<T*>(r));
    }
};

template <class M>
struct Codec<std::vector<M>> {
    static void read(std::vector<M>& m, const Data& d, ReadContext& ctx) {
        if (d.isNull()) { m.clear(); return; }
        if (!d.isArray()) { ctx.error("expected a list"); return; }
        m.clear();
        m.resize(d.items.size());
        for (size_t i = 0; i < d.items.size(); ++i) {
            ReadContext::Scope s(ctx, std::to_string(i));
            Codec<M>::read(m[i], d.items[i], ctx);
        }
    }
    static Data write(const std::vector<M>& m) {
        Data a = Data::makeArray();
        for (const auto& e : m) a.items.push_back(Codec<M>::write(e));
        return a;
    }
    static void copy(const std::vector<M>& s, std::vector<M>& d, const CloneMap& map) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) Codec<M>::copy(s[i], d[i], map);
    }
};

/// One reflected field: read, write and copy on an object of the declaring type.
struct FieldInfo {
    std::string name;
    std::function<void(void*, const Data&, ReadContext&)> read;
    std::function<Data(const void*)> write;
    std::function<void(const void*, void*, const CloneMap&)> copy;
};

template <class S>
class StructBuilder;

/// Fields of a plain record type, built once from S::reflect.
template <class S>
const std::vector<FieldInfo>& structFields();

template <class S>
class StructBuilder {
public:
    explicit StructBuilder(std::vector<FieldInfo>& f) : m_fields(f) {}
    template <class M>
    StructBuilder& field(std::string name, M S::*member) {
        m_fields.push_back(FieldInfo{
            std::move(name),
            [member](void* o, const Data& d, ReadContext& c) { Codec<M>::read(static_cast<S*>(o)->*member, d, c); },
            [member](const void* o) { return Codec<M>::write(static_cast<const S*>(o)->*member); },
            [member](const void* s, void* d, const CloneMap& m) {
                Codec<M>::copy(static_cast<const S*>(s)->*member, static_cast<S*>(d)->*member, m);
            }});
        return *this;
    }

private:
    std::vector<FieldInfo>& m_fields;
};

template <class S>
const std::vector<FieldInfo>& structFields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> f;
        StructBuilder<S> b(f);
        S::reflect(b);
        return f;
    }();
    return fields;
}

template <class S>
concept ReflectedStruct = requires(StructBuilder<S>& b) { S::reflect(b); } && !std::is_base_of_v<Object, S>;

template <ReflectedStruct S>
struct Codec<S> {
    static void read(S& m, const Data& d, ReadContext& ctx) {
        if (d.isNull()) return;
        if (!d.isObject()) { ctx.error("expected a record"); return; }
        for (const auto& [key, value] : d.fields) {
            const FieldInfo* f = nullptr;
            for (const auto& fi : structFields<S>())
                if (fi.name == key) f = &fi;
            ReadContext::Scope s(ctx, key);
            if (!f) { ctx.error("unknown field"); continue; }
            f->read(&m, value, ctx);
        }
    }
    static Data write(const S& m) {
        Data o = Data::makeObject();
        for (const auto& f : structFields<S>()) o.set(f.name, f.write(&m));
        return o;
    }
    static void copy(const S& s, S& d, const CloneMap& map) {
        for (const auto& f : structFields<S>()) f.copy(&s, &d, map);
    }
};

// ---- methods ----------------------------------------------------------------------------------

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;  ///< the first parameter's kind; None without parameters
    bool sequence = false;  ///< returns a Sequence; calling it by name starts the sequence
    /// Calls it on a component of the declaring type (or a subclass) with one value, as buttons,
    /// messages and events do (a method without parameters ignores it); false if `v` does not fit
    /// or the method takes several.
    std::function<bool(Component&, const Value&)> call;
    /// The kinds of all its parameters, in order.
    std::vector<ArgKind> params;
    /// Calls it with one value a parameter; false if the count or a value does not fit.
    std::function<bool(Component&, std::span<const Value>)> callWith;
};

namespace detail {
template <class A>
struct ArgOf;
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; static bool get(const Value& v, int& o) { return v.toInt(o); } };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; static bool get(const Value& v, float& o) { return v.toFloat(o); } };
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; static bool get(const Value& v, bool& o) { return v.toBool(o); } };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::String; static bool get(const Value& v, std::string& o) { return v.toString(o); } };
template <class T>
struct ArgOf<T*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static bool get(const Value& v, T*& o) {
        Object* p = nullptr;
        if (!v.toObject(p)) return false;
        o = dynamic_cast<T*>(p);
        // An object where a component is wanted stands for its component of that type.
        if constexpr (std::is_base_of_v<Component, T>)
            if (auto* so = dynamic_cast<SceneObject*>(p); so && !o) o = so->getComponent<T>();
        return p == nullptr || o != nullptr;
    }
};
void startSequenceOn(Component& c, Sequence s, std::string_view name);
}  // namespace detail

/// The per-frame callbacks; the frame loop calls each only on the types that override it.
enum class FrameCallback { PhysicsStep, Frame, LateFrame, DrawGui };
inline constexpr int kFrameCallbackCount = 4;

namespace detail {
// An override shows as a member pointer of the deriving class; a callback declared private or
// protected in T cannot be named here, which also means T declared it.
#define WS_OVERRIDES(T, name)                                                        \
    [] {                                                                             \
        if constexpr (requires { &T::name; })                                        \
            return !std::is_same_v<decltype(&T::name), void (Component::*)()>;       \
        else                                                                         \
            return true;                                                             \
    }()
template <class T>
constexpr unsigned frameCallbacksOf() {
    unsigned m = 0;
    if (WS_OVERRIDES(T, onPhysicsStep)) m |= 1u << unsigned(FrameCallback::PhysicsStep);
    if (WS_OVERRIDES(T, onFrame)) m |= 1u << unsigned(FrameCallback::Frame);
    if (WS_OVERRIDES(T, onLateFrame)) m |= 1u << unsigned(FrameCallback::LateFrame);
    if (WS_OVERRIDES(T, onDrawGui)) m |= 1u << unsigned(FrameCallback::DrawGui);
    return m;
}
#undef WS_OVERRIDES
}  // namespace detail

class TypeInfo {
public:
    const std::string& name() const { return m_name; }
    /// Position in its registry, from 0 (Component) up.
    int id() const { return m_id; }
    /// Whether `c` is of this C++ type or derives from it.
    bool isInstance(const Component& c) const { return m_isInstance(c); }
    /// Whether this type (or a registered base between it and Component) overrides `cb`.
    bool overrides(FrameCallback cb) const { return (m_callbacks >> unsigned(cb)) & 1u; }
    const TypeInfo* base() const { return m_base; }
    int executionOrder() const { return m_order; }
    bool isA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->m_base)
            if (t == &other) return true;
        return false;
    }
    bool creatable() const { return bool(m_create); }
    std::unique_ptr<Component> create() const { return m_create ? m_create() : nullptr; }

    /// Field by name, searching base types too; `owner` receives the declaring type.
    const FieldInfo* findField(std::string_view name, const TypeInfo** owner = nullptr) const;
    /// Method by name; with a kind, prefers an overload taking that argument.
    const MethodInfo* findMethod(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return m_fields; }
    const std::vector<MethodInfo>& methods() const { return m_methods; }
    /// The component as a pointer to this (declaring) type, for field access.
    void* self(Component* c) const { return m_self(c); }
    const void* self(const Component* c) const { return m_self(const_cast<Component*>(c)); }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string m_name;
    const TypeInfo* m_base = nullptr;
    int m_id = 0;
    int m_order = 0;
    unsigned m_callbacks = 0;
    bool (*m_isInstance)(const Component&) = nullptr;
    std::function<std::unique_ptr<Component>()> m_create;
    void* (*m_self)(Component*) = nullptr;
    std::vector<FieldInfo> m_fields;
    std::vector<MethodInfo> m_methods;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        m_info.m_fields.push_back(FieldInfo{
            std::move(name),
            [member](void* o, const Data& d, ReadContext& c) { Codec<M>::read(static_cast<T*>(o)->*member, d, c); },
            [member](const void* o) { return Codec<M>::write(static_cast<const T*>(o)->*member); },
            [member](const void* s, void* d, const CloneMap& m) {
                Codec<M>::copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, m);
            }});
        return *this;
    }

    template <class R>
    TypeBuilder& method(std::string name, R (T::*fn)()) {
        std::string n = name;
        auto invoke = [fn, n](Component& c) { invokeResult<R>(c, [&] { return (static_cast<T&>(c).*fn)(); }, n); };
        m_info.m_methods.push_back(MethodInfo{std::move(name), ArgKind::None, std::is_same_v<R, Sequence>,
            [invoke](Component& c, const Value&) {
                invoke(c);
                return true;
            },
            {},
            [invoke](Component& c, std::span<const Value> v) {
                if (!v.empty()) return false;
                invoke(c);
                return true;
            }});
        return *this;
    }
    template <class R, class... A>
        requires(sizeof...(A) >= 1)
    TypeBuilder& method(std::string name, R (T::*fn)(A...)) {
        std::string n = name;
        auto callWith = [fn, n](Component& c, std::span<const Value> v) {
            return v.size() == sizeof...(A) && callUnpacked(c, fn, n, v, std::index_sequence_for<A...>{});
        };
        m_info.m_methods.push_back(MethodInfo{std::move(name), detail::ArgOf<std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>>::kind,
            std::is_same_v<R, Sequence>,
            [callWith](Component& c, const Value& v) { return sizeof...(A) == 1 && callWith(c, std::span<const Value>(&v, 1)); },
            {detail::ArgOf<std::remove_cvref_t<A>>::kind...}, callWith});
        return *this;
    }
    /// Execution order of this type: lower runs first in every phase (default 0).
    TypeBuilder& order(int o) { m_info.m_order = o; return *this; }

private:
    template <class R, class... A, size_t... I>
    static bool callUnpacked(Component& c, R (T::*fn)(A...), const std::string& name, std::span<const Value> v,
                             std::index_sequence<I...>) {
        std::tuple<std::remove_cvref_t<A>...> args{};
        if (!(detail::ArgOf<std::remove_cvref_t<A>>::get(v[I], std::get<I>(args)) && ...)) return false;
        invokeResult<R>(c, [&] { return (static_cast<T&>(c).*fn)(std::get<I>(args)...); }, name);
        return true;
    }
    template <class R, class F>
    static void invokeResult(Component& c, F&& f, const std::string& name) {
        if constexpr (std::is_same_v<R, Sequence>) detail::startSequenceOn(c, f(), name);
        else f();
    }
    TypeInfo& m_info;
};

class TypeRegistry {
public:
    TypeRegistry();

    /// Registers component type T under `name`, deriving from the already registered Base.
    template <class T, class Base = Component>
    TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->m_name = std::move(name);
        info->m_base = find(typeid(Base));
        if (info->m_base) info->m_order = info->m_base->m_order;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->m_create = [] { return std::unique_ptr<Component>(new T()); };
        info->m_self = [](Component* c) -> void* { return static_cast<T*>(c); };
        info->m_isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        info->m_callbacks = detail::frameCallbacksOf<T>();
        TypeBuilder<T> b(*info);
        if constexpr (requires { T::reflect(b); }) T::reflect(b);
        return insert(typeid(T), std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_info& type) const;
    template <class T>
    const TypeInfo* get() const { return find(typeid(T)); }
    /// The registered type of a live component (its most derived registered class).
    const TypeInfo* typeOf(const Component& c) const { return find(typeid(c)); }
    size_t size() const { return m_byName.size(); }
    /// By id(), 0 <= id < size().
    const TypeInfo& at(int id) const { return *m_types[size_t(id)]; }

private:
    TypeInfo& insert(const std::type_info& type, std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::map<std::string, TypeInfo*, std::less<>> m_byName;
    std::unordered_map<std::type_index, TypeInfo*> m_byType;
};

/// Calls method `name` on `c` with `arg` if its type has one that takes it; false otherwise.
bool invokeByName(Component& c, std::string_view name, const Value& arg);
/// Calls method `name` on `c` with one value a parameter if its type has an overload that takes
/// them all; false otherwise.
bool invokeWithArgs(Component& c, std::string_view name, std::span<const Value> args);
/// A field of a component as data (for queries); null data when there is no such field.
Data readField(const Component& c, std::string_view field, bool* found = nullptr);
/// Sets a field from data; errors go to `ctx`.
bool writeField(Component& c, std::string_view field, const Data& d, ReadContext& ctx);

}  // namespace ws

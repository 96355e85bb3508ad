/*
 * Implements the object tree: ownership of children and components, active state, reparenting,
 * lookup and messages by method name. An object is effectively active when it is alive, its own
 * flag is set and its parent is active, or, for a root, when it has a scene. Changes to the tree
 * or the flag recompute that state downwards, and the engine is told only when the result for the
 * changed object differs.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TagIndex.h"

namespace ws {

SceneObject::SceneObject(std::string name) : m_transform(*this) { setName(std::move(name)); }

SceneObject::~SceneObject() {
    markDead();
    // All components are marked dead before the first is destroyed, so a destructor that looks at
    // a sibling finds it no longer alive.
    for (auto& c : m_components) c->markDead();
    // Components, then children, then the transform they may still read.
    m_components.clear();
    m_children.clear();
}

void SceneObject::setTag(std::string t) {
    if (t == m_tag) return;
    m_tag = std::move(t);
    tagindex::tagged(*this);
}

void SceneObject::setActive(bool on) {
    if (m_activeSelf == on) return;
    m_activeSelf = on;
    bool was = m_activeInHierarchy;
    refreshActive();
    // Under an inactive parent the flag changes but the effective state does not, so nothing is
    // reported. The call names this object only, not its descendants.
    if (was != m_activeInHierarchy && m_scene && Engine::hasCurrent()) Engine::current().activeChanged(*this, m_activeInHierarchy);
}

// Reads the parent's stored result, so parents must be refreshed before children; the recursion
// keeps that order.
void SceneObject::refreshActive() {
    bool parentActive = m_parent ? m_parent->m_activeInHierarchy : (m_scene != nullptr);
    m_activeInHierarchy = parentActive && m_activeSelf && alive();
    for (auto& ch : m_children) ch->refreshActive();
}

void SceneObject::attachToScene(Scene* s) {
    m_scene = s;
    for (auto& ch : m_children) ch->attachToScene(s);
    // Only the top of a tree refreshes, after every descendant has its scene pointer. For an
    // object with a parent, setParent does it.
    if (!m_parent) refreshActive();
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    // Refuses a move below itself, which would close a loop of owners.
    if (parent == m_parent || parent == this || (parent && parent->isChildOf(*this))) return;
    // World values depend on the parent chain, so they are read before it changes.
    Vec3 pos = m_transform.position();
    Quat rot = m_transform.rotation();
    Vec3 scl = m_transform.lossyScale();
    bool wasActive = m_activeInHierarchy;

    std::unique_ptr<SceneObject> self;
    if (m_parent) {
        auto& sib = m_parent->m_children;
        auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& c) { return c.get() == this; });
        // Ownership is held here between the two parents; erasing the slot without moving it out
        // first would destroy this object.
        if (it != sib.end()) { self = std::move(*it); sib.erase(it); }
    } else if (m_scene) {
        self = m_scene->detachRoot(this);
    }
    if (!self) return;  // not owned by anyone we know: leave it where it is

    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(std::move(self));
        attachToScene(parent->m_scene);
    } else if (m_scene) {
        m_scene->addRoot(std::move(self));
    }
    refreshActive();
    m_transform.hierarchyChanged();
    if (worldPositionStays) {
        m_transform.setPosition(pos);
        m_transform.setRotation(rot);
        Vec3 ps = parent ? parent->transform().lossyScale() : Vec3::one();
        // Local scale is world scale over the parent's: 6 under a parent of 2 gives 3. For a
        // parent scale of 0 the world value is used undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        m_transform.setLocalScale({div(scl.x, ps.x), div(scl.y, ps.y), div(scl.z, ps.z)});
    }
    if (wasActive != m_activeInHierarchy && m_scene && Engine::hasCurrent())
        Engine::current().activeChanged(*this, m_activeInHierarchy);
}

SceneObject* SceneObject::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& ch : m_children) {
        if (ch->name() != head || !ch->alive()) continue;
        if (slash == std::string_view::npos) return ch.get();
        // Siblings may share a name: for "A/B", a first A without a B is passed over and the next
        // A is tried.
        if (SceneObject* f = ch->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return *o;
}

std::string SceneObject::path() const {
    return m_parent ? m_parent->path() + "/" + name() : name();
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        if (o == &ancestor) return true;
    return false;
}

Component* SceneObject::addComponent(const std::type_info& type) {
    if (!Engine::hasCurrent()) throw std::logic_error("addComponent needs an engine");
    const TypeInfo* t = Engine::current().types().find(type);
    if (!t) throw std::logic_error(std::string("component type not registered: ") + type.name());
    return addComponent(*t);
}

Component* SceneObject::addComponent(const TypeInfo& type) {
    auto c = type.create();
    if (!c) throw std::logic_error("component type cannot be created: " + type.name());
    // These are set before the engine hooks run, as the hooks receive the component. Outside a
    // scene only componentAttached is called.
    c->m_object = this;
    c->m_type = &type;
    c->m_order = type.executionOrder();
    Component* p = c.get();
    m_components.push_back(std::move(c));
    if (Engine::hasCurrent()) {
        Engine::current().componentAttached(*p);
        if (m_scene) Engine::current().onComponentAdded(*p);
    }
    return p;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : m_components)
        if (c->alive() && c->type().isA(type)) return c.get();
    return nullptr;
}

void SceneObject::sendMessage(std::string_view method, const Value& arg) {
    // Copy first: a handler may add components.
    std::vector<Component*> comps;
    for (const auto& c : m_components)
        if (c->alive()) comps.push_back(c.get());
    for (Component* c : comps)
        if (c->alive()) invokeByName(*c, method, arg);
}

void SceneObject::sendMessageUpwards(std::string_view method, const Value& arg) {
    for (SceneObject* o = this; o; o = o->m_parent) o->sendMessage(method, arg);
}

void SceneObject::broadcastMessage(std::string_view method, const Value& arg) {
    // This object's handlers run before the child list is copied, so children they add are reached
    // as well.
    sendMessage(method, arg);
    std::vector<SceneObject*> kids;
    for (auto& ch : m_children) kids.push_back(ch.get());
    for (SceneObject* k : kids)
        if (k->alive()) k->broadcastMessage(method, arg);
}

}  // namespace ws

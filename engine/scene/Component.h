// Base of every component. The engine calls the lifecycle below at fixed moments (see
// engine/scene/Engine.h for the frame order). A component belongs to exactly one scene object.
//
// onCreate    once, when its object is first active in a scene (even if this component is disabled)
// onEnable    when it becomes enabled and active; onDisable when it stops being so
// onStart     once, before its first physics step or frame callback, only while enabled
// onPhysicsStep / onFrame / onLateFrame / onDrawGui   each step or frame while enabled
// onTriggerEnter / onTriggerExit / onCollisionEnter   physics callbacks, after each physics step
// onBecameVisible / onBecameInvisible                 from the visibility pass
// onDestroy   when its object (or itself) is removed, at the end of the frame
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/math/Vec.h"

namespace ws {

class SceneObject;
class Transform;
class TypeInfo;
class Engine;
class Sequence;
class Collider;
class Collider2D;

/// What a collision callback receives.
struct Collision {
    SceneObject* other = nullptr;   ///< the object on the other side
    Collider* otherCollider = nullptr;
    Vec3 point{};                   ///< first contact point, world
    Vec3 normal{};                  ///< contact normal, pointing toward this object
    Vec3 relativeVelocity{};        ///< velocity of the other body relative to this one
    float impulse = 0;              ///< impulse applied at the contact
};

struct Collision2D {
    SceneObject* other = nullptr;
    Collider2D* otherCollider = nullptr;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    /// Name of its scene object.
    const std::string& objectName() const;
    const TypeInfo& type() const { return *m_type; }

    bool enabled() const { return m_enabled; }
    /// Enables or disables it; onEnable/onDisable follow when its object is active.
    void setEnabled(bool on);
    /// Enabled, and its object active in a scene.
    bool isActiveAndEnabled() const;

    // Lifecycle; the defaults do nothing.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onDrawGui() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*c*/) {}
    virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void onTriggerExit2D(Collider2D& /*other*/) {}
    virtual void onCollisionEnter2D(const Collision2D& /*c*/) {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    virtual void onDestroy() {}

    /// Calls the by-name method `method` after `delay` seconds of scaled time. Dropped if this
    /// component is destroyed first.
    void invokeLater(std::string_view method, float delay);
    /// As invokeLater, then again every `rate` seconds.
    void invokeRepeating(std::string_view method, float delay, float rate);
    /// Cancels pending calls of `method` (every pending call when empty).
    void cancelInvoke(std::string_view method = {});
    bool isInvoking(std::string_view method) const;

    /// Starts a timed sequence owned by this component; it runs until its first wait at once.
    void startSequence(Sequence seq);
    /// Starts the sequence registered under `method` (a by-name method returning Sequence).
    void startSequence(std::string_view method, const Value& arg = {});
    void stopSequences(std::string_view method = {});

    /// Calls every method named `method` on the components of this object.
    void sendMessage(std::string_view method, const Value& arg = {}) const;
    void sendMessageUpwards(std::string_view method, const Value& arg = {}) const;

private:
    friend class SceneObject;
    friend class Engine;
    friend class TypeRegistry;
    friend class Cloner;
    friend class ComponentList;

    SceneObject* m_object = nullptr;
    const TypeInfo* m_type = nullptr;
    bool m_enabled = true;
    bool m_created = false;      // onCreate ran
    bool m_started = false;      // onStart ran
    bool m_startQueued = false;
    bool m_enabledCalled = false;  // onEnable ran and onDisable has not
    bool m_destroyQueued = false;
    int m_order = 0;             // execution order of its type
    uint64_t m_serial = 0;       // creation order, for stable sorting
};

/// invokeLater(this, "Wait", 3.0f), as the game writes it.
inline void invokeLater(Component* c, std::string_view method, float delay) { c->invokeLater(method, delay); }

}  // namespace ws

// The link between a scene component that shows something and the render module. The component
// enlists while it is enabled and keeps its own server ids; the module pushes it at the next
// visibility pass only when something it shows changed (its transform, heard through the
// transform's move list or observers, or a setter that called markChanged()). Cameras, lights, particle
// systems, lines and trails exist by the handful and scripts write their fields directly, so they
// enlist as refreshed on every pass instead.
#pragma once

#include <cstdint>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Transform.h"

namespace ws {

class Component;
class RenderModule;

class RenderProxy : public TransformObserver {
public:
    /// `everyPass`: pushed on every visibility pass rather than when changed.
    explicit RenderProxy(bool everyPass) : m_everyPass(everyPass) {}
    RenderProxy(const RenderProxy&) = delete;
    RenderProxy& operator=(const RenderProxy&) = delete;

    /// Something it shows changed besides its transform: pushed whole at the next pass.
    void markChanged();
    /// Enlisted with a render module.
    bool enlisted() const { return m_module != nullptr; }

protected:
    /// Leaves the module without release(): a proxy class that holds server objects calls
    /// withdraw() in its own destructor, while its release() can still run.
    ~RenderProxy();
    /// Joins the current engine's render module, if there is one (from onEnable).
    void enlist(Component& self);
    /// Frees its server objects and leaves the module (from onDisable; harmless when not enlisted).
    void withdraw();
    RenderModule* renderModule() const { return m_module; }
    /// A move alone only needs instance `id` of the module's server to take the transform's new
    /// matrix; the module then does that without calling push (a new layer still calls it).
    void movesGoTo(InstanceId id);

    enum Change : uint8_t { MovedOnly = 1, Everything = 2 };
    /// Creates or updates its server objects; `changes` says whether only the transform moved.
    virtual void push(RenderModule& m, uint8_t changes) = 0;
    /// Frees its server objects.
    virtual void release(RenderModule& m) = 0;

private:
    friend class RenderModule;
    void transformChanged(Transform&) override;

    RenderModule* m_module = nullptr;
    Transform* m_transform = nullptr;  // observed while enlisted (not for every-pass proxies)
    bool m_everyPass = false;
    bool m_onMoveList = false;         // hears its transform through the move list, not as observer
    uint8_t m_changes = 0;             // Change bits waiting for the next pass
    uint32_t m_slot = 0;               // in the module's list of enlisted proxies
    uint32_t m_passSlot = 0;           // in its every-pass list
    uint32_t m_queueSlot = 0;          // in its changed list, while m_changes != 0
};

}  // namespace ws

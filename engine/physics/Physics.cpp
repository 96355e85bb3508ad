/*
 * Passes static calls on to the server of the current PhysicsModule and turns its hits, which
 * carry only a user value, into hits that name a collider component. Hits that match no component
 * are left out, so callers never get a hit without a collider. Actions and ray casts report a
 * missing module, while the plain getters quietly fall back to defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/SceneObject.h"

namespace ws {

namespace {
PhysicsModule* module() {
    PhysicsModule* m = PhysicsModule::current();
    // Shared by all calls for the life of the program, so rays cast every frame do not flood the
    // log.
    static bool warned = false;
    if (!m && !warned) {
        warned = true;
        Log::error("Physics: no physics module is installed; rays hit nothing");
    }
    return m;
}

bool toHit(const PhysicsModule& m, const RayHit& h, RaycastHit& out) {
    // The user value is the link from a server hit to its component. On failure out is left
    // untouched, so the caller can try the next hit with it.
    Collider* c = m.colliderFor(h.userValue);
    if (!c) return false;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    out.collider = Ref<Collider>(c);
    return true;
}
}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    PhysicsModule* m = module();
    if (!m) return false;
    // Covers two outcomes: no hit gives false, and a hit with a component gives true. Only a hit
    // without a component falls through to the longer search.
    if (auto h = m->server().raycast(origin, direction, maxDistance, layerMask); !h || toHit(*m, *h, hit)) return bool(h);
    // The nearest hit is a collider made outside the components: look further along.
    for (const RayHit& h : m->server().raycastAll(origin, direction, maxDistance, layerMask))
        if (toHit(*m, h, hit)) return true;
    return false;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask) {
    // Uses the full version and drops the details, so both overloads agree on what counts as a
    // hit.
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask) {
    std::vector<RaycastHit> out;
    PhysicsModule* m = module();
    if (!m) return out;
    for (const RayHit& h : m->server().raycastAll(origin, direction, maxDistance, layerMask)) {
        RaycastHit hit;
        if (toHit(*m, h, hit)) out.push_back(std::move(hit));
    }
    return out;
}

Vec3 Physics::gravity() {
    PhysicsModule* m = PhysicsModule::current();
    // The fallback equals the default of NullPhysicsServer, so code reading it early sees ordinary
    // gravity.
    return m ? m->server().gravity() : Vec3{0, -9.81f, 0};
}
void Physics::setGravity(Vec3 g) {
    if (PhysicsModule* m = module()) m->server().setGravity(g);
}
bool Physics::queriesHitTriggers() {
    PhysicsModule* m = PhysicsModule::current();
    return m ? m->server().queriesHitTriggers() : true;
}
void Physics::setQueriesHitTriggers(bool hit) {
    if (PhysicsModule* m = module()) m->server().setQueriesHitTriggers(hit);
}
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    // The server stores whether layers collide, the opposite of ignoring, hence the negation here
    // and in the getter.
    if (PhysicsModule* m = module()) m->server().setLayerCollision(a, b, !ignore);
}
bool Physics::getIgnoreLayerCollision(int a, int b) {
    PhysicsModule* m = PhysicsModule::current();
    return m && !m->server().layerCollision(a, b);
}
void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsModule* m = module();
    // Without a server id on both sides the request is dropped, not remembered; it must be
    // repeated once both colliders exist in the server.
    if (!m || !a.serverId() || !b.serverId()) return;
    m->server().setIgnoreCollision(a.serverId(), b.serverId(), ignore);
}
void Physics::syncTransforms() {
    // Needed when a transform was changed and a ray in the same frame should see the new place.
    if (PhysicsModule* m = module()) m->syncToServers();
}

}  // namespace ws


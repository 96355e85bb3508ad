/*
 * Keeps colliders, bodies and characters in three slot tables and answers the physics interface
 * from them without contact solving. A collider holds the one pose of an object; bodies and
 * characters refer to it by id, and the collider links back to its body or is flagged as a
 * character's. A step first moves the dynamic bodies, then compares the bounding boxes of triggers
 * with those of the other enabled colliders and turns the difference from the previous step's
 * pairs into enter and exit events. Rays read the same colliders directly, so they see a new pose
 * or shape at once, while trigger events wait for the next step.
 */
#include "engine/physics/NullPhysicsServer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/ShapeRay.h"

namespace ws {

// The object that bodies and characters are built on: shape, pose and filters live here, so moving
// either of them means writing this pose.
struct NullPhysicsServer::Collider {
    ColliderId id;
    ShapeDef shape;
    // Offset in the collider's own space: it is rotated by the pose before the position is added,
    // so it swings round when the collider turns.
    Vec3 center;
    Pose pose;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    std::uint64_t userValue = 0;
    // Stays empty for a collider without a body. It must agree with Body::collider, which
    // createBody, destroyBody and destroyCollider see to.
    BodyId body;
    // Set by createCharacter alone. It bars the collider from getting a body, being destroyed or
    // reshaped through the collider calls, and becoming a trigger.
    bool character = false;
    std::vector<std::uint64_t> ignored;  // id keys of colliders it never touches
};

// The motion state of a collider. It has no pose of its own; bodyPose and step go through the
// collider id.
struct NullPhysicsServer::Body {
    BodyId id;
    ColliderId collider;
    // The settings as later changed by the setters. Its velocity fields are only the starting
    // values; the live ones are the members below.
    BodyDef def;
    Vec3 velocity;
    Vec3 angularVelocity;
    // Force and torque add up between steps and are cleared by each accepted step, even when the
    // body could not move.
    Vec3 force;
    Vec3 torque;
};

// Ties a character to the capsule collider it owns; the position is kept in that collider, not in
// the stored definition.
struct NullPhysicsServer::Character {
    CharacterId id;
    ColliderId collider;
    CharacterDef def;
};

namespace {

// Guards the motion setters: one NaN or infinity let into a velocity would spread to the pose in
// the next step and stay there.
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Aabb pointsBounds(const std::vector<Vec3>& pts) {
    if (pts.empty()) return {};
    // Starts from the first point rather than from zero, so the origin is not pulled in: points at
    // x 3 and 5 give 3..5, not 0..5.
    Aabb b{pts[0], pts[0]};
    for (const Vec3& p : pts) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

// World box of the shape's local box corners (exact for boxes, conservative otherwise).
Aabb shapeBounds(const ShapeDef& shape, Vec3 center, const Pose& pose) {
    // Each shape sets a local box in lo and hi, except the sphere, which returns early. The
    // corners are then moved to the world and boxed again, so a box with half extents of 1 turned
    // 45 degrees about Y reaches 1.414 along X and Z.
    Vec3 lo, hi;
    if (auto* b = std::get_if<BoxShape>(&shape)) {
        lo = -b->halfExtents;
        hi = b->halfExtents;
    } else if (auto* s = std::get_if<SphereShape>(&shape)) {
        // Rotation can only move the centre of a sphere, so its box is built in world space; going
        // through turned corners would make it larger than the sphere.
        Vec3 c = pose.position + pose.rotation * center;
        return {c - Vec3::one() * s->radius, c + Vec3::one() * s->radius};
    } else if (auto* c = std::get_if<CapsuleShape>(&shape)) {
        // The height includes both round ends, and is never taken as less than the diameter.
        // Radius 0.5 and height 2 along Y give half extents (0.5, 1, 0.5); height 0.6 gives 0.5 on
        // all axes, a sphere.
        float half = std::max(c->height * 0.5f, c->radius);
        Vec3 e = Vec3::one() * c->radius;
        e[int(c->axis)] = half;
        lo = -e;
        hi = e;
    } else if (auto* m = std::get_if<MeshShape>(&shape)) {
        Aabb local = pointsBounds(m->vertices);
        lo = local.min;
        hi = local.max;
    } else if (auto* h = std::get_if<HeightfieldShape>(&shape)) {
        // Without samples the field counts as flat at height 0, since min_element on an empty
        // range has nothing to point at.
        float mn = 0, mx = 0;
        if (!h->heights.empty()) {
            mn = *std::min_element(h->heights.begin(), h->heights.end());
            mx = *std::max_element(h->heights.begin(), h->heights.end());
        }
        lo = {0, mn, 0};
        // The field starts at its local origin and has one interval less than samples: width 5
        // with spacing 2 reaches x = 8. The max keeps a width or length of 0 from giving a
        // negative size.
        hi = {std::max(0, h->width - 1) * h->spacing, mx, std::max(0, h->length - 1) * h->spacing};
    }
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the high side on x, y and z; i = 5 is (hi.x, lo.y, hi.z).
        Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        corners.push_back(pose.position + pose.rotation * (p + center));
    }
    return pointsBounds(corners);
}


}  // namespace

NullPhysicsServer::NullPhysicsServer()
    : m_colliders(std::make_unique<PhysicsSlots<ColliderTag, Collider>>()),
      m_bodies(std::make_unique<PhysicsSlots<BodyTag, Body>>()),
      m_characters(std::make_unique<PhysicsSlots<CharacterTag, Character>>()) {}

NullPhysicsServer::~NullPhysicsServer() = default;

// The find overloads serve ids handed in by callers and pass the calling method's name along. Ids
// stored inside the server are looked up with get instead, since such a link may well be empty.
NullPhysicsServer::Collider* NullPhysicsServer::find(ColliderId id, const char* what) const {
    return m_colliders->find(id, what, "collider");
}
NullPhysicsServer::Body* NullPhysicsServer::find(BodyId id, const char* what) const {
    return m_bodies->find(id, what, "body");
}
NullPhysicsServer::Character* NullPhysicsServer::find(CharacterId id, const char* what) const {
    return m_characters->find(id, what, "character");
}

void NullPhysicsServer::setGravity(Vec3 g) {
    // A rejected value leaves the former gravity in force.
    if (finite(g)) m_gravity = g;
    else Log::error("Physics: gravity must be finite");
}
Vec3 NullPhysicsServer::gravity() const { return m_gravity; }

const PhysicsEvents& NullPhysicsServer::step(float dt) {
    // Written as a negated comparison so that NaN is refused too. Nothing moves then, and the
    // events returned are still those of the last accepted step.
    if (!(dt > 0) || !std::isfinite(dt)) {
        Log::error(fmt::format("Physics: step of {} s ignored, it must be positive", dt));
        return m_events;
    }
    m_bodies->forEach([&](const BodyId&, Body& b) {
        Collider* c = m_colliders->get(b.collider);
        // Kinematic bodies move only when their pose is set, and a disabled collider stands still.
        // Their pending forces are dropped here so they can't burst out once the body is free to
        // move again.
        if (b.def.isKinematic || !c || !c->enabled) {
            b.force = b.torque = {};
            return;
        }
        // Gravity is added as an acceleration and so does not depend on mass. Mass is kept at 1e-4
        // or more by createBody and setMass, which makes the division sound.
        Vec3 accel = b.force / b.def.mass + (b.def.useGravity ? m_gravity : Vec3{});
        // Velocity is updated before position, and the move uses the new value. From rest under
        // -9.81 with dt 0.5, velocity becomes -4.905 and the body drops 2.4525 in that same step.
        b.velocity += accel * dt;
        b.angularVelocity += b.torque * dt;  // unit inertia: there is no shape model here
        // Comes after the torque is added, so a frozen world axis loses both the new spin and any
        // it had before.
        if (b.def.freezeRotationX) b.angularVelocity.x = 0;
        if (b.def.freezeRotationY) b.angularVelocity.y = 0;
        if (b.def.freezeRotationZ) b.angularVelocity.z = 0;
        b.force = b.torque = {};
        c->pose.position += b.velocity * dt;
        float w = b.angularVelocity.length();
        // With almost no spin there is no usable axis, so the rotation is left alone. Otherwise
        // the turn is multiplied on the left, which makes it a turn about world axes, and the
        // result is normalized to stop rounding errors from building up.
        if (w > 1e-9f)
            c->pose.rotation = (Quat::angleAxis(w * dt * math::kRad2Deg, b.angularVelocity) * c->pose.rotation).normalized();
    });
    // Runs after all bodies have moved, so every pair is tested at its final pose for this step.
    collectTriggers();
    return m_events;
}

void NullPhysicsServer::collectTriggers() {
    m_events.clear();
    // The comparisons are strict: a box ending at x = 1 and one starting at x = 1 touch but do not
    // overlap.
    auto overlap = [](const Aabb& a, const Aabb& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y && a.min.z < b.max.z &&
               b.min.z < a.max.z;
    };
    // Holds plain pointers into the collider table, which is fine because no collider is added or
    // removed during this call.
    std::vector<const Collider*> live;
    m_colliders->forEach([&](const ColliderId&, const Collider& c) {
        if (c.enabled) live.push_back(&c);
    });
    std::vector<std::pair<std::uint64_t, std::uint64_t>> now;
    for (const Collider* t : live) {
        if (!t->trigger) continue;
        Aabb tb = shapeBounds(t->shape, t->center, t->pose);
        for (const Collider* o : live) {
            // With triggers keyed 5 and 9, the pass for 9 skips 5 and the pass for 5 records (5,
            // 9). A trigger and a plain collider meet once anyway, in the trigger's pass.
            if (o == t || (o->trigger && o->id.key() < t->id.key())) continue;  // two triggers: one pair
            // Two resting colliders never trigger: one side must move (a body or a character).
            bool moves = m_bodies->get(o->body) || o->character || m_bodies->get(t->body) || t->character;
            if (!moves || !m_layers.collides(t->layer, o->layer)) continue;
            // One side is enough to look at, because setIgnoreCollision writes both lists.
            if (std::find(t->ignored.begin(), t->ignored.end(), o->id.key()) != t->ignored.end()) continue;
            if (!overlap(tb, shapeBounds(o->shape, o->center, o->pose))) continue;
            now.push_back({t->id.key(), o->id.key()});
        }
    }
    // In the order of the pair keys, as the real server reports them.
    auto key = [](const std::pair<std::uint64_t, std::uint64_t>& p) {
        return std::pair{std::min(p.first, p.second), std::max(p.first, p.second)};
    };
    // Compares pairs without regard to which side is the trigger, so (9, 5) and (5, 9) count as
    // the same overlap and a change of roles causes no false exit and enter.
    auto byKey = [&](const auto& a, const auto& b) { return key(a) < key(b); };
    std::sort(now.begin(), now.end(), byKey);
    auto has = [&](const std::vector<std::pair<std::uint64_t, std::uint64_t>>& v, const auto& p) {
        // Needs both lists sorted by byKey. The new one was just sorted; m_overlaps is an earlier
        // sorted list from which pairs may have been erased, which keeps the order.
        return std::binary_search(v.begin(), v.end(), p, byKey);
    };
    auto push = [&](const std::pair<std::uint64_t, std::uint64_t>& p, bool entered) {
        // Undoes key(): the low 32 bits are the first constructor argument and the high 32 bits
        // the second, so 0x0000000200000005 becomes (5, 2).
        auto idOf = [](std::uint64_t k) { return ColliderId(std::uint32_t(k), std::uint32_t(k >> 32)); };
        // Pairs hold keys, not pointers, so both colliders are looked up anew and an event is sent
        // only while both exist.
        const Collider* t = m_colliders->get(idOf(p.first));
        const Collider* o = m_colliders->get(idOf(p.second));
        if (t && o) m_events.triggers.push_back({t->id, o->id, t->userValue, o->userValue, entered});
    };
    // Enters are all reported before exits. A pair in both lists is a continuing overlap and
    // produces nothing.
    for (const auto& p : now)
        if (!has(m_overlaps, p)) push(p, true);
    for (const auto& p : m_overlaps)
        if (!has(now, p)) push(p, false);
    // Must come last, as both loops above need the old list and the new one.
    m_overlaps = std::move(now);
}

// Drops the pairs silently, so an exit is not reported later. If the collider still exists and
// overlaps again at a step, that counts as a fresh enter.
void NullPhysicsServer::forgetPairs(const Collider& c) {
    std::uint64_t k = c.id.key();
    std::erase_if(m_overlaps, [k](const auto& p) { return p.first == k || p.second == k; });
}
const PhysicsEvents& NullPhysicsServer::events() const { return m_events; }

void NullPhysicsServer::setLayerCollision(int a, int b, bool collide) {
    if (!m_layers.set(a, b, collide)) Log::error(fmt::format("Physics: layer pair ({}, {}) is outside 0..31", a, b));
}
bool NullPhysicsServer::layerCollision(int a, int b) const { return m_layers.collides(a, b); }

void NullPhysicsServer::setIgnoreCollision(ColliderId a, ColliderId b, bool ignore) {
    Collider* ca = find(a, "setIgnoreCollision");
    Collider* cb = find(b, "setIgnoreCollision");
    if (!ca || !cb || ca == cb) return;
    // Old entries go first in either case, so asking twice to ignore a pair leaves one entry, and
    // a single call with false lifts it.
    std::erase(ca->ignored, b.key());
    std::erase(cb->ignored, a.key());
    if (ignore) {
        ca->ignored.push_back(b.key());
        cb->ignored.push_back(a.key());
    }
    std::uint64_t x = a.key(), y = b.key();
    // The pair is forgotten whichever side is the trigger. No exit follows, and if the two may
    // meet and overlap at the next step, an enter is reported.
    std::erase_if(m_overlaps, [&](const auto& p) { return (p.first == x && p.second == y) || (p.first == y && p.second == x); });
}

ColliderId NullPhysicsServer::createCollider(const ColliderDef& def) {
    auto c = std::make_unique<Collider>();
    c->shape = def.shape;
    c->center = def.center;
    // Rotations are normalized on the way in, as the bounds code applies them to points as they
    // are.
    c->pose = {def.position, def.rotation.normalized()};
    c->layer = LayerMatrix::valid(def.layer) ? def.layer : 0;
    if (!LayerMatrix::valid(def.layer)) Log::error(fmt::format("Physics: layer {} is outside 0..31; using 0", def.layer));
    c->trigger = def.isTrigger;
    c->userValue = def.userValue;
    // The id exists only after insertion, and by then the unique_ptr has been given away, so the
    // raw pointer is kept to write the id into the stored object.
    Collider* raw = c.get();
    raw->id = m_colliders->insert(std::move(c));
    return raw->id;
}

void NullPhysicsServer::destroyCollider(ColliderId id) {
    Collider* c = find(id, "destroyCollider");
    if (!c) return;
    if (c->character) {
        Log::error("Physics: destroyCollider on a character's collider; destroy the character instead");
        return;
    }
    // The body goes with its collider, since it has no pose without one.
    if (m_bodies->get(c->body)) m_bodies->remove(c->body);
    // Has to precede the removal, which ends the life of the collider that c points to.
    forgetPairs(*c);  // no exit events for it
    m_colliders->remove(id);
}

void NullPhysicsServer::setColliderPose(ColliderId id, Vec3 position, Quat rotation) {
    // A character's capsule stays upright, so the rotation asked for is replaced by identity.
    if (Collider* c = find(id, "setColliderPose")) c->pose = {position, c->character ? Quat::identity() : rotation.normalized()};
}
Pose NullPhysicsServer::colliderPose(ColliderId id) const {
    const Collider* c = find(id, "colliderPose");
    return c ? c->pose : Pose{};
}
void NullPhysicsServer::setColliderShape(ColliderId id, const ShapeDef& shape, Vec3 center) {
    Collider* c = find(id, "setColliderShape");
    if (!c) return;
    if (c->character) {
        Log::error("Physics: setColliderShape on a character's collider; use setCharacterShape");
        return;
    }
    c->shape = shape;
    c->center = center;
}
void NullPhysicsServer::setColliderLayer(ColliderId id, int layer) {
    Collider* c = find(id, "setColliderLayer");
    if (!c) return;
    if (LayerMatrix::valid(layer)) c->layer = layer;
    else Log::error(fmt::format("Physics: layer {} is outside 0..31", layer));
}
int NullPhysicsServer::colliderLayer(ColliderId id) const {
    const Collider* c = find(id, "colliderLayer");
    return c ? c->layer : 0;
}
void NullPhysicsServer::setColliderTrigger(ColliderId id, bool isTrigger) {
    // For a character's collider the flag is set to false whatever was asked.
    if (Collider* c = find(id, "setColliderTrigger")) c->trigger = isTrigger && !c->character;
}
bool NullPhysicsServer::colliderIsTrigger(ColliderId id) const {
    const Collider* c = find(id, "colliderIsTrigger");
    return c && c->trigger;
}
void NullPhysicsServer::setColliderUserValue(ColliderId id, std::uint64_t value) {
    if (Collider* c = find(id, "setColliderUserValue")) c->userValue = value;
}
std::uint64_t NullPhysicsServer::colliderUserValue(ColliderId id) const {
    const Collider* c = find(id, "colliderUserValue");
    return c ? c->userValue : 0;
}
void NullPhysicsServer::setColliderEnabled(ColliderId id, bool enabled) {
    Collider* c = find(id, "setColliderEnabled");
    if (!c) return;
    c->enabled = enabled;
    // Turning the collider off gives no exit event; turning it on again inside a trigger gives an
    // enter at the next step.
    if (!enabled) forgetPairs(*c);
}
bool NullPhysicsServer::colliderEnabled(ColliderId id) const {
    const Collider* c = find(id, "colliderEnabled");
    return c && c->enabled;
}
Aabb NullPhysicsServer::colliderBounds(ColliderId id) const {
    const Collider* c = find(id, "colliderBounds");
    return c ? shapeBounds(c->shape, c->center, c->pose) : Aabb{};
}

bool NullPhysicsServer::rayVisible(const Collider& c, std::uint32_t layerMask) const {
    // Three filters must all pass: enabled, layer bit present in the mask, and, for triggers, the
    // server-wide switch.
    return c.enabled && (layerBit(c.layer) & layerMask) && (m_queriesHitTriggers || !c.trigger);
}

std::optional<RayHit> NullPhysicsServer::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask) const {
    // Goes through the full sorted list, so the nearest hit obeys exactly the same filters as
    // raycastAll, at the cost of testing every visible collider.
    std::vector<RayHit> all = raycastAll(origin, direction, maxDistance, layerMask);
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::vector<RayHit> NullPhysicsServer::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask) const {
    std::vector<RayHit> out;
    Vec3 dir;
    float length = 0;
    // Fills dir and length from the raw arguments; when it refuses them the result is an empty
    // list. Later code uses only dir and length, so distances and points agree.
    if (!rayArguments(origin, direction, maxDistance, dir, length)) return out;
    m_colliders->forEach([&](const ColliderId& id, const Collider& c) {
        if (!rayVisible(c, layerMask)) return;
        if (auto h = rayShape(c.shape, c.center, c.pose, origin, dir, length))
            out.push_back({origin + dir * h->distance, h->normal, h->distance, id, c.userValue});
    });
    // Callers rely on nearest first. Hits at equal distance come in no fixed order, as std::sort
    // is not stable.
    std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return out;
}
void NullPhysicsServer::setQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
bool NullPhysicsServer::queriesHitTriggers() const { return m_queriesHitTriggers; }

BodyId NullPhysicsServer::createBody(ColliderId collider, const BodyDef& def) {
    Collider* c = find(collider, "createBody");
    if (!c) return {};
    // A collider carries at most one body, and a character's none, because two owners would both
    // move the same pose.
    if (m_bodies->get(c->body) || c->character) {
        Log::error(c->character ? "Physics: createBody on a character's collider"
                                : "Physics: createBody on a collider that already has a body");
        return {};
    }
    auto b = std::make_unique<Body>();
    b->collider = collider;
    b->def = def;
    // Zero, negative and non-finite masses all become 1e-4, so step and addForce can divide by it.
    b->def.mass = std::isfinite(def.mass) ? std::max(def.mass, 1e-4f) : 1e-4f;
    // The starting velocities in the definition are not taken over for a kinematic body.
    if (!def.isKinematic) {
        b->velocity = def.velocity;
        b->angularVelocity = def.angularVelocity;
    }
    Body* raw = b.get();
    raw->id = m_bodies->insert(std::move(b));
    c->body = raw->id;
    return raw->id;
}
void NullPhysicsServer::destroyBody(BodyId id) {
    Body* b = find(id, "destroyBody");
    if (!b) return;
    // The collider outlives its body and counts as resting from then on. If nothing else in an
    // overlapping pair can move, the next step reports an exit.
    if (Collider* c = m_colliders->get(b->collider)) c->body = {};
    m_bodies->remove(id);
}
BodyId NullPhysicsServer::colliderBody(ColliderId id) const {
    const Collider* c = find(id, "colliderBody");
    // The stored link is checked against the body table, so only the id of an existing body is
    // handed out.
    return c && m_bodies->get(c->body) ? c->body : BodyId{};
}
ColliderId NullPhysicsServer::bodyCollider(BodyId id) const {
    const Body* b = find(id, "bodyCollider");
    return b ? b->collider : ColliderId{};
}
void NullPhysicsServer::setMass(BodyId id, float kg) {
    if (Body* b = find(id, "setMass")) b->def.mass = std::isfinite(kg) ? std::max(kg, 1e-4f) : 1e-4f;
}
float NullPhysicsServer::mass(BodyId id) const {
    const Body* b = find(id, "mass");
    return b ? b->def.mass : 0.0f;
}
void NullPhysicsServer::setDrag(BodyId id, float drag) {
    // Kept for the getter alone, as step does not read it. Negative values become 0, and so does
    // NaN, because std::max returns its first argument when the comparison fails.
    if (Body* b = find(id, "setDrag")) b->def.drag = std::max(0.0f, drag);
}
float NullPhysicsServer::drag(BodyId id) const {
    const Body* b = find(id, "drag");
    return b ? b->def.drag : 0.0f;
}
void NullPhysicsServer::setAngularDrag(BodyId id, float drag) {
    if (Body* b = find(id, "setAngularDrag")) b->def.angularDrag = std::max(0.0f, drag);
}
float NullPhysicsServer::angularDrag(BodyId id) const {
    const Body* b = find(id, "angularDrag");
    return b ? b->def.angularDrag : 0.0f;
}
void NullPhysicsServer::setUseGravity(BodyId id, bool on) {
    if (Body* b = find(id, "setUseGravity")) b->def.useGravity = on;
}
bool NullPhysicsServer::useGravity(BodyId id) const {
    const Body* b = find(id, "useGravity");
    return b && b->def.useGravity;
}
void NullPhysicsServer::setKinematic(BodyId id, bool kinematic) {
    Body* b = find(id, "setKinematic");
    if (!b) return;
    b->def.isKinematic = kinematic;
    // Speed is lost for good: switching back to dynamic starts from rest.
    if (kinematic) b->velocity = b->angularVelocity = {};
}
bool NullPhysicsServer::isKinematic(BodyId id) const {
    const Body* b = find(id, "isKinematic");
    return b && b->def.isKinematic;
}
void NullPhysicsServer::setVelocity(BodyId id, Vec3 v) {
    // Kinematic bodies and non-finite values are passed over without a message; the old velocity
    // stays.
    if (Body* b = find(id, "setVelocity"); b && !b->def.isKinematic && finite(v)) b->velocity = v;
}
Vec3 NullPhysicsServer::velocity(BodyId id) const {
    const Body* b = find(id, "velocity");
    return b ? b->velocity : Vec3{};
}
void NullPhysicsServer::setAngularVelocity(BodyId id, Vec3 w) {
    if (Body* b = find(id, "setAngularVelocity"); b && !b->def.isKinematic && finite(w)) b->angularVelocity = w;
}
Vec3 NullPhysicsServer::angularVelocity(BodyId id) const {
    const Body* b = find(id, "angularVelocity");
    return b ? b->angularVelocity : Vec3{};
}
void NullPhysicsServer::addForce(BodyId id, Vec3 f, ForceMode mode) {
    Body* b = find(id, "addForce");
    if (!b || b->def.isKinematic || !finite(f)) return;
    // Force and Acceleration wait for the next step, the other two change velocity at once. With
    // mass 2 and a value of 10, Acceleration stores force 20, which step divides back to 10, while
    // Impulse adds a velocity of 5.
    switch (mode) {
        case ForceMode::Force: b->force += f; break;
        case ForceMode::Acceleration: b->force += f * b->def.mass; break;
        case ForceMode::Impulse: b->velocity += f / b->def.mass; break;
        case ForceMode::VelocityChange: b->velocity += f; break;
    }
}
void NullPhysicsServer::addTorque(BodyId id, Vec3 t, ForceMode mode) {
    Body* b = find(id, "addTorque");
    if (!b || b->def.isKinematic || !finite(t)) return;
    // With unit inertia, torque and angular acceleration are the same number, and so are an
    // angular impulse and a change of spin; hence two cases instead of four.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) b->torque += t;
    else b->angularVelocity += t;
}
void NullPhysicsServer::setFreezeRotation(BodyId id, bool x, bool y, bool z) {
    Body* b = find(id, "setFreezeRotation");
    if (!b) return;
    // Existing spin about a newly frozen axis is removed by the next step, not here.
    b->def.freezeRotationX = x;
    b->def.freezeRotationY = y;
    b->def.freezeRotationZ = z;
}
Pose NullPhysicsServer::bodyPose(BodyId id) const {
    const Body* b = find(id, "bodyPose");
    const Collider* c = b ? m_colliders->get(b->collider) : nullptr;
    return c ? c->pose : Pose{};
}

CharacterId NullPhysicsServer::createCharacter(const CharacterDef& def) {
    ColliderDef cd;
    cd.shape = CapsuleShape{def.radius, def.height, Axis::Y};
    cd.position = def.position;
    cd.layer = def.layer;
    cd.userValue = def.userValue;
    // Built through createCollider so that the layer check is shared. The character flag is set
    // right after, before a body could be attached.
    ColliderId cid = createCollider(cd);
    m_colliders->get(cid)->character = true;
    auto ch = std::make_unique<Character>();
    ch->collider = cid;
    ch->def = def;
    Character* raw = ch.get();
    raw->id = m_characters->insert(std::move(ch));
    return raw->id;
}
void NullPhysicsServer::destroyCharacter(CharacterId id) {
    Character* ch = find(id, "destroyCharacter");
    if (!ch) return;
    // Pairs are dropped while the collider can still be read; then the collider goes, and the
    // character that names it last.
    if (const Collider* c = m_colliders->get(ch->collider)) forgetPairs(*c);
    m_colliders->remove(ch->collider);
    m_characters->remove(id);
}
std::uint32_t NullPhysicsServer::moveCharacter(CharacterId id, Vec3 d) {
    Character* ch = find(id, "moveCharacter");
    if (!ch || !finite(d)) return kCollidedNone;
    // The whole displacement is applied with no sweep against other colliders, which is why the
    // flags returned are always kCollidedNone.
    if (Collider* c = m_colliders->get(ch->collider)) c->pose.position += d;
    return kCollidedNone;
}
bool NullPhysicsServer::characterGrounded(CharacterId id) const {
    // The result is not needed, as the answer is the same for every id; the lookup still goes
    // through find like the other calls.
    find(id, "characterGrounded");
    return false;
}
std::uint32_t NullPhysicsServer::characterFlags(CharacterId id) const {
    find(id, "characterFlags");
    return kCollidedNone;
}
void NullPhysicsServer::warpCharacter(CharacterId id, Vec3 position) {
    Character* ch = find(id, "warpCharacter");
    if (!ch) return;
    if (Collider* c = m_colliders->get(ch->collider)) c->pose.position = position;
}
Vec3 NullPhysicsServer::characterPosition(CharacterId id) const {
    const Character* ch = find(id, "characterPosition");
    const Collider* c = ch ? m_colliders->get(ch->collider) : nullptr;
    return c ? c->pose.position : Vec3{};
}
Aabb NullPhysicsServer::characterBounds(CharacterId id) const {
    const Character* ch = find(id, "characterBounds");
    const Collider* c = ch ? m_colliders->get(ch->collider) : nullptr;
    return c ? shapeBounds(c->shape, {}, c->pose) : Aabb{};
}
void NullPhysicsServer::setCharacterShape(CharacterId id, float radius, float height) {
    Character* ch = find(id, "setCharacterShape");
    if (!ch) return;
    ch->def.radius = radius;
    ch->def.height = height;
    // Definition and collider shape change together. The capsule resizes about its centre: at y =
    // 1 with radius 0.25, going from height 2 to 1 changes its span from 0..2 to 0.5..1.5.
    if (Collider* c = m_colliders->get(ch->collider)) c->shape = CapsuleShape{radius, height, Axis::Y};
}
void NullPhysicsServer::setCharacterLimits(CharacterId id, float slopeLimit, float stepOffset, float skinWidth) {
    Character* ch = find(id, "setCharacterLimits");
    if (!ch) return;
    // These limits are only stored; moveCharacter does not consult them.
    ch->def.slopeLimit = slopeLimit;
    ch->def.stepOffset = stepOffset;
    ch->def.skinWidth = skinWidth;
}
ColliderId NullPhysicsServer::characterCollider(CharacterId id) const {
    const Character* ch = find(id, "characterCollider");
    return ch ? ch->collider : ColliderId{};
}

}  // namespace ws

// Bullet implementation of PhysicsServer.
//
// One btDiscreteDynamicsWorld serves rays, triggers and bodies. Every collider is one Bullet
// collision object (a btRigidBody once a body is attached) whose user pointer is its entry here;
// the shape's offset (the collider centre, and the heightfield's AABB-centre origin) is kept out
// of Bullet by placing the object at pose * offset, so no compound shapes are needed.
//
// Triggers and contacts are found after each step by scanning the dispatcher's manifolds, as the
// cookbook verified exact; enter/exit are set differences against the previous step, in a sorted
// (deterministic) order. Sphere triggers on kinematic bodies (the animals' awareness) meet each
// other, the kinematic colliders and the solid scenery round them in a grid of the server's own
// (collectAwareness), with the same tests, instead of in the broadphase's pair cache. The grid
// lists the pairs that may touch with some room to spare, so most steps only test that list.
//
// The character controller is not btKinematicCharacterController: that one only moves inside
// stepSimulation, applies its own gravity and decides "on ground" from its own vertical speed,
// while the game moves a controller at once by a displacement that already holds its gravity and
// reads the result of that move. So moves are done here with convex sweeps of the capsule (up
// pass for steps, side pass with sliding, down pass with a snap that keeps it on downhill slopes),
// and the capsule stays upright (Y axis, identity rotation: the up-axis trap of Bullet's
// controller does not arise).
#include "engine/backends/BulletPhysics.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/backends/RoundShapes.h"
#include "engine/backends/SplitBroadphase.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/ShapeRay.h"
#include "engine/physics/SphereGrid.h"

namespace ws {
namespace {

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 toWs(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat toWs(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Our drag means exp(-drag) of the speed is left after a second; Bullet wants a per-second damping.
float dampingFromDrag(float drag) { return drag > 0 ? std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f) : 0.0f; }

// Padding of a moving box in Bullet's tree, metres, for colliders up to 5 m across (bigger ones
// get more, see buildShape).
constexpr btScalar kTreePadding = 0.5f;
// A small moving box re-fitted in the tree is stretched ahead, by this many of its half sizes,
// the way it last moved: in the gameplay scene a quarter fewer re-fits, and each re-fit
// (a search of the whole tree for new pairs) costs the same. Not the awareness spheres: twelve
// metres ahead would meet more than it saves.
constexpr btScalar kMovePrediction = 1.0f;

// A shape and the data Bullet reads from it in place. Members are declared so that the shape
// is destroyed before the arrays it points into.
struct ShapeData {
    std::vector<float> heights;
    std::vector<int> indices;
    std::vector<btScalar> vertices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> shape;
    Vec3 localOffset;  // from the pose to Bullet's shape origin (heightfields only)
    bool concave = false;
    bool round = false;  // a sphere or a capsule (see RoundShapes.h)
    float padding = 0;   // of its box in the broadphase's tree, see BulletPhysicsServer::place
    float reach = 0;     // radius of a sphere round it from its origin; a sphere's own radius
    // Its box as Bullet's shape works it out: half extents turned with the pose (boxes, capsules),
    // or the same in every direction (spheres); none for other shapes.
    enum class Box { None, Turned, Round } box = Box::None;
    btVector3 half{0, 0, 0};
    // Heightfield grid as Bullet sees it (padded), for the server's own ray walk.
    int gridWidth = 0;
    int gridLength = 0;
    float spacing = 1;
    float minHeight = 0;
    float maxHeight = 0;
    bool isGrid() const { return gridWidth > 0; }
    float height(int x, int z) const { return heights[std::size_t(z) * std::size_t(gridWidth) + std::size_t(x)]; }
};

std::string shapeError(const std::string& why) { return "Physics: bad collider shape: " + why; }

// Builds the Bullet shape for a definition; an empty shape (and a logged error) when unusable.
ShapeData buildShape(const ShapeDef& def) {
    ShapeData out;
    if (auto* box = std::get_if<BoxShape>(&def)) {
        Vec3 h = box->halfExtents;
        if (!finite(h) || h.x <= 0 || h.y <= 0 || h.z <= 0) {
            Log::error(shapeError(fmt::format("box half extents ({}, {}, {}) must be positive", h.x, h.y, h.z)));
            return out;
        }
        out.shape = std::make_unique<btBoxShape>(toBt(h));
    } else if (auto* sphere = std::get_if<SphereShape>(&def)) {
        if (!(sphere->radius > 0) || !std::isfinite(sphere->radius)) {
            Log::error(shapeError(fmt::format("sphere radius {} must be positive", sphere->radius)));
            return out;
        }
        out.shape = std::make_unique<btSphereShape>(sphere->radius);
    } else if (auto* cap = std::get_if<CapsuleShape>(&def)) {
        if (!(cap->radius > 0) || !std::isfinite(cap->radius) || !std::isfinite(cap->height)) {
            Log::error(shapeError(fmt::format("capsule radius {} must be positive", cap->radius)));
            return out;
        }
        float cylinder = std::max(0.0f, cap->height - 2 * cap->radius);
        switch (cap->axis) {
            case Axis::X: out.shape = std::make_unique<btCapsuleShapeX>(cap->radius, cylinder); break;
            case Axis::Y: out.shape = std::make_unique<btCapsuleShape>(cap->radius, cylinder); break;
            case Axis::Z: out.shape = std::make_unique<btCapsuleShapeZ>(cap->radius, cylinder); break;
        }
    } else if (auto* mesh = std::get_if<MeshShape>(&def)) {
        if (mesh->indices.empty() || mesh->indices.size() % 3 != 0 || mesh->vertices.empty()) {
            Log::error(shapeError(fmt::format("mesh needs vertices and a multiple of 3 indices (has {} vertices, {} indices)",
                                              mesh->vertices.size(), mesh->indices.size())));
            return out;
        }
        for (std::uint32_t i : mesh->indices)
            if (i >= mesh->vertices.size()) {
                Log::error(shapeError(fmt::format("mesh index {} is past its {} vertices", i, mesh->vertices.size())));
                return out;
            }
        for (const Vec3& v : mesh->vertices)
            if (!finite(v)) {
                Log::error(shapeError("mesh has a non-finite vertex"));
                return out;
            }
        out.vertices.reserve(mesh->vertices.size() * 3);
        for (const Vec3& v : mesh->vertices) out.vertices.insert(out.vertices.end(), {v.x, v.y, v.z});
        out.indices.assign(mesh->indices.begin(), mesh->indices.end());
        out.mesh = std::make_unique<btTriangleIndexVertexArray>(int(out.indices.size() / 3), out.indices.data(),
                                                                int(3 * sizeof(int)), int(mesh->vertices.size()),
                                                                out.vertices.data(), int(3 * sizeof(btScalar)));
        out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
        out.concave = true;
    } else if (auto* hf = std::get_if<HeightfieldShape>(&def)) {
        if (hf->width < 2 || hf->length < 2 || !(hf->spacing > 0) || !std::isfinite(hf->spacing) ||
            hf->heights.size() != std::size_t(hf->width) * std::size_t(hf->length)) {
            Log::error(shapeError(fmt::format("heightfield {} x {} with spacing {} needs width * length = {} heights, has {}",
                                              hf->width, hf->length, hf->spacing,
                                              std::max(0, hf->width) * std::max(0, hf->length), hf->heights.size())));
            return out;
        }
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (float h : hf->heights) {
            if (!std::isfinite(h)) {
                Log::error(shapeError("heightfield has a non-finite height"));
                return out;
            }
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        if (hi - lo < 1e-3f) hi = lo + 1e-3f;  // keep a non-degenerate box
        // Rays exactly on the far edges miss Bullet's heightfield, so it gets one more row and
        // column, copies of the last ones: the given area is then wholly inside.
        int w = hf->width + 1, l = hf->length + 1;
        out.heights.resize(std::size_t(w) * std::size_t(l));
        for (int z = 0; z < l; ++z)
            for (int x = 0; x < w; ++x)
                out.heights[std::size_t(z) * w + x] =
                    hf->heights[std::size_t(std::min(z, hf->length - 1)) * hf->width + std::min(x, hf->width - 1)];
        auto shape = std::make_unique<btHeightfieldTerrainShape>(w, l, out.heights.data(), lo, hi, 1, false);
        shape->setLocalScaling({hf->spacing, 1, hf->spacing});
        shape->buildAccelerator(16);
        // Bullet puts the shape's origin at its AABB centre.
        out.localOffset = {(w - 1) * hf->spacing * 0.5f, (lo + hi) * 0.5f, (l - 1) * hf->spacing * 0.5f};
        out.shape = std::move(shape);
        out.concave = true;
        out.gridWidth = w;
        out.gridLength = l;
        out.spacing = hf->spacing;
        out.minHeight = lo;
        out.maxHeight = hi;
    }
    out.round = out.shape && isRoundShape(*out.shape);
    if (auto* b = dynamic_cast<const btBoxShape*>(out.shape.get())) {
        out.box = ShapeData::Box::Turned;
        out.half = b->getHalfExtentsWithMargin();
    } else if (auto* c = dynamic_cast<const btCapsuleShape*>(out.shape.get())) {
        out.box = ShapeData::Box::Turned;
        const btScalar r = c->getRadius();
        out.half = btVector3(r, r, r);
        out.half[c->getUpAxis()] = r + c->getHalfHeight();
    } else if (auto* sp = dynamic_cast<const btSphereShape*>(out.shape.get())) {
        out.box = ShapeData::Box::Round;
        const btScalar r = sp->getMargin();
        out.half = btVector3(r, r, r);
    }
    if (out.shape) {
        // A big moving collider (an animal's awareness sphere) is re-fitted in the tree, and
        // checked there for new pairs, each time it leaves its padding; padding in proportion to
        // its size has it re-fitted about as seldom as a small collider walking as fast.
        btVector3 centre;
        btScalar radius;
        out.shape->getBoundingSphere(centre, radius);
        out.padding = std::clamp(btScalar(0.2) * radius, kTreePadding, btScalar(4));
        out.reach = out.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE
                        ? float(static_cast<const btSphereShape*>(out.shape.get())->getRadius())
                        : float(radius + centre.length());
    }
    return out;
}

// Double-sided ray/triangle test; t along the ray when it crosses inside [tLo, tHi].
bool rayTriangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float tLo, float tHi, float& t, Vec3& n) {
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = cross(d, e2);
    float det = dot(e1, p);
    if (std::abs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    Vec3 s = o - a;
    float u = dot(s, p) * inv;
    if (u < -1e-5f || u > 1 + 1e-5f) return false;
    Vec3 q = cross(s, e1);
    float v = dot(d, q) * inv;
    if (v < -1e-5f || u + v > 1 + 1e-5f) return false;
    float tt = dot(e2, q) * inv;
    if (tt < tLo || tt > tHi) return false;
    t = tt;
    n = cross(e1, e2);
    return true;
}

// Nearest crossing of a ray (in the heightfield's local frame: sample (x, z) at (x*s, h, z*s))
// with the grid's triangles, split as Bullet splits them. Bullet's own heightfield ray walks
// to the end of the ray even after a hit and tests every cell whose 16-cell chunk spans the
// ray's height; this walk stops at the first hit and skips each cell the ray passes above or
// below, which makes long, low shots several times cheaper.
bool rayGrid(const ShapeData& g, Vec3 o, Vec3 d, float tMax, float& tHit, Vec3& nHit) {
    const float s = g.spacing;
    const int w = g.gridWidth, l = g.gridLength;
    float t0 = 0, t1 = tMax;
    auto slab = [&](float oc, float dc, float lo, float hi) {
        if (std::abs(dc) < 1e-12f) return oc >= lo && oc <= hi;
        float a = (lo - oc) / dc, b = (hi - oc) / dc;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    };
    if (!slab(o.x, d.x, 0, (w - 1) * s) || !slab(o.y, d.y, g.minHeight, g.maxHeight) ||
        !slab(o.z, d.z, 0, (l - 1) * s))
        return false;
    Vec3 p = o + d * t0;
    int ix = std::clamp(int(std::floor(p.x / s)), 0, w - 2);
    int iz = std::clamp(int(std::floor(p.z / s)), 0, l - 2);
    const float inf = std::numeric_limits<float>::infinity();
    int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0), stepZ = d.z > 0 ? 1 : (d.z < 0 ? -1 : 0);
    float nextX = stepX > 0 ? ((ix + 1) * s - o.x) / d.x : stepX < 0 ? (ix * s - o.x) / d.x : inf;
    float nextZ = stepZ > 0 ? ((iz + 1) * s - o.z) / d.z : stepZ < 0 ? (iz * s - o.z) / d.z : inf;
    float deltaX = stepX ? s / std::abs(d.x) : inf, deltaZ = stepZ ? s / std::abs(d.z) : inf;
    float ta = t0;
    const float eps = 1e-4f;
    for (;;) {
        float tb = std::min({nextX, nextZ, t1});
        float ya = o.y + d.y * ta, yb = o.y + d.y * tb;
        float h00 = g.height(ix, iz), h10 = g.height(ix + 1, iz);
        float h01 = g.height(ix, iz + 1), h11 = g.height(ix + 1, iz + 1);
        float cellLo = std::min({h00, h10, h01, h11}), cellHi = std::max({h00, h10, h01, h11});
        if (std::min(ya, yb) <= cellHi + eps && std::max(ya, yb) >= cellLo - eps) {
            Vec3 v00{ix * s, h00, iz * s}, v10{(ix + 1) * s, h10, iz * s};
            Vec3 v01{ix * s, h01, (iz + 1) * s}, v11{(ix + 1) * s, h11, (iz + 1) * s};
            float lo = std::max(0.0f, ta - eps), hi = std::min(tMax, tb + eps);
            float t = inf, tt;
            Vec3 n, nn;
            if (rayTriangle(o, d, v00, v01, v10, lo, hi, tt, nn) && tt < t) t = tt, n = nn;
            if (rayTriangle(o, d, v10, v01, v11, lo, hi, tt, nn) && tt < t) t = tt, n = nn;
            if (t < inf) {
                tHit = t;
                n = n.normalized();
                nHit = dot(n, d) > 0 ? -n : n;  // facing the ray, as Bullet reports it
                return true;
            }
        }
        if (tb >= t1) return false;
        if (nextX < nextZ) {
            ix += stepX;
            ta = nextX;
            nextX += deltaX;
        } else {
            iz += stepZ;
            ta = nextZ;
            nextZ += deltaZ;
        }
        if (ix < 0 || ix > w - 2 || iz < 0 || iz > l - 2) return false;
    }
}

struct BodyEntry;
struct CharacterEntry;

struct ColliderEntry {
    ColliderId id;
    ShapeData shape;
    Vec3 center;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody while `body` is set
    BodyEntry* body = nullptr;
    CharacterEntry* character = nullptr;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    bool inWorld = false;
    // In the server's grid (see isAwareness): an awareness sphere, or a small collider that meets
    // them there rather than through the broadphase.
    bool awareness = false;
    bool inGrid = false;
    std::uint32_t gridSlot = 0;
    std::uint64_t userValue = 0;
    std::uint64_t placedAt = 0;  // the server's step count when it was last placed
    // Its padded box in the broadphase's tree, as last seen there (grid colliders only).
    btVector3 treeMin{0, 0, 0}, treeMax{0, 0, 0};
    bool treeBoxKnown = false;
    float friction = 0.6f;
    float restitution = 0.0f;
    std::vector<ColliderEntry*> ignored;  // colliders it never touches

    Vec3 offset() const { return center + shape.localOffset; }
    btRigidBody* rigid() const { return body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

struct BodyEntry {
    BodyId id;
    ColliderEntry* collider = nullptr;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool kinematic = false;  // as asked; concave shapes are kinematic whatever this says
    bool freeze[3] = {false, false, false};
    Vec3 pendingAngularAccel;  // rad/s^2 to spread over the next step
    Vec3 preStepVelocity;
    bool effectiveKinematic() const { return kinematic || collider->shape.concave; }
};

struct CharacterEntry {
    CharacterId id;
    ColliderEntry* collider = nullptr;
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45;
    float stepOffset = 0.3f;
    float skin = 0.02f;
    std::uint32_t flags = kCollidedNone;
};

ColliderEntry* entryOf(const btCollisionObject* o) { return static_cast<ColliderEntry*>(o->getUserPointer()); }

// (A character's entry learns it is one only after it joined the world; its object knows before.)
bool isCharacter(const ColliderEntry& e) { return e.object->getCollisionFlags() & btCollisionObject::CF_CHARACTER_OBJECT; }
// Solid scenery: no body, no trigger, not a character; only this server ever moves it.
bool isScenery(const ColliderEntry& e) { return !e.body && !e.trigger && !isCharacter(e); }

// Whether anything reads a pair's contacts: a trigger and something that moves (a body or a
// character), or solids with a dynamic body among them. Kinematic or character against scenery
// or each other is left out: characters sweep for themselves. What it depends on changes only
// with the collider out of the world and back, so it holds for as long as the pair does.
bool pairWanted(const ColliderEntry& a, const ColliderEntry& b) {
    auto mover = [](const ColliderEntry& e) { return e.body || isCharacter(e); };
    auto dynamic = [](const ColliderEntry& e) { return e.body && !e.body->effectiveKinematic(); };
    if (a.trigger || b.trigger) return mover(a) || mover(b);
    return dynamic(a) || dynamic(b);
}

// Which objects a query may see: by layer (the object's group bit) and, optionally, not triggers.
// The object's own mask is ignored, so a collider whose layer collides with nothing still gets hit.
struct QueryFilter {
    std::uint32_t mask = kAllLayers;
    bool triggers = true;
    const btCollisionObject* skip = nullptr;
    bool skipGrids = false;  // rays walk heightfields themselves
    bool accept(const btBroadphaseProxy* p) const {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == skip) return false;
        if ((std::uint32_t(p->m_collisionFilterGroup) & mask) == 0) return false;
        if (!triggers && !o->hasContactResponse()) return false;
        return !skipGrids || !entryOf(o)->shape.isGrid();
    }
};

struct NearestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.accept(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld ? r.m_hitNormalLocal : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct AllRays : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
    };
    QueryFilter filter;
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.accept(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
        return m_closestHitFraction;  // keep going: every crossing is wanted
    }
};

// Nearest blocking hit of a swept capsule; hits on surfaces the sweep leaves are ignored.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    btVector3 direction{0, 0, 0};
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    const btCollisionObject* hit = nullptr;
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.accept(p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Only surfaces the capsule moves into block it; grazing ones would stall a slide.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        point = r.m_hitPointLocal;  // world space for sweeps, despite the name
        hit = r.m_hitCollisionObject;
        return r.m_hitFraction;
    }
};

// Deepest penetration of the character into solid colliders.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self = nullptr;
    btScalar depth = 0;
    btVector3 push{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.accept(p); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = -cp.getDistance();
        if (d > depth) {
            depth = d;
            // The normal points from B to A; the character may be either.
            push = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};

// A character move reaching further than this (metres) queries the world pass by pass.
constexpr float kNearbyReach = 25.0f;

// The solid colliders round one character move (see BulletPhysicsServer::gatherNearby).
struct Nearby {
    bool active = false;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    std::vector<btCollisionObject*> objects;
    void clear() {
        active = false;
        objects.clear();
    }
    // Whether a query box lies inside the gathered box, so the gathered colliders are all it can meet.
    bool covers(const btVector3& a, const btVector3& b) const {
        return active && a.x() >= lo.x() && a.y() >= lo.y() && a.z() >= lo.z() && b.x() <= hi.x() && b.y() <= hi.y() &&
               b.z() <= hi.z();
    }
    // Whether a collider's box in the tree meets a query box, as the world's own queries test it.
    static bool touches(const btCollisionObject* o, const btVector3& a, const btVector3& b) {
        const auto* p = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        return Intersect(p->leaf->volume, btDbvtVolume::FromMM(a, b));
    }
};

struct NearbyGather : btBroadphaseAabbCallback {
    QueryFilter filter;
    std::vector<btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* p) override {
        if (filter.accept(p)) out->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

struct PairRecord {
    std::uint64_t lo = 0, hi = 0;
    ColliderId first, second;  // trigger and other, or a and b
    bool operator<(const PairRecord& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool sameAs(const PairRecord& o) const { return lo == o.lo && hi == o.hi; }
};

// Calls f on each record of sorted `a` that sorted `b` lacks, in one walk of both.
template <class F>
void forEachMissing(const std::vector<PairRecord>& a, const std::vector<PairRecord>& b, F&& f) {
    auto j = b.begin();
    for (const PairRecord& p : a) {
        while (j != b.end() && *j < p) ++j;
        if (j == b.end() || p < *j) f(p);
    }
}

// Takes out of both sorted lists the pairs they share.
void dropShared(std::vector<PairRecord>& a, std::vector<PairRecord>& b) {
    if (a.empty() || b.empty()) return;
    std::vector<PairRecord> shared;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(shared));
    auto in = [&](const PairRecord& p) { return std::binary_search(shared.begin(), shared.end(), p); };
    std::erase_if(a, in);
    std::erase_if(b, in);
}

// Calls f on the records of two sorted lists with no pair in common, in order.
template <class F>
void mergeInOrder(const std::vector<PairRecord>& a, const std::vector<PairRecord>& b, F&& f) {
    auto i = a.begin(), j = b.begin();
    while (i != a.end() || j != b.end()) f(j == b.end() || (i != a.end() && *i < *j) ? *i++ : *j++);
}

PairRecord makePair(const ColliderEntry& first, const ColliderEntry& second) {
    std::uint64_t a = first.id.key(), b = second.id.key();
    return {std::min(a, b), std::max(a, b), first.id, second.id};
}

// Sphere triggers riding kinematic bodies (animals' awareness spheres) up to this radius, metres,
// meet each other and the other kinematic spheres, capsules and boxes through SphereGrid. Thousands
// of such pairs overlap at once, and keeping them in the broadphase's pair cache cost more than
// testing them afresh each step.
constexpr float kAwarenessMaxRadius = 32.0f;

// What the grid reads of a collider each step, kept together so that a step need not visit the
// colliders themselves. The origin follows every placing of the collider.
struct GridItem {
    btVector3 origin;
    btVector3 listedAt;  // origin when the candidate pairs were last listed
    btScalar skin = 0;   // its room on that list (see kAwarenessSkin); 0 before its first listing
    ColliderEntry* entry = nullptr;
    std::uint64_t key = 0;
    ColliderId id;
    btScalar reach = 0;  // ShapeData::reach
    std::uint32_t group = 0, mask = 0;
    int proxy = 0;  // the broadphase proxy's unique id
    std::uint64_t ignores = 0;  // ignoreBit of each collider it ignores: most pairs need no look at the list
    bool awareness = false;
    bool trigger = false;
    bool sphere = false;
};

// A pair of grid colliders that may touch within the room the candidate list leaves.
struct AwarenessCandidate {
    PairRecord record;
    std::uint32_t a = 0, b = 0;  // places in the grid's items
    // How far, together, the two may drift from where they were listed before the pair can
    // change from how it was then; 0: test it every step (near the edge, or changed since).
    float slack = 0;
    bool spheres = false;        // both spheres: the distance of the origins settles it
    bool touched = false;        // at the last step
};

// Room, metres, each grid collider brings to the candidate list: a pair is listed while the gap
// between them is under half the sum of theirs, and the list is made again once one of them has
// moved half its own. A collider gets at least this, and more as it went faster before, enough
// for kListSteps steps: the list is made again about as seldom for runners as for walkers.
constexpr btScalar kAwarenessSkin = 4.0f;
constexpr btScalar kMaxSkin = 12.0f;
constexpr int kListSteps = 30;

std::uint64_t ignoreBit(const ColliderEntry* e) {
    return std::uint64_t(1) << ((std::uint64_t(reinterpret_cast<std::uintptr_t>(e)) * 0x9E3779B97F4A7C15ull) >> 58);
}

// Where a collider's box lives in the broadphase (see SplitBroadphase): the grid's colliders
// apart from the rest. Its entry knows before the object joins the world (addToWorld).
SplitBroadphase::Kind broadphaseKind(const void* clientObject) {
    const ColliderEntry* e = entryOf(static_cast<const btCollisionObject*>(clientObject));
    if (!e || !e->inGrid) return SplitBroadphase::Kind::Shared;
    if (e->awareness) return SplitBroadphase::Kind::Sphere;
    if (e->trigger) return SplitBroadphase::Kind::Trigger;
    return isScenery(*e) ? SplitBroadphase::Kind::Scenery : SplitBroadphase::Kind::Solid;
}

// The broadphase's own layer test, less the pairs that meet in the grid.
struct BroadphasePairFilter final : btOverlapFilterCallback {
    static bool layersMeet(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        return (a->m_collisionFilterGroup & b->m_collisionFilterMask) && (b->m_collisionFilterGroup & a->m_collisionFilterMask);
    }
    static const ColliderEntry* entry(const btBroadphaseProxy* p) {
        return entryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!layersMeet(a, b)) return false;
        const ColliderEntry* ea = entry(a);
        const ColliderEntry* eb = entry(b);
        if (!ea || !eb) return true;
        // Pairs nobody reads need not be kept at all (see pairWanted), nor those the grid finds.
        return pairWanted(*ea, *eb) && !(ea->inGrid && eb->inGrid && (ea->awareness || eb->awareness));
    }
};

// Pairs whose contacts nobody reads (see pairWanted) get no narrow phase; the broadphase does not
// keep them either, so this only adds Bullet's own test (ignored pairs, sleeping bodies).
// A trigger pair of spheres and capsules, or of a sphere and a box, is settled by quickOverlap
// instead of contact manifolds; such pairs that overlap are listed in `roundTriggers` during the step.
class EventPairsDispatcher final : public btCollisionDispatcher {
public:
    // Only this server moves it (static, kinematic: not dynamic, not a character), and it has not
    // since the step before this one.
    bool restsSinceLastStep(const ColliderEntry& e) const {
        return (!e.body || e.body->effectiveKinematic()) && !isCharacter(e) && e.placedAt + 1 < step;
    }

    explicit EventPairsDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(nearCallback);
    }
    std::vector<std::pair<const ColliderEntry*, const ColliderEntry*>> roundTriggers;
    std::uint64_t step = 0;  // the server's count of steps, this one included

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const ColliderEntry* ea = entryOf(a);
        const ColliderEntry* eb = entryOf(b);
        return !ea || !eb || pairWanted(*ea, *eb);
    }

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const ColliderEntry* ea = entryOf(a);
        const ColliderEntry* eb = entryOf(b);
        if (!ea || !eb || !(ea->trigger || eb->trigger) || !(ea->shape.round || eb->shape.round) ||
            !hasQuickOverlap(*a->getCollisionShape(), *b->getCollisionShape())) {
            // Neither side moved since the last step's narrow phase: its manifold holds as it is.
            auto& self = static_cast<EventPairsDispatcher&>(d);
            if (pair.m_algorithm && ea && eb && self.restsSinceLastStep(*ea) && self.restsSinceLastStep(*eb) &&
                d.needsCollision(a, b))
                return;
            defaultNearCallback(pair, d, info);
            return;
        }
        if (pair.m_algorithm) {  // left from before a shape change
            pair.m_algorithm->~btCollisionAlgorithm();
            d.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        if (d.needsCollision(a, b) && quickOverlap(*a, *b))
            static_cast<EventPairsDispatcher&>(d).roundTriggers.emplace_back(ea, eb);
    }
};

// A kinematic body's user index 2 holds these flags (Bullet's default, -1, reads as placed and
// turned): moved by this server since Bullet last derived its velocity, that derivation saw it
// standing, and it saw it turn. User index 3 holds the bits of that step's length.
constexpr int kPlacedSinceSave = 1;
constexpr int kSavedStill = 2;
constexpr int kSavedTurning = 4;

// The world refreshes the boxes of dynamic bodies only, the ones the step itself moves. Every
// other object (static, trigger, kinematic, character) moves only through this server, which
// refreshes its box there and then (place), so the step's pass over them would repeat that work.
class MovedBoxesWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject() &&
                (m_forceUpdateAllAabbs || o->isActive()))
                updateSingleAabb(o);
        }
    }
    // No body has a motion state: the server reads poses from the bodies themselves, so the pass
    // over every body to feed motion states has nothing to do.
    void synchronizeMotionStates() override {}
    // A kinematic body's velocity comes from its move since the last step. One that stood still
    // then and since would get the very same numbers again, so the work is skipped for it; one
    // that did not turn, then or since, would get the same angular velocity again, so only its
    // linear velocity is derived, by Bullet's own arithmetic. What that needs is kept in the
    // body's spare user fields (see kPlacedSinceSave), read with it.
    void saveKinematicState(btScalar dt) override {
        const int step = std::bit_cast<int>(float(dt));
        // Kinematic bodies are among the non-static ones (a body changes kind out of the world).
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            const int state = body->getUserIndex2();
            const bool sameStep = body->getUserIndex3() == step;
            if (state == kSavedStill && sameStep) continue;
            const btTransform& from = body->getInterpolationWorldTransform();
            const btTransform& to = body->getWorldTransform();
            const bool turned = !(from.getBasis() == to.getBasis());
            if (!turned && sameStep && !(state & kSavedTurning) &&
                body->getAngularVelocity() == body->getInterpolationAngularVelocity()) {  // nobody set it since
                const btVector3 v = (to.getOrigin() - from.getOrigin()) / dt;
                body->setLinearVelocity(v);
                body->setInterpolationLinearVelocity(v);
                body->setInterpolationWorldTransform(to);
            } else {
                body->saveKinematicState(dt);
            }
            body->setUserIndex2((state & kPlacedSinceSave ? 0 : kSavedStill) | (turned ? kSavedTurning : 0));
            body->setUserIndex3(step);
        }
    }
};

class BulletPhysicsServer final : public PhysicsServer {
public:
    BulletPhysicsServer()
        : m_dispatcher(&m_config), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_config) {
        m_world.setGravity({0, -9.81f, 0});
        // Bullet re-fits a moving box in its tree (and looks for new pairs) each time the box
        // leaves its padding; its default 5 cm is less than an animal walks in a step. The
        // narrow phase sorts out the extra pairs a wider padding lets through.
        gDbvtMargin = kTreePadding;
        m_broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&m_pairFilter);
    }

    ~BulletPhysicsServer() override {
        // The world dereferences every object still registered when it dies: take them all out.
        m_colliders.forEach([&](const ColliderId&, ColliderEntry& e) { removeFromWorld(e); });
        m_characters.clear();
        m_bodies.clear();
        m_colliders.clear();
    }

    // --- World ---------------------------------------------------------------------------------
    void setGravity(Vec3 g) override {
        if (!finite(g)) {
            Log::error("Physics: gravity must be finite");
            return;
        }
        m_world.setGravity(toBt(g));
        // Bullet only updates awake bodies; sleeping ones would wake with the old gravity.
        m_bodies.forEach([&](const BodyId&, BodyEntry& b) { applyGravity(b); });
    }
    Vec3 gravity() const override { return toWs(m_world.getGravity()); }

    const PhysicsEvents& step(float dt) override {
        m_events.clear();
        if (!(dt > 0) || !std::isfinite(dt)) {
            Log::error(fmt::format("Physics: step of {} s ignored, it must be positive", dt));
            return m_events;
        }
        m_bodies.forEach([&](const BodyId&, BodyEntry& b) {
            b.preStepVelocity = {};
            if (b.effectiveKinematic()) {  // most of them (the animals): no need to touch Bullet's body
                b.pendingAngularAccel = {};
                return;
            }
            btRigidBody* rb = b.collider->rigid();
            if (b.pendingAngularAccel.sqrLength() > 0) {
                rb->setAngularVelocity(rb->getAngularVelocity() + toBt(b.pendingAngularAccel * dt) * rb->getAngularFactor());
                rb->activate(true);
            }
            b.pendingAngularAccel = {};
            b.preStepVelocity = toWs(rb->getLinearVelocity());
        });
        m_dispatcher.roundTriggers.clear();
        ++m_dispatcher.step;
        m_world.stepSimulation(dt, 0, dt);
        collectAwareness();
        collectEvents();
        return m_events;
    }
    const PhysicsEvents& events() const override { return m_events; }
    bool contains(ColliderId id) const override { return m_colliders.contains(id); }
    bool contains(BodyId id) const override { return m_bodies.contains(id); }
    bool contains(CharacterId id) const override { return m_characters.contains(id); }

    // --- Layers --------------------------------------------------------------------------------
    void setLayerCollision(int a, int b, bool collide) override {
        if (!m_layers.set(a, b, collide)) {
            Log::error(fmt::format("Physics: layer pair ({}, {}) is outside 0..31", a, b));
            return;
        }
        // Filters live in the broadphase proxies; re-adding the objects is the reliable refresh.
        m_colliders.forEach([&](const ColliderId&, ColliderEntry& e) {
            if (e.inWorld && (e.layer == a || e.layer == b)) reinsert(e);
        });
    }
    bool layerCollision(int a, int b) const override { return m_layers.collides(a, b); }

    void setIgnoreCollision(ColliderId a, ColliderId b, bool ignore) override {
        ColliderEntry* ea = find(a, "setIgnoreCollision");
        ColliderEntry* eb = find(b, "setIgnoreCollision");
        if (!ea || !eb || ea == eb) return;
        bool has = std::find(ea->ignored.begin(), ea->ignored.end(), eb) != ea->ignored.end();
        if (has == ignore) return;
        if (ignore) {
            ea->ignored.push_back(eb);
            eb->ignored.push_back(ea);
        } else {
            std::erase(ea->ignored, eb);
            std::erase(eb->ignored, ea);
        }
        ea->object->setIgnoreCollisionCheck(eb->object.get(), ignore);
        eb->object->setIgnoreCollisionCheck(ea->object.get(), ignore);
        refreshIgnores(*ea);
        refreshIgnores(*eb);
        forgetPair(*ea, *eb);
        // Re-adding one of them drops their pair, manifold and all; the broadphase finds it again.
        if (ea->inWorld) reinsert(*ea);
    }

    // --- Colliders -----------------------------------------------------------------------------
    ColliderId createCollider(const ColliderDef& def) override { return makeCollider(def, false); }

    void destroyCollider(ColliderId id) override {
        ColliderEntry* e = find(id, "destroyCollider");
        if (!e) return;
        if (e->character) {
            Log::error("Physics: destroyCollider on a character's collider; destroy the character instead");
            return;
        }
        if (e->body) destroyBody(e->body->id);
        forgetPairs(*e);
        removeFromWorld(*e);
        releaseIgnores(*e);
        std::erase(m_grids, e);
        m_colliders.remove(id);
    }

    void setColliderPose(ColliderId id, Vec3 position, Quat rotation) override {
        ColliderEntry* e = find(id, "setColliderPose");
        if (!e) return;
        if (!finite(position) || !finite(rotation)) {
            Log::error("Physics: setColliderPose with a non-finite pose ignored");
            return;
        }
        if (e->character) rotation = Quat::identity();  // the capsule stays upright
        place(*e, position, rotation.normalized());
    }

    Pose colliderPose(ColliderId id) const override {
        const ColliderEntry* e = find(id, "colliderPose");
        return e ? poseOf(*e) : Pose{};
    }

    void setColliderShape(ColliderId id, const ShapeDef& shape, Vec3 center) override {
        ColliderEntry* e = find(id, "setColliderShape");
        if (!e) return;
        if (e->character) {
            Log::error("Physics: setColliderShape on a character's collider; use setCharacterShape");
            return;
        }
        if (!finite(center)) {
            Log::error("Physics: setColliderShape with a non-finite centre ignored");
            return;
        }
        ShapeData data = buildShape(shape);
        if (!data.shape) return;
        Pose pose = poseOf(*e);
        bool wasIn = e->inWorld;
        removeFromWorld(*e);
        e->object->setCollisionShape(data.shape.get());
        std::swap(e->shape, data);  // the old shape dies with `data`, after the object let go of it
        e->center = center;
        std::erase(m_grids, e);
        if (e->shape.isGrid()) m_grids.push_back(e);
        setObjectTransform(*e, pose.position, pose.rotation);
        if (e->body) {
            if (e->shape.concave && !e->body->kinematic)
                Log::error("Physics: a mesh or heightfield body cannot be dynamic; it is kinematic");
            applyMotionType(*e->body);
        }
        if (wasIn) addToWorld(*e);
    }

    void setColliderLayer(ColliderId id, int layer) override {
        ColliderEntry* e = find(id, "setColliderLayer");
        if (!e) return;
        if (!LayerMatrix::valid(layer)) {
            Log::error(fmt::format("Physics: layer {} is outside 0..31", layer));
            return;
        }
        if (e->layer == layer) return;
        // Filters live in the broadphase proxies: out and back in with the new layer.
        bool wasIn = e->inWorld;
        removeFromWorld(*e);
        e->layer = layer;
        if (wasIn) addToWorld(*e);
    }
    int colliderLayer(ColliderId id) const override {
        const ColliderEntry* e = find(id, "colliderLayer");
        return e ? e->layer : 0;
    }

    void setColliderTrigger(ColliderId id, bool isTrigger) override {
        ColliderEntry* e = find(id, "setColliderTrigger");
        if (!e || e->trigger == isTrigger) return;
        if (e->character) {
            Log::error("Physics: a character's collider cannot be a trigger");
            return;
        }
        forgetPairs(*e);
        e->trigger = isTrigger;
        bool wasIn = e->inWorld;
        removeFromWorld(*e);
        applyTriggerFlag(*e);
        if (wasIn) addToWorld(*e);
    }
    bool colliderIsTrigger(ColliderId id) const override {
        const ColliderEntry* e = find(id, "colliderIsTrigger");
        return e && e->trigger;
    }

    void setColliderUserValue(ColliderId id, std::uint64_t value) override {
        if (ColliderEntry* e = find(id, "setColliderUserValue")) e->userValue = value;
    }
    std::uint64_t colliderUserValue(ColliderId id) const override {
        const ColliderEntry* e = find(id, "colliderUserValue");
        return e ? e->userValue : 0;
    }

    void setColliderEnabled(ColliderId id, bool enabled) override {
        ColliderEntry* e = find(id, "setColliderEnabled");
        if (!e || e->enabled == enabled) return;
        e->enabled = enabled;
        if (enabled) {
            addToWorld(*e);
        } else {
            forgetPairs(*e);
            removeFromWorld(*e);
        }
    }
    bool colliderEnabled(ColliderId id) const override {
        const ColliderEntry* e = find(id, "colliderEnabled");
        return e && e->enabled;
    }

    Aabb colliderBounds(ColliderId id) const override {
        const ColliderEntry* e = find(id, "colliderBounds");
        return e ? boundsOf(*e) : Aabb{};
    }

    // --- Queries -------------------------------------------------------------------------------
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask) const override {
        btVector3 from, to;
        float length;
        if (!rayEnds(origin, direction, maxDistance, from, to, length)) return std::nullopt;
        Vec3 dir = direction.normalized();
        // Heightfields first: their hit, if any, shortens the ray Bullet has to cast.
        std::optional<RayHit> best;
        float reach = length;
        for (const ColliderEntry* g : m_grids) {
            if (!gridVisible(*g, layerMask)) continue;
            if (auto hit = gridRay(*g, origin, dir, reach)) {
                reach = hit->distance;
                best = hit;
            }
        }
        if (reach < 1e-6f || !(layerMask & m_objectLayers)) return best;
        btVector3 end = best ? toBt(origin + dir * reach) : to;
        NearestRay cb;
        cb.filter = {layerMask, m_queriesHitTriggers, nullptr, !m_grids.empty()};
        m_world.rayTest(from, end, cb);
        if (!cb.hasHit()) return best;
        return makeHit(cb.m_collisionObject, from, end, cb.m_closestHitFraction, cb.normal, reach);
    }

    std::vector<RayHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask) const override {
        std::vector<RayHit> out;
        btVector3 from, to;
        float length;
        if (!rayEnds(origin, direction, maxDistance, from, to, length)) return out;
        AllRays cb;
        cb.filter = {layerMask, m_queriesHitTriggers, nullptr, !m_grids.empty()};
        if (layerMask & m_objectLayers) m_world.rayTest(from, to, cb);
        // A mesh can be crossed more than once: keep each collider's nearest crossing.
        std::sort(cb.hits.begin(), cb.hits.end(), [](const AllRays::Hit& a, const AllRays::Hit& b) {
            return a.fraction != b.fraction ? a.fraction < b.fraction : a.object < b.object;
        });
        std::vector<const btCollisionObject*> seen;
        for (const AllRays::Hit& h : cb.hits) {
            if (std::find(seen.begin(), seen.end(), h.object) != seen.end()) continue;
            seen.push_back(h.object);
            out.push_back(makeHit(h.object, from, to, h.fraction, h.normal, length));
        }
        Vec3 dir = direction.normalized();
        for (const ColliderEntry* g : m_grids)
            if (gridVisible(*g, layerMask))
                if (auto hit = gridRay(*g, origin, dir, length)) out.push_back(*hit);
        std::stable_sort(out.begin(), out.end(),
                         [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
        return out;
    }

    void setQueriesHitTriggers(bool hit) override { m_queriesHitTriggers = hit; }
    bool queriesHitTriggers() const override { return m_queriesHitTriggers; }

    // --- Rigid bodies --------------------------------------------------------------------------
    BodyId createBody(ColliderId colliderId, const BodyDef& def) override {
        ColliderEntry* e = find(colliderId, "createBody");
        if (!e) return {};
        if (e->body) {
            Log::error("Physics: createBody on a collider that already has a body");
            return {};
        }
        if (e->character) {
            Log::error("Physics: createBody on a character's collider");
            return {};
        }
        auto entry = std::make_unique<BodyEntry>();
        BodyEntry& b = *entry;
        b.collider = e;
        b.mass = sanitizeMass(def.mass);
        b.drag = std::max(0.0f, def.drag);
        b.angularDrag = std::max(0.0f, def.angularDrag);
        b.useGravity = def.useGravity;
        b.kinematic = def.isKinematic;
        b.freeze[0] = def.freezeRotationX;
        b.freeze[1] = def.freezeRotationY;
        b.freeze[2] = def.freezeRotationZ;
        if (e->shape.concave && !def.isKinematic)
            Log::error("Physics: a mesh or heightfield body cannot be dynamic; it is kinematic");

        bool wasIn = e->inWorld;
        removeFromWorld(*e);
        btTransform t = e->object->getWorldTransform();
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, e->shape.shape.get(), btVector3(0, 0, 0));
        ci.m_startWorldTransform = t;
        auto rb = std::make_unique<btRigidBody>(ci);
        rb->setUserPointer(e);
        replaceObject(*e, std::move(rb));
        b.id = m_bodies.insert(std::move(entry));
        e->body = &b;
        applyMaterial(*e);
        applyMotionType(b);
        btRigidBody* r = e->rigid();
        r->setDamping(dampingFromDrag(b.drag), dampingFromDrag(b.angularDrag));
        r->setAngularFactor(btVector3(b.freeze[0] ? 0 : 1, b.freeze[1] ? 0 : 1, b.freeze[2] ? 0 : 1));
        if (!b.effectiveKinematic()) {
            r->setLinearVelocity(toBt(finite(def.velocity) ? def.velocity : Vec3{}));
            r->setAngularVelocity(toBt(finite(def.angularVelocity) ? def.angularVelocity : Vec3{}));
        }
        if (wasIn) addToWorld(*e);
        return b.id;
    }

    void destroyBody(BodyId id) override {
        BodyEntry* b = find(id, "destroyBody");
        if (!b) return;
        ColliderEntry& e = *b->collider;
        bool wasIn = e.inWorld;
        removeFromWorld(e);
        btTransform t = e.object->getWorldTransform();
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.shape.shape.get());
        obj->setWorldTransform(t);
        obj->setUserPointer(&e);
        replaceObject(e, std::move(obj));
        e.body = nullptr;
        applyMaterial(e);
        applyTriggerFlag(e);
        m_bodies.remove(id);
        if (wasIn) addToWorld(e);
    }

    BodyId colliderBody(ColliderId id) const override {
        const ColliderEntry* e = find(id, "colliderBody");
        return e && e->body ? e->body->id : BodyId{};
    }
    ColliderId bodyCollider(BodyId id) const override {
        const BodyEntry* b = find(id, "bodyCollider");
        return b ? b->collider->id : ColliderId{};
    }

    void setMass(BodyId id, float kg) override {
        BodyEntry* b = find(id, "setMass");
        if (!b) return;
        b->mass = sanitizeMass(kg);
        if (!b->effectiveKinematic()) {
            btRigidBody* r = b->collider->rigid();
            btVector3 inertia(0, 0, 0);
            b->collider->shape.shape->calculateLocalInertia(b->mass, inertia);
            r->setMassProps(b->mass, inertia);
            r->updateInertiaTensor();
            r->activate(true);
        }
    }
    float mass(BodyId id) const override {
        const BodyEntry* b = find(id, "mass");
        return b ? b->mass : 0.0f;
    }

    void setDrag(BodyId id, float drag) override {
        BodyEntry* b = find(id, "setDrag");
        if (!b) return;
        b->drag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
        b->collider->rigid()->setDamping(dampingFromDrag(b->drag), dampingFromDrag(b->angularDrag));
    }
    float drag(BodyId id) const override {
        const BodyEntry* b = find(id, "drag");
        return b ? b->drag : 0.0f;
    }
    void setAngularDrag(BodyId id, float drag) override {
        BodyEntry* b = find(id, "setAngularDrag");
        if (!b) return;
        b->angularDrag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
        b->collider->rigid()->setDamping(dampingFromDrag(b->drag), dampingFromDrag(b->angularDrag));
    }
    float angularDrag(BodyId id) const override {
        const BodyEntry* b = find(id, "angularDrag");
        return b ? b->angularDrag : 0.0f;
    }

    void setUseGravity(BodyId id, bool on) override {
        BodyEntry* b = find(id, "setUseGravity");
        if (!b) return;
        b->useGravity = on;
        applyGravity(*b);
        b->collider->rigid()->activate(true);
    }
    bool useGravity(BodyId id) const override {
        const BodyEntry* b = find(id, "useGravity");
        return b && b->useGravity;
    }

    void setKinematic(BodyId id, bool kinematic) override {
        BodyEntry* b = find(id, "setKinematic");
        if (!b || b->kinematic == kinematic) return;
        b->kinematic = kinematic;
        if (b->collider->shape.concave) {
            if (!kinematic) Log::error("Physics: a mesh or heightfield body cannot be dynamic; it stays kinematic");
            return;
        }
        // The safe switch: out of the world, change the flags, back in.
        ColliderEntry& e = *b->collider;
        bool wasIn = e.inWorld;
        removeFromWorld(e);
        applyMotionType(*b);
        if (wasIn) addToWorld(e);
    }
    bool isKinematic(BodyId id) const override {
        const BodyEntry* b = find(id, "isKinematic");
        return b && b->kinematic;
    }

    void setVelocity(BodyId id, Vec3 v) override {
        BodyEntry* b = find(id, "setVelocity");
        if (!b || b->effectiveKinematic()) return;
        if (!finite(v)) {
            Log::error("Physics: setVelocity with a non-finite velocity ignored");
            return;
        }
        btRigidBody* r = b->collider->rigid();
        r->setLinearVelocity(toBt(v));
        r->activate(true);  // a sleeping body ignores velocity otherwise
    }
    Vec3 velocity(BodyId id) const override {
        const BodyEntry* b = find(id, "velocity");
        return b ? toWs(b->collider->rigid()->getLinearVelocity()) : Vec3{};
    }
    void setAngularVelocity(BodyId id, Vec3 w) override {
        BodyEntry* b = find(id, "setAngularVelocity");
        if (!b || b->effectiveKinematic()) return;
        if (!finite(w)) {
            Log::error("Physics: setAngularVelocity with a non-finite velocity ignored");
            return;
        }
        btRigidBody* r = b->collider->rigid();
        r->setAngularVelocity(toBt(w));
        r->activate(true);
    }
    Vec3 angularVelocity(BodyId id) const override {
        const BodyEntry* b = find(id, "angularVelocity");
        return b ? toWs(b->collider->rigid()->getAngularVelocity()) : Vec3{};
    }

    void addForce(BodyId id, Vec3 f, ForceMode mode) override {
        BodyEntry* b = find(id, "addForce");
        if (!b || b->effectiveKinematic()) return;
        if (!finite(f)) {
            Log::error("Physics: addForce with a non-finite force ignored");
            return;
        }
        btRigidBody* r = b->collider->rigid();
        switch (mode) {
            case ForceMode::Force: r->applyCentralForce(toBt(f)); break;  // cleared after the next step
            case ForceMode::Acceleration: r->applyCentralForce(toBt(f * b->mass)); break;
            case ForceMode::Impulse: r->applyCentralImpulse(toBt(f)); break;
            case ForceMode::VelocityChange: r->setLinearVelocity(r->getLinearVelocity() + toBt(f) * r->getLinearFactor()); break;
        }
        r->activate(true);
    }

    void addTorque(BodyId id, Vec3 t, ForceMode mode) override {
        BodyEntry* b = find(id, "addTorque");
        if (!b || b->effectiveKinematic()) return;
        if (!finite(t)) {
            Log::error("Physics: addTorque with a non-finite torque ignored");
            return;
        }
        btRigidBody* r = b->collider->rigid();
        switch (mode) {
            case ForceMode::Force: r->applyTorque(toBt(t)); break;
            case ForceMode::Acceleration: b->pendingAngularAccel += t; break;
            case ForceMode::Impulse: r->applyTorqueImpulse(toBt(t)); break;
            case ForceMode::VelocityChange: r->setAngularVelocity(r->getAngularVelocity() + toBt(t) * r->getAngularFactor()); break;
        }
        r->activate(true);
    }

    void setFreezeRotation(BodyId id, bool x, bool y, bool z) override {
        BodyEntry* b = find(id, "setFreezeRotation");
        if (!b) return;
        b->freeze[0] = x;
        b->freeze[1] = y;
        b->freeze[2] = z;
        btRigidBody* r = b->collider->rigid();
        r->setAngularFactor(btVector3(x ? 0 : 1, y ? 0 : 1, z ? 0 : 1));
        r->setAngularVelocity(r->getAngularVelocity() * r->getAngularFactor());
    }

    Pose bodyPose(BodyId id) const override {
        const BodyEntry* b = find(id, "bodyPose");
        return b ? poseOf(*b->collider) : Pose{};
    }

    // --- Characters ----------------------------------------------------------------------------
    CharacterId createCharacter(const CharacterDef& def) override {
        if (!finite(def.position)) {
            Log::error("Physics: createCharacter with a non-finite position");
            return {};
        }
        ColliderDef cd;
        cd.shape = CapsuleShape{def.radius, def.height, Axis::Y};
        cd.position = def.position;
        cd.layer = def.layer;
        cd.userValue = def.userValue;
        ColliderId cid = makeCollider(cd, true);
        ColliderEntry* e = m_colliders.get(cid);
        if (!e) return {};
        auto entry = std::make_unique<CharacterEntry>();
        entry->collider = e;
        entry->radius = def.radius;
        entry->height = std::max(def.height, 2 * def.radius);
        setLimits(*entry, def.slopeLimit, def.stepOffset, def.skinWidth);
        e->character = entry.get();
        CharacterEntry* c = entry.get();
        c->id = m_characters.insert(std::move(entry));
        return c->id;
    }

    void destroyCharacter(CharacterId id) override {
        CharacterEntry* c = find(id, "destroyCharacter");
        if (!c) return;
        ColliderEntry& e = *c->collider;
        e.character = nullptr;
        forgetPairs(e);
        removeFromWorld(e);
        releaseIgnores(e);
        m_colliders.remove(e.id);
        m_characters.remove(id);
    }

    std::uint32_t moveCharacter(CharacterId id, Vec3 d) override {
        CharacterEntry* c = find(id, "moveCharacter");
        if (!c) return kCollidedNone;
        if (!finite(d)) {
            Log::error("Physics: moveCharacter with a non-finite displacement ignored");
            return c->flags;
        }
        c->flags = move(*c, d);
        return c->flags;
    }

    bool characterGrounded(CharacterId id) const override {
        const CharacterEntry* c = find(id, "characterGrounded");
        return c && (c->flags & kCollidedBelow);
    }
    std::uint32_t characterFlags(CharacterId id) const override {
        const CharacterEntry* c = find(id, "characterFlags");
        return c ? c->flags : kCollidedNone;
    }
    void warpCharacter(CharacterId id, Vec3 position) override {
        CharacterEntry* c = find(id, "warpCharacter");
        if (!c) return;
        if (!finite(position)) {
            Log::error("Physics: warpCharacter with a non-finite position ignored");
            return;
        }
        place(*c->collider, position, Quat::identity());
        c->flags = kCollidedNone;
    }
    Vec3 characterPosition(CharacterId id) const override {
        const CharacterEntry* c = find(id, "characterPosition");
        return c ? toWs(c->collider->object->getWorldTransform().getOrigin()) : Vec3{};
    }
    Aabb characterBounds(CharacterId id) const override {
        const CharacterEntry* c = find(id, "characterBounds");
        return c ? boundsOf(*c->collider) : Aabb{};
    }
    void setCharacterShape(CharacterId id, float radius, float height) override {
        CharacterEntry* c = find(id, "setCharacterShape");
        if (!c) return;
        ShapeData data = buildShape(CapsuleShape{radius, height, Axis::Y});
        if (!data.shape) return;
        ColliderEntry& e = *c->collider;
        bool wasIn = e.inWorld;
        removeFromWorld(e);
        e.object->setCollisionShape(data.shape.get());
        std::swap(e.shape, data);
        c->radius = radius;
        c->height = std::max(height, 2 * radius);
        if (wasIn) addToWorld(e);
    }
    void setCharacterLimits(CharacterId id, float slopeLimit, float stepOffset, float skinWidth) override {
        if (CharacterEntry* c = find(id, "setCharacterLimits")) setLimits(*c, slopeLimit, stepOffset, skinWidth);
    }
    ColliderId characterCollider(CharacterId id) const override {
        const CharacterEntry* c = find(id, "characterCollider");
        return c ? c->collider->id : ColliderId{};
    }

private:
    // --- Lookups -------------------------------------------------------------------------------
    ColliderEntry* find(ColliderId id, const char* what) const { return m_colliders.find(id, what, "collider"); }
    BodyEntry* find(BodyId id, const char* what) const { return m_bodies.find(id, what, "body"); }
    CharacterEntry* find(CharacterId id, const char* what) const { return m_characters.find(id, what, "character"); }

    static float sanitizeMass(float kg) {
        if (!std::isfinite(kg) || kg < 1e-4f) {
            Log::error(fmt::format("Physics: mass {} kg raised to 0.0001", kg));
            return 1e-4f;
        }
        return kg;
    }

    // --- Collider plumbing ---------------------------------------------------------------------
    ColliderId makeCollider(const ColliderDef& def, bool character) {
        if (!finite(def.position) || !finite(def.rotation) || !finite(def.center)) {
            Log::error("Physics: createCollider with a non-finite pose or centre");
            return {};
        }
        ShapeData data = buildShape(def.shape);
        if (!data.shape) return {};
        auto entry = std::make_unique<ColliderEntry>();
        ColliderEntry& e = *entry;
        e.shape = std::move(data);
        e.center = def.center;
        e.layer = def.layer;
        if (!LayerMatrix::valid(def.layer)) {
            Log::error(fmt::format("Physics: layer {} is outside 0..31; using 0", def.layer));
            e.layer = 0;
        }
        e.trigger = def.isTrigger && !character;
        e.userValue = def.userValue;
        e.friction = std::isfinite(def.friction) ? std::max(0.0f, def.friction) : 0.6f;
        e.restitution = std::isfinite(def.restitution) ? std::clamp(def.restitution, 0.0f, 1.0f) : 0.0f;
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.shape.get());
        e.object->setUserPointer(&e);
        if (character) {
            e.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT);
            e.object->setActivationState(DISABLE_DEACTIVATION);
        }
        applyMaterial(e);
        applyTriggerFlag(e);
        setObjectTransform(e, def.position, character ? Quat::identity() : def.rotation.normalized());
        e.id = m_colliders.insert(std::move(entry));
        if (e.shape.isGrid()) m_grids.push_back(&e);
        addToWorld(e);
        return e.id;
    }

    void applyMaterial(ColliderEntry& e) {
        e.object->setFriction(e.friction);
        e.object->setRestitution(e.restitution);
    }

    static void applyTriggerFlag(ColliderEntry& e) {
        int f = e.object->getCollisionFlags();
        if (e.trigger) f |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else f &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(f);
    }

    // Mass, inertia and flags for the body's kind; call it with the body out of the world.
    void applyMotionType(BodyEntry& b) {
        ColliderEntry& e = *b.collider;
        btRigidBody* r = e.rigid();
        bool kin = b.effectiveKinematic();
        r->setUserIndex2(kPlacedSinceSave | kSavedTurning);  // simulated moves do not pass through placing
        if (kin) {
            r->setMassProps(0, btVector3(0, 0, 0));
            r->setLinearVelocity({0, 0, 0});
            r->setAngularVelocity({0, 0, 0});
        } else {
            btVector3 inertia(0, 0, 0);
            e.shape.shape->calculateLocalInertia(b.mass, inertia);
            r->setMassProps(b.mass, inertia);
        }
        r->updateInertiaTensor();
        // setMassProps(0) marks the body static, which would park a kinematic body asleep:
        // the flags are set after it.
        int f = r->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (kin) f |= btCollisionObject::CF_KINEMATIC_OBJECT;
        r->setCollisionFlags(f);
        applyTriggerFlag(e);
        if (kin) {
            r->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            r->forceActivationState(ACTIVE_TAG);
            r->activate(true);
        }
        applyGravity(b);
    }

    void applyGravity(BodyEntry& b) {
        btRigidBody* r = b.collider->rigid();
        if (b.useGravity) {
            r->setFlags(r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r->setGravity(m_world.getGravity());
        } else {
            r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r->setGravity({0, 0, 0});
        }
    }

    void addToWorld(ColliderEntry& e) {
        if (e.inWorld || !e.enabled) return;
        e.treeBoxKnown = false;  // a new proxy
        // Before the proxy exists: the broadphase asks its filter as soon as it is added.
        e.awareness = isAwareness(e);
        e.inGrid = e.awareness || isGridTarget(e);
        int group = int(layerBit(e.layer)), mask = int(m_layers.mask(e.layer));
        if (btRigidBody* r = e.rigid()) {
            m_world.addRigidBody(r, group, mask);
            applyGravity(*e.body);  // adding resets per-body gravity
        } else {
            m_world.addCollisionObject(e.object.get(), group, mask);
        }
        e.inWorld = true;
        countObject(e, 1);
        if (e.inGrid) {
            const btBroadphaseProxy* p = e.object->getBroadphaseHandle();
            GridItem item;
            item.origin = e.object->getWorldTransform().getOrigin();
            item.entry = &e;
            item.key = e.id.key();
            item.id = e.id;
            item.reach = e.shape.reach;
            item.group = std::uint32_t(p->m_collisionFilterGroup);
            item.mask = std::uint32_t(p->m_collisionFilterMask);
            item.proxy = p->m_uniqueId;
            item.awareness = e.awareness;
            item.trigger = e.trigger;
            item.sphere = e.shape.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
            e.gridSlot = std::uint32_t(m_gridItems.size());
            m_gridItems.push_back(item);
            m_gridOrdered = false;
            m_awarenessStale = true;
            refreshIgnores(e);
        }
    }

    // Colliders in the world per layer, heightfields aside: a ray that can only see heightfields
    // needs no walk of Bullet's tree.
    void countObject(const ColliderEntry& e, int delta) {
        if (e.shape.isGrid()) return;
        int& n = m_objectsPerLayer[std::size_t(e.layer)];
        n += delta;
        if (n > 0) m_objectLayers |= layerBit(e.layer);
        else m_objectLayers &= ~layerBit(e.layer);
    }

    void removeFromWorld(ColliderEntry& e) {
        if (!e.inWorld) return;
        e.treeBoxKnown = false;
        if (btRigidBody* r = e.rigid()) m_world.removeRigidBody(r);
        else m_world.removeCollisionObject(e.object.get());
        e.inWorld = false;
        countObject(e, -1);
        if (e.inGrid) {
            m_gridItems[e.gridSlot] = m_gridItems.back();
            m_gridItems[e.gridSlot].entry->gridSlot = e.gridSlot;
            m_gridItems.pop_back();
            m_gridOrdered = false;
            m_awarenessStale = true;
            e.inGrid = e.awareness = false;
        }
    }
    // Whether a collider joining the world is an awareness sphere, meeting the grid's colliders
    // there: a sphere trigger on a kinematic body, whose pose only this server changes, so it
    // stands still during a step.
    static bool isAwareness(const ColliderEntry& e) {
        return e.trigger && e.body && e.body->effectiveKinematic() &&
               e.shape.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE && e.shape.reach <= kAwarenessMaxRadius;
    }
    // Whether it meets awareness spheres in the grid: a sphere, capsule or box (which the exact
    // round test settles against a sphere) that only this server moves: kinematic, a character,
    // or solid scenery (a tree, a rock) that has no body at all. Scenery, not trigger zones:
    // scenery pairs with nothing in the grid but awareness spheres (see pairWanted), while a
    // trigger zone would pair with every animal walking in.
    static bool isGridTarget(const ColliderEntry& e) {
        const int type = e.shape.shape->getShapeType();
        return (isCharacter(e) || (e.body && e.body->effectiveKinematic()) || isScenery(e)) &&
               e.shape.reach <= kAwarenessMaxRadius &&
               (type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE);
    }

    void reinsert(ColliderEntry& e) {
        removeFromWorld(e);
        addToWorld(e);
    }

    // Swaps the Bullet object of a collider (out of the world), keeping its ignore list.
    static void replaceObject(ColliderEntry& e, std::unique_ptr<btCollisionObject> next) {
        for (ColliderEntry* o : e.ignored) {
            o->object->setIgnoreCollisionCheck(e.object.get(), false);
            o->object->setIgnoreCollisionCheck(next.get(), true);
            next->setIgnoreCollisionCheck(o->object.get(), true);
        }
        e.object = std::move(next);
    }

    // Others must not keep a pointer to an object that is about to die.
    void releaseIgnores(ColliderEntry& e) {
        for (ColliderEntry* o : e.ignored) {
            o->object->setIgnoreCollisionCheck(e.object.get(), false);
            std::erase(o->ignored, &e);
            refreshIgnores(*o);
        }
        e.ignored.clear();
        refreshIgnores(e);
    }
    void refreshIgnores(const ColliderEntry& e) {
        if (!e.inGrid) return;
        std::uint64_t bits = 0;
        for (const ColliderEntry* o : e.ignored) bits |= ignoreBit(o);
        m_gridItems[e.gridSlot].ignores = bits;
        m_awarenessStale = true;
    }

    void setObjectTransform(ColliderEntry& e, Vec3 position, Quat rotation) {
        btTransform t(toBt(rotation), toBt(position + rotation * e.offset()));
        e.object->setWorldTransform(t);
        e.placedAt = m_dispatcher.step;
        if (e.inGrid) m_gridItems[e.gridSlot].origin = t.getOrigin();
        if (btRigidBody* r = e.rigid()) {
            r->setUserIndex2(r->getUserIndex2() | kPlacedSinceSave);
            if (!e.body->effectiveKinematic()) {
                // A teleport: no velocity is derived from it.
                r->setInterpolationWorldTransform(t);
                r->activate(true);
            }
        }
    }

    void place(ColliderEntry& e, Vec3 position, Quat rotation) {
        setObjectTransform(e, position, rotation);
        if (!e.inWorld) return;
        // A grid collider whose new box lies inside its padded one in the tree: Bullet would only
        // find that out, far away in memory. Others, and the rest, are handed on.
        if (e.treeBoxKnown && insideTreeBox(e)) return;
        // Queries see the move at once.
        const btScalar normal = gDbvtMargin;
        gDbvtMargin = e.shape.padding;
        m_broadphase.m_prediction = e.awareness ? 0 : kMovePrediction;
        m_world.updateSingleAabb(e.object.get());
        m_broadphase.m_prediction = 0;
        gDbvtMargin = normal;
        if (e.inGrid && e.shape.box != ShapeData::Box::None && !isCharacter(e)) {
            const btDbvtVolume& v = static_cast<const btDbvtProxy*>(e.object->getBroadphaseHandle())->leaf->volume;
            e.treeMin = v.Mins();
            e.treeMax = v.Maxs();
            e.treeBoxKnown = true;
        }
    }
    // Bullet's own box of the shape at its pose, widened as the world widens it for contacts, a
    // millimetre clear of the padded one.
    static bool insideTreeBox(const ColliderEntry& e) {
        const btTransform& t = e.object->getWorldTransform();
        btVector3 extent = e.shape.half;
        if (e.shape.box == ShapeData::Box::Turned) {
            const btMatrix3x3 abs = t.getBasis().absolute();
            extent = e.shape.half.dot3(abs[0], abs[1], abs[2]);
        }
        const btScalar clear = gContactBreakingThreshold + btScalar(1e-3);
        extent += btVector3(clear, clear, clear);
        const btVector3 lo = t.getOrigin() - extent, hi = t.getOrigin() + extent;
        return lo.x() >= e.treeMin.x() && lo.y() >= e.treeMin.y() && lo.z() >= e.treeMin.z() &&
               hi.x() <= e.treeMax.x() && hi.y() <= e.treeMax.y() && hi.z() <= e.treeMax.z();
    }

    static Pose poseOf(const ColliderEntry& e) {
        const btTransform& t = e.object->getWorldTransform();
        Quat r = toWs(t.getRotation());
        return {toWs(t.getOrigin()) - r * e.offset(), r};
    }

    static Aabb boundsOf(const ColliderEntry& e) {
        btVector3 lo, hi;
        e.shape.shape->getAabb(e.object->getWorldTransform(), lo, hi);
        return {toWs(lo), toWs(hi)};
    }

    // --- Rays ----------------------------------------------------------------------------------
    static bool rayEnds(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& length) {
        Vec3 dir;
        if (!rayArguments(origin, direction, maxDistance, dir, length)) return false;
        from = toBt(origin);
        to = toBt(origin + dir * length);
        return true;
    }

    static RayHit makeHit(const btCollisionObject* o, const btVector3& from, const btVector3& to, btScalar fraction,
                              btVector3 normal, float length) {
        const ColliderEntry* e = entryOf(o);
        RayHit h;
        h.point = toWs(from.lerp(to, fraction));
        if (normal.length2() > 1e-12f) normal.normalize();
        h.normal = toWs(normal);
        h.distance = fraction * length;
        h.collider = e->id;
        h.userValue = e->userValue;
        return h;
    }

    bool gridVisible(const ColliderEntry& g, std::uint32_t mask) const {
        return g.inWorld && (layerBit(g.layer) & mask) && (m_queriesHitTriggers || !g.trigger);
    }

    // Nearest hit of a world ray on a heightfield collider within `reach` metres.
    static std::optional<RayHit> gridRay(const ColliderEntry& g, Vec3 origin, Vec3 dir, float reach) {
        Pose pose = poseOf(g);
        Quat inv = pose.rotation.conjugate();
        float t;
        Vec3 n;
        if (!rayGrid(g.shape, inv * (origin - pose.position), inv * dir, reach, t, n)) return std::nullopt;
        return RayHit{origin + dir * t, pose.rotation * n, t, g.id, g.userValue};
    }

    // --- Characters ----------------------------------------------------------------------------
    static void setLimits(CharacterEntry& c, float slopeLimit, float stepOffset, float skin) {
        c.slopeLimit = std::isfinite(slopeLimit) ? std::clamp(slopeLimit, 0.0f, 90.0f) : 45.0f;
        c.stepOffset = std::isfinite(stepOffset) ? std::max(0.0f, stepOffset) : 0.3f;
        c.skin = std::isfinite(skin) ? std::clamp(skin, 0.001f, 0.5f) : 0.02f;
    }

    struct SweepHit {
        bool hit = false;
        float distance = 0;  // along the sweep, metres
        Vec3 normal;
        Vec3 point;
    };

    // Sweeps the capsule along `delta` and `extra` metres beyond it, so that something just past
    // the end of the move is found too and the skin gap can be kept.
    SweepHit sweep(const CharacterEntry& c, Vec3 from, Vec3 delta, float extra) const {
        SweepHit out;
        float len = delta.length();
        if (len < 1e-7f) return out;
        delta = delta * ((len + extra) / len);
        len += extra;
        SweepCallback cb;
        cb.filter = {m_layers.mask(c.collider->layer), false, c.collider->object.get()};
        cb.direction = toBt(delta / len);
        auto* shape = static_cast<const btConvexShape*>(c.collider->shape.shape.get());
        btTransform a(btQuaternion::getIdentity(), toBt(from)), b(btQuaternion::getIdentity(), toBt(from + delta));
        btVector3 lo, hi, lo2, hi2;
        shape->getAabb(a, lo, hi);
        shape->getAabb(b, lo2, hi2);
        lo.setMin(lo2);
        hi.setMax(hi2);
        if (m_near.covers(lo, hi)) {
            for (btCollisionObject* o : m_near.objects)
                if (m_near.touches(o, lo, hi))
                    btCollisionWorld::objectQuerySingle(shape, a, b, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0);
        } else {
            m_world.convexSweepTest(shape, a, b, cb, 0);
        }
        if (!cb.hit) return out;
        out.hit = true;
        out.distance = cb.m_closestHitFraction * len;
        out.normal = toWs(cb.normal);
        out.point = toWs(cb.point);
        return out;
    }

    // Whether a steep hit under the capsule is really the edge of something flat (a step): the
    // ground just beyond the contact, away from the capsule's axis, is walkable.
    bool standsOnEdge(const CharacterEntry& c, Vec3 axis, const SweepHit& h, float cosSlope) const {
        Vec3 out{h.point.x - axis.x, 0, h.point.z - axis.z};
        out = out.normalized();
        if (out.sqrLength() < 0.5f) return false;
        Vec3 probe = h.point + out * 0.02f;
        btVector3 from = toBt(probe + Vec3::up() * 0.05f), to = toBt(probe + Vec3::down() * 0.05f);
        NearestRay cb;
        cb.filter = {m_layers.mask(c.collider->layer), false, c.collider->object.get()};
        m_world.rayTest(from, to, cb);
        if (!cb.hasHit()) return false;
        btVector3 n = cb.normal;
        if (n.length2() > 1e-12f) n.normalize();
        return n.y() >= cosSlope;
    }

    // Pushes the capsule out of anything solid it overlaps (bodies that moved into it).
    Vec3 recover(const CharacterEntry& c, Vec3 pos) {
        btCollisionObject* o = c.collider->object.get();
        for (int i = 0; i < 4; ++i) {
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
            PenetrationCallback cb;
            cb.filter = {m_layers.mask(c.collider->layer), false, o};
            cb.self = o;
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            if (m_near.covers(lo, hi)) {
                for (btCollisionObject* other : m_near.objects)
                    if (m_near.touches(other, lo, hi)) m_world.contactPairTest(o, other, cb);
            } else {
                m_world.contactTest(o, cb);
            }
            if (cb.depth < 1e-4f) break;
            pos += toWs(cb.push) * (float(cb.depth) + c.skin * 0.5f);
        }
        return pos;
    }

    // How far to advance along `dir` to stop `skin` short of the plane with normal n.
    static float advance(float hitDistance, Vec3 dir, Vec3 n, float skin) {
        float facing = std::max(-dot(dir, n), 0.1f);
        return std::max(0.0f, hitDistance - skin / facing);
    }

    // Slides `disp` along what it hits (up to four planes); steep surfaces are not climbed.
    Vec3 slide(const CharacterEntry& c, Vec3 pos, Vec3 disp, float cosSlope, std::uint32_t& flags) {
        Vec3 remaining = disp;
        for (int i = 0; i < 4; ++i) {
            float len = remaining.length();
            if (len < 1e-6f) break;
            Vec3 dir = remaining / len;
            SweepHit h = sweep(c, pos, remaining, c.skin);
            if (!h.hit) {
                pos += remaining;
                break;
            }
            float adv = std::min(len, advance(h.distance, dir, h.normal, c.skin));
            if (adv >= len) {
                pos += remaining;  // stopped short of it anyway
                break;
            }
            pos += dir * adv;
            Vec3 n = h.normal;
            Vec3 left = dir * (len - adv);
            if (n.y >= cosSlope) {
                // Walkable: follow the slope; a walk keeps its horizontal pace and climbs.
                if (disp.y == 0) left.y = -(n.x * left.x + n.z * left.z) / n.y;
                else left -= n * dot(left, n);
            } else {
                if (n.y < -0.5f) flags |= kCollidedAbove;
                else flags |= kCollidedSides;
                Vec3 nh = Vec3{n.x, 0, n.z}.normalized();
                if (nh.sqrLength() > 0.5f) left -= nh * dot(left, nh);  // along the wall, no climbing
                else left -= n * dot(left, n);
                left.y = std::min(left.y, std::max(0.0f, disp.y));
            }
            if (dot(left, disp) <= 0) break;
            remaining = left;
        }
        return pos;
    }

    // Gathers the solid colliders a move from `c`'s place could touch: everything the capsule
    // may reach going `reach` metres any way. Nothing when that is too far to be worth it.
    void gatherNearby(const CharacterEntry& c, float reach) {
        m_near.clear();
        if (!(reach < kNearbyReach)) return;
        btCollisionObject* o = c.collider->object.get();
        o->getCollisionShape()->getAabb(o->getWorldTransform(), m_near.lo, m_near.hi);
        m_near.lo -= btVector3(reach, reach, reach);
        m_near.hi += btVector3(reach, reach, reach);
        NearbyGather cb;
        cb.filter = {m_layers.mask(c.collider->layer), false, o};
        cb.out = &m_near.objects;
        m_broadphase.aabbTest(m_near.lo, m_near.hi, cb);
        m_near.active = true;
    }

    std::uint32_t move(CharacterEntry& c, Vec3 d) {
        ColliderEntry& e = *c.collider;
        btCollisionObject* o = e.object.get();
        Vec3 start = toWs(o->getWorldTransform().getOrigin());
        bool wasGrounded = c.flags & kCollidedBelow;
        float cosSlope = std::cos(c.slopeLimit * math::kDeg2Rad) - 1e-4f;
        Vec3 horizontal{d.x, 0, d.z};
        float horizontalLen = horizontal.length();
        // One broadphase query serves the whole move; a pass that leaves its box asks the world.
        float snapReach = wasGrounded ? std::max(c.stepOffset, horizontalLen * std::tan(c.slopeLimit * math::kDeg2Rad)) : 0.0f;
        gatherNearby(c, 2 * d.length() + 2 * c.stepOffset + snapReach + 8 * c.skin + c.radius);
        Vec3 pos = recover(c, start);
        std::uint32_t flags = kCollidedNone;
        float rise = std::max(d.y, 0.0f), fall = std::max(-d.y, 0.0f);

        // Up pass: the upward part of the move, plus the step height when walking on ground.
        float lift = (wasGrounded && horizontalLen > 1e-6f) ? c.stepOffset : 0.0f;
        float lifted = 0;
        if (rise + lift > 0) {
            SweepHit h = sweep(c, pos, Vec3::up() * (rise + lift), c.skin);
            float up = rise + lift;
            if (h.hit) {
                up = std::min(up, advance(h.distance, Vec3::up(), h.normal, c.skin));
                if (up < rise) flags |= kCollidedAbove;
            }
            pos.y += up;
            lifted = std::max(0.0f, up - rise);
        }

        // Side pass.
        if (horizontalLen > 1e-6f) pos = slide(c, pos, horizontal, cosSlope, flags);

        // Down pass: the downward part, what the step lifted, and a snap that keeps a grounded
        // character on the ground down slopes and steps.
        float drop = fall + lifted;
        float snap = (wasGrounded && d.y <= 0) ? std::max(c.stepOffset, horizontalLen * std::tan(c.slopeLimit * math::kDeg2Rad)) : 0.0f;
        if (drop + snap > 0) {
            SweepHit h = sweep(c, pos, Vec3::down() * (drop + snap), c.skin);
            if (h.hit && (h.normal.y >= cosSlope || standsOnEdge(c, pos, h, cosSlope))) {
                pos.y -= std::min(drop + snap, advance(h.distance, Vec3::down(), h.normal, c.skin));
                flags |= kCollidedBelow;
            } else if (h.hit && h.distance <= drop) {
                // Too steep to stand on: slide down along it.
                float adv = std::min(drop, advance(h.distance, Vec3::down(), h.normal, c.skin));
                pos.y -= adv;
                flags |= kCollidedSides;
                Vec3 left = Vec3::down() * (drop - adv);
                left -= h.normal * dot(left, h.normal);
                pos = slide(c, pos, left, cosSlope, flags);
            } else {
                pos.y -= drop;
            }
        }

        m_near.clear();
        place(e, pos, Quat::identity());
        return flags;
    }

    // --- Events --------------------------------------------------------------------------------
    static bool isDynamic(const ColliderEntry& e) { return e.body && !e.body->effectiveKinematic(); }
    static bool isMover(const ColliderEntry& e) { return e.body || e.character; }

    static Vec3 velocityBefore(const ColliderEntry& e) {
        if (!e.body) return {};
        if (!e.body->effectiveKinematic()) return e.body->preStepVelocity;
        return toWs(e.rigid()->getLinearVelocity());  // derived from its motion during the step
    }

    // The overlapping pairs of the grid's colliders (an awareness sphere and another), sorted, as
    // the broadphase and the dispatcher would have found them: layers that meet, a pair the
    // dispatcher wants, the exact round test, and the same collider first. The grid lists the
    // candidate pairs with room to spare (kAwarenessSkin), and the list is made again once a
    // collider has moved half its room, or the colliders changed. Until then a pair whose centres
    // were deep enough inside (see surelyTouching) touches whatever its colliders do, so each step
    // tests only the others, the ones near an edge. Each of those remembers whether it touched at
    // the last step, so only the pairs that came and went this step are listed
    // (m_awarenessEnters, m_awarenessExits), sorted.
    void collectAwareness() {
        m_awarenessEnters.clear();
        m_awarenessExits.clear();
        ++m_stepsListed;
        const bool fresh = m_awarenessStale || measureDrift();
        if (fresh) listCandidates();
        for (AwarenessCandidate& c : m_candidates) {
            if (!fresh && m_drift[c.a] + m_drift[c.b] < c.slack) continue;  // it cannot have changed
            const bool now = touching(c);
            if (now == c.touched) continue;
            c.touched = now;
            c.slack = 0;  // no longer as it was listed: its slack says nothing now
            (now ? m_awarenessEnters : m_awarenessExits).push_back(c.record);
        }
        // A new list's own enters and exits came first: put them in order with the rest.
        std::sort(m_awarenessEnters.begin(), m_awarenessEnters.end());
        std::sort(m_awarenessExits.begin(), m_awarenessExits.end());
    }

    bool touching(const AwarenessCandidate& c) const {
        const GridItem& a = m_gridItems[c.a];
        const GridItem& b = m_gridItems[c.b];
        const btScalar apart = (a.origin - b.origin).length2();
        if (c.spheres) {
            // roundShapesOverlap's own arithmetic for two spheres, on the kept origins.
            const btScalar reach = a.reach + b.reach;
            return apart < reach * reach;
        }
        // Bounding spheres a hair wide first: most pairs in the room are apart. A centre (a point
        // of the capsule or box) well inside the sphere touches.
        const btScalar reach = (a.reach + b.reach) * btScalar(1.001) + btScalar(1e-4);
        if (!(apart < reach * reach)) return false;
        const btScalar inside = (a.sphere ? a.reach : b.reach) * btScalar(0.999);
        return apart < inside * inside || quickOverlap(*a.entry->object, *b.entry->object);
    }

    // How far a pair listed near an edge may drift before it can change (see AwarenessCandidate):
    // two spheres, by their gap either way; a sphere and a capsule or box, while the other's
    // centre stays inside the sphere, or its bounding sphere outside.
    static float slackOf(const GridItem& a, const GridItem& b) {
        constexpr btScalar kHair = btScalar(1e-3);  // rounding never decides a pair with slack
        const btScalar apart = (a.listedAt - b.listedAt).length();
        btScalar room = 0;
        if (a.sphere && b.sphere) {
            room = std::abs(apart - (a.reach + b.reach));
        } else {
            const btScalar radius = a.sphere ? a.reach : b.reach, other = a.sphere ? b.reach : a.reach;
            if (apart < radius) room = radius - apart;
            else if (apart > radius + other) room = apart - (radius + other);
        }
        return float(std::max(room - kHair, btScalar(0)));
    }

    // Whether a pair touches as long as neither collider moves more than half the room from where
    // it was listed: two spheres deep in each other, or the centre of a capsule or box (a point of
    // it) deep inside the sphere. One of a grid pair is always an awareness sphere.
    static bool surelyTouching(const GridItem& a, const GridItem& b) {
        const btScalar apart = (a.listedAt - b.listedAt).length();
        const btScalar room = (a.skin + b.skin) * btScalar(0.5);
        if (a.sphere && b.sphere) return apart < a.reach + b.reach - room;
        const GridItem& round = a.sphere ? a : b;
        return apart < round.reach - room;
    }

    // How far each listed collider went from where it was listed (m_drift); whether one went past
    // half its room, so that the list must be made again.
    bool measureDrift() {
        m_drift.resize(m_gridItems.size());
        bool past = false;
        for (std::uint32_t i : m_candidateItems) {
            const GridItem& g = m_gridItems[i];
            const btScalar half = g.skin * btScalar(0.5);
            const btScalar drift2 = (g.origin - g.listedAt).length2();
            past |= drift2 > half * half;
            m_drift[i] = float(std::sqrt(drift2));
        }
        return past;
    }

    static bool byRecord(const AwarenessCandidate& x, const AwarenessCandidate& y) { return x.record < y.record; }

    // Lists the pair of two grid colliders whose listed spheres may meet, if the broadphase and
    // the dispatcher would have wanted it: near an edge, or surely touching.
    void offerPair(std::uint32_t ia, std::uint32_t ib, std::vector<AwarenessCandidate>& edge,
                   std::vector<AwarenessCandidate>& sure) const {
        const GridItem& a = m_gridItems[ia];
        const GridItem& b = m_gridItems[ib];
        if (!(a.group & b.mask) || !(b.group & a.mask)) return;  // as the broadphase filters
        // What the dispatcher asks: grid colliders are always awake (kinematic or characters)
        // and one is a trigger on a body, so only an ignored pair is left out.
        if (a.ignores & ignoreBit(b.entry)) {
            const std::vector<ColliderEntry*>& ignored = a.entry->ignored;
            if (std::find(ignored.begin(), ignored.end(), b.entry) != ignored.end()) return;
        }
        // As the dispatcher lists them: the broadphase's first proxy, unless the other is the trigger.
        const bool aFirst = a.proxy < b.proxy ? a.trigger : !b.trigger;
        const std::uint64_t lo = std::min(a.key, b.key), hi = std::max(a.key, b.key);
        AwarenessCandidate c{{lo, hi, aFirst ? a.id : b.id, aFirst ? b.id : a.id}, ia, ib};
        c.spheres = a.sphere && b.sphere;
        if (surelyTouching(a, b)) {
            sure.push_back(c);
        } else {
            c.slack = slackOf(a, b);
            edge.push_back(c);
        }
    }

    // Takes the touching state of the pairs in sorted `before` over to the sorted new lists:
    // near-edge pairs keep it, sure pairs that did not touch enter, pairs no longer listed exit.
    void carryOver(const std::vector<PairRecord>& before, std::vector<AwarenessCandidate>& edge,
                   const std::vector<AwarenessCandidate>& sure) {
        auto e = edge.begin();
        auto s = sure.begin();
        for (const PairRecord& p : before) {
            while (s != sure.end() && s->record < p) m_awarenessEnters.push_back((s++)->record);
            if (s != sure.end() && s->record.sameAs(p)) {
                ++s;
                continue;
            }
            while (e != edge.end() && e->record < p) ++e;
            if (e != edge.end() && e->record.sameAs(p)) e->touched = true;
            else m_awarenessExits.push_back(p);  // no longer a candidate, so apart
        }
        for (; s != sure.end(); ++s) m_awarenessEnters.push_back(s->record);
    }

    void listCandidates() {
        m_awarenessStale = false;
        // The pairs touching now, sorted as the lists were: the new lists take them over.
        std::sort(m_forgottenKeys.begin(), m_forgottenKeys.end());
        std::sort(m_forgottenPairs.begin(), m_forgottenPairs.end());
        std::vector<PairRecord> nearEdge, sure, touched;
        for (const AwarenessCandidate& c : m_candidates)
            if (c.touched && !forgotten(c.record)) nearEdge.push_back(c.record);
        for (const AwarenessCandidate& c : m_surelyTouching)
            if (!forgotten(c.record)) sure.push_back(c.record);
        std::merge(nearEdge.begin(), nearEdge.end(), sure.begin(), sure.end(), std::back_inserter(touched));
        m_forgottenKeys.clear();
        m_forgottenPairs.clear();
        m_candidates.clear();
        m_surelyTouching.clear();
        m_candidateItems.clear();
        if (!m_gridOrdered) {  // pairs come out in key order when the items are in it
            std::sort(m_gridItems.begin(), m_gridItems.end(), [](const GridItem& a, const GridItem& b) { return a.key < b.key; });
            for (std::uint32_t i = 0; i < m_gridItems.size(); ++i) m_gridItems[i].entry->gridSlot = i;
            m_gridOrdered = true;
        }
        std::uint32_t seen = 0;  // layers some awareness sphere meets
        for (const GridItem& g : m_gridItems)
            if (g.awareness) seen |= g.mask;
        m_spheres.clear();
        for (std::uint32_t i = 0; i < m_gridItems.size(); ++i) {
            GridItem& g = m_gridItems[i];
            if (!g.awareness && !(g.group & seen)) continue;
            // Room for as far as it went a step since the last list, for kListSteps of them.
            const btScalar pace = (g.origin - g.listedAt).length() / btScalar(std::max(m_stepsListed, 1));
            g.skin = g.skin > 0 ? std::clamp(2 * pace * btScalar(kListSteps), kAwarenessSkin, kMaxSkin) : kAwarenessSkin;
            g.listedAt = g.origin;
            m_candidateItems.push_back(i);
            // Each side widened by half its room, so a pair is listed while its gap is under theirs.
            m_spheres.push_back({toWs(g.listedAt), float(g.reach + g.skin * btScalar(0.5)), g.awareness});
        }
        m_stepsListed = 0;
        m_grid.forEachNearPair(m_spheres, [&](std::uint32_t i, std::uint32_t j) {
            offerPair(m_candidateItems[i], m_candidateItems[j], m_candidates, m_surelyTouching);
        });
        // Grouped by the lower key already; each group wants its higher keys in order.
        for (std::vector<AwarenessCandidate>* list : {&m_candidates, &m_surelyTouching})
            for (auto run = list->begin(); run != list->end();) {
                auto end = std::find_if(run, list->end(), [&](const AwarenessCandidate& c) { return c.record.lo != run->record.lo; });
                std::sort(run, end, byRecord);
                run = end;
            }
        carryOver(touched, m_candidates, m_surelyTouching);
    }

    void collectEvents() {
        struct Contact {
            PairRecord pair;
            Vec3 point, normal;
            float impulse;
        };
        std::vector<PairRecord> triggers;
        std::vector<Contact> contacts;
        int n = m_dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = m_dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            ColliderEntry* a = entryOf(m->getBody0());
            ColliderEntry* b = entryOf(m->getBody1());
            if (!a || !b) continue;
            if (a->trigger || b->trigger) {
                // Two resting colliders never trigger: one side must move (a body or a character).
                if (!isMover(*a) && !isMover(*b)) continue;
                bool touching = false;
                for (int j = 0; j < points && !touching; ++j) touching = m->getContactPoint(j).getDistance() < 0;
                if (touching) triggers.push_back(a->trigger ? makePair(*a, *b) : makePair(*b, *a));
                continue;
            }
            if (!isDynamic(*a) && !isDynamic(*b)) continue;
            bool touching = false;
            float impulse = 0;
            int deepest = 0;
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                touching |= p.getDistance() < 0 || p.getAppliedImpulse() > 0;
                impulse += p.getAppliedImpulse();
                if (p.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
            }
            if (!touching) continue;
            const btManifoldPoint& p = m->getContactPoint(deepest);
            contacts.push_back({makePair(*a, *b), toWs((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                toWs(p.m_normalWorldOnB), impulse});
        }

        for (const auto& [a, b] : m_dispatcher.roundTriggers) triggers.push_back(a->trigger ? makePair(*a, *b) : makePair(*b, *a));
        m_dispatcher.roundTriggers.clear();
        std::sort(triggers.begin(), triggers.end());
        triggers.erase(std::unique(triggers.begin(), triggers.end(), [](auto& x, auto& y) { return x.sameAs(y); }),
                       triggers.end());
        std::sort(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) { return x.pair < y.pair; });
        contacts.erase(std::unique(contacts.begin(), contacts.end(),
                                   [](const Contact& x, const Contact& y) { return x.pair.sameAs(y.pair); }),
                       contacts.end());

        auto contains = [](const std::vector<PairRecord>& v, const PairRecord& p) {
            return std::binary_search(v.begin(), v.end(), p);
        };
        // The broadphase's trigger pairs and the grid's are apart, so each side has its own
        // memory of the last step. A pair that moved from one side to the other (a collider
        // that became dynamic, say) came to one and left the other: it neither enters nor exits.
        std::vector<PairRecord> enters, exits;
        forEachMissing(triggers, m_prevTriggers, [&](const PairRecord& p) { enters.push_back(p); });
        forEachMissing(m_prevTriggers, triggers, [&](const PairRecord& p) { exits.push_back(p); });
        m_prevTriggers = std::move(triggers);
        dropShared(enters, m_awarenessExits);
        dropShared(exits, m_awarenessEnters);
        // All enters, then all exits, each in pair order, as one list's difference would give.
        mergeInOrder(enters, m_awarenessEnters, [&](const PairRecord& p) { pushTrigger(p, true); });
        mergeInOrder(exits, m_awarenessExits, [&](const PairRecord& p) { pushTrigger(p, false); });

        std::vector<PairRecord> touching;
        touching.reserve(contacts.size());
        for (const Contact& c : contacts) {
            touching.push_back(c.pair);
            if (contains(m_prevContacts, c.pair)) continue;
            const ColliderEntry* a = m_colliders.get(c.pair.first);
            const ColliderEntry* b = m_colliders.get(c.pair.second);
            CollisionEvent ev;
            ev.a = a->id;
            ev.b = b->id;
            ev.valueA = a->userValue;
            ev.valueB = b->userValue;
            ev.point = c.point;
            ev.normal = c.normal;
            ev.relativeVelocity = velocityBefore(*a) - velocityBefore(*b);
            ev.impulse = c.impulse;
            m_events.collisions.push_back(ev);
        }
        m_prevContacts = std::move(touching);
    }

    void pushTrigger(const PairRecord& p, bool entered) {
        const ColliderEntry* t = m_colliders.get(p.first);
        const ColliderEntry* o = m_colliders.get(p.second);
        if (!t || !o) return;
        m_events.triggers.push_back({t->id, o->id, t->userValue, o->userValue, entered});
    }

    void forgetPair(const ColliderEntry& a, const ColliderEntry& b) {
        std::uint64_t x = std::min(a.id.key(), b.id.key()), y = std::max(a.id.key(), b.id.key());
        auto same = [&](const PairRecord& p) { return p.lo == x && p.hi == y; };
        std::erase_if(m_prevTriggers, same);
        std::erase_if(m_prevContacts, same);
        if (a.inGrid && b.inGrid) forgetInGrid(x, y);
    }

    // Drops remembered overlaps of a collider that leaves, so it sends no exit later.
    void forgetPairs(const ColliderEntry& e) {
        std::uint64_t k = e.id.key();
        auto involves = [k](const PairRecord& p) { return p.lo == k || p.hi == k; };
        std::erase_if(m_prevTriggers, involves);
        std::erase_if(m_prevContacts, involves);
        if (e.inGrid) forgetInGrid(k, 0);
    }

    // The grid's list is made again before the next step, and drops these without exits.
    void forgetInGrid(std::uint64_t key, std::uint64_t other) {
        if (other) m_forgottenPairs.push_back({key, other});
        else m_forgottenKeys.push_back(key);
        m_awarenessStale = true;
    }
    // Sorted once per new list, as many animals may leave at once.
    bool forgotten(const PairRecord& p) const {
        auto has = [](const auto& v, const auto& x) { return std::binary_search(v.begin(), v.end(), x); };
        return has(m_forgottenKeys, p.lo) || has(m_forgottenKeys, p.hi) || has(m_forgottenPairs, std::pair{p.lo, p.hi});
    }

    BroadphasePairFilter m_pairFilter;  // before the broadphase, which keeps a pointer to it
    btDefaultCollisionConfiguration m_config;
    EventPairsDispatcher m_dispatcher;
    SplitBroadphase m_broadphase{broadphaseKind};
    btSequentialImpulseConstraintSolver m_solver;
    MovedBoxesWorld m_world;

    PhysicsSlots<ColliderTag, ColliderEntry> m_colliders;
    PhysicsSlots<BodyTag, BodyEntry> m_bodies;
    PhysicsSlots<CharacterTag, CharacterEntry> m_characters;
    LayerMatrix m_layers;
    bool m_queriesHitTriggers = true;
    PhysicsEvents m_events;
    std::vector<PairRecord> m_prevTriggers;
    std::vector<PairRecord> m_prevContacts;
    std::vector<ColliderEntry*> m_grids;  // heightfield colliders, walked by rays directly
    std::array<int, 32> m_objectsPerLayer{};
    std::uint32_t m_objectLayers = 0;  // layers with a collider in the world that is not a heightfield
    Nearby m_near;                     // during a character move only
    std::vector<GridItem> m_gridItems;      // colliders in the world and the grid, see isAwareness
    bool m_gridOrdered = true;              // whether m_gridItems is in key order
    bool m_awarenessStale = true;           // whether m_candidates must be listed again
    std::vector<std::uint32_t> m_candidateItems;  // the items the grid last listed pairs of
    std::vector<SphereGrid::Sphere> m_spheres;    // theirs, in the same order
    std::vector<AwarenessCandidate> m_candidates;  // pairs that may touch, near an edge, sorted by record
    std::vector<AwarenessCandidate> m_surelyTouching;  // the rest of the listed pairs, sorted
    int m_stepsListed = 0;                        // steps since the list was made
    std::vector<float> m_drift;                   // per item: metres from where it was listed
    SphereGrid m_grid;
    std::vector<PairRecord> m_awarenessEnters, m_awarenessExits;  // of the last step, sorted
    // Colliders and pairs (lower key first) whose overlaps were forgotten since the list was made.
    std::vector<std::uint64_t> m_forgottenKeys;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_forgottenPairs;
};

}  // namespace

std::unique_ptr<PhysicsServer> createBulletPhysics() { return std::make_unique<BulletPhysicsServer>(); }

}  // namespace ws

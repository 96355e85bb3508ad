// Bullet's tree broadphase, with the colliders that only the physics server moves and that meet
// each other in its own grid (animals' awareness spheres, hit zones, trigger boxes) kept in trees
// of their own.
//
// Bullet looks for new pairs each time a box leaves its padding, by a search of every tree. In a
// herd most of what such a search meets is pairs nobody keeps: a hit zone inside a dozen
// awareness spheres, an awareness sphere over a whole herd. Here each kind of collider searches
// only the trees whose colliders it may pair with (see searches()), and the grid colliders never
// move to Bullet's tree of resting boxes, whose way back costs a second re-fit.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>

namespace ws {

class SplitBroadphase final : public btDbvtBroadphase {
public:
    // Where a collider's box lives. Shared: Bullet's own trees (dynamic bodies, big or odd
    // shapes, trigger zones, the rest). The others hold colliders that only the server moves and
    // that meet awareness spheres in its grid: kinematic solids and triggers, solid scenery
    // without a body, and the awareness spheres themselves.
    enum class Kind { Shared, Solid, Trigger, Scenery, Sphere };
    // The kind of a collision object (the proxy's client object); decided as it joins the world.
    using Classify = Kind (*)(const void* clientObject);

    explicit SplitBroadphase(Classify classify) : m_classify(classify) {}

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

    // Which kinds a kind may pair with. Pairs left out are ones the server's filter turns down:
    // solids and scenery that only the server moves never pair with each other (no dynamic body,
    // no trigger), and awareness spheres meet the other grid colliders in the grid.
    static constexpr bool searches(Kind a, Kind b) {
        if (a == Kind::Shared || b == Kind::Shared) return true;
        if (a == Kind::Sphere || b == Kind::Sphere) return false;
        return a == Kind::Trigger || b == Kind::Trigger;
    }

private:
    static constexpr int kOwnTrees = 4;  // Solid, Trigger, Scenery, Sphere
    // A proxy in one of our trees has a stage past Bullet's own (0..STAGECOUNT).
    static constexpr int kFirstOwnStage = STAGECOUNT + 1;
    static int ownTree(const btDbvtProxy* p) { return p->stage - kFirstOwnStage; }  // < 0: Bullet's
    static Kind kindOfTree(int t) { return Kind(t + 1); }

    // Adds the pairs of `proxy` with every leaf of the trees its kind searches that meets `volume`.
    void findPairs(btDbvtProxy* proxy, Kind kind, const btDbvtVolume& volume, bool inShared);

    Classify m_classify;
    std::array<btDbvt, kOwnTrees> m_trees;
};

}  // namespace ws

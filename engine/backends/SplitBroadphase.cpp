/*
 * Extends Bullet's broadphase with four extra trees and keeps the base class's pair cache, id
 * counter and clean-up flag in common use. The kind chosen in createProxy is written into the
 * proxy's stage, and destroyProxy and setAabb read it back to decide between Bullet's code and the
 * extra trees. A new or re-fitted proxy goes through findPairs, which searches the trees its kind
 * may pair with. Ray and box queries, bounds and upkeep run the base version and cover the extra
 * trees too.
 */
#include "engine/backends/SplitBroadphase.h"

namespace ws {
namespace {

// Adds a pair of each leaf met and the searching proxy, as Bullet's own search does.
struct PairFinder final : btDbvt::ICollide {
    btDbvtBroadphase* broadphase;
    btDbvtProxy* proxy;
    PairFinder(btDbvtBroadphase* b, btDbvtProxy* p) : broadphase(b), proxy(p) {}
    void Process(const btDbvtNode* leaf) override {
        // The proxy is already in its tree when the search runs, so it would otherwise be paired
        // with itself.
        if (leaf == proxy->leaf) return;
        broadphase->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(leaf->data), proxy);
        ++broadphase->m_newpairs;
    }
};

// Passes the proxy behind a leaf to the caller's ray callback, so hits in the extra trees arrive
// like those in Bullet's.
struct RayLeaves final : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    explicit RayLeaves(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
};

struct BoxLeaves final : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit BoxLeaves(btBroadphaseAabbCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
};

}  // namespace

void SplitBroadphase::findPairs(btDbvtProxy* proxy, Kind kind, const btDbvtVolume& volume, bool inShared) {
    PairFinder finder(this, proxy);
    // False when the base class has just searched its own two trees for this proxy; searching them
    // again would repeat that work.
    if (inShared) {
        m_sets[1].collideTV(m_sets[1].m_root, volume, finder);
        m_sets[0].collideTV(m_sets[0].m_root, volume, finder);
    }
    // A Solid proxy, for instance, searches only the Trigger tree here, a Trigger searches Solid,
    // Trigger and Scenery, and a Sphere searches none. A Shared proxy searches all four.
    for (int t = 0; t < kOwnTrees; ++t)
        if (searches(kind, kindOfTree(t))) m_trees[std::size_t(t)].collideTV(m_trees[std::size_t(t)].m_root, volume, finder);
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int group, int mask, btDispatcher* dispatcher) {
    const Kind kind = m_classify(userPtr);
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (kind == Kind::Shared) {
        // Bullet's own search covers its trees.
        auto* proxy = static_cast<btDbvtProxy*>(
            btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
        findPairs(proxy, kind, box, false);
        return proxy;
    }
    // The memory comes from Bullet's aligned allocator and must go back through btAlignedFree, as
    // destroyProxy does.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
    const int t = int(kind) - 1;
    // This is the mark ownTree reads back. Trigger has the value 2, so t is 1, the stage is
    // kFirstOwnStage + 1 and ownTree returns 1 again.
    proxy->stage = kFirstOwnStage + t;
    // Ids come from the base class's counter, so they do not clash with those of proxies in
    // Bullet's trees; the pair cache tells pairs apart by them.
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_trees[std::size_t(t)].insert(box, proxy);
    findPairs(proxy, kind, box, true);
    return proxy;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    const int t = ownTree(proxy);
    if (t < 0) {
        btDbvtBroadphase::destroyProxy(absProxy, dispatcher);
        return;
    }
    m_trees[std::size_t(t)].remove(proxy->leaf);
    // The cached pairs point at the proxy, so they are removed before its memory is freed.
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void SplitBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    const int t = ownTree(proxy);
    if (t < 0) {
        // Bullet's own move; it marks a re-fit (and its search of its trees) by asking for a clean-up.
        const bool cleanup = m_needcleanup;
        // The flag is cleared so that finding it set after the call can only mean a re-fit. The
        // saved value is merged back below, or a clean-up requested earlier would be lost.
        m_needcleanup = false;
        btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
        const bool refitted = m_needcleanup;
        m_needcleanup = cleanup || refitted;
        if (refitted) findPairs(proxy, Kind::Shared, proxy->leaf->volume, false);
        return;
    }
    // Bullet's re-fit of a moving box: padded, and stretched ahead by the prediction.
    btDbvt& tree = m_trees[std::size_t(t)];
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool refitted = true;
    if (Intersect(proxy->leaf->volume, box)) {
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        // Each axis is stretched by half the box's size times m_prediction, towards the side the
        // minimum corner moved to. With m_prediction at 0.5, a box 4 wide gets 1 more on that
        // side.
        btVector3 velocity((proxy->m_aabbMax - proxy->m_aabbMin) / 2 * m_prediction);
        for (int i = 0; i < 3; ++i)
            if (delta[i] < 0) velocity[i] = -velocity[i];
        // Returns false, leaving the tree alone, while the stored padded volume still contains the
        // new box.
        refitted = tree.update(proxy->leaf, box, velocity, gDbvtMargin);
    } else {
        tree.update(proxy->leaf, box);  // a jump: fitted tight, as Bullet does
    }
    // The proxy keeps the exact box while the leaf holds the padded one. The next call measures
    // its movement from these values, so they are updated even without a re-fit.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    // Without a re-fit the leaf's volume is unchanged, so the pairs found for it still cover the
    // box and no search is needed.
    if (refitted) {
        m_needcleanup = true;
        findPairs(proxy, kindOfTree(t), proxy->leaf->volume, true);
    }
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
    RayLeaves leaves(callback);
    for (btDbvt& tree : m_trees)
        tree.rayTestInternal(tree.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                             callback.m_lambda_max, aabbMin, aabbMax, m_rayTestStacks[0], leaves);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    BoxLeaves leaves(callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (btDbvt& tree : m_trees) tree.collideTV(tree.m_root, bounds, leaves);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Bullet keeps its moving tree in shape by one pass of re-insertion a step.
    for (btDbvt& tree : m_trees) tree.optimizeIncremental(1);
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    // With both of its trees empty, the base class reports a placeholder box at the origin. The
    // first non-empty tree must then replace it, because merging would pull the origin into the
    // bounds. If all the trees are empty, the base result stands.
    const bool sharedEmpty = m_sets[0].empty() && m_sets[1].empty();
    bool first = sharedEmpty;
    for (const btDbvt& tree : m_trees) {
        if (tree.empty()) continue;
        if (first) {
            aabbMin = tree.m_root->volume.Mins();
            aabbMax = tree.m_root->volume.Maxs();
            first = false;
        } else {
            aabbMin.setMin(tree.m_root->volume.Mins());
            aabbMax.setMax(tree.m_root->volume.Maxs());
        }
    }
}

// The base class looks only at its own two trees and restarts the id counter. Doing so while a
// proxy lives in an extra tree would let a later proxy receive the same id.
void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    // Bullet resets only an empty broadphase; ours must be empty too.
    for (const btDbvt& tree : m_trees)
        if (!tree.empty()) return;
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace ws

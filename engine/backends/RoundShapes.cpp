/*
 * Answers overlap questions from world transforms and shape dimensions alone, keeping no state
 * between calls. A caller asks hasQuickOverlap first, because quickOverlap casts the shapes on the
 * strength of that answer and does not check them again. Two round shapes go through coreOf, which
 * reduces them to segments with radii, and then segmentDistance2. A sphere and a box are compared
 * in the box's local space instead. Distances stay squared, so no root is taken, and the
 * comparisons are strict: shapes that exactly touch do not overlap.
 */
#include "engine/backends/RoundShapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace ws {

namespace {

struct Core {
    btVector3 a, b;  // the segment's ends (the same point for a sphere)
    btScalar radius;
};

// Whatever is not a sphere is cast to a capsule, so the object must already satisfy isRoundShape.
Core coreOf(const btCollisionObject& o) {
    const btTransform& t = o.getWorldTransform();
    const btCollisionShape* s = o.getCollisionShape();
    if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return {t.getOrigin(), t.getOrigin(), static_cast<const btSphereShape*>(s)->getRadius()};
    auto* c = static_cast<const btCapsuleShape*>(s);
    // The basis column of the up axis is the capsule's axis in world space. An unrotated capsule
    // at the origin with up axis 1 and half height 2 gets the ends (0,-2,0) and (0,2,0).
    btVector3 half = t.getBasis().getColumn(c->getUpAxis()) * c->getHalfHeight();
    return {t.getOrigin() - half, t.getOrigin() + half, c->getRadius()};
}

// Squared distance between segments p1-q1 and p2-q2 (either may be a point).
btScalar segmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    const btScalar eps = btScalar(1e-12);
    btScalar s = 0, t = 0;
    // Lengths at or below eps count as points, which keeps the divisions by a and e below away
    // from zero.
    if (a <= eps && e <= eps) return r.length2();
    if (a <= eps) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= eps) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            // Parallel segments make denom vanish; any s will do then, so 0 is taken and t is
            // worked out from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            // This t belongs to the s just found. If it falls off the second segment it is pinned
            // to that end and s is solved again. For (0,0,0)-(2,0,0) against (3,1,0)-(3,3,0), s
            // clamps from 1.5 to 1, t is -0.5 and becomes 0, s stays 1, and the squared distance
            // is 2.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

}  // namespace

bool isRoundShape(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool roundShapesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const Core ca = coreOf(a), cb = coreOf(b);
    const btScalar reach = ca.radius + cb.radius;
    return segmentDistance2(ca.a, ca.b, cb.a, cb.b) < reach * reach;
}

bool hasQuickOverlap(const btCollisionShape& a, const btCollisionShape& b) {
    if (isRoundShape(a) && isRoundShape(b)) return true;
    const int ta = a.getShapeType(), tb = b.getShapeType();
    return (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) || (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE);
}

bool quickOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const bool aBox = a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (!aBox && b.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return roundShapesOverlap(a, b);
    const btCollisionObject& boxObject = aBox ? a : b;
    const btCollisionObject& sphereObject = aBox ? b : a;
    const auto* box = static_cast<const btBoxShape*>(boxObject.getCollisionShape());
    const auto* sphere = static_cast<const btSphereShape*>(sphereObject.getCollisionShape());
    // The same rounded box Bullet's own sphere-box test measures against.
    const btVector3 centre = boxObject.getWorldTransform().invXform(sphereObject.getWorldTransform().getOrigin());
    const btVector3& half = box->getHalfExtentsWithoutMargin();
    // Clamping the centre to the half extents gives the closest point of the box core. A centre
    // inside the core is its own closest point, so the distance is 0.
    btVector3 nearest = centre;
    nearest.setMax(-half);
    nearest.setMin(half);
    const btScalar reach = sphere->getRadius() + box->getMargin();
    return (centre - nearest).length2() < reach * reach;
}

}  // namespace ws

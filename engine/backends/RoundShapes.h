// Overlap of Bullet spheres and capsules without a contact manifold: each is a core segment (a
// point for a sphere) swollen by its radius, so two overlap when their cores come closer than
// the sum of the radii. A sphere against a box is its centre against the box's core (the box less
// its margin) swollen by both. Trigger volumes only ask whether they overlap, and this answers
// that for a fraction of what the general convex test costs.
#pragma once

class btCollisionObject;
class btCollisionShape;

namespace ws {

/// A sphere or a capsule about any axis.
bool isRoundShape(const btCollisionShape& shape);
/// Whether two objects with round shapes (at their world transforms) interpenetrate.
bool roundShapesOverlap(const btCollisionObject& a, const btCollisionObject& b);
/// Whether quickOverlap can settle a pair of these shapes: both round, or a sphere and a box.
bool hasQuickOverlap(const btCollisionShape& a, const btCollisionShape& b);
/// Whether two objects interpenetrate, for shapes hasQuickOverlap accepts.
bool quickOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace ws

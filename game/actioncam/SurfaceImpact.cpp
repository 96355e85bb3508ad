/*
 * Chooses between two effect objects by the tag of the surface behind the impact. onStart probes
 * for a collider once and hands its tag to Dress, which switches both objects together.
 */
#include "game/actioncam/SurfaceImpact.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

namespace wildscope {

void SurfaceImpact::onStart() {
    const ws::Transform& t = transform();
    ws::RaycastHit hit;
    // Starting 0.25 in front and casting 0.5 backwards covers 0.25 on each side of the object's
    // position, so a surface lying exactly there is crossed, not started from.
    const ws::Vec3 from = t.position() + t.forward() * (kProbe * 0.5f);
    const bool found = ws::Physics::raycast(from, -t.forward(), hit, kProbe) && hit.collider;
    // A miss passes an empty tag, which with the default WoodTag shows dust.
    Dress(found ? hit.collider->object().tag() : std::string());
}

void SurfaceImpact::Dress(const std::string& tag) {
    const bool wood = tag == WoodTag;
    if (Splinters) Splinters->setActive(wood);
    if (Dust) Dust->setActive(!wood);
}

void SurfaceImpact::reflect(ws::TypeBuilder<SurfaceImpact>& t) {
    t.field("WoodTag", &SurfaceImpact::WoodTag).field("Dust", &SurfaceImpact::Dust).field("Splinters", &SurfaceImpact::Splinters)
        .method("Dress", &SurfaceImpact::Dress);
}

}  // namespace wildscope

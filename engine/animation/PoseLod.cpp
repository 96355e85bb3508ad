/*
 * Turns the distance to the nearest camera, scaled by its zoom, into the number of frames between
 * pose writes.
 */
#include "engine/animation/PoseLod.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

namespace ws {

void PoseLod::refresh(const Engine& e) {
    m_views.clear();
    static const float kDefaultHalfFov = std::tan(30.0f * math::kDeg2Rad);
    for (Camera* c : e.findObjectsOfType<Camera>()) {
        // The clamp keeps the tangent positive and finite. A 30-degree view gives about 0.46, so
        // 100 m counts as 46 m.
        const float half = std::tan(math::clamp(c->fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
        m_views.push_back({c->transform().position(), half / kDefaultHalfFov, c->farClipPlane});
    }
}

float PoseLod::viewDistance(Vec3 p) const {
    if (m_views.empty()) return 0;
    // Squared, with one root at the end: every animal asks this every frame.
    float nearest = INFINITY;
    for (const View& v : m_views) {
        const float d2 = (p - v.position).sqrLength();
        if (d2 <= v.farClip * v.farClip) nearest = std::min(nearest, d2 * v.zoom * v.zoom);
    }
    return std::sqrt(nearest);
}

int PoseLod::interval(Vec3 p, float lodDistance) const {
    // Written as a negation so that a NaN distance also means every frame.
    if (!(lodDistance > 0) || m_views.empty()) return 1;
    const float nearest = viewDistance(p);
    if (nearest <= lodDistance) return 1;
    // Beyond all far planes the distance is infinite, which gives 4.
    return nearest <= 2 * lodDistance ? 2 : 4;
}

}  // namespace ws

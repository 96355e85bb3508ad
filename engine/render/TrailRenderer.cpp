/*
 * Mirrors the component's settings to a trail on the render server. push() sends a fresh
 * description and then the position, creating the trail when needed; release() frees it, and
 * clear() only sets a flag that the next push() acts on.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderModule.h"

namespace ws {

void TrailRenderer::clear() { m_clearRequested = true; }

void TrailRenderer::push(RenderModule& m, uint8_t) {
    RenderServer& s = m.server();
    TrailDesc d;
    d.time = time;
    d.minVertexDistance = minVertexDistance;
    d.startWidth = startWidth;
    d.endWidth = endWidth;
    Color tint = material ? material->color : Color::white();
    d.startColor = startColor * tint;
    d.endColor = endColor * tint;
    d.layer = object().layer();
    d.emitting = emitting && isActiveAndEnabled();
    d.visible = isActiveAndEnabled();
    if (s.trail(m_id)) s.setTrail(m_id, d);
    else m_id = s.createTrail(d);
    // Cleared before the position is set, so the position sent in this pass is not dropped with
    // the old points.
    if (m_clearRequested) {
        s.clearTrail(m_id);
        m_clearRequested = false;
    }
    // Every pass: the head's time stays current while it rests.
    s.setTrailPosition(m_id, transform().position());
}

void TrailRenderer::release(RenderModule& m) {
    m.server().freeTrail(m_id);
    // Forgets the freed id, so a later push() creates a new trail.
    m_id = {};
}

void TrailRenderer::reflect(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("emitting", &TrailRenderer::emitting)
        .field("material", &TrailRenderer::material)
        .method("Clear", &TrailRenderer::clear);
}

}  // namespace ws

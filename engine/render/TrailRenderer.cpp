#include "engine/render/TrailRenderer.h"

#include "engine/core/Reflection.h"

namespace ws {

void TrailRenderer::clear() { m_clearRequested = true; }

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

/*
 * Holds a list of points and hands them to the render server as one line, in world space and
 * tinted by the material. The points stay as the game set them; push() converts a copy each time,
 * then updates the server's line or creates it.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneObject.h"

namespace ws {

// A negative count empties the line. Growing keeps the points already set.
void LineRenderer::setPositionCount(int n) { positions.resize(size_t(std::max(n, 0))); }

void LineRenderer::setPosition(int i, Vec3 p) {
    if (i < 0 || i >= positionCount()) {
        Log::error("LineRenderer: position index " + std::to_string(i) + " is outside 0.." + std::to_string(positionCount() - 1) +
                   " on " + object().name());
        return;
    }
    positions[size_t(i)] = p;
}

// Unlike setPosition, a bad index is not logged and gives a default point.
Vec3 LineRenderer::getPosition(int i) const { return i >= 0 && i < positionCount() ? positions[size_t(i)] : Vec3{}; }

std::vector<Vec3> LineRenderer::worldPoints() const {
    // World-space points ignore the object's transform; local ones follow its position, rotation
    // and scale.
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (const Vec3& p : positions) out.push_back(transform().transformPoint(p));
    return out;
}

void LineRenderer::push(RenderModule& m, uint8_t) {
    RenderServer& s = m.server();
    LineDesc d;
    d.points = worldPoints();
    d.startWidth = startWidth;
    d.endWidth = endWidth;
    // Without a material the tint is white, which leaves both end colours as they are.
    Color tint = material ? material->color : Color::white();
    d.startColor = startColor * tint;
    d.endColor = endColor * tint;
    d.loop = loop;
    d.layer = object().layer();
    d.visible = isActiveAndEnabled();
    // After release() clears the id this lookup finds nothing, so the next push makes a fresh
    // line.
    if (s.line(m_id)) s.setLine(m_id, d);
    else m_id = s.createLine(d);
}

void LineRenderer::release(RenderModule& m) {
    m.server().freeLine(m_id);
    m_id = {};
}

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("loop", &LineRenderer::loop)
        .field("material", &LineRenderer::material);
}

}  // namespace ws

/*
 * Looks up and keeps the rectangle of a radar part, and measures the inner map's radius from it.
 */
#include "game/radar/RadarParts.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace wildscope {

ws::RectTransform* RadarPart::rect() {
    // A lookup that finds nothing is repeated on the next call.
    if (!m_rect) m_rect = ws::Ref<ws::RectTransform>(object().getComponent<ws::RectTransform>());
    return m_rect.getOrNull();
}

float InnerMap::getMapRadius() {
    ws::RectTransform* r = rect();
    if (!r) return 0;
    const ws::Rect c = r->canvasRect();
    // A 200 by 100 rectangle with its pivot at 0.5, 0.5 has its corner at (-100, -50), which gives
    // a radius of 50.
    const float x = -r->pivot.x * c.width, y = -r->pivot.y * c.height;
    return std::min(std::fabs(x), std::fabs(y));
}

void MapArrow::rotate(ws::Quat rotation) { transform().setLocalRotation(rotation); }

}  // namespace wildscope

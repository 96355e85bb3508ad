/*
 * Projects marker positions from the ground plane onto the round radar panel. onCreate collects
 * the panel's parts and its radius, and onFrame applies the player's heading. Markers call
 * checkIn, which chooses by distance between placing the icon at its true range, holding it at the
 * rim and hiding it. Without playerTransform both onFrame and checkIn return at once, so icons
 * stay as they were.
 */
#include "game/radar/MapCanvasController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/radar/MapMarker.h"

namespace wildscope {

MapCanvasController* MapCanvasController::Instance() {
    // The scene is searched only until exactly one controller has been found. With none or several
    // nothing is cached, so the next call searches again.
    if (cachedInstance) return cachedInstance.getOrNull();
    if (!ws::Engine::hasCurrent()) return nullptr;
    auto all = ws::Engine::current().findObjectsOfType<MapCanvasController>();
    if (all.size() == 1) {
        cachedInstance = ws::Ref<MapCanvasController>(all.front());
        return all.front();
    }
    if (all.size() > 1) ws::Log::error("You have more than one MapCanvasController in the scene.");
    return nullptr;
}

void MapCanvasController::onCreate() {
    if (!playerTransform) ws::Log::error("You must specify the player transform");
    m_mapRect = ws::Ref<ws::RectTransform>(object().getComponent<ws::RectTransform>());
    m_innerMap = ws::Ref<InnerMap>(object().getComponentInChildren<InnerMap>(true));
    if (!m_innerMap) ws::Log::error("InnerMap component is missing from children");
    m_mapArrow = ws::Ref<MapArrow>(object().getComponentInChildren<MapArrow>(true));
    if (!m_mapArrow) ws::Log::error("MapArrow component is missing from children");
    m_markerGroup = ws::Ref<MarkerGroup>(object().getComponentInChildren<MarkerGroup>(true));
    if (!m_markerGroup) ws::Log::error("MerkerGroup component is missing. It must be a child of InnerMap");
    // The radius is read once, here; a later resize of the panel does not reach the marker
    // positions.
    m_innerMapRadius = m_innerMap ? m_innerMap->getMapRadius() : 0;
}

void MapCanvasController::onFrame() {
    if (!playerTransform) return;
    const float yaw = playerTransform->transform().eulerAngles().y;
    // The yaw goes to one of the two. At a yaw of 90 a fixed map has its arrow at -90, while a
    // rotating map is itself turned to 90 and the arrow's local rotation is reset.
    if (!rotateMap) {
        if (m_mapArrow) m_mapArrow->rotate(ws::Quat::euler(0, 0, -yaw));
    } else {
        transform().setLocalRotation(ws::Quat::euler(0, 0, yaw));
        if (m_mapArrow) m_mapArrow->rotate(ws::Quat::identity());
    }
}

float MapCanvasController::distanceToPlayer(ws::Vec3 p) const {
    if (!playerTransform) return 0;
    const ws::Vec3 me = playerTransform->transform().position();
    return std::hypot(p.x - me.x, p.z - me.z);
}

void MapCanvasController::checkIn(MapMarker& marker) {
    if (!playerTransform) return;
    if (!marker.isActive) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    // Both distances are multiplied by scale, so a radarDistance of 10 with a scale of 2 reaches
    // 20 world units.
    const float r = radarDistance * scale;
    const float d = distanceToPlayer(marker.getPosition());
    float a = 1;
    if (d <= r) {
        place(marker, d, a);
        return;
    }
    const float R = maxRadarDistance * scale;
    if (!hideOutOfRadius) {
        // Checked before the range: with equal distances no marker could ever reach the fade.
        if (useOpacity && R - r <= 0) {
            ws::Log::error("Max radar distance should be bigger than radar distance");
            return;
        }
        if (d <= R) {
            // With r = 10, R = 20 and a minimalOpacity of 0.3, a marker 15 away gets 0.5, and one
            // 18 away gets 0.3 instead of 0.2.
            if (useOpacity) a = std::max(1 - (d - r) / (R - r), minimalOpacity);
            // Passing r instead of d holds the icon at the rim, however far beyond it the marker
            // is.
            place(marker, r, a);
            return;
        }
    }
    if (marker.isVisible()) marker.hide();
}

void MapCanvasController::place(MapMarker& marker, float p, float a) const {
    if (!marker.isVisible()) marker.show();
    const ws::Vec3 off = marker.getPosition() - playerTransform->transform().position();
    const float r = radarDistance * scale;
    // Converts world distance to panel length: with r = 10, an inner radius of 100 and a
    // markerSize of 6, a distance of 5 gives 0.5 * 97 = 48.5. Taking off half the icon keeps it
    // inside the rim, and an r of 0 puts the icon in the centre instead of dividing by zero.
    const float k = r > 0 ? (p / r) * (m_innerMapRadius - marker.markerSize / 2) : 0;
    // World x and z become panel x and y. The offset gives only the direction; the length comes
    // from k.
    marker.setLocalPos(ws::Vec3{off.x, off.z, 0}.normalized() * k);
    marker.setOpacity(a);
}

void MapCanvasController::reflect(ws::TypeBuilder<MapCanvasController>& t) {
    t.field("playerTransform", &MapCanvasController::playerTransform)
        .field("radarDistance", &MapCanvasController::radarDistance)
        .field("hideOutOfRadius", &MapCanvasController::hideOutOfRadius)
        .field("useOpacity", &MapCanvasController::useOpacity)
        .field("maxRadarDistance", &MapCanvasController::maxRadarDistance)
        .field("rotateMap", &MapCanvasController::rotateMap)
        .field("scale", &MapCanvasController::scale)
        .field("minimalOpacity", &MapCanvasController::minimalOpacity);
}

}  // namespace wildscope

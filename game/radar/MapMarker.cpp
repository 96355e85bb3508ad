#include "game/radar/MapMarker.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/radar/MapCanvasController.h"

namespace wildscope {

ws::Vec3 MapMarker::getPosition() const { return transform().position(); }

bool MapMarker::isVisible() const { return m_shown; }

void MapMarker::show() {
    if (!markerImage) return;
    markerImage->object().setActive(true);
    m_shown = true;
}

void MapMarker::hide() {
    if (markerImage) markerImage->object().setActive(false);
    m_shown = false;
}

void MapMarker::setLocalPos(ws::Vec3 p) {
    if (m_iconRect && markerImage) m_iconRect->anchoredPosition = {p.x, p.y};
}

void MapMarker::setOpacity(float a) {
    if (markerImage) markerImage->color = {1, 1, 1, a};
}

void MapMarker::onStart() {
    if (!markerSprite) ws::Log::error(" Please, specify the marker sprite.");
    ws::Engine& e = ws::Engine::current();
    ws::SceneObject* icon = e.createObject("Marker");
    auto* rt = icon->addComponent<ws::RectTransform>();
    m_iconRect = rt;
    markerImage = ws::Ref<ws::Image>(icon->addComponent<ws::Image>());
    MapCanvasController* radar = MapCanvasController::Instance();
    if (!radar || !radar->markerGroup()) {
        e.destroy(&object());
        return;
    }
    icon->setParent(&radar->markerGroup()->object(), false);
    markerImage->sprite = markerSprite;
    markerImage->raycastTarget = false;
    rt->anchoredPosition = {0, 0};
    icon->transform().setLocalScale({1, 1, 1});
    rt->sizeDelta = {markerSize, markerSize};
    hide();
}

void MapMarker::onFrame() {
    MapCanvasController* radar = MapCanvasController::Instance();
    if (!radar) return;
    radar->checkIn(*this);
    // A hidden icon is not drawn, and the check below runs again on the frame it shows: most
    // markers lie off the radar, and their icons need not be read at all.
    if (!m_shown || !markerImage) return;
    // Kept upright against a turning radar; writing it unchanged would only mark the icon moved.
    ws::Transform& t = markerImage->object().transform();
    if (!(t.localRotation() == ws::Quat::identity())) t.setLocalRotation(ws::Quat::identity());
}

void MapMarker::onDisable() { hide(); }

void MapMarker::onDestroy() {
    if (markerImage && ws::Engine::hasCurrent()) ws::Engine::current().destroy(&markerImage->object());
}

void MapMarker::reflect(ws::TypeBuilder<MapMarker>& t) {
    t.field("markerSprite", &MapMarker::markerSprite)
        .field("markerSize", &MapMarker::markerSize)
        .field("isActive", &MapMarker::isActive);
}

}  // namespace wildscope

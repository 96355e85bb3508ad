/*
 * Turns the component's fields and world pose into the description the render server draws from,
 * and converts points between world, viewport and screen. Everything starts from the live fields:
 * describe() builds the description that push() sends and that the world-to-viewport projection
 * uses. The screen-to-world functions undo that projection by hand, so both directions must agree
 * on the field-of-view clamp, the aspect ratio and the viewport rectangle. The server's id is kept
 * between pushes and dropped on release.
 */
#include "engine/render/Camera.h"

#include "engine/core/Reflection.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ws {

Vec2 renderTargetSize() {
    if (RenderServer* s = currentRenderServer()) return {float(s->targetWidth()), float(s->targetHeight())};
    return {1280, 720};
}

Camera* Camera::main() {
    if (!Engine::hasCurrent()) return nullptr;
    return Engine::current().findObjectOfType<Camera>([](Camera* c) { return c->object().compareTag("MainCamera"); });
}

CameraDesc Camera::describe() const {
    CameraDesc d;
    d.position = transform().position();
    d.rotation = transform().rotation();
    d.fieldOfView = fieldOfView;
    d.nearClip = nearClipPlane;
    d.farClip = farClipPlane;
    d.depth = depth;
    d.cullingMask = uint32_t(cullingMask);
    // Only entries present in both lists are copied, so a short or overlong list from a scene is
    // harmless. Negative distances become 0, which means the far plane.
    for (size_t i = 0; i < d.layerCullDistances.size() && i < layerCullDistances.size(); ++i)
        d.layerCullDistances[i] = std::max(layerCullDistances[i], 0.0f);
    int flags = int(clearFlags);
    d.clearFlags = flags >= 1 && flags <= 4 ? clearFlags : ClearFlags::Skybox;  // scene data may hold anything
    d.backgroundColor = backgroundColor;
    d.viewport = rect;
    d.enabled = isActiveAndEnabled();
    return d;
}

float Camera::aspect() const {
    Vec2 s = renderTargetSize();
    float w = s.x * rect.z, h = s.y * rect.w;
    // An empty viewport gives 1, so callers never divide by zero or get a zero aspect. A full
    // viewport at 1280 x 720 gives about 1.78.
    return h > 0 && w > 0 ? w / h : 1.0f;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    CameraDesc d = describe();
    Vec3 v = cameraViewMatrix(d).transformPoint(world);
    Mat4 p = cameraProjectionMatrix(d, aspect());
    float cx = p.at(0, 0) * v.x, cy = p.at(1, 1) * v.y, w = v.z;
    // Keeps the divisions finite for a point in the camera's own plane. Points behind the camera
    // keep their negative w, which mirrors x and y, so callers must check that the returned z is
    // positive.
    if (std::abs(w) < 1e-6f) w = 1e-6f;
    return {(cx / w) * 0.5f + 0.5f, (cy / w) * 0.5f + 0.5f, v.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 vp = worldToViewportPoint(world);
    Vec2 s = renderTargetSize();
    // With rect {0.5, 0, 0.5, 1} on a target 1280 wide, viewport x 0.5 lands on pixel (0.5 + 0.5 *
    // 0.5) * 1280 = 960.
    return {(rect.x + vp.x * rect.z) * s.x, (rect.y + vp.y * rect.w) * s.y, vp.z};
}

CameraRay Camera::screenPointToRay(Vec2 screen) const {
    Vec2 s = renderTargetSize();
    // Reverses worldToScreenPoint: pixel 960 of 1280 with rect x 0.5 and width 0.5 gives (0.75 -
    // 0.5) / 0.5 = 0.5. A viewport without size answers with its centre.
    float vx = rect.z > 0 ? (screen.x / s.x - rect.x) / rect.z : 0.5f, vy = rect.w > 0 ? (screen.y / s.y - rect.y) / rect.w : 0.5f;
    // The clamp matches cameraProjectionMatrix, otherwise picking would drift from what is drawn
    // at extreme angles.
    float th = std::tan(math::clamp(fieldOfView, 0.1f, 179.0f) * 0.5f * math::kDeg2Rad);
    Vec3 local{(vx * 2 - 1) * th * aspect(), (vy * 2 - 1) * th, 1.0f};
    Quat r = transform().rotation();
    Vec3 dir = (r * local).normalized();
    // The ray starts on the near plane, as picking rays do.
    float along = std::max(dot(dir, r * Vec3::forward()), 1e-3f);
    // Dividing by the cosine to the view axis puts the origin on the plane, not on a sphere: at 60
    // degrees off axis, a near distance of 0.3 needs 0.6 along the ray.
    return {transform().position() + dir * (nearClipPlane / along), dir};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec2 s = renderTargetSize();
    float vx = rect.z > 0 ? (screen.x / s.x - rect.x) / rect.z : 0.5f, vy = rect.w > 0 ? (screen.y / s.y - rect.y) / rect.w : 0.5f;
    float th = std::tan(math::clamp(fieldOfView, 0.1f, 179.0f) * 0.5f * math::kDeg2Rad);
    // Here screen.z is depth along the view axis, not distance along the ray, so the sideways
    // offsets grow with it. A depth of 0 returns the camera position for every pixel.
    Vec3 local{(vx * 2 - 1) * th * aspect() * screen.z, (vy * 2 - 1) * th * screen.z, screen.z};
    return transform().position() + transform().rotation() * local;
}

void Camera::setLayerCullDistances(std::vector<float> d) {
    d.resize(kLayerCount, 0.0f);
    layerCullDistances = std::move(d);
}

void Camera::push(RenderModule& m, uint8_t) {
    RenderServer& s = m.server();
    CameraDesc d = describe();
    // The lookup fails before the first push and after release() has reset the id, and a new
    // camera is then created.
    if (s.camera(m_id)) s.setCamera(m_id, d);  // an unchanged camera keeps its culling results
    else m_id = s.createCamera(d);
}

void Camera::release(RenderModule& m) {
    m.server().freeCamera(m_id);
    m_id = {};
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("layerCullDistances", &Camera::layerCullDistances)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect);
}

}  // namespace ws

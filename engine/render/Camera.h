// The Camera component: a view the render module culls and draws each frame, in order of depth.
// Screen points are pixels of the render target with the origin at the bottom left (as the UI's).
#pragma once

#include <vector>

#include "engine/render/RenderProxy.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

/// A half-line from `origin` along the unit vector `direction`.
struct CameraRay {
    Vec3 origin;
    Vec3 direction;
};

class Camera : public Component, public RenderProxy {
public:
    Camera() : RenderProxy(true) {}
    ~Camera() override { withdraw(); }
    float fieldOfView = 60;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;         ///< lower draws first
    int cullingMask = -1;    ///< one bit per layer
    /// Per-layer culling distances (32 entries; 0 = the far plane; missing entries are 0).
    std::vector<float> layerCullDistances;
    ClearFlags clearFlags = ClearFlags::Skybox;  ///< 1 sky box, 2 solid colour, 3 depth only, 4 nothing
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Vec4 rect{0, 0, 1, 1};   ///< normalised viewport x, y, width, height

    /// The first enabled camera on an object tagged "MainCamera", or nullptr.
    static Camera* main();
    /// Everything the render server needs, from the fields and the world pose.
    CameraDesc describe() const;
    /// Width / height of its viewport on the current target.
    float aspect() const;
    /// Screen pixels (x, y) and distance along the view (z) of a world point.
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// Viewport fractions (x, y) and distance (z) of a world point.
    Vec3 worldToViewportPoint(Vec3 world) const;
    /// World point at screen (x, y), `screen.z` metres in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// Ray from the camera through a screen pixel.
    CameraRay screenPointToRay(Vec2 screen) const;
    /// Sets every layer's distance at once (32 values; shorter lists fill with 0).
    void setLayerCullDistances(std::vector<float> d);

    void onEnable() override { enlist(*this); }
    void onDisable() override { withdraw(); }

    static void reflect(TypeBuilder<Camera>& t);

protected:
    void push(RenderModule& m, uint8_t changes) override;
    void release(RenderModule& m) override;

private:
    friend class RenderModule;
    CameraId m_id;
};

/// Size of the render target in pixels (the render module's, or 1280 x 720 without one).
Vec2 renderTargetSize();

}  // namespace ws

// A polyline drawn as a camera-facing ribbon, with widths and colours from start to end.
// Points are world positions (useWorldSpace) or local to the object.
#pragma once

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderProxy.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

class LineRenderer : public Component, public RenderProxy {
public:
    LineRenderer() : RenderProxy(true) {}
    ~LineRenderer() override { withdraw(); }
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool loop = false;
    Ref<Material> material;

    int positionCount() const { return int(positions.size()); }
    /// Resizes the point list (new points at the origin).
    void setPositionCount(int n);
    /// Sets point `i`; out of range is logged and ignored.
    void setPosition(int i, Vec3 p);
    Vec3 getPosition(int i) const;
    void setWidth(float start, float end) { startWidth = start; endWidth = end; }
    void setColors(Color start, Color end) { startColor = start; endColor = end; }
    /// The points in world space.
    std::vector<Vec3> worldPoints() const;

    void onEnable() override { enlist(*this); }
    void onDisable() override { withdraw(); }

    static void reflect(TypeBuilder<LineRenderer>& t);

private:
    LineId m_id;

protected:
    void push(RenderModule& m, uint8_t changes) override;
    void release(RenderModule& m) override;
};

}  // namespace ws

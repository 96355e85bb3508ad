// A ribbon left behind by its moving object; points fade after `time` seconds of scaled time.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderProxy.h"
#include "engine/scene/Component.h"

namespace ws {

class RenderModule;
template <class T> class TypeBuilder;

class TrailRenderer : public Component, public RenderProxy {
public:
    TrailRenderer() : RenderProxy(true) {}
    ~TrailRenderer() override { withdraw(); }
    float time = 5;
    float minVertexDistance = 0.1f;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    bool emitting = true;
    Ref<Material> material;

    /// Drops every point.
    void clear();

    void onEnable() override { enlist(*this); }
    void onDisable() override { withdraw(); }

    static void reflect(TypeBuilder<TrailRenderer>& t);

protected:
    void push(RenderModule& m, uint8_t changes) override;
    void release(RenderModule& m) override;

private:
    TrailId m_id;
    bool m_clearRequested = false;
};

}  // namespace ws

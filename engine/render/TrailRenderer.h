// A ribbon left behind by its moving object; points fade after `time` seconds of scaled time.
#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace ws {

class RenderModule;
template <class T> class TypeBuilder;

class TrailRenderer : public Component {
public:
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

    static void reflect(TypeBuilder<TrailRenderer>& t);

private:
    friend class RenderModule;
    bool m_clearRequested = false;
};

}  // namespace ws

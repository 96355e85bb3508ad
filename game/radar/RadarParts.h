// The pieces of the radar panel the controller finds among its children: the round inner area,
// the player's arrow and the panel under which marker icons sit. Each only caches its rectangle.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class RadarPart : public ws::Component {
public:
    /// Its own rectangle, looked up on first use.
    ws::RectTransform* rect();

private:
    ws::Ref<ws::RectTransform> m_rect;
};

class InnerMap : public RadarPart {
public:
    /// Smaller of |x| and |y| of the first local corner: half the side of a centred square.
    float getMapRadius();
    static void reflect(ws::TypeBuilder<InnerMap>&) {}
};

class MapArrow : public RadarPart {
public:
    void rotate(ws::Quat rotation);
    static void reflect(ws::TypeBuilder<MapArrow>&) {}
};

class MarkerGroup : public RadarPart {
public:
    static void reflect(ws::TypeBuilder<MarkerGroup>&) {}
};

}  // namespace wildscope

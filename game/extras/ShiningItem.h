// A highlight that sweeps across its image again and again while the object is enabled: the
// band's width and place go to the image's material floats, which the overlay draws.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class ShiningItem : public ws::Component {
public:
    float shiningTime = 1;
    float width = 0.2f;
    float Max = 0;
    float Min = 0;
    ws::Ref<ws::Image> sr;
    bool isShining = false;

    /// Where the band sits `t` seconds into a sweep.
    float positionAt(float t) const;

    void onEnable() override;
    static void reflect(ws::TypeBuilder<ShiningItem>& t);

private:
    ws::Sequence Shine();
};

}  // namespace wildscope

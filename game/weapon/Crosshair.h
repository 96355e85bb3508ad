// Draws a crosshair texture at its own size in the middle of the screen.
// Depends on the immediate-mode GUI.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
class Sprite;
}  // namespace ws

namespace wildscope {

class Crosshair : public ws::Component {
public:
    ws::Ref<ws::Sprite> CrosshairImg;

    void onDrawGui() override;
    /// Draws `img` centred at its own size, white at alpha 0.8 (also used by WeaponZoom).
    static void drawCentred(const ws::Sprite& img);

    static void reflect(ws::TypeBuilder<Crosshair>& t);
};

}  // namespace wildscope

// Puts its object on the radar: creates a small icon under the radar's marker group before its
// first frame, lets the controller place it every frame and removes it with the object.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class MapMarker : public ws::Component {
public:
    ws::Ref<ws::Sprite> markerSprite;
    float markerSize = 6.5f;
    bool isActive = true;
    /// The icon on the radar (created at start).
    ws::Ref<ws::Image> markerImage;

    ws::Vec3 getPosition() const;
    bool isVisible() const;
    void show();
    void hide();
    void setLocalPos(ws::Vec3 p);
    void setOpacity(float a);

    void onStart() override;
    void onFrame() override;
    /// An object switched off (a body swapped in) takes its icon off the radar at once.
    void onDisable() override;
    void onDestroy() override;
    static void reflect(ws::TypeBuilder<MapMarker>& t);

private:
    bool m_shown = false;  // the icon is on; asked for every marker every frame
    ws::Ref<ws::RectTransform> m_iconRect;  // the icon's, kept: a lookup per marker per frame adds up
};

}  // namespace wildscope

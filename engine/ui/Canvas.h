// A screen-space canvas: the root of a user-interface tree, drawn over the 3D view in order of
// its sorting order, scaled from a reference resolution (matching width and height halfway).
// While enabled it is registered with the UI module, which draws and hit-tests only those.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;
class UiModule;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;

    /// Canvas units to pixels for the current screen size.
    float scaleFactor() const;
    /// Size of the canvas in its units.
    Vec2 size() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }

    static void reflect(TypeBuilder<Canvas>& t);

private:
    friend class UiModule;
    UiModule* m_module = nullptr;  // registered with it while enabled
};

}  // namespace ws

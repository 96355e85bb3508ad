// A trigger volume that hurts the player once per entry and flashes the blood overlay.
// Depends on GamePlay_UI_Handler (the overlay) and DamageCharacter.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class damageGiver : public ws::Component {
public:
    int DamageToGive = 0;
    ws::Ref<ws::SceneObject> DamageImage;
    ws::Ref<ws::SceneObject> HitFx;
    int DamageHealth = 10;

    void onStart() override;
    void onTriggerEnter(ws::Collider& other) override;
    void onDestroy() override;
    void HideImage();

    static void reflect(ws::TypeBuilder<damageGiver>& t);
};

}  // namespace wildscope

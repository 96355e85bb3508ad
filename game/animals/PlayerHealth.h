// A simple player health shown as a percentage that regenerates one point a second; running out
// restarts the level.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PlayerHealth : public ws::Component {
public:
    float startingHealth = 100;
    float currentHealth = 100;
    ws::Ref<ws::Text> healthText;
    float timer = 0;

    void onCreate() override;
    void onFrame() override;
    void DamagePlayer(float damageTaken);

    static void reflect(ws::TypeBuilder<PlayerHealth>& t);

private:
    void show();
};

}  // namespace wildscope

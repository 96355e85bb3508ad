// The head zone of an animal: a body zone that counts a head shot and hits three times as hard.
// Depends on Hit_Body, GamePlay_UI_Handler.
#pragma once

#include "game/actioncam/Hit_Body.h"

namespace wildscope {

class Hit_Head : public Hit_Body {
public:
    Hit_Head() {
        Suffix = DamageManager::kHeadShot;
        DamageMult = 3;
    }

    static void reflect(ws::TypeBuilder<Hit_Head>& t);

protected:
    void scoreShot() override;
};

}  // namespace wildscope

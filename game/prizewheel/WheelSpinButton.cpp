/*
 * Turns a click into a paid spin. The checks for a resting wheel, enough coins and a remaining try
 * come first, and a failed one ends the click before coins or tries are touched.
 */
#include "game/prizewheel/WheelSpinButton.h"

#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/prizewheel/PrizeWheel.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/TryManager.h"

namespace wildscope {

void WheelSpinButton::TurnWheelClick() {
    PrizeWheel& w = *wheel;
    if (w.turning()) return;  // one spin at a time
    Coins_manager& cm = *Coins_manager::instance;
    if (cm.coins < kMinimumCoins) {
        cm.NotEnoughCoins();
        return;
    }
    auto* tries = ws::findObjectOfType<TryManager>();
    // A scene without a TryManager is treated like one with no tries left.
    if (!tries || tries->Tries <= 0) {
        NoTriesPanel->setActive(true);
        return;
    }
    w.re_offcollider();
    // The method is found by this text, so renaming re_oncollider means changing the string too.
    w.invokeLater("re_oncollider", colliderDelay);
    cm.TaptoSpin();
    w.Spin();
    tries->OnSpin();
}

void WheelSpinButton::reflect(ws::TypeBuilder<WheelSpinButton>& t) {
    t.field("wheel", &WheelSpinButton::wheel)
        .field("NoTriesPanel", &WheelSpinButton::NoTriesPanel)
        .field("colliderDelay", &WheelSpinButton::colliderDelay)
        .method("TurnWheelClick", &WheelSpinButton::TurnWheelClick);
}

}  // namespace wildscope

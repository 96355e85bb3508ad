/*
 * Handles leaving the wheel screen for another scene and closing its panel, and logs an event when
 * the player cancels or goes on.
 */
#include "game/rewards/Handling.h"

#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/TolvaraAds.h"

namespace wildscope {

// The banner is optional: without an ads instance the screen simply starts without it.
void Handling::onStart() {
    if (auto ads = TolvaraAds::Instance()) ads->ShowBigBannerTopLeft();
}

void Handling::swtich(int index) {
    ws::SceneManager::loadScene(index);
    anim->setEnabled(true);
}

void Handling::swtichCancel(int index) {
    swtich(index);
    CustomAnalytics::logLevelStarted("Spin", "Cancel");
}

void Handling::on_go() {
    panel->setActive(false);
    CustomAnalytics::logLevelStarted("Spin", "GO");
}

void Handling::reflect(ws::TypeBuilder<Handling>& t) {
    t.field("panel", &Handling::panel)
        .field("anim", &Handling::anim)
        .method("swtich", &Handling::swtich)
        .method("swtichCancel", &Handling::swtichCancel)
        .method("on_go", &Handling::on_go);
}

}  // namespace wildscope

/*
 * Decides whether a press on the play button becomes a spin. Play refuses while a wheel turns,
 * then checks the coins, then the free plays, and only then starts all wheels together and takes
 * one play. ResetGame refills the plays.
 */
#include "game/prizewheel/MiniGameController.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "game/prizewheel/PrizeWheel.h"
#include "game/prizewheel/WheelSpinButton.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/RewardedVideo.h"
#include "game/services/CustomAnalytics.h"

namespace wildscope {

void PrizeReward::reflect(ws::StructBuilder<PrizeReward>& b) {
    b.field("name", &PrizeReward::name).field("rewardObject", &PrizeReward::rewardObject);
}

void MiniGameController::onStart() { freePlays = initialPlays; }

bool MiniGameController::anyTurning() const {
    for (const auto& w : wheels)
        if (w && w->turning()) return true;
    return false;
}

void MiniGameController::Play() {
    // PrizeWheel::Spin ignores a wheel that is turning, so without this check a second press would
    // use up a play for nothing.
    if (anyTurning()) return;
    Coins_manager& cm = *Coins_manager::instance;
    // Checked before the free plays, so a player short of both gets the coin message and not the
    // panel.
    if (cm.coins < WheelSpinButton::kMinimumCoins) {
        cm.NotEnoughCoins();
        return;
    }
    if (freePlays <= 0) {
        NoTriesPanel->setActive(true);
        return;
    }
    for (auto& w : wheels) {
        w->re_offcollider();
        // The delay counts from the press, not from the moment the wheel stops.
        w->invokeLater("re_oncollider", StarWheel ? kStarDelay : kDelay);
    }
    cm.TaptoSpin();
    ws::Log::info("check");
    // With three initial plays, the fourth press finds 0 and opens NoTriesPanel.
    freePlays -= 1;
    for (auto& w : wheels) w->Spin();
}

void MiniGameController::ResetGame() {
    if (!object().activeInHierarchy()) return;
    freePlays = initialPlays;
    if (RewardedVideo* video = RewardedVideo::reloadAfterReward("Reload RewardedVideo Reset Game "))
        video->FreeTurnButton->interactable = false;
    CustomAnalytics::logLevelStarted("Spin", "GetFreeTurn");
}

void MiniGameController::reflect(ws::TypeBuilder<MiniGameController>& t) {
    t.field("wheels", &MiniGameController::wheels)
        .field("StarWheel", &MiniGameController::StarWheel)
        .field("initialPlays", &MiniGameController::initialPlays)
        .field("freePlays", &MiniGameController::freePlays)
        .field("NoTriesPanel", &MiniGameController::NoTriesPanel)
        .field("rewards", &MiniGameController::rewards)
        .method("Play", &MiniGameController::Play)
        .method("ResetGame", &MiniGameController::ResetGame);
}

}  // namespace wildscope

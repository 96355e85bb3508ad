/*
 * Loads and shows rewarded videos from two placements and keeps the one last shown in the static
 * RewardNo. Enabling the component preloads placement 1, the watch button shows whichever is
 * available, and reloadAfterReward refills the recorded one and returns the component, so that a
 * caller such as ExchangeCoins can lock its button.
 */
#include "game/rewards/RewardedVideo.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/World.h"
#include "engine/services/AdsSdk.h"

namespace wildscope {

void RewardedVideo::onEnable() {
    RewardNo = 0;
    ws::Ads::sdk().loadRewardedVideo(1);
}

void RewardedVideo::OnShowRewardedVideo() {
    ws::AdsSdk& sdk = ws::Ads::sdk();
    // One press requests at most one placement: 0 is loaded only when 1 is already available.
    if (!sdk.isRewardedVideoAvailable(1)) {
        sdk.loadRewardedVideo(1);
    } else if (!sdk.isRewardedVideoAvailable(0)) {
        sdk.loadRewardedVideo(0);
        RewardNo = 0;
    }
    // If neither placement is ready, the press shows nothing and only leaves a load requested.
    if (sdk.isRewardedVideoAvailable(1)) {
        sdk.showRewardedVideo(1);
        RewardNo = 1;
    } else if (sdk.isRewardedVideoAvailable(0)) {
        sdk.showRewardedVideo(0);
        RewardNo = 0;
    }
}

RewardedVideo* RewardedVideo::reloadAfterReward(const char* logLine) {
    RewardedVideo* video = ws::findObjectOfType<RewardedVideo>();
    if (!video) return nullptr;
    ws::Ads::sdk().loadRewardedVideo(RewardNo);
    ws::Log::info(logLine);
    return video;
}

void RewardedVideo::onRewardedVideoAdShown() { ws::Log::info("Native Callabcks onRewardedVideoAdShown"); }

void RewardedVideo::onRewardedVideoAdCompleted() { ws::Log::info("Native Callabcks onRewardedVideoAdCompleted"); }

void RewardedVideo::reflect(ws::TypeBuilder<RewardedVideo>& t) {
    t.field("ExchnageCoinsButton", &RewardedVideo::ExchnageCoinsButton)
        .field("FreeTurnButton", &RewardedVideo::FreeTurnButton)
        .method("OnShowRewardedVideo", &RewardedVideo::OnShowRewardedVideo);
}

}  // namespace wildscope

// The rewarded-video offer of the spin-wheel screen: the watch button (preload, then show
// placement 1 before 0), the placement last shown, and the two reward buttons that the ad facade
// unlocks once a video has been watched to the end.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class RewardedVideo : public ws::Component {
public:
    /// Rewarded-video placement last shown (0 or 1); reloaded after a reward is used.
    static inline int RewardNo = 0;

    /// The exchange button; interactive only after a completed video.
    ws::Ref<ws::Button> ExchnageCoinsButton;
    /// The free-turn button; interactive only after a completed video.
    ws::Ref<ws::Button> FreeTurnButton;

    void onEnable() override;
    /// The watch-a-video button.
    void OnShowRewardedVideo();
    /// After a reward was used: when the scene has a RewardedVideo, asks for placement RewardNo
    /// again and writes `logLine`; returns that component (nullptr when there is none).
    static RewardedVideo* reloadAfterReward(const char* logLine);
    void onRewardedVideoAdShown();
    void onRewardedVideoAdCompleted();

    static void reflect(ws::TypeBuilder<RewardedVideo>& t);
};

}  // namespace wildscope

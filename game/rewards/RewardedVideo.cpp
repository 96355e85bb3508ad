#include "game/rewards/RewardedVideo.h"

#include "engine/core/Reflection.h"

namespace wildscope {

void RewardedVideo::reflect(ws::TypeBuilder<RewardedVideo>& t) {
    t.field("ExchnageCoinsButton", &RewardedVideo::ExchnageCoinsButton).field("FreeTurnButton", &RewardedVideo::FreeTurnButton);
}

}  // namespace wildscope

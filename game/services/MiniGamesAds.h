// The mini-games' interstitial: a waiting panel comes up with its canvas drawn on top, the
// interstitial is requested 2.5 s later, and half a second after that the panel goes and the
// canvas drops behind the others again. Called by the spin wheels and prize games.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class MiniGamesAds : public ws::Component {
public:
    /// The waiting panel shown around the interstitial.
    ws::Ref<ws::SceneObject> loadingPanal;

    void onStart() override;
    void ShowInterstitial();
    /// The timed part of ShowInterstitial (game time).
    ws::Sequence InterstitialSequence();

    static void reflect(ws::TypeBuilder<MiniGamesAds>& t);

private:
    void setSortingOrder(int order);
};

}  // namespace wildscope

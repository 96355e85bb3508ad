// The wheel screen's balance display: coin, diamond and gem labels with animated counters, a
// delta label, the spin counter that times interstitials, and a twelve-sector wheel of its own
// that turns for 4 s to a randomly picked stop angle and pays by that angle.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class FortuneWheelManager : public ws::Component {
public:
    static constexpr float kTurnSeconds = 4.0f;

    ws::Ref<ws::SceneObject> NotEnoughTries;
    bool _isStarted = false;
    std::vector<float> _sectorsAngles;
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
    ws::Ref<ws::Button> TurnButton;
    /// The wheel graphic that turns about its z axis.
    ws::Ref<ws::SceneObject> Circle;
    ws::Ref<ws::Text> CoinsDeltaText;
    ws::Ref<ws::Text> CurrentCoinsText;
    ws::Ref<ws::Text> Diamonds;
    ws::Ref<ws::Text> Gems;
    int TurnCost = 300;
    int CurrentCoinsAmount = 0;
    int PreviousCoinsAmount = 0;
    int CurrentAmountDiamonds = 0;
    int PreviousAmountDiamonds = 0;
    int CurrentAmountGems = 0;
    int PreviousAmountGems = 0;
    /// Spins completed in this visit.
    int SpinCount = 0;

    void onCreate() override;
    void onFrame() override;

    void TurnWheel();
    void GiveAwardByAngle();
    void RewardCoins(int awardCoins);
    ws::Sequence HideCoinsDelta();
    ws::Sequence UpdateCoinsAmount();
    ws::Sequence UpdateDiamondsAmount();
    ws::Sequence UpdateGemsAmount();

    /// Coins paid for a stop angle cut to a whole number (300 for an angle off the table).
    static int awardForAngle(int stopAngle);

    static void reflect(ws::TypeBuilder<FortuneWheelManager>& t);
};

}  // namespace wildscope

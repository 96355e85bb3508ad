/*
 * Runs a wheel that costs coins to turn and pays by the angle where it stops, and animates the
 * balance labels. TurnWheel checks tries and balance, picks the stop angle and takes the cost;
 * onFrame eases the graphic to that angle and, on the last frame, hands over to GiveAwardByAngle.
 * The outcome is therefore fixed at the press, and the animation only shows it. Each Current
 * amount has a Previous partner, from which the counting sequences start and which they bring
 * level at the end.
 */
#include "game/rewards/FortuneWheelManager.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/TryManager.h"

namespace wildscope {

namespace {
// Tied to the 30-degree step in TurnWheel and to the cases of awardForAngle; all three have to
// change together.
constexpr int kSectors = 12;
// Has to stay a multiple of 360, since the fmod in onFrame drops these turns to recover the bare
// sector angle.
constexpr float kFullTurns = 1800.0f;  // five turns before the sector angle

// Counts a label from `from` to `to` over half a second of frames, then settles on `to`.
ws::Sequence countLabel(ws::Text& label, int& from, const int& to) {
    // `from` and `to` refer to the manager's own fields, so a balance that changes during the
    // count moves the target at once.
    float elapsed = 0;
    while (elapsed < 0.5f) {
        co_await ws::endOfFrame();
        // Half a second maps to 0..1: counting from 1000 to 700, the label shows 850 after 0.25 s.
        const float s = elapsed * 2;
        label.text = std::to_string(int(float(from) + (float(to) - float(from)) * s));
        elapsed += ws::Time::deltaTime();
    }
    // The loop can end short of `to`, as its last s is below 1. Levelling `from` makes the next
    // count start at the value now shown.
    from = to;
    label.text = std::to_string(to);
}
}  // namespace

// Stop angles are zero or negative because TurnWheel negates its pick; 0 stands for a pick of 360
// degrees.
int FortuneWheelManager::awardForAngle(int stopAngle) {
    switch (stopAngle) {
        case -30: return 100;
        case -60: return 300;
        case -90: return 700;
        case -120: return 100;
        case -150: return 200;
        case -180: return 900;
        case -210: return 100;
        case -240: return 300;
        case -270: return 500;
        case -300: return 100;
        case -330: return 200;
        case 0: return 1000;
        default: return 300;
    }
}

void FortuneWheelManager::onCreate() {
    PreviousCoinsAmount = CurrentCoinsAmount;
    CurrentCoinsText->text = std::to_string(CurrentCoinsAmount);
    ws::Time::setTimeScale(1);
}

void FortuneWheelManager::TurnWheel() {
    auto* tries = ws::findObjectOfType<TryManager>();
    // Without a TryManager in the scene, only the coin balance limits the turns.
    if (tries && tries->Tries < 1) {
        NotEnoughTries->setActive(true);
        return;
    }
    if (tries) tries->OnSpin();
    if (CurrentCoinsAmount < TurnCost) return;
    _currentLerpRotationTime = 0;
    _sectorsAngles.clear();
    for (int i = 1; i <= kSectors; ++i) _sectorsAngles.push_back(30.0f * float(i));
    const float picked = _sectorsAngles[size_t(ws::Random::range(0, kSectors))];
    _isStarted = true;
    // The old balance is kept before the cost is taken, so that the label counts down from it.
    PreviousCoinsAmount = CurrentCoinsAmount;
    CurrentCoinsAmount -= TurnCost;
    // A pick of 90 gives -1890, five full turns and 90 degrees more. onFrame reduces that to -90,
    // which pays 700.
    _finalAngle = -(picked + kFullTurns);
    CoinsDeltaText->text = "-" + std::to_string(TurnCost);
    CoinsDeltaText->object().setActive(true);
    startSequence(HideCoinsDelta());
    startSequence(UpdateCoinsAmount());
}

void FortuneWheelManager::onFrame() {
    if (TurnButton) {
        // Keeping the button inactive during a turn is what stops a second press from replacing
        // _finalAngle midway.
        const bool ready = !_isStarted && CurrentCoinsAmount >= TurnCost;
        TurnButton->interactable = ready;
        if (ws::Graphic* g = TurnButton->targetGraphic.getOrNull()) g->color.a = ready ? 1.0f : 0.5f;
    }
    if (!_isStarted) return;
    _currentLerpRotationTime += ws::Time::deltaTime();
    const bool done = _currentLerpRotationTime > kTurnSeconds;
    // Clamping makes t exactly 1 on the last frame, so the graphic lands on _finalAngle however
    // long that frame was.
    if (done) _currentLerpRotationTime = kTurnSeconds;
    const float t = _currentLerpRotationTime / kTurnSeconds;
    // Smootherstep easing, slow at both ends: after 2 s, t and s are both 0.5.
    const float s = t * t * t * (t * (6 * t - 15) + 10);
    const float angle = _startAngle + (_finalAngle - _startAngle) * s;
    if (Circle) Circle->transform().setLocalEulerAngles({0, 0, angle});
    if (done) {
        _isStarted = false;
        // fmod keeps the sign of its first argument, so the angle stays negative. The result has
        // to be set before the award, which reads it, and it is also where the next turn starts.
        _startAngle = std::fmod(_finalAngle, 360.0f);
        GiveAwardByAngle();
        startSequence(HideCoinsDelta());
    }
}

void FortuneWheelManager::GiveAwardByAngle() {
    RewardCoins(awardForAngle(int(_startAngle)));
    // Tested before the increment, so a count of 0 already shows the interstitial, 1 does not and
    // 2 does. Spin_wheel_1 raises the same counter.
    if (SpinCount % 2 == 0) {
        ws::Log::info("SpinCount   " + std::to_string(SpinCount));
        showMiniGameInterstitial();
    }
    SpinCount += 1;
}

void FortuneWheelManager::RewardCoins(int awardCoins) {
    CurrentCoinsAmount += awardCoins;
    CoinsDeltaText->text = "+" + std::to_string(awardCoins);
    CoinsDeltaText->object().setActive(true);
    startSequence(UpdateCoinsAmount());
}

// RewardCoins shows the delta label but does not hide it, so its caller has to start this
// sequence, as onFrame does.
ws::Sequence FortuneWheelManager::HideCoinsDelta() {
    co_await ws::waitSeconds(1);
    CoinsDeltaText->object().setActive(false);
}

ws::Sequence FortuneWheelManager::UpdateCoinsAmount() {
    return countLabel(*CurrentCoinsText, PreviousCoinsAmount, CurrentCoinsAmount);
}

// Nothing in this class changes CurrentAmountDiamonds: it has to be set before this sequence
// starts. The same holds for the gem amount.
ws::Sequence FortuneWheelManager::UpdateDiamondsAmount() {
    return countLabel(*Diamonds, PreviousAmountDiamonds, CurrentAmountDiamonds);
}

ws::Sequence FortuneWheelManager::UpdateGemsAmount() {
    return countLabel(*Gems, PreviousAmountGems, CurrentAmountGems);
}

void FortuneWheelManager::reflect(ws::TypeBuilder<FortuneWheelManager>& t) {
    t.field("NotEnoughTries", &FortuneWheelManager::NotEnoughTries)
        .field("TurnButton", &FortuneWheelManager::TurnButton)
        .field("Circle", &FortuneWheelManager::Circle)
        .field("CoinsDeltaText", &FortuneWheelManager::CoinsDeltaText)
        .field("CurrentCoinsText", &FortuneWheelManager::CurrentCoinsText)
        .field("Diamonds", &FortuneWheelManager::Diamonds)
        .field("Gems", &FortuneWheelManager::Gems)
        .field("TurnCost", &FortuneWheelManager::TurnCost)
        .field("CurrentCoinsAmount", &FortuneWheelManager::CurrentCoinsAmount)
        .field("PreviousCoinsAmount", &FortuneWheelManager::PreviousCoinsAmount)
        .field("CurrentAmountDiamonds", &FortuneWheelManager::CurrentAmountDiamonds)
        .field("PreviousAmountDiamonds", &FortuneWheelManager::PreviousAmountDiamonds)
        .field("CurrentAmountGems", &FortuneWheelManager::CurrentAmountGems)
        .field("PreviousAmountGems", &FortuneWheelManager::PreviousAmountGems)
        .field("SpinCount", &FortuneWheelManager::SpinCount)
        .field("_isStarted", &FortuneWheelManager::_isStarted)
        .field("_finalAngle", &FortuneWheelManager::_finalAngle)
        .field("_startAngle", &FortuneWheelManager::_startAngle)
        .method("TurnWheel", &FortuneWheelManager::TurnWheel)
        .method("GiveAwardByAngle", &FortuneWheelManager::GiveAwardByAngle)
        .method("RewardCoins", &FortuneWheelManager::RewardCoins)
        .method("HideCoinsDelta", &FortuneWheelManager::HideCoinsDelta)
        .method("UpdateCoinsAmount", &FortuneWheelManager::UpdateCoinsAmount)
        .method("UpdateDiamondsAmount", &FortuneWheelManager::UpdateDiamondsAmount)
        .method("UpdateGemsAmount", &FortuneWheelManager::UpdateGemsAmount);
}

}  // namespace wildscope

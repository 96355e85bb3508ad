/*
 * Pays for the wheel segment that the pointer touches. Trigger and collision contacts both end in
 * OnSegment, which runs the rule blocks chosen by the three flags, raises the SpinCount of
 * FortuneWheelManager and decides from it whether to show an interstitial. The wheel manager is
 * reached through Coins_manager, so both must be set before the first contact.
 */
#include "game/rewards/Spin_wheel_1.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/FortuneWheelManager.h"

namespace wildscope {

void Spin_wheel_1::onTriggerEnter2D(ws::Collider2D& other) { OnSegment(other.object().tag()); }

void Spin_wheel_1::onCollisionEnter2D(const ws::Collision2D& c) {
    if (c.other) OnSegment(c.other->tag());
}

void Spin_wheel_1::OnSegment(const std::string& tag) {
    Coins_manager& cm = *Coins_manager::instance;
    FortuneWheelManager& d = *cm.FortuneWheelManager;
    ws::Log::info("Spin Count  " + std::to_string(d.SpinCount));
    ws::Log::info(tag);
    // The three flags are tested separately, not as alternatives: with two of them set, one
    // "Coins" contact pays twice.
    if (random_spinwheel) {
        if (tag == "Coins") {
            cm.OnWinCoins();
            ws::Log::info("You Won Coins");
        } else {
            ws::Log::info("Better Luck Next Time");
        }
    }
    if (diamonds_Spin_wheel) {
        // Tags are compared exactly, including case, and an unknown tag pays nothing under this
        // rule.
        if (tag == "10") {
            cm.OnWin10Diamonds();
            ws::Log::info("You Won");
        } else if (tag == "Diamonds") {
            cm.OnWinDiamonds();
            ws::Log::info("You Won");
        } else if (tag == "Jewels") {
            cm.OnWinGems();
            ws::Log::info("You Won");
        } else if (tag == "Coins") {
            cm.OnWinCoins();
            ws::Log::info("You Won coins");
        } else {
            ws::Log::info("Better Luck Next Time");
        }
    }
    if (WheelStar) {
        if (tag == "Empty") {
            ws::Log::info("Better Luck Next Time");
        } else if (tag == "Coins") {
            cm.OnWinCoins();
            ws::Log::info("You Won coins");
        } else {
            // Here every tag other than "Empty" and "Coins" pays all three prizes, so a new losing
            // segment must be tagged "Empty".
            cm.OnWinCoins();
            cm.OnWin10Diamonds();
            cm.OnWinGems();
            ws::Log::info("You Won coins");
        }
    }
    // Losing contacts count as well, and the count is raised before the test below.
    d.SpinCount += 1;
    const int n = d.SpinCount;
    // Counting from 0, a cm.no of 2 shows the interstitial on spins 3, 6 and 9, while 5 and 7 show
    // it on spins 1, 3 and 5. Other values show none.
    const bool show = (cm.no == 2 && n % 3 == 0) || ((cm.no == 5 || cm.no == 7) && n % 2 == 1);
    if (!show) return;
    if (cm.no != 5) ws::Log::error("Count " + std::to_string(cm.no));
    showMiniGameInterstitial();
}

void Spin_wheel_1::reflect(ws::TypeBuilder<Spin_wheel_1>& t) {
    t.field("random_spinwheel", &Spin_wheel_1::random_spinwheel)
        .field("diamonds_Spin_wheel", &Spin_wheel_1::diamonds_Spin_wheel)
        .field("WheelStar", &Spin_wheel_1::WheelStar)
        .method("OnSegment", &Spin_wheel_1::OnSegment);
}

}  // namespace wildscope

/*
 * Keeps the score and draws it. AddScore() records the last shot's figures and the time, which
 * opens the banner; onFrame() closes it once kBannerSeconds have passed, and onDrawGui() only
 * reads the fields.
 */
#include "game/extras/ScoreManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Gui.h"

namespace wildscope {

// Distance counts twice, through the factor and through the steps of ten metres. A score of 10
// from 625 metres gets factor 2 and 62 + 1 = 63 steps, so 10 * 63 * 2 = 1260 points. The bounds
// are strict: exactly 500 metres still has factor 1.
int ScoreManager::pointsFor(int score, float distance) {
    const int factor = distance > 1500 ? 10 : distance > 1000 ? 5 : distance > 500 ? 2 : 1;
    // In wide arithmetic: an absurd distance must not overflow the counter.
    const double steps = std::trunc(double(distance) * 0.1) + 1;
    const double points = steps * double(score) * factor;
    // Limited while still a double, because converting a double outside the int range is
    // undefined.
    return int(std::clamp(points, double(INT_MIN), double(INT_MAX)));
}

void ScoreManager::AddScore(int score, float distance) {
    scorePlus = pointsFor(score, distance);
    // The sum is made in long long so that it cannot overflow before the clamp.
    Score = int(std::clamp((long long)Score + scorePlus, (long long)INT_MIN, (long long)INT_MAX));
    lastestDistance = distance;
    BestDistance = std::max(BestDistance, distance);
    showdistance = true;
    // A further shot during the banner restarts its time.
    timeTemp = ws::Time::time();
}

void ScoreManager::onFrame() {
    if (showdistance && ws::Time::time() >= timeTemp + kBannerSeconds) showdistance = false;
}

void ScoreManager::onDrawGui() {
    ws::GuiStyle style{35, ws::Color{0, 0, 0, 1}, ws::TextAnchor::MiddleLeft};
    ws::Gui::label(ws::Vec4{20, 20, 300, 40}, "SCORE " + std::to_string(Score), style);
    style.fontSize = 20;
    ws::Gui::label(ws::Vec4{20, 60, 300, 40}, "BEST " + std::to_string((long long)std::floor(BestDistance)) + " M.", style);
    if (!showdistance) return;
    style.fontSize = 35;
    style.alignment = ws::TextAnchor::MiddleCenter;
    const ws::Vec2 screen = ws::Input::screenSize();
    ws::Gui::label(ws::Vec4{screen.x / 2 - 150, screen.y / 2 - 50, 300, 100},
                   std::to_string((long long)std::floor(lastestDistance)) + " M.\n+" + std::to_string(scorePlus), style);
}

void ScoreManager::reflect(ws::TypeBuilder<ScoreManager>& t) {
    t.field("Score", &ScoreManager::Score)
        .field("BestDistance", &ScoreManager::BestDistance)
        .field("lastestDistance", &ScoreManager::lastestDistance)
        .field("showdistance", &ScoreManager::showdistance)
        .field("scorePlus", &ScoreManager::scorePlus)
        .method("AddScore", &ScoreManager::AddScore);
}

}  // namespace wildscope

// A player that plays by itself: it passes the consent screen and the menus by pressing their
// buttons, takes the briefing, then hunts with the inputs a player has (look and move axes, the
// fire, zoom, breath and reload controls): it picks a target it can see, walks toward one when none
// is in sight, turns onto the head smoothly, zooms, holds its breath, fires once the crosshair
// locks, and keeps its hands off while the action camera follows the bullet. It lives on a
// persistent object and stops at the level's outcome, keeping its tallies for the report.
// Depends on the menus' and the gameplay HUD's object names, GamePlay_UI_Handler, Gun,
// FPSController, DamageManager and the stored coin balance.
#pragma once

#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class FPSController;
class Gun;

class HuntingBot : public ws::Component {
public:
    /// The level to play, 0..14.
    int level = 0;
    /// "Forest" or "Snow": the landscape button pressed in the menu.
    std::string landscape = "Forest";
    /// Where it is: "menus", "briefing", "hunting", "outcome", then "done".
    std::string stage = "menus";
    /// "won", "lost", or empty while playing.
    std::string result;
    int shots = 0;
    int hits = 0;
    int headShots = 0;
    /// Coins earned in the hunt.
    int coins = 0;
    /// Game seconds from the briefing to the outcome.
    float huntSeconds = 0;
    /// The target being hunted (empty between targets).
    ws::Ref<ws::SceneObject> target;

    void onFrame() override;
    void onDisable() override;

    /// Whether the level has been decided and the inputs given back.
    bool finished() const { return stage == "done"; }

    static void reflect(ws::TypeBuilder<HuntingBot>& t);

private:
    void playMenus(const std::string& scene);
    /// Counts the wait for a button that is not there; gives up after a while.
    void waitFor(const std::string& button, const std::string& scene);
    void hunt(FPSController& rig, Gun& gun);
    void pickTarget(FPSController& rig);
    /// Turns toward `point` through the look axes; returns the remaining error in degrees.
    float turnToward(FPSController& rig, ws::Vec3 point, float degreesPerSecond);
    bool inSight(const FPSController& rig, const ws::SceneObject& animal, ws::Vec3 point) const;
    void tallyCoins();
    void finish(bool won);
    void releaseInputs();
    /// A press of one frame: down now, up on the next bot frame; false while the last is still down.
    bool tap(const std::string& control);

    float m_wait = 0;             // unscaled seconds before the next menu press
    int m_menuStep = 0;
    float m_stalled = 0;          // unscaled seconds waited for the next button
    int m_stalledFrames = 0;      // and frames
    std::string m_scene;
    int m_coinsSeen = -1;
    std::string m_tapped;         // control pressed last frame, released this frame
    float m_approach = 0;         // seconds spent walking up to a target in sight
    ws::Vec3 m_lastPosition{};
    float m_stuck = 0;
    float m_tapRest = 0;          // unscaled seconds before the next press
    const ws::SceneObject* m_lastTarget = nullptr;  // compared only, never followed
    const ws::SceneObject* m_givenUp = nullptr;     // compared only, never followed
    ws::Vec3 m_lastTargetAt{};
    ws::Vec3 m_targetVelocity{};  // smoothed, m/s of game time
    float m_targetSpeed = 1e9f;
};

}  // namespace wildscope

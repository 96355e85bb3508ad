#include "game/bot/HuntingBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/physics/Rigidbody.h"
#include "game/actioncam/AS_Bullet.h"
#include "game/actioncam/Hit_Head.h"
#include "game/actioncam/RayTarget.h"
#include "game/animals/DamageManager.h"
#include "game/bot/LookAngles.h"
#include "game/bot/MenuRoute.h"
#include "game/core/GlobalScripts.h"
#include "game/core/StoredKeys.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "game/weapon/CharacterMotor.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"

namespace wildscope {

namespace {

// How the bot handles the rifle: turn rates (degrees per second), the range it shoots from, how
// far off the aim may be before it zooms or holds its breath, and how long it tries for the head.
constexpr float kTurnFast = 150;
constexpr float kTurnScoped = 35;
constexpr float kShootRange = 220;
constexpr float kZoomFrom = 25;
constexpr float kZoomWithin = 6;
constexpr float kBreathWithin = 2;
// A head shot is sure from this close; farther, the bot walks up for this long before it takes the body.
constexpr float kHeadRange = 50;
constexpr float kApproachSeconds = 12;
constexpr float kBodyRange = 85;
constexpr float kMenuPause = 0.4f;
constexpr float kTapRest = 0.15f;
constexpr float kStallSeconds = 30;
constexpr int kStallFrames = 1800;
// A walking animal is led; one running faster than this (m/s) is let go on.
constexpr float kRunningSpeed = 3;
constexpr float kLaunchDelay = 0.046f;
constexpr float kViewLagFrames = 3;

ws::Button* shownButton(const std::string& name) {
    ws::Engine& e = ws::Engine::current();
    for (ws::SceneObject* o : name.find('/') != std::string::npos ? std::vector<ws::SceneObject*>{e.find(name, true)} : e.findAllNamed(name)) {
        if (!o) continue;
        auto* b = o->getComponent<ws::Button>();
        if (b && b->isInteractable()) return b;
    }
    return nullptr;
}

// A press as the pointer makes it: down and up over the button's centre.
void press(ws::Button& b) {
    auto* rt = b.object().getComponent<ws::RectTransform>();
    const ws::Vec2 at = rt ? ws::rectCenter(rt->screenRect()) : ws::Vec2{};
    b.pointerDown(at);
    b.pointerUp(at, true);
}

// Where to put the crosshair: the head zone when the animal has one, else its body.
const ws::Collider* aimZone(const ws::SceneObject& animal, bool head) {
    if (head)
        for (Hit_Head* h : animal.getComponentsInChildren<Hit_Head>())
            if (auto* c = h->object().getComponent<ws::Collider>(); c && c->isActiveAndEnabled()) return c;
    if (auto* c = animal.getComponent<ws::Collider>(); c && c->isActiveAndEnabled()) return c;
    for (ws::Collider* c : animal.getComponentsInChildren<ws::Collider>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

bool partOf(const ws::SceneObject& o, const ws::SceneObject& animal) { return &o == &animal || o.isChildOf(animal); }

// Inside the middle of the box: the edges of a zone are where a graze misses.
bool inside(const ws::Bounds& b, ws::Vec3 p) {
    const ws::Vec3 d = p - b.center;
    return std::abs(d.x) < 0.7f * b.extents.x && std::abs(d.y) < 0.7f * b.extents.y && std::abs(d.z) < 0.7f * b.extents.z;
}

// Seconds from the press to the bullet's arrival `distance` metres off: the follow shot's launch
// delay, then the flight at the rifle's muzzle velocity.
float flightTime(const Gun& gun, float distance) {
    const AS_Bullet* flight = gun.Bullets ? gun.Bullets->getComponent<AS_Bullet>() : nullptr;
    const float speed = gun.BulletSpeed > 0 ? gun.BulletSpeed : flight ? flight->MuzzleVelocity : 0;
    return kLaunchDelay + (speed > 0 ? distance / speed : 0);
}

// How far the rifle's bullet falls over `distance` metres.
float dropAt(const Gun& gun, float distance) {
    const ws::Rigidbody* body = gun.Bullets ? gun.Bullets->getComponent<ws::Rigidbody>() : nullptr;
    if (!body || !body->useGravity) return 0;
    const float t = flightTime(gun, distance) - kLaunchDelay;
    return 0.5f * std::abs(ws::Physics::gravity().y) * t * t;
}

bool shown(const ws::Ref<ws::SceneObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void HuntingBot::onFrame() {
    m_tapRest -= ws::Time::unscaledDeltaTime();
    if (!m_tapped.empty()) {
        if (m_tapped == "fire") ws::Input::state().setMouseButton(0, false);
        else if (m_tapped == "zoom") ws::Input::state().setMouseButton(1, false);
        else ws::Input::state().setKey(m_tapped, false);
        m_tapped.clear();
    }
    if (finished()) return;
    ws::Engine& e = ws::Engine::current();
    const std::string scene = e.activeScene() ? e.activeScene()->name() : "";
    if (scene != m_scene) {
        m_scene = scene;
        m_menuStep = 0;
        m_wait = kMenuPause;
        m_stalled = 0;
        m_stalledFrames = 0;
    }
    GamePlay_UI_Handler* hud = GamePlay_UI_Handler::instance.getOrNull();
    if (!hud || stage == "menus") {
        if (hud) stage = "briefing";
        else return playMenus(scene);
    }
    if (stage == "briefing") {
        m_wait -= ws::Time::unscaledDeltaTime();
        if (m_wait > 0) return;
        if (ws::Button* ok = shownButton(kBriefingOk)) {
            press(*ok);
            stage = "hunting";
            m_coinsSeen = ws::Settings::getInt(keys::Coins, 0);
            ws::Log::info("bot: hunting level " + std::to_string(level));
        } else {
            waitFor(kBriefingOk, scene);
        }
        return;
    }
    tallyCoins();
    if (shown(hud->successPanel)) return finish(true);
    if (shown(hud->failedPanel)) return finish(false);
    if (stage == "outcome") return releaseInputs();
    if (GlobalScripts::timeOver) {
        // Decided: the goal was reached (the panel follows) or the clock ran out.
        stage = "outcome";
        return releaseInputs();
    }
    huntSeconds += ws::Time::deltaTime();
    FPSController* rig = FPSController::instance.getOrNull();
    Gun* gun = Gun::instance.getOrNull();
    if (!rig || !gun || !rig->FPSCamera) return;
    hunt(*rig, *gun);
}

void HuntingBot::playMenus(const std::string& scene) {
    m_wait -= ws::Time::unscaledDeltaTime();
    if (m_wait > 0) return;
    const std::vector<std::string> route = menuRoute(scene, level, landscape);
    // Past the last press the screen is expected to move on by itself.
    if (m_menuStep >= int(route.size())) return waitFor("", scene);
    if (ws::Button* b = shownButton(route[size_t(m_menuStep)])) {
        press(*b);
        ++m_menuStep;
        m_wait = kMenuPause;
        m_stalled = 0;
        m_stalledFrames = 0;
    } else {
        waitFor(route[size_t(m_menuStep)], scene);
    }
}

void HuntingBot::waitFor(const std::string& button, const std::string& scene) {
    // Screens change by themselves (the splash, the loading bar); a button that never comes is a
    // dead end, not something to wait out.
    // Some of them count frames, not seconds: both must have run out.
    m_stalled += ws::Time::unscaledDeltaTime();
    if (m_stalled < kStallSeconds || ++m_stalledFrames < kStallFrames) return;
    const std::string where = scene.empty() ? "no scene" : scene;
    ws::Log::error(button.empty() ? "bot: stuck on " + where + " with nothing to press; giving up"
                                  : "bot: no button '" + button + "' to press on " + where + "; giving up");
    finish(false);
}

void HuntingBot::hunt(FPSController& rig, Gun& gun) {
    ws::InputState& in = ws::Input::state();
    // The action camera has the shot: hands off until the bullet is gone and the view is back.
    const bool following = gun.bullet || (gun.NormalCamera && !gun.NormalCamera->enabled());
    if (following) return releaseInputs();

    if (target) {
        auto* dm = target->getComponent<DamageManager>();
        if (!dm || dm->isDead || !target->activeInHierarchy()) target = {};
    }
    if (!target) pickTarget(rig);
    if (!target) {
        releaseInputs();
        return;
    }
    const float dt = ws::Time::unscaledDeltaTime();
    const ws::Collider* head = aimZone(*target, true);
    if (!head) {
        target = {};
        return;
    }
    const ws::Vec3 eye = rig.FPSCamera->transform().position();
    const float distance = ws::distance(eye, head->bounds().center);
    const bool seen = inSight(rig, *target, head->bounds().center);
    const float gameDt = ws::Time::deltaTime();
    if (gameDt > 1e-4f) {
        const ws::Vec3 v = (target->transform().position() - m_lastTargetAt) / gameDt;
        m_targetVelocity = m_lastTarget == target.getOrNull() ? ws::lerp(m_targetVelocity, v, 0.3f) : ws::Vec3{};
        m_targetSpeed = m_lastTarget == target.getOrNull() ? m_targetVelocity.length() : 1e9f;
        m_lastTarget = target.getOrNull();
        m_lastTargetAt = target->transform().position();
    }

    // Out of sight, or farther than a sure head shot: walk toward it, looking where it is going.
    // One that keeps its distance is shot in the body from where the bot stands.
    if (distance > kBodyRange && m_approach >= kApproachSeconds) {
        // It keeps away: try another one, and this one again when no other is left.
        m_givenUp = target.getOrNull();
        target = {};
        return;
    }
    const bool closing = distance > kHeadRange && m_approach < kApproachSeconds;
    if (!seen || distance > kShootRange || closing) {
        if (gun.Zooming) tap("zoom");
        in.setAxisOverride("Vertical", 1);
        turnToward(rig, ws::Vec3{head->bounds().center.x, eye.y, head->bounds().center.z}, kTurnFast);
        in.setKey("left shift", false);
        const ws::Vec3 at = rig.transform().position();
        m_stuck = ws::distance(at, m_lastPosition) < 0.5f * dt ? m_stuck + dt : 0;
        m_lastPosition = at;
        if (seen) m_approach += dt;
        // Nothing to shoot at yet: a half-empty magazine is refilled on the way (an empty one
        // reloads by itself; a chamber still empty is the bolt about to be worked).
        if (!seen && gun.gunState == Gun::Ready && gun.AmmoIn > 0 && gun.Clip * 2 <= gun.ClipSize && tap("r"))
            ws::Log::info("bot: reloading");
        // Against a rock or a tree: jump, and after a while try another animal.
        if (m_stuck > 1) tap("space");
        if (m_stuck > 4) {
            target = {};
            m_stuck = 0;
        }
        return;
    }
    in.setAxisOverride("Vertical", 0);
    const ws::Collider* zone = distance <= kHeadRange ? head : aimZone(*target, false);
    // Hold over by the bullet's drop at this range, and lead a walking animal by its flight time.
    const float drop = dropAt(gun, distance);
    ws::Bounds aimed = zone->bounds();
    aimed.center += m_targetVelocity * flightTime(gun, distance);
    // The view trails where it is turned by a few frames (the look's own smoothing): steer that
    // far ahead so that the view, not the turn, is on the led zone.
    const ws::Vec3 point = aimed.center + m_targetVelocity * (kViewLagFrames * gameDt) + ws::Vec3{0, drop, 0};
    const float error = turnToward(rig, point, gun.Zooming ? kTurnScoped : kTurnFast);

    if (!gun.Zooming && distance > kZoomFrom && error < kZoomWithin) tap("zoom");
    if (gun.Zooming && error > 4 * kZoomWithin) tap("zoom");
    in.setKey("left shift", gun.Zooming && error < kBreathWithin);

    // Fire at an animal that is not running once the sway has been breathed out and the bullet's
    // path, dropping as it goes, ends inside the (led) zone.
    const ws::Transform& cam = rig.FPSCamera->transform();
    const ws::Vec3 impact = eye + cam.forward() * distance - ws::Vec3{0, drop, 0};
    const bool steady = !gun.Zooming || rig.breathHolderVal < 0.2f;
    const bool cooled = ws::Time::time() > gun.timefire + gun.FireRate;
    const bool calm = m_targetSpeed < kRunningSpeed;
    if (gun.gunState == Gun::Ready && steady && cooled && calm && inside(aimed, impact) && tap("fire")) {
        ++shots;
        ws::Log::info("bot: shot " + std::to_string(shots) + " at " + target->name() + " from " + std::to_string(int(distance)) + " m");
    }
}

void HuntingBot::pickTarget(FPSController& rig) {
    const ws::Vec3 eye = rig.FPSCamera->transform().position();
    ws::SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    ws::Engine::current().forEachObject([&](ws::SceneObject& o) {
        if (o.parent() || !o.activeInHierarchy()) return;
        auto* dm = o.getComponent<DamageManager>();
        if (!dm || dm->isDead) return;
        const ws::Collider* zone = aimZone(o, true);
        if (!zone) return;
        const ws::Vec3 p = zone->bounds().center;
        // Nearest first; one in sight and in range beats any that must be walked to.
        float score = ws::distance(eye, p);
        if (score > kShootRange || !inSight(rig, o, p)) score += 10000;
        if (&o == m_givenUp) score += 100000;
        if (score < bestScore) {
            bestScore = score;
            best = &o;
        }
    });
    target = ws::Ref<ws::SceneObject>(best);
    m_approach = 0;
    m_stuck = 0;
}

float HuntingBot::turnToward(FPSController& rig, ws::Vec3 point, float degreesPerSecond) {
    const LookAngles want = lookAnglesToward(rig, point);
    const float dyaw = angleDelta(rig.rotationXtemp, want.yaw);
    const float dpitch = want.pitch - rig.rotationYtemp;
    // Half the way each frame, never faster than a hand turns: eases in without snapping.
    const float most = degreesPerSecond * ws::Time::unscaledDeltaTime();
    const float sx = std::clamp(dyaw * 0.5f, -most, most), sy = std::clamp(dpitch * 0.5f, -most, most);
    const float perX = rig.sensitivityX * rig.sensitivityXMult, perY = rig.sensitivityY * rig.sensitivityYMult;
    ws::InputState& in = ws::Input::state();
    in.setAxisOverride("Mouse X", perX > 0 ? sx / perX : 0);
    in.setAxisOverride("Mouse Y", perY > 0 ? sy / perY : 0);
    // What the view shows now, not where it is heading.
    return std::max(std::abs(angleDelta(rig.rotationX, want.yaw)), std::abs(want.pitch - rig.rotationY));
}

bool HuntingBot::inSight(const FPSController& rig, const ws::SceneObject& animal, ws::Vec3 point) const {
    const ws::Vec3 eye = rig.FPSCamera->transform().position();
    const ws::Vec3 d = point - eye;
    const float len = d.length();
    if (len < 1e-3f) return true;
    ws::RaycastHit hit;
    if (!ws::Physics::raycast(eye, d / len, hit, len + 1, kIgnoreWalkThru)) return false;
    return hit.collider && partOf(hit.collider->object(), animal);
}

void HuntingBot::tallyCoins() {
    const int now = ws::Settings::getInt(keys::Coins, 0);
    if (m_coinsSeen < 0) m_coinsSeen = now;
    // Shots are the only way to earn in a hunt: 100 a head, 50 a body.
    for (int d = now - m_coinsSeen; d >= 50;) {
        ++hits;
        if (d >= 100) {
            ++headShots;
            d -= 100;
            coins += 100;
        } else {
            d -= 50;
            coins += 50;
        }
    }
    m_coinsSeen = now;
}

void HuntingBot::finish(bool won) {
    result = won ? "won" : "lost";
    stage = "done";
    releaseInputs();
    ws::Log::info("bot: level " + std::to_string(level) + " " + result);
}

void HuntingBot::releaseInputs() {
    ws::InputState& in = ws::Input::state();
    for (const char* axis : {"Mouse X", "Mouse Y", "Horizontal", "Vertical"}) in.clearAxisOverride(axis);
    in.setKey("left shift", false);
}

bool HuntingBot::tap(const std::string& control) {
    // A hand lets go and rests before the next press, so one press is one edge.
    if (!m_tapped.empty() || m_tapRest > 0) return false;
    m_tapRest = kTapRest;
    if (control == "fire") ws::Input::state().setMouseButton(0, true);
    else if (control == "zoom") ws::Input::state().setMouseButton(1, true);
    else ws::Input::state().setKey(control, true);
    m_tapped = control;
    return true;
}

void HuntingBot::onDisable() { releaseInputs(); }

void HuntingBot::reflect(ws::TypeBuilder<HuntingBot>& t) {
    t.field("level", &HuntingBot::level)
        .field("landscape", &HuntingBot::landscape)
        .field("stage", &HuntingBot::stage)
        .field("result", &HuntingBot::result)
        .field("shots", &HuntingBot::shots)
        .field("hits", &HuntingBot::hits)
        .field("headShots", &HuntingBot::headShots)
        .field("coins", &HuntingBot::coins)
        .field("huntSeconds", &HuntingBot::huntSeconds)
        .field("target", &HuntingBot::target);
}

}  // namespace wildscope

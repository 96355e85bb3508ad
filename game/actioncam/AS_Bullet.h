// The flight of a fired bullet: a physical projectile whose rigid body the physics moves. Enabling
// the component launches it at MuzzleVelocity; every physics step it points its nose along its
// velocity and casts a ray over the stretch it travelled, so a fast bullet never tunnels through a
// thin collider. A hit pushes the struck body, spawns an impact effect, tells the struck object's
// hit receiver and sends the damage message upwards from the struck collider.
// It also reports the shot, the targets it sees ahead and the hit to the action camera's preset.
// When the bullet object is removed it hands the view back to the gun.
// Depends on Physics, Rigidbody, AS_ActionCamera, AS_ActionPreset, the hit receivers, follow, Gun.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
template <class S> class StructBuilder;
}

namespace wildscope {

class AS_ActionPreset;
class AS_BulletHiter;

/// One candidate hit of a ray.
struct casthit {
    /// Position of the hit in the ray's result list.
    int index = 0;
    /// Distance from the bullet's spawn point to the hit point.
    float distance = 0;
    std::string name;
};

class AS_Bullet : public ws::Component {
public:
    /// Shortest hit ray, units.
    static constexpr float kMinRayLength = 2.0f;
    /// Stand-in for a step without movement, units.
    static constexpr float kRestMagnitude = 0.2f;
    /// Cosine of the widest angle off the launch line at which something can be hit.
    static constexpr float kMinHitCos = 0.5f;
    static constexpr float kEffectSeconds = 7;
    static constexpr float kEndSeconds = 3;
    static constexpr float kLaserSeconds = 10;

    // Settings.
    ws::Ref<ws::SceneObject> ParticleHit;
    bool ParticleSticky = false;
    int Damage = 10;
    std::string DamageMethodName = "ApplyDamage";
    std::string DoHitMethodName = "DoHit";
    float MuzzleVelocity = 790;
    /// Seconds of game time from launch to removal.
    int LifeTime = 3;
    int HitForce = 3000;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40;
    float FirstRaylength = 20;
    /// Launch look-ahead length; also the number of trajectory segments.
    float DetectorLength = 2000;
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"scene"};
    /// When present every hit ray is drawn for inspection.
    ws::Ref<ws::SceneObject> lineRenderer;
    /// Position at launch; the receivers measure the shot distance from it.
    ws::Vec3 pointShoot;

    // State.
    bool hited = false;
    bool firsthited = false;
    bool destroyed = false;
    ws::Ref<AS_ActionPreset> actionPreset;
    ws::Vec3 initialPosition;
    ws::Vec3 initialVelocity;
    ws::Vec3 initialDirection;
    std::vector<ws::Ref<ws::Collider>> hittedList;
    float runningmMagnitude = kRestMagnitude;
    ws::Vec3 latestPosition;
    int hitcount = 0;
    bool targetdetected = false;

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onDestroy() override;

    /// Casts the launch hit ray (`first`) or the ray over the last step and delivers its hits.
    bool RayShoot(bool first);
    /// Launch look-ahead along the falling path, in one-unit segments.
    void PredictionTrajectory();
    bool RayPrediction(ws::Vec3 lastpos, ws::Vec3 currentpos, ws::Vec3 initialPosition, float delta);
    /// Launch look-ahead along a straight line.
    void FirstDetectTarget();
    /// Look-ahead of one physics step.
    void RunningDetectTarget();
    /// True when `tag` is in none of IgnoreTag.
    bool tagCheck(const std::string& tag) const;
    /// True when `tag` is in DestroyerTag.
    bool tagDestroyerCheck(const std::string& tag) const;
    /// True (and recorded) when `collider` has not produced a hit yet.
    bool hitedCheck(ws::Collider& collider);
    void Trailrendere();
    void Initialized() {}

    ws::Rigidbody* body() const { return object().getComponent<ws::Rigidbody>(); }

    static void reflect(ws::TypeBuilder<AS_Bullet>& t);

private:
    /// The look-ahead filter: a receiver on a collider the bullet may hit, or nullptr.
    AS_BulletHiter* lookAheadTarget(const ws::RaycastHit& h) const;
    void spawnEffect(const ws::SceneObject& tmpl, const ws::RaycastHit& h);
    void drawRay(ws::Vec3 origin, ws::Vec3 dir, float length);
};

}  // namespace wildscope

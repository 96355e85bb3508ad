/*
 * Flies a bullet from launch to removal, finding hits with rays and passing them to struck objects
 * and the camera preset. Creation fixes the spawn point and the preset, and the start step fires
 * the launch ray, looks far ahead if that ray found nothing, and then sets the velocity. Each
 * physics step casts a ray back over the path, whose length the frame update measures from the
 * position saved by the previous step. The flags firsthited, hited and destroyed tie these stages
 * together and decide which reports still go out.
 */
#include "game/actioncam/AS_Bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quat.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actioncam/AS_ActionCamera.h"
#include "game/actioncam/AS_ActionPreset.h"
#include "game/actioncam/AS_BulletHiter.h"
#include "game/actioncam/RayTarget.h"
#include "game/actioncam/follow.h"
#include "game/weapon/Gun.h"

namespace wildscope {

namespace {
std::string formatVec(ws::Vec3 v) {
    return "(" + ws::formatNumber(v.x) + ", " + ws::formatNumber(v.y) + ", " + ws::formatNumber(v.z) + ")";
}
bool listed(const std::vector<std::string>& list, const std::string& tag) {
    return std::find(list.begin(), list.end(), tag) != list.end();
}
}

// Adds a body when there is none, which lets onStart use body() without a check. Shoot runs here,
// before onStart has filled in the direction and velocity, so a preset cannot rely on those two
// yet.
void AS_Bullet::onCreate() {
    if (!body()) object().addComponent<ws::Rigidbody>();
    initialPosition = transform().position();
    auto* actionCam = ws::findObjectOfType<AS_ActionCamera>();
    if (!actionCam) return;
    actionPreset = actionCam->GetPresets();
    if (actionPreset) actionPreset->Shoot(object());
}

void AS_Bullet::onStart() {
    const ws::Transform& t = transform();
    initialDirection = t.forward();
    initialVelocity = initialDirection * MuzzleVelocity;
    pointShoot = latestPosition = t.position();
    ws::Rigidbody* rb = body();
    rb->setMass(1);
    rb->setDrag(0);
    rb->setAngularDrag(0);
    // Cleared before the launch ray, because that ray may set firsthited and destroyed itself.
    hited = firsthited = destroyed = false;
    // The far look-ahead is skipped when the launch ray already had a candidate. Otherwise a
    // bullet with gravity is traced along its curve and one without along a straight line.
    if (!RayShoot(true)) {
        if (rb->useGravity) PredictionTrajectory();
        else FirstDetectTarget();
    }
    ws::destroy(&object(), float(LifeTime));
    rb->setVelocity(initialVelocity);
    transform().setRotation(ws::Quat::lookRotation(initialVelocity));
}

void AS_Bullet::onPhysicsStep() {
    ws::Rigidbody* rb = body();
    // A body at rest has no direction to face, so the bullet keeps its last heading.
    if (rb && rb->velocity().sqrLength() > 0) transform().setForward(rb->velocity());
    if (!destroyed) {
        RayShoot(false);
        if (!hited) RunningDetectTarget();
    }
    // Saved last, so that onFrame measures the distance moved since this step.
    latestPosition = transform().position();
}

void AS_Bullet::onFrame() {
    const float moved = ws::distance(transform().position(), latestPosition);
    runningmMagnitude = moved == 0 ? kRestMagnitude : moved;
}

void AS_Bullet::drawRay(ws::Vec3 origin, ws::Vec3 dir, float length) {
    ws::SceneObject* laser = ws::instantiate(*lineRenderer, origin, ws::Quat::identity());
    if (auto* line = laser->getComponent<ws::LineRenderer>()) {
        line->setPositionCount(2);
        line->setPosition(0, origin);
        line->setPosition(1, origin + dir * length);
    }
    laser->setName("laser " + ws::formatNumber(length) + " direction " + formatVec(dir));
    ws::destroy(laser, kLaserSeconds);
    ws::Log::info("Shoot with size " + ws::formatNumber(length));
}

// Works in two passes: collect the acceptable colliders, then deliver them nearest first. The
// result is true when at least one candidate was taken up, even if its collider had gone by then.
bool AS_Bullet::RayShoot(bool first) {
    float length = first ? FirstRaylength : runningmMagnitude;
    ws::Vec3 dir = initialDirection;
    ws::Vec3 origin = initialPosition;
    if (!first) {
        ws::Rigidbody* rb = body();
        dir = rb ? rb->velocity().normalized() : transform().forward();
        if (dir.sqrLength() == 0) dir = transform().forward();
    }
    length = std::max(length, kMinRayLength);
    // Starts behind the bullet so that the ray ends at its present position. After a move of 13
    // units it starts 13 back; after 0.2 the minimum applies and it starts 2 back. The launch ray
    // instead runs forward from the spawn point.
    if (!first) origin = transform().position() - dir * length;
    if (lineRenderer) drawRay(origin, dir, length);

    const std::vector<ws::RaycastHit> hits = ws::Physics::raycastAll(origin, dir, length, kIgnoreWalkThru);
    std::vector<casthit> candidates;
    for (size_t i = 0; i < hits.size(); ++i) {
        const ws::RaycastHit& h = hits[i];
        ws::Collider* c = h.collider.getOrNull();
        if (!c) continue;
        // Measured from the spawn point, not the ray origin. A point 10 ahead and 10 aside gives
        // about 0.71 and passes; 10 ahead and 20 aside gives about 0.45 and is dropped.
        if (ws::dot((h.point - initialPosition).normalized(), initialDirection) <= kMinHitCos) continue;
        const std::string& tag = c->object().tag();
        // hitedCheck must stay last, since it records the collider as a side effect; one rejected
        // by tag is therefore not marked as used.
        if (!tagCheck(tag) || tag == object().tag() || !hitedCheck(*c)) continue;
        candidates.push_back({int(i), ws::distance(initialPosition, h.point), c->objectName()});
        ws::destroy(&object());
    }
    // Sorted by distance from the spawn point, so the hit limit keeps the nearest ones; equal
    // distances stay in the ray's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const casthit& a, const casthit& b) { return a.distance < b.distance; });

    bool visited = false;
    for (const casthit& ch : candidates) {
        // hitcount carries over between rays, so the limit covers the whole flight.
        if (hitcount >= HitCountMax) break;
        visited = true;
        const ws::RaycastHit& h = hits[size_t(ch.index)];
        if (!h.collider) continue;  // removed by an earlier hit of this ray
        ws::SceneObject& struck = h.collider->object();
        // Set before the preset is told below, so a hit of the launch ray is never reported
        // through TargetHited, and later look-ahead reports are suppressed too.
        if (first) firsthited = true;
        else hited = true;
        if (ws::Rigidbody* rb = h.rigidbody()) rb->addForce(dir * float(HitForce), ws::ForceMode::Force);
        // Copied before the receiver and the damage message run, so the destroyer check below does
        // not have to read the struck object after them.
        const std::string struckTag = struck.tag();
        if (AS_BulletHiter* receiver = struck.getComponent<AS_BulletHiter>()) {
            if (receiver->ParticleHit) spawnEffect(*receiver->ParticleHit, h);
            if (actionPreset && !firsthited) actionPreset->TargetHited(*this, *receiver, h.point);
            // Moved before OnHit, so the receiver finds the bullet at the point of impact.
            transform().setPosition(h.point);
            receiver->OnHit(h, *this);
            struck.sendMessageUpwards(DamageMethodName, ws::Value(float(Damage)));
            object().sendMessageUpwards(DoHitMethodName);
        } else if (ParticleHit) {
            spawnEffect(*ParticleHit, h);
        }
        hitcount += 1;
        // The flag does not end this loop: with DestroyWhenHit on, further candidates of the same
        // ray are still delivered up to the limit. It does stop the rays of later physics steps.
        if (DestroyWhenHit || hitcount >= HitCountMax || tagDestroyerCheck(struckTag)) destroyed = true;
    }
    if (destroyed) {
        if (actionPreset) actionPreset->OnBulletDestroy();
        ws::destroy(&object(), kEndSeconds);
    }
    return visited;
}

// The collider must still exist, which RayShoot checks first. The struck object's rotation is only
// the fallback for a zero normal; a sticky effect becomes its child and moves along with it.
void AS_Bullet::spawnEffect(const ws::SceneObject& tmpl, const ws::RaycastHit& h) {
    ws::SceneObject& struck = h.collider->object();
    ws::SceneObject* fx = ws::instantiate(tmpl, h.point, struck.transform().rotation());
    if (h.normal.sqrLength() > 0) fx->transform().setForward(h.normal);
    if (ParticleSticky) fx->setParent(&struck);
    ws::destroy(fx, kEffectSeconds);
}

void AS_Bullet::PredictionTrajectory() {
    ws::Rigidbody* rb = body();
    const ws::Vec3 g = rb && rb->useGravity ? ws::Physics::gravity() : ws::Vec3{};
    const int segments = int(DetectorLength);
    const float speed = initialVelocity.length();
    if (segments < 1 || speed <= 0) return;
    // The time to cover one unit at launch speed: at 790 it is about 0.00127 s, so 2000 segments
    // look about 2.5 s ahead.
    const float dt = 1.0f / speed;
    ws::Vec3 p = initialPosition;
    ws::Vec3 v = initialVelocity;
    for (int i = 1; i <= segments; ++i) {
        // Uses the velocity from before this segment's gravity is added; the half-gravity term
        // makes the step exact under constant acceleration.
        const ws::Vec3 next = p + v * dt + g * (0.5f * dt * dt);
        v += g * dt;
        if (RayPrediction(p, next, initialPosition, dt)) return;
        p = next;
    }
}

// Returns true only after a report, which ends the trajectory walk. Without a preset it returns
// false and the walk goes on.
bool AS_Bullet::RayPrediction(ws::Vec3 lastpos, ws::Vec3 currentpos, ws::Vec3, float) {
    for (const ws::RaycastHit& h : ws::Physics::raycastAll(lastpos, (currentpos - lastpos).normalized(), 1.0f)) {
        AS_BulletHiter* receiver = receiverOf(h);
        if (!receiver) continue;
        if (!actionPreset || firsthited) return false;
        ws::Log::info("Bullet Script First bool detected :");
        actionPreset->FirstDetected(*this, *receiver, h.point);
        return true;
    }
    return false;
}

AS_BulletHiter* AS_Bullet::lookAheadTarget(const ws::RaycastHit& h) const {
    ws::Collider* c = h.collider.getOrNull();
    if (!c) return nullptr;
    const std::string& tag = c->object().tag();
    if (!tagCheck(tag) || tag == object().tag()) return nullptr;
    return c->object().getComponent<AS_BulletHiter>();
}

void AS_Bullet::FirstDetectTarget() {
    const ws::Transform& t = transform();
    // Every matching receiver on the line is reported, not just the nearest, in the order the ray
    // query returns them.
    for (const ws::RaycastHit& h : ws::Physics::raycastAll(t.position(), t.forward(), DetectorLength)) {
        AS_BulletHiter* receiver = lookAheadTarget(h);
        if (receiver && actionPreset && !firsthited) actionPreset->FirstDetected(*this, *receiver, h.point);
    }
}

void AS_Bullet::RunningDetectTarget() {
    const ws::Transform& t = transform();
    for (const ws::RaycastHit& h : ws::Physics::raycastAll(t.position(), t.forward(), RunningRaylength)) {
        AS_BulletHiter* receiver = lookAheadTarget(h);
        // targetdetected limits this report to one per bullet, although the look-ahead repeats
        // each step.
        if (!receiver || !actionPreset || firsthited || targetdetected) continue;
        actionPreset->TargetDetected(*this, *receiver, h.point);
        targetdetected = true;
    }
}

bool AS_Bullet::tagCheck(const std::string& tag) const { return !listed(IgnoreTag, tag); }

bool AS_Bullet::tagDestroyerCheck(const std::string& tag) const { return listed(DestroyerTag, tag); }

// Rays of successive steps can overlap, as a slow bullet's ray is still 2 units long; the list
// keeps a collider from being hit twice.
bool AS_Bullet::hitedCheck(ws::Collider& collider) {
    for (const auto& c : hittedList)
        if (c.raw() == &collider) return false;
    hittedList.emplace_back(&collider);
    return true;
}

void AS_Bullet::Trailrendere() {
    if (auto* trail = object().getComponent<ws::TrailRenderer>()) trail->setEnabled(true);
}

void AS_Bullet::onDestroy() {
    // The view goes back to the gun once the bullet is gone; its follow camera may ride on it.
    if (Gun* gun = Gun::instance.getOrNull()) {
        // Detached before the reset, so the camera no longer hangs on the bullet being removed.
        if (gun->followCam) gun->followCam->object().setParent(nullptr, true);
        gun->CamReset();
        gun->test = false;
        gun->tempChk = false;
    }
    follow::followChk = false;
}

// The preset reference, the launch values, the last position, the step length and the list of
// struck colliders are not registered here.
void AS_Bullet::reflect(ws::TypeBuilder<AS_Bullet>& t) {
    t.field("ParticleHit", &AS_Bullet::ParticleHit)
        .field("ParticleSticky", &AS_Bullet::ParticleSticky)
        .field("Damage", &AS_Bullet::Damage)
        .field("DamageMethodName", &AS_Bullet::DamageMethodName)
        .field("DoHitMethodName", &AS_Bullet::DoHitMethodName)
        .field("MuzzleVelocity", &AS_Bullet::MuzzleVelocity)
        .field("LifeTime", &AS_Bullet::LifeTime)
        .field("HitForce", &AS_Bullet::HitForce)
        .field("HitCountMax", &AS_Bullet::HitCountMax)
        .field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit)
        .field("RunningRaylength", &AS_Bullet::RunningRaylength)
        .field("FirstRaylength", &AS_Bullet::FirstRaylength)
        .field("DetectorLength", &AS_Bullet::DetectorLength)
        .field("IgnoreTag", &AS_Bullet::IgnoreTag)
        .field("DestroyerTag", &AS_Bullet::DestroyerTag)
        .field("lineRenderer", &AS_Bullet::lineRenderer)
        .field("pointShoot", &AS_Bullet::pointShoot)
        .field("hited", &AS_Bullet::hited)
        .field("firsthited", &AS_Bullet::firsthited)
        .field("destroyed", &AS_Bullet::destroyed)
        .field("hitcount", &AS_Bullet::hitcount)
        .field("targetdetected", &AS_Bullet::targetdetected)
        .method("Trailrendere", &AS_Bullet::Trailrendere)
        .method("Initialized", &AS_Bullet::Initialized);
}

}  // namespace wildscope

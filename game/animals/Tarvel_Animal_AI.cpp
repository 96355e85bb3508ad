/*
 * Drives one animal, prey or predator, as a set of flags and timers instead of a single state
 * value. Trigger events and Damage mostly set flags; onFrame then acts on them in a fixed order:
 * culling, detail band, the numbered stages of MainSystem, then ground alignment, flight and herd
 * following. Herds are linked from both ends, by the leader's herdList and each follower's
 * animalToFollow, and animals write directly into each other's fields. Paths go through
 * NewDestination, and behaviour code runs on m_dt, the time gathered since the last full step.
 */
#include "game/animals/Tarvel_Animal_AI.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/animals/AlignWaypoint.h"
#include "game/animals/CheckAIWorking.h"
#include "game/animals/DamageCharacter.h"

namespace wildscope {

namespace {
// Gives null both for an unset reference and for an object without this component, so callers need
// a single test.
Tarvel_Animal_AI* aiOf(const ws::Ref<ws::SceneObject>& o) { return o ? o->getComponent<Tarvel_Animal_AI>() : nullptr; }
}  // namespace

void Tarvel_Animal_AI::onCreate() {
    // This is the animal's home: Wander picks its points around it and a hunt that is given up
    // leads back to it.
    startPosition = transform().position();
    // From the home point, so a scene thinks the same way on every run.
    m_phase = int(std::fmod(std::abs(startPosition.x * 7.0f + startPosition.z * 13.0f), float(kFarThinkFrames)));
    // Equal or reversed limits give the minimum instead of a draw from an empty range.
    grazeLength = grazeLengthMax > grazeLengthMin ? ws::Random::range(grazeLengthMin, grazeLengthMax) : grazeLengthMin;
}

void Tarvel_Animal_AI::fade(const ws::Ref<ws::AnimationClip>& clip) {
    if (!useAnimations || !anim || !clip) return;
    // A second fade to the clip just faded to sets every state the same way again: one step of
    // the behaviour often asks for the walk twice.
    if (m_faded && m_faded == clip.getOrNull()) return;
    // Remembered only if the cross-fade was accepted; after a refusal the next request in the same
    // step tries again.
    m_faded = anim->crossFade(clip->name(), kFade) ? clip.getOrNull() : nullptr;
}
void Tarvel_Animal_AI::playClip(const ws::Ref<ws::AnimationClip>& clip) {
    // A direct play replaces what the last fade set up, so the memory is dropped; otherwise a
    // later fade to that same clip would be skipped.
    m_faded = nullptr;
    if (useAnimations && anim && clip) anim->play(clip->name());
}
bool Tarvel_Animal_AI::playing(const ws::Ref<ws::AnimationClip>& clip) const {
    return anim && clip && anim->isPlaying(clip->name());
}
const ws::Ref<ws::AnimationClip>& Tarvel_Animal_AI::grazeClip(int n) const {
    // Numbers other than 2 and 3 fall back to the first clip.
    return n == 3 ? graze3Animation : n == 2 ? graze2Animation : graze1Animation;
}
const ws::Ref<ws::AnimationClip>& Tarvel_Animal_AI::attackClip(int n) const {
    // The function returns a reference, so the empty answer for a number outside 1 to 6 needs an
    // object that outlives the call.
    static const ws::Ref<ws::AnimationClip> none;
    switch (n) {
        case 1: return attackAnimation1;
        case 2: return attackAnimation2;
        case 3: return attackAnimation3;
        case 4: return attackAnimation4;
        case 5: return attackAnimation5;
        case 6: return attackAnimation6;
        default: return none;
    }
}

void Tarvel_Animal_AI::switchParts(bool on) {
    // The cached distance belongs to the agent as it was before the switch, so it must be read
    // anew.
    m_remaining.reset();
    if (triggerCollider) triggerCollider->setEnabled(on);
    if (boxCollider) boxCollider->setEnabled(on);
    if (navMeshAgent) navMeshAgent->setEnabled(on);
    if (audioSource) audioSource->setEnabled(on);
    if (useAnimations && anim) anim->setEnabled(on);
}

void Tarvel_Animal_AI::onStart() {
    navMeshAgent = object().getComponent<ws::NavMeshAgent>();
    triggerCollider = object().getComponent<ws::SphereCollider>();
    boxCollider = object().getComponent<ws::BoxCollider>();
    audioSource = object().getComponent<ws::AudioSource>();
    if (auto* body = object().getComponent<ws::Rigidbody>()) {
        // The navigation agent moves the animal, so forces and gravity must not move the body as
        // well.
        body->setKinematic(true);
        body->setUseGravity(false);
    }
    terrainGameObeject = ws::findObject("Terrain");
    // The awareness sphere is for animals and the player; against the ground or the hit zones of
    // other animals (when they have layers of their own) it only costs.
    const int own = object().layer();
    auto skip = [own](int layer) {
        // The ignore applies to a pair of layers, not to one collider, so it reaches everything on
        // them; that is why the animal's own layer and layer 0 are left alone. Asking first saves
        // setting the same pair again for each animal.
        if (layer != own && layer != 0 && ws::Physics::getIgnoreLayerCollision(own, layer) == false) ws::Physics::ignoreLayerCollision(own, layer);
    };
    if (terrainGameObeject) skip(terrainGameObeject->layer());
    for (ws::Collider* c : object().getComponentsInChildren<ws::Collider>(true)) {
        const int zone = c->object().layer();
        skip(zone);
        // Hit zones are solid and move with the animal: against the ground or each other they
        // make pairs that never yield an event, so the physics step need not keep them.
        if (zone == own || zone == 0 || c->isTrigger) continue;
        if (!ws::Physics::getIgnoreLayerCollision(zone, zone)) ws::Physics::ignoreLayerCollision(zone, zone);
        if (terrainGameObeject && terrainGameObeject->layer() != zone && terrainGameObeject->layer() != 0 &&
            !ws::Physics::getIgnoreLayerCollision(zone, terrainGameObeject->layer()))
            ws::Physics::ignoreLayerCollision(zone, terrainGameObeject->layer());
    }
    // Alignment survives only if an object named Terrain exists and carries a Terrain component;
    // in other cases the agent keeps control of the rotation.
    if (!terrainGameObeject) alignAI = false;
    else if (alignAI) terrain = terrainGameObeject->getComponent<ws::Terrain>();
    if (!terrain) alignAI = false;
    objectsRender = object().getComponentInChildren<ws::Renderer>();
    // The visibility test in SystemOptimizerUpdater runs over these renderers.
    for (ws::Renderer* r : object().getComponentsInChildren<ws::Renderer>()) m_parts.emplace_back(r);
    huntTimer = huntSeconds;
    if (triggerCollider) {
        triggerCollider->isTrigger = true;
        // Hunters use huntRadius, the others fleeRadius, cut to 0.7 of its value: a radius of 30
        // gives a sphere of 21. Flee still uses the full fleeRadius for its escape point.
        triggerCollider->radius = float(aggression == 3 ? huntRadius : fleeRadius) * 0.7f;
        triggerCollider->refresh();
    }
    // Drawing paths turns the waypoint marker on as well, so this has to come before the marker is
    // made.
    if (drawPaths) drawWaypoints = true;
    if (drawWaypoints) {
        ws::SceneObject* m = ws::Engine::current().createObject(object().name() + " Waypoint");
        m->transform().setLocalScale({0.15f, 2.5f, 0.15f});
        // A trigger, so the marker does not block anything that walks into it.
        m->addComponent<ws::BoxCollider>()->isTrigger = true;
        m->addComponent<AlignWaypoint>();
        currentWaypoint = m;
    }
    if (drawPaths) {
        line = object().getComponent<ws::LineRenderer>();
        if (!line) line = object().addComponent<ws::LineRenderer>();
        line->material = pathMaterial;
        line->startWidth = line->endWidth = pathWidth * 0.01f;
        line->startColor = line->endColor = pathColor;
    }
    if (navMeshAgent) {
        navMeshAgent->angularSpeed = float(turnSpeed);
        navMeshAgent->stoppingDistance = stoppingDistance;
    }
    currentHealth = startingHealth;
    // The upper bound is exclusive, hence the + 1: a total of 3 draws 1, 2 or 3.
    // ApplyAttackAnimations further down needs this number to be set.
    currentAttackAnimation = ws::Random::range(1, totalAttackAnimations + 1);
    if (useAnimations) {
        anim = object().getComponent<ws::Animation>();
        // Without the component the whole animation side is turned off here, so later code can go
        // by useAnimations.
        if (!anim) useAnimations = false;
    }
    if (useAnimations) {
        if (walkAnimation)
            if (ws::AnimationState* s = anim->state(walkAnimation->name())) s->speed = walkAnimationSpeed;
        if (runAnimation)
            if (ws::AnimationState* s = anim->state(runAnimation->name())) s->speed = runAnimationSpeed;
    }
    if (useDustEffect && dustEffect) {
        clone = ws::instantiate(*dustEffect, transform().position() + ws::Vec3{0, 0.35f, 1}, ws::Quat::identity(), &object());
        // The dust stays attached but silent; stage 5 of MainSystem raises the rate while the
        // animal runs.
        if (auto* p = clone ? clone->getComponent<ws::ParticleSystem>() : nullptr) p->emissionRate = 0;
    }
    if (predator()) ApplyAttackAnimations();
    grazeAnimationNumber = ws::Random::range(1, totalGrazeAnimations + 1);
    if (audioSource) audioSource->pitch = ws::Random::range(minSoundPitch, maxSoundPitch);
    if (boxCollider) boxCollider->isTrigger = true;
    // The parts start switched off, and SystemOptimizerUpdater turns them on when the animal is
    // seen or hunting. This must follow the setup above, which still configures them.
    switchParts(false);
    // The draw gives 0 to 4, so one animal in five becomes a leader. Without the automatic choice,
    // isAlphaOrNot 2 makes a follower and 1 a leader; other values leave isAlpha as it was set.
    if (autoGenerateAlpha) isAlpha = ws::Random::range(0, 5) == 4 ? 1 : 0;
    else if (isAlphaOrNot == 2) isAlpha = 0;
    else if (isAlphaOrNot == 1) isAlpha = 1;
    offSetHerdX = ws::Random::range(offSetHerdXMin, offSetHerdXMax);
    offSetHerdZ = ws::Random::range(offSetHerdZMin, offSetHerdZMax);
    fleeTimer = extraFleeSeconds;
    // The leader takes one place of the pack itself: a size of 5 leaves 4 entries for herdList,
    // and onFrame marks the herd full when the list holds exactly that many.
    maxPackSize -= 1;
    if (alignAI) {
        originalLookRotation = transform().rotation();
        // CalculateRotation writes the rotation when aligning; the agent turning the body too
        // would work against it.
        if (navMeshAgent) navMeshAgent->updateRotation = false;
    }
}

// Switches the animal off in two steps when no camera sees it. A failed check closes the colliders
// at once, which ends trigger events; the agent, sound and animation follow only after
// kSwitchOffSeconds. Being seen before that cancels the countdown, so a short look away costs no
// restart.
void Tarvel_Animal_AI::SystemOptimizerUpdater() {
    const float dt = ws::Time::deltaTime();
    updateSystemTimer += dt;
    // Nothing has been culled before the first frame's visibility pass: check from the second on.
    if (!m_culledOnce) {
        m_culledOnce = true;
        return;
    }
    if (updateSystemTimer >= updateSystemSpeed) {
        // A hunt goes on out of sight (a predator runs the player down from behind), and an order
        // to hunt, from a follower of its pack or by hand, wakes an animal nobody has seen yet.
        if (huntMode || ws::Animation::seenByCameras(m_parts, true)) {
            systemOn = true;
            navMeshDisabled = false;
            navMeshCountDown = false;
            // Runs at each successful check, not just on a change, and so also reopens colliders
            // closed by a single failed check.
            switchParts(true);
            updateSystemTimer = 0;
            navMeshCountDownTimer = 0;
        } else {
            if (triggerCollider) triggerCollider->setEnabled(false);
            if (boxCollider) boxCollider->setEnabled(false);
            // The countdown timer is not restarted here, so repeated failed checks do not push the
            // switch-off back.
            navMeshCountDown = true;
            updateSystemTimer = 0;
        }
    }
    if (navMeshCountDown && !navMeshDisabled) {
        navMeshCountDownTimer += dt;
        if (navMeshCountDownTimer >= kSwitchOffSeconds) {
            if (navMeshAgent) navMeshAgent->setEnabled(false);
            if (audioSource) audioSource->setEnabled(false);
            systemOn = false;
            // navMeshCountDown stays set until the animal is seen again; this flag keeps the
            // switch-off from repeating meanwhile.
            navMeshDisabled = true;
            if (useAnimations && anim) {
                anim->stop();
                anim->setEnabled(false);
            }
            navMeshCountDownTimer = 0;
            updateSystemTimer = 0;
        }
    }
}

void Tarvel_Animal_AI::onFrame() {
    // The remaining distance is cached for one frame at most, since the animal moves between
    // frames.
    m_remaining.reset();
    SystemOptimizerUpdater();
    if (!systemOn) {
        // Time spent switched off is thrown away; otherwise waking would put it into the first
        // step and jump the timers.
        m_dt = 0;
        return;
    }
    // Far animals, whose pose is written only every few frames, think on those frames, over the
    // time gathered since they last did.
    m_dt += ws::Time::deltaTime();
    updateBand();
    if (m_far) {
        // Returning here leaves m_dt untouched, so the skipped time counts in the next full step.
        if ((ws::Time::frameCount() + m_phase) % kFarThinkFrames != 0) return;
    } else if (useAnimations && anim && anim->isActiveAndEnabled() && !anim->poseDue()) {
        return;
    }
    // What fade remembers holds for this step only: between steps others may drive the player.
    struct Forget {
        const ws::AnimationClip*& faded;
        // A destructor clears the memory on each way out, including the early return after a
        // death.
        ~Forget() { faded = nullptr; }
    } forget{m_faded};
    m_faded = nullptr;
    MainSystem();
    // MainSystem may have ended in die, which deactivates the object; nothing below may steer an
    // animal that is on its way out.
    if (!object().activeInHierarchy()) return;
    CheckSystem();
    if (alignAI) CalculateRotation();
    // Leaders and loners choose their own way out. A fleeing follower is steered by FollowAlpha on
    // the next line and so runs where its leader runs.
    if (calculateFlee && fleeTarget && (isAlpha == 1 || !inHerd) && agentOn()) Flee();
    if (inHerd && isAlpha == 0 && animalToFollow && agentOn() && (isFleeing || (predator() && !huntMode))) FollowAlpha();
    if (!herdList.empty() && int(herdList.size()) == maxPackSize) herdFull = true;
    // Cleared only after a full step, since the stages and their helpers have now used up this
    // time.
    m_dt = 0;
}

void Tarvel_Animal_AI::onDestroy() {
    // Tells the watchers on the same object while this component still exists and can be passed
    // on.
    for (CheckAIWorking* w : object().getComponents<CheckAIWorking>()) w->aiGoing(*this);
}

// Sorts the animal into the near or far band by its distance from the view. In the far band
// onFrame thinks on every kFarThinkFrames-th frame, the pose is held and the agent works with less
// detail. Without the animation module or a pose distance the animal counts as near.
void Tarvel_Animal_AI::updateBand() {
    // Looked up until found: asking the engine every frame for every animal adds up.
    if (!m_lodModule && anim) m_lodModule = ws::AnimationModule::installed();
    const ws::AnimationModule* module = anim ? m_lodModule : nullptr;
    const float lod = anim ? anim->poseLodDistance : 0;
    bool far = false;
    if (module && lod > 0) {
        const float d = module->poseLod().viewDistance(transform().position());
        // The factor depends on the present band, so going out and coming back have separate
        // borders.
        far = d > lod * (m_far ? kNearAgain : kFarBand);
    }
    // The flags on the animation and the agent are written only when the band changes.
    if (far == m_far) return;
    m_far = far;
    if (anim) anim->holdPose = far;
    if (navMeshAgent) navMeshAgent->lowDetail = far;
}

void Tarvel_Animal_AI::CheckSystem() {
    if (threatIsOutOfTigger && isFleeing && !startFleeTimer) startFleeTimer = true;
    if (alphaWaitForHerd && isFleeing && isAlpha == 1 && hasPack && !herdList.empty() && herdList[0]) {
        // The first follower stands for the whole herd here; the others are not measured.
        const float d = (herdList[0]->transform().position() - transform().position()).length();
        if (d >= float(maxDistanceFromHerd)) {
            setSpeed(0);
            waitingForHerd = true;
        } else {
            setSpeed(runSpeed);
            // waitingForHerd also holds back the dust in stage 5.
            waitingForHerd = false;
        }
    }
}

void Tarvel_Animal_AI::MainSystem() {
    // The stages run in a fixed order on purpose: a later one sees the flags set by an earlier one
    // and may override its speed or clip. Cool-down, for instance, comes after the gait and so has
    // the last word on walking. Moving a stage changes which of them wins.
    const float dt = m_dt;
    // 1. Arrival.
    // The state first: the remaining distance is the dear part.
    if (((prey() && !isFleeing) || (predator() && !huntMode)) && agentOn() && remaining() <= stopDist()) isGrazing = true;
    // 2. Exhaustion.
    if (prey() && isFleeing && !isFrozen && !isExhausted) {
        chaseTimer += dt;
        // chaseTimer is cleared when this limit is reached, not when a flight ends early, so
        // several short flights add up to one exhaustion.
        if (chaseTimer >= float(chaseSeconds)) {
            isFleeing = false;
            calculateFlee = false;
            isExhausted = true;
            chaseTimer = 0;
        }
    }
    // 3. Grazing.
    if (isGrazing) {
        timer += dt;
        fade(grazeClip(grazeAnimationNumber));
        if (timer >= float(grazeLength)) {
            isGrazing = false;
            timer = 0;
            grazeAnimationNumber = ws::Random::range(1, totalGrazeAnimations + 1);
            // A follower draws a new place beside its leader and goes there; leaders and loners
            // pick a fresh point around home.
            if (isFollower()) {
                offSetHerdX = ws::Random::range(offSetHerdXMin, offSetHerdXMax);
                offSetHerdZ = ws::Random::range(offSetHerdZMin, offSetHerdZMax);
                herdPoint();
            } else {
                Wander();
            }
        }
    }
    // 4. First-flight boost.
    if (isFleeing && !rotateFlee && (isAlpha == 1 || (!inHerd && isAlpha == 0))) {
        rotateTimer += dt;
        if (rotateTimer <= 1) {
            // This call does not wait for calculateFlee, unlike the one in onFrame, so the animal
            // gets moving as soon as isFleeing is set.
            if (agentOn()) Flee();
        } else {
            // Nothing in this step logic clears the flag again, so the extra second belongs to the
            // first flight alone.
            rotateFlee = true;
        }
    }
    // 5. Dust.
    if (useAnimations && useDustEffect && clone) {
        if (auto* p = clone->getComponent<ws::ParticleSystem>())
            p->emissionRate = playing(runAnimation) && !waitingForHerd && velocity > 0.05f ? 10.0f : 0.0f;
    }
    // 6. Travelling.
    if (!isCoolingDown && ((prey() && !isFleeing) || (predator() && !huntMode)) && agentOn() && remaining() >= stopDist()) {
        fade(walkAnimation);
        // At exactly the stopping distance both the arrival test and this one hold; travelling
        // comes later and wins.
        isGrazing = false;
    }
    // 7. Gait.
    const bool runs = (isFleeing && !isGrazing && systemOn && !isExhausted && velocity > 0.05f && prey()) ||
                      (huntMode && !isGrazing && systemOn && !isCoolingDown && velocity > 0.5f && predator());
    // velocity is the last sample taken by idleIfStopped or HuntMode, not a fresh reading. Prey
    // counts as running above 0.05, a predator only above 0.5.
    if (runs) {
        if (useAnimations && !withinAttackDistance && !attackWhileRunning) {
            fade(runAnimation);
            if (playing(runAnimation) && useRunSound) {
                runTimer += dt;
                // Footsteps are timed by footStepSeconds and not by the clip, and they count only
                // while the run clip is playing.
                if (runTimer >= footStepSeconds) {
                    if (audioSource && runSound) audioSource->playOneShot(runSound.getOrNull());
                    runTimer = 0;
                }
            }
        }
        setSpeed(runSpeed);
    } else if (!isFleeing && !isGrazing && !huntMode && !isCoolingDown) {
        fade(walkAnimation);
        setSpeed(walkSpeed);
    }
    // 8. Debug path.
    if (drawPaths && line && navMeshAgent) {
        std::vector<ws::Vec3> corners = navMeshAgent->pathCorners();
        std::vector<ws::Vec3> pts{transform().position() + ws::Vec3{0, lineYOffSet, 0}};
        // Corner 0 is replaced by the animal's own raised position, so the line starts at the
        // body. With an empty path the loop does not run and a single point is left.
        for (size_t i = 1; i < corners.size(); ++i) pts.push_back(corners[i]);
        line->positions = pts;
    }
    // 9. End of flight.
    if (startFleeTimer && threatIsOutOfTigger) {
        // The animal keeps fleeing for extraFleeSeconds after the threat has left its sphere.
        // startle refills the timer and clears threatIsOutOfTigger, so a new scare stops this
        // countdown.
        fleeTimer -= dt;
        if (fleeTimer <= 0) isFleeing = calculateFlee = currentlyBeingPursued = threatIsOutOfTigger = startFleeTimer = distantFlee = false;
    }
    // 10. Giving up a hunt.
    if (startHuntTimer && !withinAttackDistance) {
        // The patience runs down only out of reach: a hunter that is close enough to strike does
        // not give up.
        huntTimer -= dt;
        if (huntTimer <= 0) {
            if (isAlpha == 1 || !inHerd) {
                ReturnBackToStartingPoint();
            } else {
                huntMode = startHuntTimer = false;
                isCoolingDown = true;
                huntTimer = huntSeconds;
                // A follower goes back to its leader instead of home; isCoolingDown keeps it from
                // taking up new prey on the way.
                FollowAlpha();
            }
        }
    }
    // 11. Cool-down.
    if (isCoolingDown) {
        coolDownTimer += dt;
        setSpeed(walkSpeed);
        fade(walkAnimation);
        if (coolDownTimer >= coolDownSeconds) {
            isCoolingDown = false;
            coolDownTimer = 0;
        }
    }
    // 12. Recovery from exhaustion.
    if (isExhausted) {
        // Shares coolDownTimer with stage 11, so a change to the timer here affects the hunting
        // cool-down too.
        coolDownTimer += dt;
        if (isFollower()) herdPoint();
        fade(walkAnimation);
        setSpeed(walkSpeed);
        if (coolDownTimer >= coolDownSeconds) {
            isExhausted = false;
            coolDownTimer = 0;
        }
    }
    // 13. Lost prey.
    if (huntMode && !currentAnimal) {
        // The prey is gone, for example killed. Clearing huntMode here keeps stages 14 and 17 from
        // running without a target.
        huntMode = withinAttackDistance = attackWhileRunning = startHuntTimer = false;
        setSpeed(walkSpeed);
        if (!inHerd || isAlpha == 1) Wander();
        else if (animalToFollow && agentOn()) FollowAlpha();
    }
    // 14. Chase and attack.
    if (huntMode && currentAnimal && !isCoolingDown) {
        if (useAnimations && !withinAttackDistance && velocity > 0.5f) fade(runAnimation);
        // Measured on the path asked for earlier; stage 17 aims at the prey's new position only
        // after this.
        withinAttackDistance = remaining() <= stopDist();
        if (attackWhileRunning) {
            if (withinAttackDistance) AttackWhileRunning();
        } else if (withinAttackDistance && currentAnimal) {
            AttackWhileStationary();
        }
    }
    // 15. Death.
    if (currentHealth <= 0) {
        // Health is checked here and not where damage is dealt, so an animal dies in its own step.
        // The return keeps the remaining stages from steering it.
        die();
        return;
    }
    // 16.
    damageTaken = false;
    // 17. Hunt steering.
    if (huntMode && agentOn() && currentAnimal) {
        // Aims beside the prey, stoppingDistance along the world's z axis. Asking on each step is
        // cheap, because NewDestination ignores small moves.
        NewDestination(currentAnimal->transform().position() + ws::Vec3{0, 0, stoppingDistance});
        HuntMode();
    }
    // 18.
    if (isFrozen) Frozen();
    // 19.
    if (!animalToFollow) inHerd = false;
}

// Hands the herd on, leaves the body behind and removes the animal. The handover comes first,
// while herdList can still be read.
void Tarvel_Animal_AI::die() {
    if (navMeshAgent) navMeshAgent->setEnabled(false);
    if (isAlpha == 1 && !herdList.empty() && !isDead) {
        herdNumber = ws::Random::range(0, int(herdList.size()));
        ws::Ref<ws::SceneObject> heir = herdList[size_t(herdNumber)];
        // An heir that no longer exists or has no AI gives null, and the herd is then not handed
        // on.
        if (Tarvel_Animal_AI* next = aiOf(heir)) {
            next->isAlpha = 1;
            next->herdList = herdList;
            next->inHerd = false;
            // The heir must stop following, or it would go on moving as a follower instead of
            // choosing its own way.
            next->animalToFollow = nullptr;
            auto& list = next->herdList;
            // The heir leaves its copied list before AssignAlphaStatus runs, or it would be told
            // to follow itself. From a list of A, B and C with B as heir, B keeps A and C and both
            // now follow B.
            list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.getOrNull() == heir.getOrNull(); }), list.end());
            next->AssignAlphaStatus();
        }
        isDead = true;
    }
    if (deadObject) ws::instantiate(*deadObject, transform().position(), transform().rotation());
    ws::destroy(&object());
    // The object is still used after destroy, so its removal has to come later; deactivating takes
    // it out at once and is what onFrame tests.
    object().setActive(false);
}

void Tarvel_Animal_AI::AssignAlphaStatus() {
    // References that have become empty are passed over, so the list need not be tidied first.
    for (const auto& f : herdList)
        if (Tarvel_Animal_AI* ai = aiOf(f)) ai->animalToFollow = &object();
}

void Tarvel_Animal_AI::ApplyAttackAnimations() {
    // A number outside 1 to 6 leaves the previous clip in place.
    if (currentAttackAnimation >= 1 && currentAttackAnimation <= 6) currentAttackAnimationClip = attackClip(currentAttackAnimation);
}

void Tarvel_Animal_AI::moveMarker(ws::Vec3 p) {
    if (currentWaypoint) currentWaypoint->transform().setPosition(p);
}

void Tarvel_Animal_AI::NewDestination(ws::Vec3 targetPoint) {
    if (!agentOn()) return;
    // Herd points and hunted targets are asked for every frame and each ask plans a new path: an
    // agent already on its way to nearly that point (closer the nearer it is) keeps its path.
    const float slack = std::max(kReplanSlack, (targetPoint - transform().position()).length() * kReplanSlackPerMetre);
    // An agent without a path, and with none on the way, is sent again even to the same point;
    // otherwise it could stand still for good.
    if (m_asked && (targetPoint - *m_asked).sqrLength() < slack * slack && (navMeshAgent->hasPath() || navMeshAgent->pathPending()))
        return;
    // Holds the last point really sent, not the last one asked for, so small moves of a target add
    // up until they exceed the slack.
    m_asked = targetPoint;
    navMeshAgent->setDestination(targetPoint);
    // The cached distance belonged to the old destination.
    m_remaining.reset();
}

// Picks a random point in a square around home, not around where the animal stands, so wandering
// does not drift away. A wanderRange of 40 allows up to 20 units each way along x and z. A fleeing
// or switched-off animal ignores the call.
void Tarvel_Animal_AI::Wander() {
    if (!systemOn || isFleeing) return;
    const float h = float(wanderRange) * 0.5f;
    destination = startPosition + ws::Vec3{ws::Random::range(-h, h), 0, ws::Random::range(-h, h)};
    NewDestination(destination);
    if (!isCoolingDown) fade(walkAnimation);
    isGrazing = false;
    setSpeed(walkSpeed);
    moveMarker(destination);
}

void Tarvel_Animal_AI::sampleVelocity() { velocity = navMeshAgent ? navMeshAgent->velocity().length() : 0; }

void Tarvel_Animal_AI::idleIfStopped() {
    if (!useAnimations || withinAttackDistance) return;
    sampleVelocity();
    // Only a run clip is replaced by idle, so an animal that is walking or grazing keeps its clip.
    if (velocity <= 0.05f && playing(runAnimation)) fade(idleAnimation);
}

void Tarvel_Animal_AI::herdPoint() {
    if (!animalToFollow) return;
    // The offsets follow the world's axes, not the leader's heading. With the leader at x 100, z
    // 50 and offsets 3 and 4 the point is x 108, z 46.
    const ws::Vec3 p = animalToFollow->transform().position() + ws::Vec3{offSetHerdX + 5, 0, -offSetHerdZ};
    NewDestination(p);
    moveMarker(p);
}

// Flight has two phases. First the animal runs to a point fleeRadius away from the threat; once it
// gets there, distantFlee stays set and it keeps running straight ahead, with a new point whenever
// the path gives out.
void Tarvel_Animal_AI::Flee() {
    isGrazing = false;
    idleIfStopped();
    if (isAlpha == 0 && inHerd && prey() && !fleeTarget)
        if (Tarvel_Animal_AI* a = aiOf(animalToFollow)) fleeTarget = a->fleeTarget;
    if (!agentOn()) return;
    if (remaining() > stopDist() && !distantFlee) {
        fade(runAnimation);
        setSpeed(runSpeed);
        if (fleeTarget) {
            const ws::Vec3 threat = fleeTarget->transform().position();
            Direction = transform().position() - threat;
            // With the threat at the origin, the animal at x 3, z 4 and a fleeRadius of 20, the
            // goal is x 12, z 16: the same direction, stretched to the radius.
            const ws::Vec3 p = threat + Direction.normalized() * float(fleeRadius);
            NewDestination(p);
            moveMarker(p);
        }
    }
    if (remaining() < stopDist()) distantFlee = true;
    if (distantFlee && fleeTarget) {
        fade(runAnimation);
        setSpeed(runSpeed);
        // Uses the straight line to the agent's destination instead of the path length, so it does
        // not depend on a usable path.
        const bool arrived = !isDead && (navMeshAgent->destination() - transform().position()).length() <= stopDist();
        if (!navMeshAgent->hasPath() || !navMeshAgent->isOnNavMesh() || navMeshAgent->pathStale() || arrived) {
            // The next leg is 50 units along the present heading, so the threat's position no
            // longer plays a part.
            const ws::Vec3 p = transform().position() + transform().forward() * 50.0f;
            NewDestination(p);
            moveMarker(p);
        }
    }
}

void Tarvel_Animal_AI::FollowAlpha() {
    herdPoint();
    idleIfStopped();
    // An offset within 1 of zero is drawn again, which moves the follower away from the middle
    // line. If the limits lie wholly inside that range, each call draws again.
    if (offSetHerdX >= -1 && offSetHerdX <= 1) offSetHerdX = ws::Random::range(offSetHerdXMin, offSetHerdXMax);
    if (offSetHerdZ >= -1 && offSetHerdZ <= 1) offSetHerdZ = ws::Random::range(offSetHerdZMin, offSetHerdZMax);
    // After arriving it asks once more, so offsets just drawn above count in this same step.
    if (remaining() <= stopDist()) herdPoint();
}

void Tarvel_Animal_AI::HuntMode() {
    updateSpeedTimer += m_dt;
    isGrazing = false;
    idleIfStopped();
    if (updateSpeedTimer >= updateSpeed) {
        // The speed is read every updateSpeed seconds here; idleIfStopped may refresh it in
        // between.
        sampleVelocity();
        updateSpeedTimer = 0;
    }
    // Decides how the next step attacks: still moving within reach means a running attack,
    // otherwise a standing one. Moving at exactly the stopping distance meets neither condition
    // and keeps the earlier choice.
    if (velocity >= 0.1f && remaining() < stopDist()) attackWhileRunning = true;
    else if (velocity < 0.1f || remaining() > stopDist()) attackWhileRunning = false;
    if (remaining() > stopDist() && velocity > 0.05f && useAnimations && !withinAttackDistance) {
        fade(runAnimation);
        setSpeed(runSpeed);
    }
}

// Deals one hit to currentAnimal; both kinds of attack use it. The sound plays even if the target
// has just gone.
void Tarvel_Animal_AI::blow() {
    if (useAttackSound && audioSource && attackSound) audioSource->playOneShot(attackSound.getOrNull());
    if (!currentAnimal) return;
    if (currentAnimal->compareTag(preyTagName))
        if (Tarvel_Animal_AI* t = aiOf(currentAnimal)) t->currentHealth -= attackDamage;
    if (currentAnimal->compareTag(playerTagName) && aggression == 3) {
        auto* dc = currentAnimal->getComponent<DamageCharacter>();
        if (dc) dc->ApplyDamage(attackDamage);
    }
}

void Tarvel_Animal_AI::AttackWhileRunning() {
    attackTimer += m_dt;
    if (currentAnimal) {
        moveMarker(currentAnimal->transform().position());
        NewDestination(currentAnimal->transform().position() + ws::Vec3{0, 0, stoppingDistance});
    }
    // damageDealt allows one blow per cycle.
    if (attackTimer >= attackTime && !damageDealt) {
        const bool atPlayer = currentAnimal && currentAnimal->compareTag(playerTagName);
        blow();
        if (atPlayer) ws::Log::info("attack running");
        if (useRunAttackAnimations) playClip(runAttackAnimation);
        damageDealt = true;
    }
    // Strictly greater, unlike the test above: if the timer hits attackTime exactly, the cycle
    // ends in a later step, and damageDealt prevents a second blow until then.
    if (attackTimer > attackTime) {
        attackTimer = 0;
        damageDealt = false;
    }
}

void Tarvel_Animal_AI::RotateTowards(ws::SceneObject& currentPlayer) {
    const ws::Vec3 to = (currentPlayer.transform().position() - transform().position()).normalized();
    // Two objects on the same spot give no direction, and a look rotation cannot be built from a
    // zero vector.
    if (to.length() < 1e-5f) return;
    lookRotation = ws::Quat::lookRotation(to);
    // Turns by a share of the remaining angle: a step of 0.02 seconds closes 16 percent of it.
    transform().setRotation(ws::slerp(transform().rotation(), lookRotation, 8 * m_dt));
}

// One cycle waits attackTime, strikes once, lets the clip play out and then draws the next clip.
// With an attackTime of 1 and a clip of 0.8 seconds the blow falls at 1 and the cycle ends at 1.8.
void Tarvel_Animal_AI::AttackWhileStationary() {
    if (currentAnimal) {
        RotateTowards(*currentAnimal);
        moveMarker(currentAnimal->transform().position());
    }
    attackTimer += m_dt;
    if (attackTimer >= attackTime && !attackWhileRunning) {
        if (useAnimations) {
            ApplyAttackAnimations();
            fade(currentAttackAnimationClip);
            if (!damageDealt) {
                const bool atPlayer = currentAnimal && currentAnimal->compareTag(playerTagName) && aggression == 3;
                blow();
                if (atPlayer) ws::Log::info("Attack Player");
                damageDealt = true;
            }
        } else if (!damageDealt) {
            blow();
            damageDealt = true;
        }
    }
    // Without a clip the length is 0, so the blow and the end of the cycle fall in the same step.
    const float clipLength = useAnimations && currentAttackAnimationClip ? currentAttackAnimationClip->length : 0;
    if (attackTimer >= attackTime + clipLength) {
        if (useAnimations) fade(idleBattleAnimation);
        currentAttackAnimation = ws::Random::range(1, totalAttackAnimations + 1);
        // Cleared so that reach is judged afresh; stage 14 measures it again in the next step.
        withinAttackDistance = false;
        damageDealt = false;
        attackTimer = 0;
    }
}

void Tarvel_Animal_AI::ReturnBackToStartingPoint() {
    destination = startPosition;
    NewDestination(destination);
    huntMode = currentlyBeingPursued = startHuntTimer = false;
    // onTriggerEnter starts no hunt while this is set, so the animal is not drawn back at once by
    // prey it meets on the way home.
    isCoolingDown = true;
    setSpeed(runSpeed);
    fade(runAnimation);
    huntTimer = huntSeconds;
}

// Lets a startled animal stand for the drawn time before it runs. isFleeing is set before Flee is
// called, and without a usable agent the animal stays frozen until it has one.
void Tarvel_Animal_AI::Frozen() {
    freezeSecondsTimer += m_dt;
    if (freezeSecondsTimer >= freezeSecondsTotal && agentOn()) {
        isFleeing = true;
        currentlyBeingPursued = true;
        Flee();
        freezeSecondsTimer = 0;
        isFrozen = false;
    }
}

void Tarvel_Animal_AI::CalculateRotation() {
    if (!terrain) return;
    const ws::Vec3 p = transform().position();
    const ws::Vec2 uv = terrain->toNormalized(p);
    const ws::Vec3 normal = terrain->interpolatedNormal(uv.x, uv.y);
    ws::Vec3 heading = navMeshAgent ? navMeshAgent->steeringTarget() - p : ws::Vec3{};
    heading.y = 0;
    // First looks along the level heading, then tilts the result onto the ground's normal. Close
    // to the steering target the heading is too short to trust, so the last rotation is kept as
    // the goal.
    if (heading.length() > 0.1f && normal.length() > 0.1f)
        originalLookRotation = ws::Quat::fromToRotation(ws::Vec3::up(), normal) * ws::Quat::lookRotation(heading);
    // Settled (within a twentieth of a degree): writing it again would only move the colliders.
    const ws::Quat now = transform().rotation();
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    if (std::abs(ws::dot(now, originalLookRotation)) > 0.9999999f) return;
    // A step of 0.03 seconds closes a twentieth of the remaining turn, so slopes are taken
    // smoothly.
    transform().setRotation(ws::slerp(now, originalLookRotation, m_dt / 0.6f));
}

// Prepares a flight but leaves isFleeing to Frozen, which sets it when the freeze is over. The
// timer is refilled, so the flight gets its full extra time.
void Tarvel_Animal_AI::startle(ws::SceneObject& threat) {
    freezeSecondsTotal = ws::Random::range(freezeSecondsMin, freezeSecondsMax);
    isFrozen = true;
    fleeTimer = extraFleeSeconds;
    threatIsOutOfTigger = false;
    fleeTarget = &threat;
    calculateFlee = true;
    if (prey() && isFollower())
        if (Tarvel_Animal_AI* a = aiOf(animalToFollow)) {
            a->fleeTarget = fleeTarget;
            // The leader is alarmed without freezing, and with distantFlee already set it runs
            // straight ahead instead of first aiming away from the threat.
            a->isFleeing = a->calculateFlee = a->distantFlee = true;
        }
}

// The caller must set currentAnimal first, or stage 13 would end the hunt in the next step. A
// follower also gives the target to its leader, so the pack's leader joins in.
void Tarvel_Animal_AI::startHunt(ws::SceneObject& target) {
    setSpeed(runSpeed);
    huntMode = startHuntTimer = true;
    if (isAlpha == 0 && isFollower())
        if (Tarvel_Animal_AI* a = aiOf(animalToFollow)) {
            a->currentAnimal = &target;
            a->huntMode = a->startHuntTimer = true;
        }
}

namespace {
/// The other side's AI, looked up on first use: a crowd of animals makes hundreds of trigger
/// events a frame and most of them are settled by this animal's own state and the tag.
class OtherAi {
public:
    explicit OtherAi(ws::SceneObject& o) : m_object(o) {}
    Tarvel_Animal_AI* get() {
        if (!m_looked) {
            m_ai = m_object.getComponent<Tarvel_Animal_AI>();
            m_looked = true;
        }
        return m_ai;
    }

private:
    ws::SceneObject& m_object;
    Tarvel_Animal_AI* m_ai = nullptr;
    // Kept apart from the pointer because null is a valid answer: an object without an AI is not
    // searched again.
    bool m_looked = false;
};
}  // namespace

void Tarvel_Animal_AI::onTriggerEnter(ws::Collider& other) {
    ws::SceneObject& o = other.object();
    OtherAi ai(o);
    // The branches exclude one another, so an event has one effect at most and the order sets the
    // priority: fleeing, then hunting, then joining a herd. Here aggression 1 marks the shy and 3
    // the hunters.
    if (o.compareTag(playerTagName) && aggression == 1 && !isExhausted) {
        startle(o);
        if (playSoundOnFlee && audioSource && fleeSound) audioSource->playOneShot(fleeSound.getOrNull());
        if (prey() && isAlpha == 1)
            for (const auto& f : herdList)
                if (Tarvel_Animal_AI* fa = aiOf(f); fa && !fa->isExhausted) fa->isFleeing = true;
    } else if (o.compareTag(predatorTagName) && prey() && aggression == 1 && !isExhausted && ai.get() &&
               ai.get()->predatorSize == preySize) {
        Tarvel_Animal_AI* a = ai.get();
        // A predator that follows a leader makes the prey run from that leader, not from the one
        // it met.
        ws::SceneObject* threat = a->inHerd && a->animalToFollow ? a->animalToFollow.getOrNull() : &o;
        startle(*threat);
    } else if (o.compareTag(preyTagName) && aggression == 3 && !huntMode && !isCoolingDown && ai.get() &&
               ai.get()->preySize == predatorSize && !ai.get()->currentlyBeingPursued) {
        currentAnimal = &o;
        startHunt(o);
    } else if (o.compareTag(playerTagName) && aggression == 3 && predatorSize == 3) {
        currentAnimal = &o;
        // The player is remembered even during the cool-down, but the hunt itself is not started.
        if (!isCoolingDown) startHunt(o);
    } else if (!inHerd && isAlpha == 0 && ai.get() && ai.get()->isAlpha == 1 && ai.get()->animalNameType == animalNameType &&
               !ai.get()->herdFull) {
        Tarvel_Animal_AI* a = ai.get();
        if (int(a->herdList.size()) <= a->maxPackSize) {
            // Joining takes two events. The follower's own event sets the link to the leader here;
            // the leader's event, in the last branch, lists an animal only if it already points to
            // it.
            animalToFollow = &o;
            inHerd = true;
        }
        if (!a->packCreated) {
            o.setName(o.name() + " (Alpha)");
            // packCreated keeps the name from growing another suffix with each new member.
            a->packCreated = true;
        }
    } else if (isAlpha == 1 && ai.get() && ai.get()->animalToFollow.getOrNull() == &object() && !ai.get()->markInPack &&
               ai.get()->isAlpha == 0) {
        Tarvel_Animal_AI* a = ai.get();
        if (int(herdList.size()) <= maxPackSize && !herdFull) {
            // Prevents a second entry in the list when the same follower enters the sphere again.
            a->markInPack = true;
            hasPack = true;
            herdList.emplace_back(&o);
        }
    }
}

void Tarvel_Animal_AI::onTriggerExit(ws::Collider& other) {
    ws::SceneObject& o = other.object();
    if (aggression != 1) return;  // only the shy keep a flight timer
    bool threat = o.compareTag(playerTagName);
    if (!threat && o.compareTag(predatorTagName)) {
        const Tarvel_Animal_AI* ai = o.getComponent<Tarvel_Animal_AI>();
        // The same size rule as on entering, so a predator that never caused the flight cannot end
        // it.
        threat = ai && ai->predatorSize == preySize;
    }
    if (!threat) return;
    startFleeTimer = true;
    threatIsOutOfTigger = true;
}

// Takes health and sets the reaction; death is left to stage 15. A hunter breaks off its cool-down
// and gets a full huntTimer. Its huntMode also wakes an animal that was culled, but without a
// currentAnimal stage 13 ends that hunt again.
void Tarvel_Animal_AI::Damage(float damageReceived) {
    currentHealth -= damageReceived;
    if (audioSource) audioSource->pitch = ws::Random::range(minSoundPitch, maxSoundPitch);
    if (useHitSound && audioSource && getHitSound) audioSource->playOneShot(getHitSound.getOrNull());
    damageTaken = true;
    if (aggression == 3) {
        isCoolingDown = false;
        setSpeed(runSpeed);
        huntMode = true;
        coolDownTimer = 0;
        huntTimer = huntSeconds;
    }
    if (useAnimations && anim) {
        const bool grazing = playing(graze1Animation) || (totalGrazeAnimations >= 2 && playing(graze2Animation)) ||
                             (totalGrazeAnimations == 3 && playing(graze3Animation));
        // The hit clip plays only over grazing, so running and attacking are not interrupted.
        if (grazing) {
            playClip(hitAnimation);
            ws::Log::info("Death Play");
        }
    }
}

void Tarvel_Animal_AI::reflect(ws::TypeBuilder<Tarvel_Animal_AI>& t) {
    using T = Tarvel_Animal_AI;
    // Registers both settings and running state under fixed names. onStart changes some of them:
    // currentHealth is overwritten with startingHealth, and maxPackSize reads one lower
    // afterwards.
    t.field("aggression", &T::aggression)
        .field("preyOrPredator", &T::preyOrPredator)
        .field("isAlpha", &T::isAlpha)
        .field("isAlphaOrNot", &T::isAlphaOrNot)
        .field("preySize", &T::preySize)
        .field("predatorSize", &T::predatorSize)
        .field("fleeRadius", &T::fleeRadius)
        .field("huntRadius", &T::huntRadius)
        .field("wanderRange", &T::wanderRange)
        .field("turnSpeed", &T::turnSpeed)
        .field("stoppingDistance", &T::stoppingDistance)
        .field("extraFleeSeconds", &T::extraFleeSeconds)
        .field("grazeLengthMin", &T::grazeLengthMin)
        .field("grazeLengthMax", &T::grazeLengthMax)
        .field("walkSpeed", &T::walkSpeed)
        .field("runSpeed", &T::runSpeed)
        .field("walkAnimationSpeed", &T::walkAnimationSpeed)
        .field("runAnimationSpeed", &T::runAnimationSpeed)
        .field("idleAnimation", &T::idleAnimation)
        .field("idleBattleAnimation", &T::idleBattleAnimation)
        .field("graze1Animation", &T::graze1Animation)
        .field("graze2Animation", &T::graze2Animation)
        .field("graze3Animation", &T::graze3Animation)
        .field("walkAnimation", &T::walkAnimation)
        .field("runAnimation", &T::runAnimation)
        .field("hitAnimation", &T::hitAnimation)
        .field("runAttackAnimation", &T::runAttackAnimation)
        .field("attackAnimation1", &T::attackAnimation1)
        .field("attackAnimation2", &T::attackAnimation2)
        .field("attackAnimation3", &T::attackAnimation3)
        .field("attackAnimation4", &T::attackAnimation4)
        .field("attackAnimation5", &T::attackAnimation5)
        .field("attackAnimation6", &T::attackAnimation6)
        .field("totalGrazeAnimations", &T::totalGrazeAnimations)
        .field("totalAttackAnimations", &T::totalAttackAnimations)
        .field("playerTagName", &T::playerTagName)
        .field("preyTagName", &T::preyTagName)
        .field("predatorTagName", &T::predatorTagName)
        .field("useAnimations", &T::useAnimations)
        .field("useDustEffect", &T::useDustEffect)
        .field("dustEffect", &T::dustEffect)
        .field("drawWaypoints", &T::drawWaypoints)
        .field("drawPaths", &T::drawPaths)
        .field("pathMaterial", &T::pathMaterial)
        .field("pathWidth", &T::pathWidth)
        .field("pathColor", &T::pathColor)
        .field("lineYOffSet", &T::lineYOffSet)
        .field("huntSeconds", &T::huntSeconds)
        .field("attackTime", &T::attackTime)
        .field("attackDamage", &T::attackDamage)
        .field("useRunAttackAnimations", &T::useRunAttackAnimations)
        .field("startingHealth", &T::startingHealth)
        .field("deadObject", &T::deadObject)
        .field("attackSound", &T::attackSound)
        .field("getHitSound", &T::getHitSound)
        .field("runSound", &T::runSound)
        .field("fleeSound", &T::fleeSound)
        .field("useAttackSound", &T::useAttackSound)
        .field("useHitSound", &T::useHitSound)
        .field("useRunSound", &T::useRunSound)
        .field("playSoundOnFlee", &T::playSoundOnFlee)
        .field("minSoundPitch", &T::minSoundPitch)
        .field("maxSoundPitch", &T::maxSoundPitch)
        .field("footStepSeconds", &T::footStepSeconds)
        .field("updateSpeed", &T::updateSpeed)
        .field("coolDownSeconds", &T::coolDownSeconds)
        .field("freezeSecondsMin", &T::freezeSecondsMin)
        .field("freezeSecondsMax", &T::freezeSecondsMax)
        .field("updateSystemSpeed", &T::updateSystemSpeed)
        .field("chaseSeconds", &T::chaseSeconds)
        .field("autoGenerateAlpha", &T::autoGenerateAlpha)
        .field("offSetHerdXMin", &T::offSetHerdXMin)
        .field("offSetHerdXMax", &T::offSetHerdXMax)
        .field("offSetHerdZMin", &T::offSetHerdZMin)
        .field("offSetHerdZMax", &T::offSetHerdZMax)
        .field("animalNameType", &T::animalNameType)
        .field("maxPackSize", &T::maxPackSize)
        .field("maxDistanceFromHerd", &T::maxDistanceFromHerd)
        .field("alphaWaitForHerd", &T::alphaWaitForHerd)
        .field("alignAI", &T::alignAI)
        .field("currentHealth", &T::currentHealth)
        .field("startPosition", &T::startPosition)
        .field("destination", &T::destination)
        .field("fleeTarget", &T::fleeTarget)
        .field("startHuntTimer", &T::startHuntTimer)
        .field("isGrazing", &T::isGrazing)
        .field("isFrozen", &T::isFrozen)
        .field("isFleeing", &T::isFleeing)
        .field("distantFlee", &T::distantFlee)
        .field("currentlyBeingPursued", &T::currentlyBeingPursued)
        .field("isExhausted", &T::isExhausted)
        .field("huntMode", &T::huntMode)
        .field("currentAnimal", &T::currentAnimal)
        .field("withinAttackDistance", &T::withinAttackDistance)
        .field("isCoolingDown", &T::isCoolingDown)
        .field("inHerd", &T::inHerd)
        .field("animalToFollow", &T::animalToFollow)
        .field("hasPack", &T::hasPack)
        .field("herdFull", &T::herdFull)
        .field("systemOn", &T::systemOn)
        .method("Damage", &T::Damage)
        .method("Wander", &T::Wander);
}

}  // namespace wildscope

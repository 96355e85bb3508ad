// The brain of every roaming animal, prey or predator: grazes, wanders round its home point,
// startles and flees from the player or a predator of matching size, tires after long flight,
// gathers into herds behind an alpha, hunts prey of matching size or the player, attacks standing
// or on the run, takes damage and dies into its dead body. Its state is a set of flags and timers.
// An animal that no camera has seen for 15 s switches its agent, colliders, sound and animation
// off and skips its behaviour until it is seen again; a hunting one stays on.
// Depends on NavMeshAgent, Animation, the sphere trigger and box collider, AudioSource, Terrain,
// DamageCharacter (its blows on the player).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace ws {
class AnimationModule;
template <class T> class TypeBuilder;
class LineRenderer;
}

namespace wildscope {

class Tarvel_Animal_AI : public ws::Component {
public:
    static constexpr float kSwitchOffSeconds = 15;
    static constexpr float kFade = 0.3f;
    /// A new destination this close to the one the agent is on its way to keeps the old path:
    /// at least this many metres, or this share of the distance to it.
    static constexpr float kReplanSlack = 0.25f, kReplanSlackPerMetre = 0.05f;
    /// Farther than this many pose lod distances from every view (a few pixels tall, its far mesh
    /// drawn), an animal holds its pose, walks its path without the crowd and thinks on every
    /// kFarThinkFrames-th frame over the time gathered since; it comes near again inside
    /// kNearAgain of them.
    static constexpr float kFarBand = 2.0f, kNearAgain = 1.8f;
    static constexpr int kFarThinkFrames = 6;

    // Roles.
    int aggression = 1;       ///< 1 shy, 2 indifferent, 3 aggressive
    int preyOrPredator = 1;   ///< 1 prey, 2 predator
    int isAlpha = 0;
    int isAlphaOrNot = 0;     ///< 1 alpha, 2 not (without autoGenerateAlpha)
    int preySize = 0;
    int predatorSize = 0;

    // Settings.
    int fleeRadius = 15;
    int huntRadius = 15;
    int wanderRange = 20;
    int turnSpeed = 800;
    float stoppingDistance = 2;
    float extraFleeSeconds = 5;
    int grazeLengthMin = 2, grazeLengthMax = 6;
    float walkSpeed = 4, runSpeed = 8;
    float walkAnimationSpeed = 1, runAnimationSpeed = 1;
    ws::Ref<ws::AnimationClip> idleAnimation, idleBattleAnimation, graze1Animation, graze2Animation, graze3Animation,
        walkAnimation, runAnimation, hitAnimation, runAttackAnimation, attackAnimation1, attackAnimation2, attackAnimation3,
        attackAnimation4, attackAnimation5, attackAnimation6;
    int totalGrazeAnimations = 0;
    int totalAttackAnimations = 0;
    std::string playerTagName = "Player", preyTagName = "Huntable", predatorTagName = "Predator";
    bool useAnimations = true;
    bool useDustEffect = false;
    ws::Ref<ws::SceneObject> dustEffect;
    bool drawWaypoints = false, drawPaths = false;
    ws::Ref<ws::Material> pathMaterial;
    float pathWidth = 0.25f;
    ws::Color pathColor = ws::Color{0, 1, 0, 1};
    float lineYOffSet = 0;
    float huntSeconds = 5;
    float attackTime = 1;
    float attackDamage = 5;
    bool useRunAttackAnimations = false;
    float startingHealth = 15;
    ws::Ref<ws::SceneObject> deadObject;
    ws::Ref<ws::AudioClip> attackSound, getHitSound, runSound, fleeSound;
    bool useAttackSound = false, useHitSound = false, useRunSound = false, playSoundOnFlee = false;
    float minSoundPitch = 0.8f, maxSoundPitch = 1.2f;
    float footStepSeconds = 0.15f;
    float updateSpeed = 0.1f;
    float coolDownSeconds = 25;
    float freezeSecondsMin = 0.25f, freezeSecondsMax = 1;
    float updateSystemSpeed = 1;
    int chaseSeconds = 60;
    bool autoGenerateAlpha = true;
    float offSetHerdXMin = -10, offSetHerdXMax = 10, offSetHerdZMin = -10, offSetHerdZMax = 10;
    std::string animalNameType;
    int maxPackSize = 5;
    int maxDistanceFromHerd = 100;
    bool alphaWaitForHerd = false;
    bool alignAI = true;

    // State.
    ws::Ref<ws::NavMeshAgent> navMeshAgent;
    ws::Ref<ws::Animation> anim;
    ws::Ref<ws::SphereCollider> triggerCollider;
    ws::Ref<ws::BoxCollider> boxCollider;
    ws::Ref<ws::AudioSource> audioSource;
    ws::Ref<ws::Renderer> objectsRender;
    ws::Ref<ws::Terrain> terrain;
    ws::Ref<ws::SceneObject> terrainGameObeject;
    float currentHealth = 0;
    ws::Vec3 startPosition, destination;
    bool isGrazing = false;
    float timer = 0;
    int grazeLength = 0, grazeAnimationNumber = 0;
    bool isFrozen = false;
    float freezeSecondsTotal = 0, freezeSecondsTimer = 0;
    bool isFleeing = false, calculateFlee = false, distantFlee = false;
    ws::Ref<ws::SceneObject> fleeTarget;
    ws::Vec3 Direction;
    bool threatIsOutOfTigger = false, startFleeTimer = false;
    float fleeTimer = 0;
    bool currentlyBeingPursued = false;
    bool rotateFlee = false;
    float rotateTimer = 0;
    bool isExhausted = false;
    float chaseTimer = 0;
    bool huntMode = false;
    ws::Ref<ws::SceneObject> currentAnimal;
    bool startHuntTimer = false;
    float huntTimer = 0;
    bool withinAttackDistance = false, attackWhileRunning = false;
    float attackTimer = 0;
    bool damageDealt = false;
    int currentAttackAnimation = 0;
    ws::Ref<ws::AnimationClip> currentAttackAnimationClip;
    bool isCoolingDown = false;
    float coolDownTimer = 0;
    float velocity = 0, updateSpeedTimer = 0;
    bool damageTaken = false;
    bool isDead = false;
    bool inHerd = false;
    ws::Ref<ws::SceneObject> animalToFollow;
    float offSetHerdX = 0, offSetHerdZ = 0;
    std::vector<ws::Ref<ws::SceneObject>> herdList;
    bool hasPack = false, herdFull = false, packCreated = false, markInPack = false, waitingForHerd = false;
    int herdNumber = 0;
    bool systemOn = false;
    float updateSystemTimer = 1;
    bool navMeshCountDown = false;
    float navMeshCountDownTimer = 0;
    bool navMeshDisabled = true;
    ws::Quat originalLookRotation, lookRotation;
    float runTimer = 0;
    ws::Ref<ws::SceneObject> clone, currentWaypoint;
    ws::Ref<ws::LineRenderer> line;
    float pathWidthAdjusted = 0;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    /// Tells the object's CheckAIWorking it is going.
    void onDestroy() override;
    void onTriggerEnter(ws::Collider& other) override;
    void onTriggerExit(ws::Collider& other) override;

    /// Takes damage; an aggressive animal turns on its attacker.
    void Damage(float damageReceived);

    void Wander();
    void NewDestination(ws::Vec3 targetPoint);
    void Flee();
    void FollowAlpha();
    void HuntMode();
    void AttackWhileStationary();
    void AttackWhileRunning();
    void RotateTowards(ws::SceneObject& currentPlayer);
    void ReturnBackToStartingPoint();
    void Frozen();
    void AssignAlphaStatus();
    void ApplyAttackAnimations();
    void CheckSystem();
    void SystemOptimizerUpdater();
    void MainSystem();
    void CalculateRotation();

    static void reflect(ws::TypeBuilder<Tarvel_Animal_AI>& t);

private:
    bool agentOn() const { return navMeshAgent && navMeshAgent->enabled(); }
    /// The agent's remaining distance, asked once a frame (and again after a new destination).
    float remaining() const {
        if (!m_remaining) m_remaining = navMeshAgent ? navMeshAgent->remainingDistance() : 0;
        return *m_remaining;
    }
    float stopDist() const { return navMeshAgent ? navMeshAgent->stoppingDistance : stoppingDistance; }
    void setSpeed(float s) {
        if (navMeshAgent) navMeshAgent->speed = s;
    }
    void fade(const ws::Ref<ws::AnimationClip>& clip);
    void playClip(const ws::Ref<ws::AnimationClip>& clip);
    bool playing(const ws::Ref<ws::AnimationClip>& clip) const;
    const ws::Ref<ws::AnimationClip>& grazeClip(int n) const;
    const ws::Ref<ws::AnimationClip>& attackClip(int n) const;
    void sampleVelocity();
    void idleIfStopped();
    void herdPoint();
    void moveMarker(ws::Vec3 p);
    void blow();
    void startle(ws::SceneObject& threat);
    /// Runs after `target`; a follower sets its alpha on it too.
    void startHunt(ws::SceneObject& target);
    void switchParts(bool on);
    void die();
    bool isFollower() const { return inHerd && animalToFollow; }
    /// Far from every view (see kFarBand): tells the clip player and the agent.
    void updateBand();
    bool m_culledOnce = false;
    bool m_far = false;
    const ws::AnimationModule* m_lodModule = nullptr;  // the engine's, which outlives its scenes' animals
    std::vector<ws::Ref<ws::Renderer>> m_parts;  // what a camera may see of it, gathered at set-up
    int m_phase = 0;  // which of the far frames this animal thinks on
    std::optional<ws::Vec3> m_asked;  // the destination last given to the agent
    mutable std::optional<float> m_remaining;
    float m_dt = 0;  // game time this step of the behaviour covers
    const ws::AnimationClip* m_faded = nullptr;  // the clip this step last faded to (see fade)
    bool prey() const { return preyOrPredator == 1; }
    bool predator() const { return preyOrPredator == 2; }
};

}  // namespace wildscope

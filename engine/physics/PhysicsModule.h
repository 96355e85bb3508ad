// PhysicsModule: puts the 3D and 2D physics servers into the frame. Collider, Rigidbody and
// CharacterController components (and their 2D kin) register here while enabled; at each fixed
// step, after every onPhysicsStep, the module
//   1. pushes scene state to the servers: poses of the colliders whose transform told it that
//      they moved (a dynamic body moved by game code is teleported), and fields that changed
//      (sizes, trigger flags, layers, body settings),
//   2. steps both worlds by the fixed step,
//   3. writes dynamic bodies' poses back to their objects (not taken for moves by the game),
//   4. delivers trigger enter/exit and collision enter (3D and 2D) to the components on the
//      objects of both colliders (and of their rigid bodies when those sit elsewhere), each inside
//      the engine's callback guard. Components receive these even while disabled, so one can
//      switch itself on in response; their objects must be active.
//
// A collider uses the rigid body on its object or nearest ancestor. The first collider on the
// body's own object carries the body; the body's other colliders follow it as kinematic colliders
// that never touch each other. Moves of the transform reach the servers at the next step (or at
// Physics::syncTransforms()).
//
// From the animate phase to the end of the frame (so in onLateFrame and for the cameras) the
// objects of interpolating dynamic bodies, and of character controllers moved during steps, show
// their pose blended between the last two steps, so motion looks smooth when frames outnumber
// steps (slow motion). At the start of the next frame they get their exact pose back, so
// onPhysicsStep and onFrame read what physics computed; ray casts and Rigidbody::position()
// always give the exact pose.
//
// Depends on engine/scene and the physics servers. The app installs it with the Bullet and Box2D
// servers; tests may pass null servers. Limits: one body per Rigidbody; the blend lags the
// simulation by up to one step.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics2DServer.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace ws {

class CharacterController;
class Collider;
class Rigidbody;
class Collider2D;
class Rigidbody2D;

class PhysicsModule : public EngineModule {
public:
    /// Uses the given servers (a null server for each one left empty).
    explicit PhysicsModule(std::unique_ptr<PhysicsServer> server = {}, std::unique_ptr<Physics2DServer> server2D = {});
    ~PhysicsModule() override;

    PhysicsServer& server() { return *m_server; }
    Physics2DServer& server2D() { return *m_server2D; }
    /// The module of the current engine, or nullptr.
    static PhysicsModule* current();

    void attach(Engine& e) override { m_engine = &e; }
    void physicsStep(float fixedDelta) override;
    void inputPoll() override;
    void animate(float delta, float unscaledDelta) override;
    /// How far the frame is between the last step and the next, 0..1 (what interpolation uses).
    float stepFraction() const { return m_lastStep > 0 ? m_sinceStep / m_lastStep : 1.0f; }

    /// Pushes moved transforms and changed fields to the servers now.
    void syncToServers();
    /// The collider component behind a server user value, or nullptr.
    Collider* colliderFor(std::uint64_t userValue) const;
    Collider2D* collider2DFor(std::uint64_t userValue) const;

    // For the components.
    std::uint64_t addCollider(Collider* c);
    void removeCollider(Collider* c);
    void addRigidbody(Rigidbody* r);
    void removeRigidbody(Rigidbody* r);
    std::uint64_t addCollider2D(Collider2D* c);
    void removeCollider2D(Collider2D* c);
    void addRigidbody2D(Rigidbody2D* r);
    void removeRigidbody2D(Rigidbody2D* r);
    /// Colliders currently registered that use `r`.
    const std::vector<Collider*>& collidersOf(const Rigidbody* r) const;
    std::vector<Collider2D*> collidersOf(const Rigidbody2D* r) const;
    /// A registered collider's transform changed (from its observer).
    void colliderMoved(Collider* c);

private:
    void deliver(const PhysicsEvents& events);
    void deliver2D(const std::vector<Contact2DEvent>& events);
    void setBody(Collider* c, Rigidbody* body);
    void dropServerBody(Collider* c);
    void rebindSubtree(SceneObject& root, Rigidbody* added, std::vector<Rigidbody*>& touched);
    void showInterpolated();
    void showExact();
    /// Takes the slots on the move list as moved colliders (the writing filters apply).
    void takeMoves();
    void stopHearing(Collider* c);

    Engine* m_engine = nullptr;
    std::unique_ptr<PhysicsServer> m_server;
    std::unique_ptr<Physics2DServer> m_server2D;
    std::uint64_t m_nextValue = 1;
    std::vector<Collider*> m_colliders;
    std::vector<Collider*> m_moved;  // colliders whose transform changed since their last push
    MoveList m_moveList;             // slots in m_colliders, appended by the transforms themselves
    std::vector<CharacterController*> m_characters;
    std::vector<Rigidbody*> m_bodies;
    std::vector<Rigidbody*> m_dynamic;   // of m_bodies, those not kinematic at the last sync
    std::vector<Rigidbody*> m_blending;  // showing a blended pose until the next exact one
    // Transform writes of the module itself, which the colliders' observers must not take for moves.
    const Rigidbody* m_writingBody = nullptr;
    const Collider* m_writingCollider = nullptr;
    int m_stepsThisFrame = 0;
    float m_lastStep = 0;
    float m_sinceStep = 0;
    std::vector<Collider2D*> m_colliders2D;
    std::vector<Rigidbody2D*> m_bodies2D;
    std::unordered_map<std::uint64_t, Collider*> m_byValue;
    std::unordered_map<std::uint64_t, Collider2D*> m_byValue2D;
};

/// Registers the colliders, rigid bodies and the character controller, 3D and 2D.
void registerPhysicsComponents(TypeRegistry& types);

}  // namespace ws

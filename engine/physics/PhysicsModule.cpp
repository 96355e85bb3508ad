/*
 * Ties collider and rigid body components to a 3D and a 2D physics server. Registration gives each
 * collider a number that the servers hand back in events, and attaches it to the nearest body at
 * or above its object. physicsStep pushes scene changes to the servers, steps them, writes the
 * resulting poses into the transforms and only then delivers contacts. Between steps animate shows
 * poses blended from the last two steps, and showExact puts the stepped poses back. While the
 * module writes a transform, m_writingBody or m_writingCollider is set, so that takeMoves does not
 * mistake the write for a move by the game.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/NullPhysics2DServer.h"
#include "engine/physics/NullPhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace ws {

namespace {

// A value that is neither Kinematic nor Static falls through to Dynamic.
BodyType2D serverType(RigidbodyType2D t) {
    return t == RigidbodyType2D::Kinematic ? BodyType2D::Kinematic
         : t == RigidbodyType2D::Static    ? BodyType2D::Static
                                           : BodyType2D::Dynamic;
}

// The objects that hear about a collider's contacts: its own, and its rigid body's if elsewhere.
template <class C>
std::vector<SceneObject*> listeners(const C& c) {
    std::vector<SceneObject*> out{&c.object()};
    // A body on the collider's own object is left out, so an object holding both hears each
    // contact once.
    if (auto* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) out.push_back(&rb->object());
    return out;
}

// Calls `f` on every component of the listening objects, inside the engine's guard. Components
// are taken as handles first: a callback may add or remove components.
template <class C, class F>
void notify(Engine& engine, const C& c, Phase phase, F&& f) {
    // Activity is tested again before each call, because an earlier callback may have switched the
    // object off or destroyed a component that is still in the list.
    for (SceneObject* o : listeners(c)) {
        if (!o->activeInHierarchy()) continue;
        std::vector<Ref<Component>> comps;
        comps.reserve(o->components().size());
        for (const auto& comp : o->components()) comps.emplace_back(comp.get());
        for (const Ref<Component>& comp : comps)
            if (comp && o->activeInHierarchy()) engine.guard(*comp, phase, [&] { f(*comp); });
    }
}

}  // namespace

// A null server is replaced by its Null counterpart, so the other methods use m_server and
// m_server2D without testing them.
PhysicsModule::PhysicsModule(std::unique_ptr<PhysicsServer> server, std::unique_ptr<Physics2DServer> server2D)
    : m_server(server ? std::move(server) : std::make_unique<NullPhysicsServer>()),
      m_server2D(server2D ? std::move(server2D) : std::make_unique<NullPhysics2DServer>()) {}

PhysicsModule::~PhysicsModule() {
    // Components that outlive the module must not call into it.
    for (Collider* c : m_colliders) {
        // Must come before the module goes: a transform on the move list holds a pointer to
        // m_moveList, which is a member of this module.
        stopHearing(c);
        c->m_module = nullptr;
    }
    for (Rigidbody* r : m_bodies) r->m_module = nullptr;
    for (Collider2D* c : m_colliders2D) c->m_module = nullptr;
    for (Rigidbody2D* r : m_bodies2D) r->m_module = nullptr;
}

PhysicsModule* PhysicsModule::current() { return Engine::hasCurrent() ? Engine::current().module<PhysicsModule>() : nullptr; }

// A number that is not registered, such as that of a collider removed since the step, gives null;
// deliver counts on this to drop the event.
Collider* PhysicsModule::colliderFor(std::uint64_t value) const {
    auto it = m_byValue.find(value);
    return it == m_byValue.end() ? nullptr : it->second;
}

Collider2D* PhysicsModule::collider2DFor(std::uint64_t value) const {
    auto it = m_byValue2D.find(value);
    return it == m_byValue2D.end() ? nullptr : it->second;
}

// ---- registration ------------------------------------------------------------------------------

namespace {
// Walks from the object itself up to the root and takes the first body that belongs to module `m`.
// Bodies of another module, or of none, are passed over; the remove methods clear m_module before
// searching for this reason.
template <class Body>
Body* nearestBody(const SceneObject& o, const PhysicsModule* m) {
    for (const SceneObject* p = &o; p; p = p->parent())
        for (Body* b : p->getComponents<Body>())
            if (b->serverModule() == m) return b;
    return nullptr;
}

Pose objectPose(const Transform& t) { return {t.position(), t.rotation()}; }
}  // namespace

// Records a move made by the game. Moves caused by the module's own writes are dropped, and the
// m_moved flag keeps a collider from entering the m_moved list twice.
void PhysicsModule::colliderMoved(Collider* c) {
    if (c == m_writingCollider || (m_writingBody && c->m_body == m_writingBody)) return;
    if (c->m_moved) return;
    c->m_moved = true;
    m_moved.push_back(c);
}

// Turns the slots that transforms have reported into colliderMoved calls. The kRelayered bit is
// masked off to leave the plain slot number. When this runs matters: entries are judged by the
// m_writingBody and m_writingCollider set at this moment, and slots by the present order of
// m_colliders. So it is called once before a write, to keep the game's moves, and once during it,
// to discard the module's own.
void PhysicsModule::takeMoves() {
    for (std::uint32_t e : m_moveList.moved) {
        const std::uint32_t slot = e & ~MoveList::kRelayered;
        if (slot < m_colliders.size()) colliderMoved(m_colliders[slot]);
    }
    m_moveList.moved.clear();
}

// Undoes whichever of the two subscriptions addCollider chose; m_onMoveList remembers which one it
// was.
void PhysicsModule::stopHearing(Collider* c) {
    if (c->m_onMoveList) c->transform().setMoveList(nullptr, 0, MoveChannel::Physics);
    else c->transform().removeObserver(c);
    c->m_onMoveList = false;
}

// Keeps both sides of the link in step: c->m_body and the body's m_colliders list. The server is
// not touched, so callers drop server bodies and call rebind themselves.
void PhysicsModule::setBody(Collider* c, Rigidbody* body) {
    if (c->m_body == body) return;
    if (c->m_body) std::erase(c->m_body->m_colliders, c);
    c->m_body = body;
    if (body) body->m_colliders.push_back(c);
}

void PhysicsModule::dropServerBody(Collider* c) {
    // The server body on `c` goes; when it was its rigid body's own, the rigid body keeps the
    // velocities for the body it gets next.
    Rigidbody* rb = c->m_body;
    if (rb && rb->m_main == c) {
        if (rb->m_id) {
            rb->m_velocity = m_server->velocity(rb->m_id);
            rb->m_angularVelocity = m_server->angularVelocity(rb->m_id);
        }
        // The id and main collider are cleared along with the server body, which leaves the rigid
        // body without one until its next rebind.
        rb->m_id = {};
        rb->m_main = nullptr;
    }
    if (c->m_id)
        if (BodyId b = m_server->colliderBody(c->m_id)) m_server->destroyBody(b);
}

// Registers a collider and returns its event number. Numbers come from m_nextValue, which 2D
// colliders share, while m_slot is the collider's index in m_colliders and changes when others are
// removed.
std::uint64_t PhysicsModule::addCollider(Collider* c) {
    c->m_module = this;
    c->m_value = m_nextValue++;
    m_byValue[c->m_value] = c;
    c->m_slot = std::uint32_t(m_colliders.size());
    m_colliders.push_back(c);
    c->m_moved = false;
    auto* cc = dynamic_cast<CharacterController*>(c);
    // A character reads its own moved flag between steps, so it hears its moves at once.
    Transform& t = c->transform();
    // A transform has one move list entry for the physics channel. When another collider on the
    // same object already holds it, this one becomes an observer instead.
    c->m_onMoveList = !cc && !t.moveList(MoveChannel::Physics);
    if (c->m_onMoveList) t.setMoveList(&m_moveList, c->m_slot, MoveChannel::Physics);
    else t.addObserver(c);
    if (cc) m_characters.push_back(cc);
    // The collider gets its server object first; the body that takes it over is looked up
    // afterwards and rebuilds itself through rebind.
    c->createInServer(*this);
    setBody(c, nearestBody<Rigidbody>(c->object(), this));
    if (c->m_body) c->m_body->rebind();
    return c->m_value;
}

void PhysicsModule::removeCollider(Collider* c) {
    // Slots listed so far name the colliders as they stand now.
    takeMoves();
    // Swap-remove: the last collider takes its place.
    Collider* last = m_colliders.back();
    // With colliders A, B, C, D, removing B puts D in slot 1 and leaves A, D, C. When `c` is
    // itself the last one, these lines change nothing before the pop.
    m_colliders[c->m_slot] = last;
    last->m_slot = c->m_slot;
    m_colliders.pop_back();
    // The moved collider's transform must report the new slot, or its later moves would be
    // credited to the wrong collider or fall outside the table.
    if (last != c && last->m_onMoveList) last->transform().setMoveList(&m_moveList, last->m_slot, MoveChannel::Physics);
    if (c->m_moved) std::erase(m_moved, c);
    c->m_moved = false;
    stopHearing(c);
    if (auto* cc = dynamic_cast<CharacterController*>(c)) std::erase(m_characters, cc);
    m_byValue.erase(c->m_value);
    // Remembered here because setBody clears the link below, and the body still has to rebind with
    // the colliders it has left.
    Rigidbody* rb = c->m_body;
    // Comes before destroyInServer, since the server body is found through the collider's own id.
    dropServerBody(c);
    c->destroyInServer(*this);
    setBody(c, nullptr);
    c->m_module = nullptr;
    if (rb) rb->rebind();
}

// Hands colliders at and below `o` to the body that is now nearest to them, recursing through the
// children. Bodies that lose a collider are gathered in `touched`, once each, so the caller can
// rebind them after the walk is complete.
void PhysicsModule::rebindSubtree(SceneObject& o, Rigidbody* added, std::vector<Rigidbody*>& touched) {
    // Only the body's own subtree can change hands; a descendant with a body of its own keeps its part.
    if (&o != &added->object())
        for (Rigidbody* b : o.getComponents<Rigidbody>())
            if (b->m_module == this) return;
    for (Collider* c : o.getComponents<Collider>()) {
        if (c->m_module != this) continue;
        Rigidbody* nb = nearestBody<Rigidbody>(c->object(), this);
        if (nb == c->m_body) continue;
        Rigidbody* ob = c->m_body;
        // Done while c->m_body is still the old owner, so that the old owner's velocities are
        // saved if this was its main collider.
        dropServerBody(c);
        setBody(c, nb);
        if (ob && std::find(touched.begin(), touched.end(), ob) == touched.end()) touched.push_back(ob);
    }
    for (const auto& ch : o.children()) rebindSubtree(*ch, added, touched);
}

// The module pointer is set before the walk, because nearestBody accepts only bodies of this
// module. The new body starts out in `touched`, so it rebinds even if it gains no collider.
void PhysicsModule::addRigidbody(Rigidbody* r) {
    r->m_module = this;
    r->m_slot = std::uint32_t(m_bodies.size());
    m_bodies.push_back(r);
    std::vector<Rigidbody*> touched{r};
    rebindSubtree(r->object(), r, touched);
    for (Rigidbody* b : touched) b->rebind();
}

// Takes the body out and passes its colliders to the next body further up, if there is one. The
// velocities are read before the server body is destroyed, so the component still has them if it
// is added again.
void PhysicsModule::removeRigidbody(Rigidbody* r) {
    if (r->m_id) {
        r->m_velocity = m_server->velocity(r->m_id);
        r->m_angularVelocity = m_server->angularVelocity(r->m_id);
        m_server->destroyBody(r->m_id);
    }
    r->m_id = {};
    r->m_main = nullptr;
    r->m_module = nullptr;
    Rigidbody* last = m_bodies.back();  // swap-remove, as for colliders
    m_bodies[r->m_slot] = last;
    last->m_slot = r->m_slot;
    m_bodies.pop_back();
    // Both lists hold plain pointers and are otherwise refreshed only at the next sync or
    // showExact, so the body has to leave them now.
    std::erase(m_dynamic, r);
    std::erase(m_blending, r);
    std::vector<Rigidbody*> touched;
    // The list is moved out first because the loop assigns new owners. Each m_body is then set to
    // null, so that setBody does not look for the collider in the old body's list.
    std::vector<Collider*> cols = std::move(r->m_colliders);
    r->m_colliders.clear();
    for (Collider* c : cols) {
        c->m_body = nullptr;
        if (c->m_id)
            if (BodyId b = m_server->colliderBody(c->m_id)) m_server->destroyBody(b);  // a follower's
        setBody(c, nearestBody<Rigidbody>(c->object(), this));
        if (c->m_body && std::find(touched.begin(), touched.end(), c->m_body) == touched.end()) touched.push_back(c->m_body);
    }
    for (Rigidbody* b : touched) b->rebind();
}

const std::vector<Collider*>& PhysicsModule::collidersOf(const Rigidbody* r) const { return r->m_colliders; }

// The 2D counterpart has no slots or move list: the body is looked up first and the fixture is
// then created with it known.
std::uint64_t PhysicsModule::addCollider2D(Collider2D* c) {
    c->m_module = this;
    c->m_value = m_nextValue++;
    m_byValue2D[c->m_value] = c;
    m_colliders2D.push_back(c);
    c->m_body = nearestBody<Rigidbody2D>(c->object(), this);
    c->create();
    return c->m_value;
}

void PhysicsModule::removeCollider2D(Collider2D* c) {
    c->destroy();
    std::erase(m_colliders2D, c);
    m_byValue2D.erase(c->m_value);
    c->m_body = nullptr;
    c->m_module = nullptr;
}

// Creates the server body from the component's fields and current pose, then takes over colliders
// for which this body is now the nearest. The pose and settings handed over are kept in the
// m_written and m_applied fields for later comparison.
void PhysicsModule::addRigidbody2D(Rigidbody2D* r) {
    r->m_module = this;
    Pose2D p = pose2DOf(r->object());
    Body2DDef d;
    d.type = serverType(r->bodyType);
    d.position = p.position;
    d.angle = p.angle;
    d.velocity = r->m_velocity;
    d.gravityScale = r->gravityScale;
    d.linearDamping = r->drag;
    d.angularDamping = r->angularDrag;
    d.fixedRotation = r->freezeRotation;
    r->m_id = m_server2D->createBody(d);
    r->m_appliedType = r->bodyType;
    r->m_appliedGravityScale = r->gravityScale;
    r->m_writtenPosition = p.position;
    r->m_writtenAngle = p.angle;
    m_bodies2D.push_back(r);
    // Only colliders on the body's object and below can change hands.
    for (Collider2D* c : r->object().getComponentsInChildren<Collider2D>(true)) {
        if (c->m_module != this) continue;
        Rigidbody2D* nb = nearestBody<Rigidbody2D>(c->object(), this);
        if (nb == c->m_body) continue;
        // The collider is destroyed while it still points to its old body and created again once
        // it points to the new one; `r` has its server body by this time.
        c->destroy();
        c->m_body = nb;
        c->create();
    }
}

// The order matters: colliders are collected while they still name this body, their fixtures go
// before the server body, and m_module is cleared before nearestBody searches again. The velocity
// saved here is what addRigidbody2D starts the next server body with.
void PhysicsModule::removeRigidbody2D(Rigidbody2D* r) {
    std::vector<Collider2D*> cols = collidersOf(r);
    for (Collider2D* c : cols) c->destroy();
    if (r->m_id) {
        r->m_velocity = m_server2D->velocity(r->m_id);
        m_server2D->destroyBody(r->m_id);
    }
    r->m_id = {};
    r->m_module = nullptr;
    std::erase(m_bodies2D, r);
    for (Collider2D* c : cols) {
        c->m_body = nearestBody<Rigidbody2D>(c->object(), this);
        c->create();
    }
}

// Searches the subtree on each call, since 2D bodies keep no list of their colliders as 3D bodies
// do.
std::vector<Collider2D*> PhysicsModule::collidersOf(const Rigidbody2D* r) const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : r->object().getComponentsInChildren<Collider2D>(true))
        if (c->m_module == this && c->m_body == r) out.push_back(c);
    return out;
}

// ---- the step ----------------------------------------------------------------------------------

void PhysicsModule::syncToServers() {
    takeMoves();
    // The animals' bodies are kinematic: the passes after the step need only the others.
    m_dynamic.clear();
    // m_dynamic is rebuilt at each sync, so a change of isKinematic takes effect with the next
    // step.
    for (Rigidbody* r : m_bodies) {
        r->pushSettings();
        if (!r->isKinematic) m_dynamic.push_back(r);
    }
    // Fields are compared on every collider; poses only on those whose transform changed.
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        Collider* c = m_colliders[i];
        c->pushChanges(*this, c->m_moved);
    }
    // Flags are cleared only after the whole pass, as each collider's flag tells pushChanges
    // whether to compare its pose.
    for (Collider* c : m_moved) c->m_moved = false;
    m_moved.clear();
    for (Rigidbody2D* r : m_bodies2D) r->pushChanges();
    for (std::size_t i = 0; i < m_colliders2D.size(); ++i) m_colliders2D[i]->pushChanges();
}

// Runs one fixed step: sync, step both servers, write poses back, then deliver events. Callbacks
// come last, so they see every body where this step left it.
void PhysicsModule::physicsStep(float dt) {
    syncToServers();
    // Copies: callbacks may call into the servers.
    PhysicsEvents events = m_server->step(dt);
    std::vector<Contact2DEvent> events2D = m_server2D->step(dt);
    ++m_stepsThisFrame;
    m_lastStep = dt;

    // Moves still on the list are taken while no body is being written, so they count as the
    // game's.
    takeMoves();
    for (Rigidbody* r : m_dynamic) {
        if (!r->m_main || !r->drives(r->m_main)) continue;
        Pose p = r->objectPoseFor(m_server->bodyPose(r->m_id));
        Transform& t = r->transform();
        m_writingBody = r;  // its own colliders are where physics put them already
        t.setPosition(p.position);
        t.setRotation(p.rotation);
        // Called with m_writingBody still set: entries for the body's own colliders are dropped,
        // while those of other colliders carried along below it are recorded as moved.
        takeMoves();
        m_writingBody = nullptr;
        // Kept as the scene reads it back, so that the next sync sees no change.
        r->m_written = r->m_main->desiredPose();
        r->m_main->m_pushedPose = r->m_written;
        r->m_velocity = m_server->velocity(r->m_id);
        r->m_angularVelocity = m_server->angularVelocity(r->m_id);
        Pose now = objectPose(t);
        // Shifts the two poses used for blending. After the first step both are P1; after the
        // second they are P1 and P2, after the third P2 and P3. m_stepped stops at 2, which is the
        // count showInterpolated waits for.
        r->m_stepFrom = r->m_stepped ? r->m_stepTo : now;
        r->m_stepTo = now;
        r->m_stepped = std::min(r->m_stepped + 1, 2);
        // The body's other colliders follow it now, not a step late.
        for (Collider* c : r->m_colliders)
            if (c != r->m_main) c->pushChanges(*this, true);
    }
    for (CharacterController* cc : m_characters) cc->stepEnded();
    for (Rigidbody2D* r : m_bodies2D) {
        if (!r->dynamic() || !r->m_id) continue;
        Vec2 p = m_server2D->bodyPosition(r->m_id);
        float angle = m_server2D->bodyAngle(r->m_id);
        Transform& t = r->transform();
        // The 2D server knows nothing of depth, so the object keeps its own z.
        t.setPosition({p.x, p.y, t.position().z});
        // Writing an angle replaces the whole rotation with a turn about the forward axis, so a
        // body that has not turned keeps the rotation the scene gave it.
        if (angle != r->m_writtenAngle) t.setRotation(Quat::angleAxis(angle, Vec3::forward()));
        // Read back from the scene rather than copied from the server, so rounding in the
        // transform does not look like a move later.
        Pose2D w = pose2DOf(r->object());
        r->m_writtenPosition = w.position;
        r->m_writtenAngle = w.angle;
        r->m_velocity = m_server2D->velocity(r->m_id);
    }

    deliver(events);
    deliver2D(events2D);
}

void PhysicsModule::inputPoll() { showExact(); }

// Replaces each blended pose with the last stepped one. m_written and m_pushedPose are updated
// with it, so the next sync does not take the return for a teleport.
void PhysicsModule::showExact() {
    takeMoves();
    for (Rigidbody* r : m_blending) {
        if (!r->m_showingBlend) continue;  // the body ended the blend itself
        r->m_showingBlend = false;
        if (!r->m_main || r->m_main->m_moved) continue;  // the game moved it: that pose stands
        m_writingBody = r;
        r->transform().setPosition(r->m_stepTo.position);
        r->transform().setRotation(r->m_stepTo.rotation);
        takeMoves();
        m_writingBody = nullptr;
        r->m_written = r->m_main->desiredPose();
        r->m_main->m_pushedPose = r->m_written;
    }
    m_blending.clear();
    for (CharacterController* cc : m_characters) {
        // A character hears its moves at once as an observer, so it must be marked before
        // showExact writes its transform.
        m_writingCollider = cc;
        cc->showExact();
        takeMoves();
        m_writingCollider = nullptr;
    }
}

// Tracks the time since the last step, counting each step of the frame at the length of the latest
// one. With steps of 0.02, a frame of 0.03 with one step leaves 0.01; another of 0.03 with two
// steps leaves 0. The clamp holds the result between 0 and one step.
void PhysicsModule::animate(float delta, float) {
    // The same remainder as the engine's step accumulator, without reaching into it.
    m_sinceStep += delta - float(m_stepsThisFrame) * m_lastStep;
    m_stepsThisFrame = 0;
    m_sinceStep = std::clamp(m_sinceStep, 0.0f, m_lastStep);
    showInterpolated();
}

// Shows each interpolated body between its last two stepped poses. With a fraction of 0.25, a body
// that went from x = 2 to x = 6 is drawn at x = 3, so the picture trails the simulation by up to
// one step.
void PhysicsModule::showInterpolated() {
    const float f = stepFraction();
    takeMoves();
    for (Rigidbody* r : m_dynamic) {
        // A body the game moved since the step keeps the game's pose.
        if (!r->interpolation || r->m_stepped < 2 || !r->drives(r->m_main) || r->m_main->m_moved) continue;
        Transform& t = r->transform();
        Vec3 p = lerp(r->m_stepFrom.position, r->m_stepTo.position, f);
        Quat q = lerp(r->m_stepFrom.rotation, r->m_stepTo.rotation, f);
        m_writingBody = r;
        t.setPosition(p);
        t.setRotation(q);
        takeMoves();
        m_writingBody = nullptr;
        r->m_written = r->m_main->desiredPose();  // what the scene shows; not a teleport
        r->m_main->m_pushedPose = r->m_written;
        // The flag keeps a body from being listed twice when several frames pass without showExact
        // emptying the list.
        if (!r->m_showingBlend) m_blending.push_back(r);
        r->m_showingBlend = true;
    }
    for (CharacterController* cc : m_characters) {
        if (cc->m_moved) continue;
        m_writingCollider = cc;
        cc->showBlend(f);
        takeMoves();
        m_writingCollider = nullptr;
    }
}

// Reports each event to both sides, first with `a` as the receiver and then with `b`. The
// references are tested before each side, because callbacks on the first may have destroyed either
// collider. Without an engine nothing is delivered.
void PhysicsModule::deliver(const PhysicsEvents& events) {
    if (!m_engine) return;
    for (const TriggerEvent& e : events.triggers) {
        Ref<Collider> a(colliderFor(e.triggerValue)), b(colliderFor(e.otherValue));
        for (int side = 0; side < 2; ++side) {
            if (!a || !b) break;
            Collider& self = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            notify(*m_engine, self, Phase::Trigger, [&](Component& comp) {
                if (e.entered) comp.onTriggerEnter(other);
                else comp.onTriggerExit(other);
            });
        }
    }
    for (const CollisionEvent& e : events.collisions) {
        Ref<Collider> a(colliderFor(e.valueA)), b(colliderFor(e.valueB));
        for (int side = 0; side < 2; ++side) {
            if (!a || !b) break;
            Collider& self = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            // The event's normal points from b to a and its velocity is a's minus b's.
            Collision c;
            c.other = &other.object();
            c.otherCollider = &other;
            c.point = e.point;
            // Each side gets a normal pointing towards itself and the other's velocity minus its
            // own. If `a` falls at (0, -3, 0) onto a resting `b`, the event normal is (0, 1, 0):
            // `a` receives that and velocity (0, 3, 0), `b` receives (0, -1, 0) and (0, -3, 0).
            c.normal = side == 0 ? e.normal : -e.normal;
            c.relativeVelocity = side == 0 ? -e.relativeVelocity : e.relativeVelocity;
            c.impulse = e.impulse;
            notify(*m_engine, self, Phase::Collision, [&](Component& comp) { comp.onCollisionEnter(c); });
        }
    }
}

// Works as deliver does, but one list carries both kinds: sensor contacts become trigger enter and
// exit calls, solid ones a collision call.
void PhysicsModule::deliver2D(const std::vector<Contact2DEvent>& events) {
    if (!m_engine) return;
    for (const Contact2DEvent& e : events) {
        if (!e.sensor && !e.began) continue;  // solid contacts report their start only
        Ref<Collider2D> a(collider2DFor(e.valueA)), b(collider2DFor(e.valueB));
        for (int side = 0; side < 2; ++side) {
            if (!a || !b) break;
            Collider2D& self = side == 0 ? *a : *b;
            Collider2D& other = side == 0 ? *b : *a;
            if (e.sensor) {
                notify(*m_engine, self, Phase::Trigger, [&](Component& comp) {
                    if (e.began) comp.onTriggerEnter2D(other);
                    else comp.onTriggerExit2D(other);
                });
            } else {
                Collision2D c{&other.object(), &other};
                notify(*m_engine, self, Phase::Collision, [&](Component& comp) { comp.onCollisionEnter2D(c); });
            }
        }
    }
}

// The second template argument names the base type, and each base is added ahead of the types that
// name it. CharacterController counts as a Collider here, just as addCollider treats it.
void registerPhysicsComponents(TypeRegistry& types) {
    types.add<Collider>("Collider");
    types.add<BoxCollider, Collider>("BoxCollider");
    types.add<SphereCollider, Collider>("SphereCollider");
    types.add<CapsuleCollider, Collider>("CapsuleCollider");
    types.add<MeshCollider, Collider>("MeshCollider");
    types.add<TerrainCollider, Collider>("TerrainCollider");
    types.add<CharacterController, Collider>("CharacterController");
    types.add<Rigidbody>("Rigidbody");
    types.add<Collider2D>("Collider2D");
    types.add<BoxCollider2D, Collider2D>("BoxCollider2D");
    types.add<CircleCollider2D, Collider2D>("CircleCollider2D");
    types.add<Rigidbody2D>("Rigidbody2D");
    types.add<HingeJoint2D>("HingeJoint2D");
}

}  // namespace ws

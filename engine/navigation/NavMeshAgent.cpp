/*
 * Ties a scene object to an agent simulated by the navigation server. Enabling registers the
 * agent; beforeStep() then sends changed settings and manual moves to the server, and afterStep()
 * copies the resulting pose back to the transform. The values last pushed and last written are
 * remembered, which is how each side's changes are told apart. The server works at mesh height, so
 * baseOffset is subtracted on the way in and added on the way out.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace ws {

NavAgentParams NavMeshAgent::params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.angularSpeed = angularSpeed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    p.avoidance = avoidance;
    p.lowDetail = lowDetail;
    return p;
}

// Null unless the agent is registered; the queries and commands below rely on this to stay
// harmless while the component is inactive.
NavigationServer* NavMeshAgent::server() const { return m_module && m_id ? &m_module->server() : nullptr; }

NavAgentState NavMeshAgent::state() const {
    NavigationServer* s = server();
    if (s) return s->agentState(m_id);
    NavAgentState st;
    // An inactive agent reports the object's own position as its destination and steering target,
    // so callers see no distance left to cover.
    st.position = st.destination = st.steeringTarget = transform().position();
    return st;
}

void NavMeshAgent::onEnable() {
    m_module = NavigationModule::current();
    if (!m_module) return;
    m_module->ensureBaked();
    NavigationServer& s = m_module->server();
    // Records what the server is about to receive, so the first pushSettings() sends only later
    // changes. The stopped flag is not part of the parameters and is sent separately below.
    m_pushed = params();
    m_pushedStopped = isStopped;
    m_rotating = updateRotation;
    float yaw = transform().eulerAngles().y;
    // Starting from the current yaw means place() leaves the rotation alone, including any pitch
    // or roll, until the heading really changes.
    m_writtenHeading = yaw;
    m_hasWritten = false;
    // With the object at y = 2 and a baseOffset of 0.5, the agent is added at y = 1.5.
    m_id = s.addAgent(transform().position() - Vec3{0, baseOffset, 0}, m_pushed, yaw);
    if (isStopped) s.setStopped(m_id, true);
    m_module->addAgent(this);
}

// Can run twice, as when a disable is followed by a destroy: the first call clears the module and
// the id, so the second does nothing.
void NavMeshAgent::leave() {
    if (m_module) {
        if (m_id) m_module->server().removeAgent(m_id);
        m_module->removeAgent(this);
    }
    m_module = nullptr;
    m_id = {};
}

void NavMeshAgent::onDisable() { leave(); }
void NavMeshAgent::onDestroy() { leave(); }

// Unlike leave(), this drops the module and the id without calling either the module or its
// server.
void NavMeshAgent::detach() {
    m_module = nullptr;
    m_id = {};
}

void NavMeshAgent::pushSettings(NavigationServer& s) {
    NavAgentParams p = params();
    if (!(p == m_pushed)) {
        s.setAgentParams(m_id, p);
        m_pushed = p;
    }
    if (isStopped != m_pushedStopped) {
        s.setStopped(m_id, isStopped);
        m_pushedStopped = isStopped;
    }
}

void NavMeshAgent::beforeStep(NavigationServer& s) {
    if (!m_id) return;
    pushSettings(s);
    if (updateRotation && !m_rotating) {
        // Turning resumes from wherever the object was left facing.
        float yaw = transform().eulerAngles().y;
        s.setHeading(m_id, yaw);
        m_writtenHeading = yaw;
    }
    m_rotating = updateRotation;
    // Compares with the position place() last wrote, so only outside moves count. Shifts of up to
    // 0.01 are ignored, and nothing is compared until place() has written once.
    if (updatePosition && m_hasWritten && distance(transform().position(), m_written) > 0.01f) {
        // Moved by hand: the agent follows, keeping where it was going.
        NavAgentState st = s.agentState(m_id);
        s.warp(m_id, transform().position() - Vec3{0, baseOffset, 0});
        // The destination comes from the state read before the warp and is requested again from
        // the new position.
        if (st.hasPath) s.setDestination(m_id, st.destination);
        // Makes the next place() write the transform even if the agent's pose has not changed.
        m_hasWritten = false;
    }
}

// Copies a pose to the transform, position and heading independently. The position is written only
// for an agent on the mesh, and is skipped when the pose, the offset and the transform all match
// the last write.
void NavMeshAgent::place(const NavAgentPose& st) {
    // A standing agent would only mark its object and colliders moved again.
    const bool standing = m_hasWritten && st.position == m_placedFrom && baseOffset == m_placedOffset &&
                          transform().position() == m_written;
    if (updatePosition && st.onMesh && !standing) {
        Vec3 p = st.position;
        // The terrain is looked for only when the object moves: most frames many agents stand.
        if (const Terrain* terrain = m_module ? m_module->terrainAt(p) : nullptr) p.y = terrain->worldHeight(p);
        // Added after the terrain height has replaced the mesh height: mesh 3.0, terrain 3.2 and
        // offset 0.5 put the object at 3.7.
        p.y += baseOffset;
        transform().setPosition(p);
        m_written = p;
        // Keeps the raw pose besides the final position, because the terrain height and offset
        // make the two differ; the standing test needs both.
        m_placedFrom = st.position;
        m_placedOffset = baseOffset;
        m_hasWritten = true;
    }
    if (updateRotation && st.heading != m_writtenHeading) {
        // Sets yaw alone, so any pitch or roll on the object is reset to zero.
        transform().setRotation(Quat::euler(0, st.heading, 0));
        m_writtenHeading = st.heading;
    }
}

void NavMeshAgent::afterStep(NavigationServer& s) {
    if (m_id) place(s.agentPose(m_id));
}

bool NavMeshAgent::setDestination(Vec3 target) {
    NavigationServer* s = server();
    if (!s) {
        // The flag limits the warning to the first ignored call, so a script that retries every
        // frame does not flood the log.
        if (!m_warned)
            Log::warning("NavMeshAgent on " + objectName() + " is not active; destination ignored");
        m_warned = true;
        return false;
    }
    // Settings changed since the last step reach the server before the request, so the new path
    // does not start from old values.
    pushSettings(*s);
    return s->setDestination(m_id, target);
}

Vec3 NavMeshAgent::destination() const { return state().destination; }

void NavMeshAgent::resetPath() {
    if (NavigationServer* s = server()) s->resetPath(m_id);
}

bool NavMeshAgent::warp(Vec3 position) {
    NavigationServer* s = server();
    if (!s || !s->warp(m_id, position - Vec3{0, baseOffset, 0})) return false;
    // Moves the object at once instead of waiting for afterStep(). It also records the new
    // position as written, so beforeStep() does not take the jump for a manual move.
    place(s->agentPose(m_id));
    return true;
}

float NavMeshAgent::remainingDistance() const {
    NavigationServer* s = server();
    // An inactive agent also gives 0, so zero alone does not prove arrival.
    return s ? s->remainingDistance(m_id) : 0.0f;
}

// Each of these getters fetches a complete state; code that needs several values can call state()
// once.
Vec3 NavMeshAgent::velocity() const { return state().velocity; }
Vec3 NavMeshAgent::desiredVelocity() const { return state().desiredVelocity; }
Vec3 NavMeshAgent::steeringTarget() const { return state().steeringTarget; }
// For an active agent this is the server's position, without baseOffset or the terrain height, so
// it can differ from the transform.
Vec3 NavMeshAgent::nextPosition() const { return state().position; }
bool NavMeshAgent::hasPath() const { return state().hasPath; }
bool NavMeshAgent::pathPending() const { return state().pathPending; }
bool NavMeshAgent::pathStale() const { return state().pathStale; }
bool NavMeshAgent::isOnNavMesh() const { return state().onMesh; }
NavPathStatus NavMeshAgent::pathStatus() const { return state().pathStatus; }

std::vector<Vec3> NavMeshAgent::pathCorners() const {
    NavigationServer* s = server();
    return s ? s->agentPath(m_id).corners : std::vector<Vec3>{};
}

bool NavMeshAgent::calculatePath(Vec3 target, NavPath& out) const {
    NavigationServer* s = server();
    if (!s) {
        out = {};
        return false;
    }
    // Starts from the agent's position on the server, not from the transform, which may be offset
    // or moved by hand.
    return s->calculatePath(s->agentState(m_id).position, target, out);
}

// The registered names are separate strings, so renaming a C++ member does not rename its entry;
// the methods are registered with a capital letter, stop as Stop.
void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("avoidance", &NavMeshAgent::avoidance)
        .field("lowDetail", &NavMeshAgent::lowDetail)
        .field("isStopped", &NavMeshAgent::isStopped)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .method("Stop", &NavMeshAgent::stop)
        .method("Resume", &NavMeshAgent::resume)
        .method("ResetPath", &NavMeshAgent::resetPath);
}

}  // namespace ws

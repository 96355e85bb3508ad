/*
 * Simulates 2D bodies without solving collisions or joints. Bodies, fixtures and joints live in
 * three slot tables and refer to each other by id. A step integrates the bodies, then
 * collectContacts finds the overlapping fixture pairs and compares them with m_touching, the
 * sorted pairs of the step before, to report what began and what ended. Calls that remove, disable
 * or redefine a fixture, or change its body's type, go through forget, which drops its pairs from
 * m_touching.
 */
#include "engine/physics/NullPhysics2DServer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace ws {

// The def is also the live state: step and the setters write position, angle and velocity straight
// into it. The fixtures list holds ids only, and must match the fixture table so destroyBody can
// remove them all.
struct NullPhysics2DServer::Body {
    Body2DId id;
    Body2DDef def;
    Vec2 force;
    std::vector<Fixture2DId> fixtures;
};

// Joints are kept as records only: the null server solves no constraints.
struct NullPhysics2DServer::Joint {
    RevoluteJoint2DDef def;
    // Angle of body B minus body A when the joint was made; jointAngle measures from it.
    float referenceAngle = 0;
};

struct NullPhysics2DServer::Fixture {
    Fixture2DId id;
    Body2DId body;
    Fixture2DDef def;
    // Kept outside def, so setFixtureDef leaves a disabled fixture disabled.
    bool enabled = true;
};

namespace {
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vec2 turn(Vec2 v, float degrees) {
    float c = std::cos(degrees * math::kDeg2Rad), s = std::sin(degrees * math::kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A fixture in the world: a circle, or a box's bounding box.
struct WorldShape {
    bool circle = false;
    Vec2 center;
    Vec2 half;  // the box's; for a circle its radius twice
};

// A box's half size comes from its two turned half axes: half extents (2, 1) at 90 degrees give
// axes (0, 2) and (-1, 0), so the bounds are (1, 2). The box's own angle adds to the body's, but
// its centre turns by the body's angle alone.
WorldShape worldShape(const Shape2D& shape, const Body2DDef& body) {
    if (auto* c = std::get_if<CircleShape2D>(&shape)) {
        return {true, body.position + turn(c->center, body.angle), {c->radius, c->radius}};
    }
    const auto& b = std::get<BoxShape2D>(shape);
    Vec2 x = turn({b.halfExtents.x, 0}, body.angle + b.angle), y = turn({0, b.halfExtents.y}, body.angle + b.angle);
    return {false, body.position + turn(b.center, body.angle), {std::abs(x.x) + std::abs(y.x), std::abs(x.y) + std::abs(y.y)}};
}

// Comparisons are strict, so shapes that just meet don't touch: two circles of radius 1 with
// centres 2 apart give false. A circle against a box is tested by the circle's bounding square.
bool touching(const WorldShape& a, const WorldShape& b) {
    Vec2 d = b.center - a.center;
    if (a.circle && b.circle) return d.length() < a.half.x + b.half.x;
    return std::abs(d.x) < a.half.x + b.half.x && std::abs(d.y) < a.half.y + b.half.y;
}
}  // namespace

NullPhysics2DServer::NullPhysics2DServer()
    : m_bodies(std::make_unique<PhysicsSlots<Body2DTag, Body>>("Physics2D")),
      m_fixtures(std::make_unique<PhysicsSlots<Fixture2DTag, Fixture>>("Physics2D")),
      m_joints(std::make_unique<PhysicsSlots<Joint2DTag, Joint>>("Physics2D")) {}
// Defined here because destroying the tables needs the complete Body, Fixture and Joint types,
// which the header only declares.
NullPhysics2DServer::~NullPhysics2DServer() = default;

NullPhysics2DServer::Body* NullPhysics2DServer::find(Body2DId id, const char* what) const {
    return m_bodies->find(id, what, "body");
}
NullPhysics2DServer::Fixture* NullPhysics2DServer::find(Fixture2DId id, const char* what) const {
    return m_fixtures->find(id, what, "fixture");
}

// A non-finite value is refused since step would carry it into the velocity and position of
// dynamic bodies.
void NullPhysics2DServer::setGravity(Vec2 g) {
    if (finite(g)) m_gravity = g;
    else Log::error("Physics2D: gravity must be finite");
}
Vec2 NullPhysics2DServer::gravity() const { return m_gravity; }

const std::vector<Contact2DEvent>& NullPhysics2DServer::step(float dt) {
    // Written as a negation so that NaN is refused too. Bodies and the last events stay as they
    // were.
    if (!(dt > 0) || !std::isfinite(dt)) {
        Log::error(fmt::format("Physics2D: step of {} s ignored, it must be positive", dt));
        return m_events;
    }
    m_bodies->forEach([&](const Body2DId&, Body& b) {
        // Velocity is updated before position, so the new speed already counts in this step. From
        // rest with gravity -9.81, scale 1 and dt 0.02, velocity becomes -0.1962 and the body
        // moves -0.003924.
        if (b.def.type == BodyType2D::Dynamic) b.def.velocity += (m_gravity * b.def.gravityScale + b.force) * dt;
        // Forces last for one step. Clearing comes before the static return so that a body made
        // static after addForce doesn't keep the force for later.
        b.force = {};
        if (b.def.type == BodyType2D::Static) return;
        b.def.position += b.def.velocity * dt;
        b.def.angle += b.def.angularVelocity * dt;
    });
    collectContacts();
    return m_events;
}

// Tests each pair of enabled fixtures once, so the cost grows with the square of their number.
// Began events come before ended ones, each group in key order.
void NullPhysics2DServer::collectContacts() {
    m_events.clear();
    struct Live {
        const Fixture* f;
        const Body* b;
        WorldShape shape;
    };
    // Holds pointers into the tables, which is sound because nothing is inserted or removed during
    // this pass.
    std::vector<Live> live;
    m_fixtures->forEach([&](const Fixture2DId&, const Fixture& f) {
        const Body* b = m_bodies->get(f.body);
        if (f.enabled && b) live.push_back({&f, b, worldShape(f.def.shape, b->def)});
    });
    std::vector<std::pair<std::uint64_t, std::uint64_t>> now;
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            const Live &a = live[i], &b = live[j];
            if (a.b == b.b) continue;
            if (a.b->def.type != BodyType2D::Dynamic && b.b->def.type != BodyType2D::Dynamic) continue;
            if (!touching(a.shape, b.shape)) continue;
            std::uint64_t x = a.f->id.key(), y = b.f->id.key();
            // Lower key first, so a pair compares equal to last step's whatever order the fixtures
            // were visited in.
            now.push_back({std::min(x, y), std::max(x, y)});
        }
    // The binary searches below need sorted lists; m_touching is sorted too, as it is last step's
    // list and forget keeps its order.
    std::sort(now.begin(), now.end());
    auto report = [&](const std::pair<std::uint64_t, std::uint64_t>& p, bool began) {
        // Rebuilds the id from its key: the low 32 bits are the first constructor argument, the
        // high 32 bits the second.
        auto idOf = [](std::uint64_t k) { return Fixture2DId(std::uint32_t(k), std::uint32_t(k >> 32)); };
        const Fixture* a = m_fixtures->get(idOf(p.first));
        const Fixture* b = m_fixtures->get(idOf(p.second));
        if (!a || !b) return;
        Contact2DEvent e;
        e.a = a->id;
        e.b = b->id;
        e.bodyA = a->body;
        e.bodyB = b->body;
        e.valueA = a->def.userValue;
        e.valueB = b->def.userValue;
        e.began = began;
        e.sensor = a->def.isSensor || b->def.isSensor;
        // Only a solid contact that begins gets a point and normal. The point is midway between
        // the two centres, not on a surface, and the normal runs from a to b, where a has the
        // lower key. Both bodies exist here, since a beginning pair comes from the live list.
        if (began && !e.sensor) {
            const Body* ba = m_bodies->get(a->body);
            const Body* bb = m_bodies->get(b->body);
            WorldShape sa = worldShape(a->def.shape, ba->def), sb = worldShape(b->def.shape, bb->def);
            e.point = (sa.center + sb.center) * 0.5f;
            e.normal = (sb.center - sa.center).normalized();
        }
        m_events.push_back(e);
    };
    for (const auto& p : now)
        if (!std::binary_search(m_touching.begin(), m_touching.end(), p)) report(p, true);
    for (const auto& p : m_touching)
        if (!std::binary_search(now.begin(), now.end(), p)) report(p, false);
    m_touching = std::move(now);
}

// No ended event follows for the dropped pairs, and a pair still overlapping at the next step is
// reported as begun again. Events already in m_events stay.
void NullPhysics2DServer::forget(Fixture2DId id) {
    std::uint64_t k = id.key();
    std::erase_if(m_touching, [k](const auto& p) { return p.first == k || p.second == k; });
}
const std::vector<Contact2DEvent>& NullPhysics2DServer::events() const { return m_events; }

Body2DId NullPhysics2DServer::createBody(const Body2DDef& def) {
    auto b = std::make_unique<Body>();
    b->def = def;
    Body* raw = b.get();
    // The id is known only after insertion, and by then the table owns the body, hence the raw
    // pointer taken beforehand.
    raw->id = m_bodies->insert(std::move(b));
    return raw->id;
}
void NullPhysics2DServer::destroyBody(Body2DId id) {
    Body* b = find(id, "destroyBody");
    if (!b) return;
    for (const Fixture2DId& f : b->fixtures) {
        forget(f);
        m_fixtures->remove(f);
    }
    // Ids are gathered first so the joint table isn't changed while forEach walks it. The body
    // goes last because its fixture list is read above.
    std::vector<Joint2DId> gone;
    m_joints->forEach([&](Joint2DId j, const Joint& e) {
        if (e.def.bodyA == id || e.def.bodyB == id) gone.push_back(j);
    });
    for (Joint2DId j : gone) m_joints->remove(j);
    m_bodies->remove(id);
}
// Non-finite input is ignored without a message. Contacts aren't forgotten, so a body moved away
// from another gets its ended event at the next step.
void NullPhysics2DServer::setBodyTransform(Body2DId id, Vec2 position, float angle) {
    if (Body* b = find(id, "setBodyTransform"); b && finite(position) && std::isfinite(angle)) {
        b->def.position = position;
        b->def.angle = angle;
    }
}
Vec2 NullPhysics2DServer::bodyPosition(Body2DId id) const {
    const Body* b = find(id, "bodyPosition");
    return b ? b->def.position : Vec2{};
}
float NullPhysics2DServer::bodyAngle(Body2DId id) const {
    const Body* b = find(id, "bodyAngle");
    return b ? b->def.angle : 0.0f;
}
void NullPhysics2DServer::setBodyType(Body2DId id, BodyType2D type) {
    Body* b = find(id, "setBodyType");
    // Setting the same type again returns early and so leaves running contacts alone.
    if (!b || b->def.type == type) return;
    b->def.type = type;
    for (const Fixture2DId& f : b->fixtures) forget(f);  // its contacts start over
}
BodyType2D NullPhysics2DServer::bodyType(Body2DId id) const {
    const Body* b = find(id, "bodyType");
    return b ? b->def.type : BodyType2D::Static;
}
void NullPhysics2DServer::setVelocity(Body2DId id, Vec2 v) {
    if (Body* b = find(id, "setVelocity"); b && finite(v)) b->def.velocity = v;
}
Vec2 NullPhysics2DServer::velocity(Body2DId id) const {
    const Body* b = find(id, "velocity");
    return b ? b->def.velocity : Vec2{};
}
void NullPhysics2DServer::setAngularVelocity(Body2DId id, float w) {
    if (Body* b = find(id, "setAngularVelocity"); b && std::isfinite(w)) b->def.angularVelocity = w;
}
float NullPhysics2DServer::angularVelocity(Body2DId id) const {
    const Body* b = find(id, "angularVelocity");
    return b ? b->def.angularVelocity : 0.0f;
}
void NullPhysics2DServer::setGravityScale(Body2DId id, float scale) {
    if (Body* b = find(id, "setGravityScale"); b && std::isfinite(scale)) b->def.gravityScale = scale;
}
void NullPhysics2DServer::addForce(Body2DId id, Vec2 f, bool impulse) {
    Body* b = find(id, "addForce");
    if (!b || !finite(f) || b->def.type != BodyType2D::Dynamic) return;
    // Unit mass: there is no shape model here.
    if (impulse) b->def.velocity += f;
    else b->force += f;
}
void NullPhysics2DServer::setBodyUserValue(Body2DId id, std::uint64_t value) {
    if (Body* b = find(id, "setBodyUserValue")) b->def.userValue = value;
}
std::uint64_t NullPhysics2DServer::bodyUserValue(Body2DId id) const {
    const Body* b = find(id, "bodyUserValue");
    return b ? b->def.userValue : 0;
}

Fixture2DId NullPhysics2DServer::createFixture(Body2DId body, const Fixture2DDef& def) {
    Body* b = find(body, "createFixture");
    if (!b) return {};
    auto f = std::make_unique<Fixture>();
    f->body = body;
    f->def = def;
    Fixture* raw = f.get();
    raw->id = m_fixtures->insert(std::move(f));
    // The body's list is what destroyBody walks, so each new fixture has to be entered here.
    b->fixtures.push_back(raw->id);
    return raw->id;
}
void NullPhysics2DServer::destroyFixture(Fixture2DId id) {
    Fixture* f = find(id, "destroyFixture");
    if (!f) return;
    // Takes the id out of the body's list as well, so a later destroyBody doesn't meet a fixture
    // that is gone.
    if (Body* b = m_bodies->get(f->body)) std::erase(b->fixtures, id);
    forget(id);
    m_fixtures->remove(id);
}
void NullPhysics2DServer::setFixtureEnabled(Fixture2DId id, bool enabled) {
    Fixture* f = find(id, "setFixtureEnabled");
    if (!f) return;
    f->enabled = enabled;
    // If it is enabled again while overlapping, the contact is reported as a new beginning.
    if (!enabled) forget(id);
}
bool NullPhysics2DServer::fixtureEnabled(Fixture2DId id) const {
    const Fixture* f = find(id, "fixtureEnabled");
    return f && f->enabled;
}
void NullPhysics2DServer::setFixtureDef(Fixture2DId id, const Fixture2DDef& def) {
    Fixture* f = find(id, "setFixtureDef");
    if (!f) return;
    f->def = def;
    forget(id);  // remade: touches begin again
}
Fixture2DDef NullPhysics2DServer::fixtureDef(Fixture2DId id) const {
    const Fixture* f = find(id, "fixtureDef");
    return f ? f->def : Fixture2DDef{};
}
Body2DId NullPhysics2DServer::fixtureBody(Fixture2DId id) const {
    const Fixture* f = find(id, "fixtureBody");
    return f ? f->body : Body2DId{};
}

// Bodies have no mass model here, so the inertia is 0 for any id.
float NullPhysics2DServer::bodyInertia(Body2DId id) const {
    find(id, "bodyInertia");
    return 0.0f;
}

Joint2DId NullPhysics2DServer::createRevoluteJoint(const RevoluteJoint2DDef& def) {
    Body* b = find(def.bodyB, "createRevoluteJoint");
    Body* a = def.bodyA ? find(def.bodyA, "createRevoluteJoint") : nullptr;
    // An empty bodyA means the world, but a bodyA that is given and not found fails with an empty
    // id instead of pinning to the world.
    if (!b || (def.bodyA && !a)) return {};
    auto j = std::make_unique<Joint>();
    j->def = def;
    j->referenceAngle = b->def.angle - (a ? a->def.angle : 0.0f);
    return m_joints->insert(std::move(j));
}
void NullPhysics2DServer::destroyJoint(Joint2DId id) {
    if (m_joints->find(id, "destroyJoint", "joint")) m_joints->remove(id);
}
// Only the record changes; step doesn't read joints, so neither motor nor limits affect the
// motion.
void NullPhysics2DServer::setJointMotor(Joint2DId id, bool enabled, float speed, float maxTorque) {
    if (Joint* j = m_joints->find(id, "setJointMotor", "joint")) {
        j->def.enableMotor = enabled;
        j->def.motorSpeed = speed;
        j->def.maxMotorTorque = maxTorque;
    }
}
void NullPhysics2DServer::setJointLimits(Joint2DId id, bool enabled, float lower, float upper) {
    if (Joint* j = m_joints->find(id, "setJointLimits", "joint")) {
        j->def.enableLimit = enabled;
        j->def.lowerAngle = lower;
        j->def.upperAngle = upper;
    }
}
float NullPhysics2DServer::jointAngle(Joint2DId id) const {
    const Joint* j = m_joints->find(id, "jointAngle", "joint");
    if (!j) return 0.0f;
    const Body* a = m_bodies->get(j->def.bodyA);
    const Body* b = m_bodies->get(j->def.bodyB);
    // With B at 30 and A at 10 when made, the reference is 20; once B reaches 50 the result is 20.
    // A world-side A counts as angle 0, and the result isn't wrapped, so full turns add up.
    return (b ? b->def.angle : 0.0f) - (a ? a->def.angle : 0.0f) - j->referenceAngle;
}
float NullPhysics2DServer::jointSpeed(Joint2DId id) const {
    const Joint* j = m_joints->find(id, "jointSpeed", "joint");
    if (!j) return 0.0f;
    const Body* a = m_bodies->get(j->def.bodyA);
    const Body* b = m_bodies->get(j->def.bodyB);
    return (b ? b->def.angularVelocity : 0.0f) - (a ? a->def.angularVelocity : 0.0f);
}

}  // namespace ws

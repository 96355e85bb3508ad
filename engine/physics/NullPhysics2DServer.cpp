#include "engine/physics/NullPhysics2DServer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"

namespace ws {

struct NullPhysics2DServer::Body {
    Body2DId id;
    Body2DDef def;
    Vec2 force;
    std::vector<Fixture2DId> fixtures;
};

struct NullPhysics2DServer::Fixture {
    Fixture2DId id;
    Body2DId body;
    Fixture2DDef def;
    bool enabled = true;
};

namespace {
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

NullPhysics2DServer::NullPhysics2DServer()
    : m_bodies(std::make_unique<PhysicsSlots<Body2DTag, Body>>("Physics2D")),
      m_fixtures(std::make_unique<PhysicsSlots<Fixture2DTag, Fixture>>("Physics2D")) {}
NullPhysics2DServer::~NullPhysics2DServer() = default;

NullPhysics2DServer::Body* NullPhysics2DServer::find(Body2DId id, const char* what) const {
    return m_bodies->find(id, what, "body");
}
NullPhysics2DServer::Fixture* NullPhysics2DServer::find(Fixture2DId id, const char* what) const {
    return m_fixtures->find(id, what, "fixture");
}

void NullPhysics2DServer::setGravity(Vec2 g) {
    if (finite(g)) m_gravity = g;
    else Log::error("Physics2D: gravity must be finite");
}
Vec2 NullPhysics2DServer::gravity() const { return m_gravity; }

const std::vector<Contact2DEvent>& NullPhysics2DServer::step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) {
        Log::error(fmt::format("Physics2D: step of {} s ignored, it must be positive", dt));
        return m_events;
    }
    m_bodies->forEach([&](const Body2DId&, Body& b) {
        if (b.def.type == BodyType2D::Dynamic) b.def.velocity += (m_gravity * b.def.gravityScale + b.force) * dt;
        b.force = {};
        if (b.def.type == BodyType2D::Static) return;
        b.def.position += b.def.velocity * dt;
        b.def.angle += b.def.angularVelocity * dt;
    });
    return m_events;
}
const std::vector<Contact2DEvent>& NullPhysics2DServer::events() const { return m_events; }

Body2DId NullPhysics2DServer::createBody(const Body2DDef& def) {
    auto b = std::make_unique<Body>();
    b->def = def;
    Body* raw = b.get();
    raw->id = m_bodies->insert(std::move(b));
    return raw->id;
}
void NullPhysics2DServer::destroyBody(Body2DId id) {
    Body* b = find(id, "destroyBody");
    if (!b) return;
    for (const Fixture2DId& f : b->fixtures) m_fixtures->remove(f);
    m_bodies->remove(id);
}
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
    if (Body* b = find(id, "setBodyType")) b->def.type = type;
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
    b->fixtures.push_back(raw->id);
    return raw->id;
}
void NullPhysics2DServer::destroyFixture(Fixture2DId id) {
    Fixture* f = find(id, "destroyFixture");
    if (!f) return;
    if (Body* b = m_bodies->get(f->body)) std::erase(b->fixtures, id);
    m_fixtures->remove(id);
}
void NullPhysics2DServer::setFixtureEnabled(Fixture2DId id, bool enabled) {
    if (Fixture* f = find(id, "setFixtureEnabled")) f->enabled = enabled;
}
bool NullPhysics2DServer::fixtureEnabled(Fixture2DId id) const {
    const Fixture* f = find(id, "fixtureEnabled");
    return f && f->enabled;
}
void NullPhysics2DServer::setFixtureDef(Fixture2DId id, const Fixture2DDef& def) {
    if (Fixture* f = find(id, "setFixtureDef")) f->def = def;
}
Fixture2DDef NullPhysics2DServer::fixtureDef(Fixture2DId id) const {
    const Fixture* f = find(id, "fixtureDef");
    return f ? f->def : Fixture2DDef{};
}
Body2DId NullPhysics2DServer::fixtureBody(Fixture2DId id) const {
    const Fixture* f = find(id, "fixtureBody");
    return f ? f->body : Body2DId{};
}

}  // namespace ws

// Box2D implementation of Physics2DServer. Contact callbacks only record what happened; the
// events are handed out after Step. Callbacks that Box2D makes outside Step (when a fixture or
// body is destroyed) are dropped, so removal never reports an end of contact.
#include "engine/backends/Box2DPhysics.h"

#include <box2d/box2d.h>

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsSlots.h"

namespace ws {
namespace {

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 toWs(const b2Vec2& v) { return {v.x, v.y}; }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Overloads of toB2 convert towards Box2D. A value outside the enum ends up static, like Static
// itself.
b2BodyType toB2(BodyType2D t) {
    switch (t) {
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Dynamic: return b2_dynamicBody;
        case BodyType2D::Static: break;
    }
    return b2_staticBody;
}

struct FixtureEntry;
struct JointEntry;

// Ties a body id to its b2Body and lists the fixtures and joints hanging on it. The lists do not
// own anything; the entries belong to the slot tables. Raw pointers to entries are kept here, in
// other entries and in Box2D user data, so an entry must keep its address for as long as it is in
// its table.
struct BodyEntry {
    Body2DId id;
    b2Body* body = nullptr;
    BodyType2D type = BodyType2D::Static;
    std::uint64_t userValue = 0;
    std::vector<FixtureEntry*> fixtures;
    std::vector<JointEntry*> joints;
};

// A joint is listed in the entry of b, and in that of a when there is one. Both lists have to be
// updated when it goes, which is forgetJoint's job.
struct JointEntry {
    Joint2DId id;
    b2RevoluteJoint* joint = nullptr;
    BodyEntry* a = nullptr;  // null: the world
    BodyEntry* b = nullptr;
};

// Outlives its b2Fixture: disabling destroys the Box2D object, while the id and def stay, so
// attach() can build it again.
struct FixtureEntry {
    Fixture2DId id;
    BodyEntry* body = nullptr;
    b2Fixture* fixture = nullptr;  // null while disabled
    Fixture2DDef def;
    bool enabled = true;
};

// Valid only for fixtures made by attach(), which stores the entry's address as user data.
FixtureEntry* entryOf(b2Fixture* f) { return reinterpret_cast<FixtureEntry*>(f->GetUserData().pointer); }

class Box2DPhysicsServer final : public Physics2DServer, private b2ContactListener {
public:
    Box2DPhysicsServer() : m_world(b2Vec2(0, -9.81f)) { m_world.SetContactListener(this); }

    ~Box2DPhysicsServer() override {
        // Destroying a touching body makes Box2D call EndContact, so the listener is removed
        // before the loop. The successor is fetched before each destruction because the body's
        // memory is gone afterwards.
        m_world.SetContactListener(nullptr);
        for (b2Body* b = m_world.GetBodyList(); b;) {
            b2Body* next = b->GetNext();
            m_world.DestroyBody(b);
            b = next;
        }
    }

    void setGravity(Vec2 g) override {
        if (finite(g)) m_world.SetGravity(toB2(g));
        else Log::error("Physics2D: gravity must be finite");
    }
    Vec2 gravity() const override { return toWs(m_world.GetGravity()); }

    const std::vector<Contact2DEvent>& step(float dt) override {
        // Events last until the next call, even one whose dt is refused, so the returned reference
        // shows just the latest step. Callers who need events longer must copy them.
        m_events.clear();
        if (!(dt > 0) || !std::isfinite(dt)) {
            Log::error(fmt::format("Physics2D: step of {} s ignored, it must be positive", dt));
            return m_events;
        }
        // record() accepts contacts only while this flag is set. The 8 and 3 are Box2D's velocity
        // and position iteration counts.
        m_inStep = true;
        m_world.Step(dt, 8, 3);
        m_inStep = false;
        return m_events;
    }
    const std::vector<Contact2DEvent>& events() const override { return m_events; }

    bool contains(Body2DId id) const override { return m_bodies.contains(id); }
    bool contains(Fixture2DId id) const override { return m_fixtures.contains(id); }
    Body2DId createBody(const Body2DDef& def) override {
        // A bad pose refuses the whole body, while a non-finite velocity further down is skipped
        // and leaves Box2D's default of zero.
        if (!finite(def.position) || !std::isfinite(def.angle)) {
            Log::error("Physics2D: createBody with a non-finite position or angle");
            return {};
        }
        auto entry = std::make_unique<BodyEntry>();
        b2BodyDef bd;
        bd.type = toB2(def.type);
        bd.position = toB2(def.position);
        // Angles and angular speeds are degrees outside this class and radians inside Box2D, so
        // 180 becomes about 3.14159. Every crossing has to convert.
        bd.angle = def.angle * math::kDeg2Rad;
        if (finite(def.velocity)) bd.linearVelocity = toB2(def.velocity);
        if (std::isfinite(def.angularVelocity)) bd.angularVelocity = def.angularVelocity * math::kDeg2Rad;
        bd.gravityScale = std::isfinite(def.gravityScale) ? def.gravityScale : 1.0f;
        // The argument order matters: std::max returns its first argument when the comparison is
        // false, so a NaN damping becomes 0. With the arguments swapped, NaN would get through to
        // the solver.
        bd.linearDamping = std::max(0.0f, def.linearDamping);
        bd.angularDamping = std::max(0.0f, def.angularDamping);
        bd.fixedRotation = def.fixedRotation;
        bd.userData.pointer = reinterpret_cast<uintptr_t>(entry.get());
        entry->body = m_world.CreateBody(&bd);
        entry->type = def.type;
        entry->userValue = def.userValue;
        // The raw pointer is taken before the insert moves ownership to the table. The id exists
        // only after the insert and is then written back into the entry.
        BodyEntry* raw = entry.get();
        raw->id = m_bodies.insert(std::move(entry));
        return raw->id;
    }

    void destroyBody(Body2DId id) override {
        BodyEntry* b = find(id, "destroyBody");
        if (!b) return;
        // Fixture entries can go without detach(), because DestroyBody frees the b2Fixtures
        // itself. From here until then, their user data points at removed entries, and the end
        // callbacks during DestroyBody are harmless only because record() returns before reading
        // it. The joint loop walks a copy, since forgetJoint erases from the list being walked.
        for (FixtureEntry* f : b->fixtures) m_fixtures.remove(f->id);
        // Box2D takes the body's joints with it; forget them on the other side too.
        for (JointEntry* j : std::vector<JointEntry*>(b->joints)) forgetJoint(*j);
        // The body entry has to be removed last, as it holds the b2Body pointer used here.
        m_world.DestroyBody(b->body);
        m_bodies.remove(id);
    }

    void setBodyTransform(Body2DId id, Vec2 position, float angle) override {
        BodyEntry* b = find(id, "setBodyTransform");
        if (!b) return;
        if (!finite(position) || !std::isfinite(angle)) {
            Log::error("Physics2D: setBodyTransform with a non-finite pose ignored");
            return;
        }
        b->body->SetTransform(toB2(position), angle * math::kDeg2Rad);
        // SetTransform does not wake a sleeping body, which would otherwise stay asleep at its new
        // place, even in mid-air.
        b->body->SetAwake(true);
    }
    Vec2 bodyPosition(Body2DId id) const override {
        const BodyEntry* b = find(id, "bodyPosition");
        return b ? toWs(b->body->GetPosition()) : Vec2{};
    }
    float bodyAngle(Body2DId id) const override {
        const BodyEntry* b = find(id, "bodyAngle");
        // The angle accumulates and is not wrapped: two full turns read as 720, not 0.
        return b ? b->body->GetAngle() * math::kRad2Deg : 0.0f;
    }
    void setBodyType(Body2DId id, BodyType2D type) override {
        BodyEntry* b = find(id, "setBodyType");
        if (!b) return;
        b->type = type;
        b->body->SetType(toB2(type));
    }
    BodyType2D bodyType(Body2DId id) const override {
        const BodyEntry* b = find(id, "bodyType");
        return b ? b->type : BodyType2D::Static;
    }
    void setVelocity(Body2DId id, Vec2 v) override {
        BodyEntry* b = find(id, "setVelocity");
        // A non-finite velocity is dropped without a message and the old one stays.
        if (b && finite(v)) b->body->SetLinearVelocity(toB2(v));
    }
    Vec2 velocity(Body2DId id) const override {
        const BodyEntry* b = find(id, "velocity");
        return b ? toWs(b->body->GetLinearVelocity()) : Vec2{};
    }
    void setAngularVelocity(Body2DId id, float w) override {
        BodyEntry* b = find(id, "setAngularVelocity");
        if (b && std::isfinite(w)) b->body->SetAngularVelocity(w * math::kDeg2Rad);
    }
    float angularVelocity(Body2DId id) const override {
        const BodyEntry* b = find(id, "angularVelocity");
        return b ? b->body->GetAngularVelocity() * math::kRad2Deg : 0.0f;
    }
    void setGravityScale(Body2DId id, float scale) override {
        BodyEntry* b = find(id, "setGravityScale");
        if (b && std::isfinite(scale)) b->body->SetGravityScale(scale);
    }
    void addForce(Body2DId id, Vec2 f, bool impulse) override {
        BodyEntry* b = find(id, "addForce");
        if (!b || !finite(f)) return;
        // An impulse changes velocity at once, while a force is collected and applied over the
        // next step. On a 2 kg body, an impulse of 10 adds 5 m/s; a force of 10 during a 0.02 s
        // step adds 0.1 m/s. The true argument wakes the body.
        if (impulse) b->body->ApplyLinearImpulseToCenter(toB2(f), true);
        else b->body->ApplyForceToCenter(toB2(f), true);
    }
    void setBodyUserValue(Body2DId id, std::uint64_t value) override {
        if (BodyEntry* b = find(id, "setBodyUserValue")) b->userValue = value;
    }
    std::uint64_t bodyUserValue(Body2DId id) const override {
        const BodyEntry* b = find(id, "bodyUserValue");
        return b ? b->userValue : 0;
    }

    Fixture2DId createFixture(Body2DId bodyId, const Fixture2DDef& def) override {
        BodyEntry* b = find(bodyId, "createFixture");
        if (!b || !validShape(def.shape)) return {};
        auto entry = std::make_unique<FixtureEntry>();
        entry->body = b;
        entry->def = def;
        FixtureEntry* raw = entry.get();
        raw->id = m_fixtures.insert(std::move(entry));
        b->fixtures.push_back(raw);
        // Comes after the entry is filled in and owned by the table, because attach() reads its
        // body and def and gives Box2D its address.
        attach(*raw);
        return raw->id;
    }

    void destroyFixture(Fixture2DId id) override {
        FixtureEntry* f = find(id, "destroyFixture");
        if (!f) return;
        // The b2Fixture is destroyed while its entry still exists, as detach() needs the entry to
        // find both the fixture and the body. Removing the entry comes last and invalidates f.
        detach(*f);
        std::erase(f->body->fixtures, f);
        m_fixtures.remove(id);
    }

    void setFixtureEnabled(Fixture2DId id, bool enabled) override {
        FixtureEntry* f = find(id, "setFixtureEnabled");
        // Asking for the current state returns early, so contacts are not torn down and rebuilt
        // for nothing.
        if (!f || f->enabled == enabled) return;
        f->enabled = enabled;
        if (enabled) attach(*f);
        else detach(*f);
    }
    bool fixtureEnabled(Fixture2DId id) const override {
        const FixtureEntry* f = find(id, "fixtureEnabled");
        return f && f->enabled;
    }
    void setFixtureDef(Fixture2DId id, const Fixture2DDef& def) override {
        FixtureEntry* f = find(id, "setFixtureDef");
        // The shape is checked before anything is detached, so a refused def leaves the old
        // fixture working.
        if (!f || !validShape(def.shape)) return;
        // The b2Fixture is rebuilt rather than edited. Its contacts vanish without an end event,
        // and a pair still touching can be reported as begun again in the next step. A disabled
        // fixture just stores the def until it is enabled.
        detach(*f);
        f->def = def;
        if (f->enabled) attach(*f);
    }
    Fixture2DDef fixtureDef(Fixture2DId id) const override {
        const FixtureEntry* f = find(id, "fixtureDef");
        return f ? f->def : Fixture2DDef{};
    }
    Body2DId fixtureBody(Fixture2DId id) const override {
        const FixtureEntry* f = find(id, "fixtureBody");
        return f ? f->body->id : Body2DId{};
    }

    float bodyInertia(Body2DId id) const override {
        const BodyEntry* b = find(id, "bodyInertia");
        return b ? b->body->GetInertia() : 0.0f;
    }

    bool contains(Joint2DId id) const override { return m_joints.contains(id); }

    Joint2DId createRevoluteJoint(const RevoluteJoint2DDef& def) override {
        BodyEntry* b = find(def.bodyB, "createRevoluteJoint");
        // An empty bodyA means the world and must not be looked up as if it were a mistake. A
        // bodyA that is given but not found fails the call.
        BodyEntry* a = def.bodyA ? find(def.bodyA, "createRevoluteJoint") : nullptr;
        if (!b || (def.bodyA && !a)) return {};
        if (!finite(def.anchor) || !std::isfinite(def.motorSpeed) || !std::isfinite(def.maxMotorTorque) ||
            !std::isfinite(def.lowerAngle) || !std::isfinite(def.upperAngle) || def.lowerAngle > def.upperAngle) {
            Log::error("Physics2D: createRevoluteJoint with a non-finite value or lower limit above upper");
            return {};
        }
        b2RevoluteJointDef jd;
        // Initialize turns the world anchor into a point local to each body and takes their
        // current relative angle as zero. Both bodies must therefore be in their intended pose
        // before the joint is made.
        jd.Initialize(a ? a->body : ground(), b->body, toB2(def.anchor));
        jd.enableMotor = def.enableMotor;
        jd.motorSpeed = def.motorSpeed * math::kDeg2Rad;
        jd.maxMotorTorque = std::max(0.0f, def.maxMotorTorque);
        jd.enableLimit = def.enableLimit;
        jd.lowerAngle = def.lowerAngle * math::kDeg2Rad;
        jd.upperAngle = def.upperAngle * math::kDeg2Rad;
        jd.collideConnected = def.collideConnected;
        auto entry = std::make_unique<JointEntry>();
        entry->joint = static_cast<b2RevoluteJoint*>(m_world.CreateJoint(&jd));
        entry->a = a;
        entry->b = b;
        JointEntry* raw = entry.get();
        raw->id = m_joints.insert(std::move(entry));
        // Registering with both bodies lets destroyBody on either one find the joint and drop its
        // entry.
        b->joints.push_back(raw);
        if (a) a->joints.push_back(raw);
        return raw->id;
    }

    void destroyJoint(Joint2DId id) override {
        JointEntry* j = find(id, "destroyJoint");
        if (!j) return;
        // Box2D's joint goes first, because forgetJoint removes the entry that holds the pointer
        // to it.
        m_world.DestroyJoint(j->joint);
        forgetJoint(*j);
    }

    void setJointMotor(Joint2DId id, bool enabled, float speed, float maxTorque) override {
        JointEntry* j = find(id, "setJointMotor");
        if (!j) return;
        if (!std::isfinite(speed) || !std::isfinite(maxTorque)) {
            Log::error("Physics2D: setJointMotor with a non-finite value ignored");
            return;
        }
        j->joint->EnableMotor(enabled);
        j->joint->SetMotorSpeed(speed * math::kDeg2Rad);
        j->joint->SetMaxMotorTorque(std::max(0.0f, maxTorque));
        // A sleeping body would not react to the new motor. The wake-up goes to b, which every
        // joint has, whereas a is null for joints to the world.
        j->b->body->SetAwake(true);
    }

    void setJointLimits(Joint2DId id, bool enabled, float lower, float upper) override {
        JointEntry* j = find(id, "setJointLimits");
        if (!j) return;
        // Equal limits are accepted. Refused values change nothing, including whether the limit is
        // enabled.
        if (!std::isfinite(lower) || !std::isfinite(upper) || lower > upper) {
            Log::error(fmt::format("Physics2D: joint limits {} .. {} ignored", lower, upper));
            return;
        }
        j->joint->EnableLimit(enabled);
        j->joint->SetLimits(lower * math::kDeg2Rad, upper * math::kDeg2Rad);
        j->b->body->SetAwake(true);
    }

    float jointAngle(Joint2DId id) const override {
        const JointEntry* j = find(id, "jointAngle");
        // Measured from the pose the bodies had when the joint was created, so it starts at 0.
        // Limits use the same zero.
        return j ? j->joint->GetJointAngle() * math::kRad2Deg : 0.0f;
    }
    float jointSpeed(Joint2DId id) const override {
        const JointEntry* j = find(id, "jointSpeed");
        return j ? j->joint->GetJointSpeed() * math::kRad2Deg : 0.0f;
    }

private:
    BodyEntry* find(Body2DId id, const char* what) const { return m_bodies.find(id, what, "body"); }
    FixtureEntry* find(Fixture2DId id, const char* what) const { return m_fixtures.find(id, what, "fixture"); }
    JointEntry* find(Joint2DId id, const char* what) const { return m_joints.find(id, what, "joint"); }

    // Joints to "the world" hang on one static body that has no fixtures and no id.
    b2Body* ground() {
        // Made on first need and then shared by all world joints. A default b2BodyDef is a static
        // body at the origin. Having no entry, it cannot be destroyed through an id; the
        // destructor finds it in the world's own body list.
        if (!m_ground) {
            b2BodyDef bd;
            m_ground = m_world.CreateBody(&bd);
        }
        return m_ground;
    }

    // Handles bookkeeping only; the caller sees to the Box2D joint. The reference is dead after
    // the last line, and the erasures change both bodies' lists, so a caller looping over one of
    // them must loop over a copy.
    void forgetJoint(JointEntry& j) {
        std::erase(j.b->joints, &j);
        if (j.a) std::erase(j.a->joints, &j);
        m_joints.remove(j.id);
    }

    static bool validShape(const Shape2D& shape) {
        if (auto* c = std::get_if<CircleShape2D>(&shape)) {
            // NaN fails the comparison with 0, and infinity is caught by isfinite. A bad centre is
            // refused here too, under the same message.
            if (c->radius > 0 && std::isfinite(c->radius) && finite(c->center)) return true;
            Log::error(fmt::format("Physics2D: circle radius {} must be positive", c->radius));
            return false;
        }
        const auto& b = std::get<BoxShape2D>(shape);
        if (b.halfExtents.x > 0 && b.halfExtents.y > 0 && finite(b.halfExtents) && finite(b.center) && std::isfinite(b.angle))
            return true;
        Log::error(fmt::format("Physics2D: box half extents ({}, {}) must be positive", b.halfExtents.x, b.halfExtents.y));
        return false;
    }

    // Builds the b2Fixture from the stored def. The shapes can be locals because CreateFixture
    // clones the one it is given. Negative or NaN density, friction and restitution all become 0.
    void attach(FixtureEntry& f) {
        // Guards against a second b2Fixture for one entry; the first would lose its only pointer
        // here and could no longer be detached. Callers replacing a def must detach first.
        if (f.fixture) return;
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef fd;
        if (auto* c = std::get_if<CircleShape2D>(&f.def.shape)) {
            circle.m_radius = c->radius;
            circle.m_p = toB2(c->center);
            fd.shape = &circle;
        } else {
            const auto& b = std::get<BoxShape2D>(f.def.shape);
            // SetAsBox takes half sizes: extents of 1 and 0.5 make a box 2 wide and 1 high.
            box.SetAsBox(b.halfExtents.x, b.halfExtents.y, toB2(b.center), b.angle * math::kDeg2Rad);
            fd.shape = &box;
        }
        fd.density = std::max(0.0f, f.def.density);
        fd.friction = std::max(0.0f, f.def.friction);
        fd.restitution = std::max(0.0f, f.def.restitution);
        fd.isSensor = f.def.isSensor;
        // This is what entryOf() reads back in contact callbacks, so the entry must not move while
        // the fixture exists.
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&f);
        f.fixture = f.body->body->CreateFixture(&fd);
        f.body->body->SetAwake(true);
    }

    void detach(FixtureEntry& f) {
        if (!f.fixture) return;
        f.body->body->DestroyFixture(f.fixture);  // Box2D's end callbacks here are dropped
        // Clearing the pointer marks the fixture as disabled and lets attach() build a new one. It
        // also makes a repeated detach() do nothing.
        f.fixture = nullptr;
    }

    void BeginContact(b2Contact* c) override { record(c, true); }
    void EndContact(b2Contact* c) override { record(c, false); }

    void record(b2Contact* c, bool began) {
        // Has to stay ahead of the entryOf() calls: outside a step the callback may come from
        // destroyBody, whose fixture entries are already removed.
        if (!m_inStep) return;
        FixtureEntry* a = entryOf(c->GetFixtureA());
        FixtureEntry* b = entryOf(c->GetFixtureB());
        // Ids and user values are copied, so an event stays readable after its fixtures or bodies
        // are destroyed.
        Contact2DEvent e;
        e.a = a->id;
        e.b = b->id;
        e.bodyA = a->body->id;
        e.bodyB = b->body->id;
        e.valueA = a->def.userValue;
        e.valueB = b->def.userValue;
        e.began = began;
        e.sensor = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        int points = c->GetManifold()->pointCount;
        // Sensor contacts have no manifold points, so they keep the default point and normal, as
        // do end events. The count also divides the sum below and must not be 0.
        if (began && points > 0) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            b2Vec2 sum(0, 0);
            for (int i = 0; i < points; ++i) sum += wm.points[i];
            // Reports the middle of the touching points: (0, 0) and (2, 0) give (1, 0). The normal
            // points from fixture A to fixture B.
            e.point = toWs(sum) * (1.0f / float(points));
            e.normal = toWs(wm.normal);
        }
        m_events.push_back(e);
    }

    b2World m_world;
    PhysicsSlots<Body2DTag, BodyEntry> m_bodies{"Physics2D"};
    PhysicsSlots<Fixture2DTag, FixtureEntry> m_fixtures{"Physics2D"};
    PhysicsSlots<Joint2DTag, JointEntry> m_joints{"Physics2D"};
    b2Body* m_ground = nullptr;
    std::vector<Contact2DEvent> m_events;
    bool m_inStep = false;
};

}  // namespace

// The class is local to this source, so callers get it through here and see just the
// Physics2DServer interface.
std::unique_ptr<Physics2DServer> createBox2DPhysics() { return std::make_unique<Box2DPhysicsServer>(); }

}  // namespace ws

// The 2D physics server: static, kinematic and dynamic bodies with circle and box fixtures
// (solid or sensor), one fixed step at a time, and begin/end contact events collected during the
// step and handed back after it. Positions in world units, angles in degrees, angular velocity
// in degrees per second. Ids are plain handles; `contains` tells whether one is still live, and
// calls with a stale id log an error and do nothing. Depends on: engine/math, engine/core/Handle.h. Backends:
// engine/backends/Box2DPhysics.h; NullPhysics2DServer without a library.
// Revolute joints pin a body to another (or to the world) at a point, with an optional motor (a
// target speed under a torque budget: speed 0 makes a brake) and optional angle limits.
// Limits: contacts need at least one dynamic body (kinematic-static and kinematic-kinematic
// pairs never touch); no other joints, no ray casts.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/core/Handle.h"

namespace ws {

struct Body2DTag;
struct Fixture2DTag;
struct Joint2DTag;
/// A 2D body.
using Body2DId = Handle<Body2DTag>;
/// A fixture (collision shape) on a 2D body.
using Fixture2DId = Handle<Fixture2DTag>;
/// A joint between two 2D bodies (it goes with either body).
using Joint2DId = Handle<Joint2DTag>;

enum class BodyType2D { Static, Kinematic, Dynamic };

/// How a 2D body starts. Defaults: static at the origin.
struct Body2DDef {
    BodyType2D type = BodyType2D::Static;
    Vec2 position;
    /// Degrees, counter-clockwise.
    float angle = 0.0f;
    Vec2 velocity;
    /// Degrees per second.
    float angularVelocity = 0.0f;
    /// Multiplies world gravity for this body.
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool fixedRotation = false;
    std::uint64_t userValue = 0;
};

/// Circle of `radius` around `center` (body-local).
struct CircleShape2D {
    float radius = 0.5f;
    Vec2 center;
};
/// Box of half size `halfExtents`, centred at `center` and turned by `angle` degrees (body-local).
struct BoxShape2D {
    Vec2 halfExtents{0.5f, 0.5f};
    Vec2 center;
    float angle = 0.0f;
};
using Shape2D = std::variant<CircleShape2D, BoxShape2D>;

/// How a fixture is made. Defaults: unit box, density 1, solid.
struct Fixture2DDef {
    Shape2D shape = BoxShape2D{};
    /// Mass per unit area.
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;
    /// Sensors report contacts and push nothing.
    bool isSensor = false;
    /// The caller's own value, returned in events.
    std::uint64_t userValue = 0;
};

/// A hinge: `bodyB` turns about the world point `anchor` relative to `bodyA` (empty: the world).
/// Angles in degrees relative to the pose at creation, speeds in degrees per second.
struct RevoluteJoint2DDef {
    Body2DId bodyA;
    Body2DId bodyB;
    Vec2 anchor;
    bool enableMotor = false;
    float motorSpeed = 0.0f;
    /// Torque budget of the motor, N·m (mass units × units² / s²); 0 leaves the joint free.
    float maxMotorTorque = 0.0f;
    bool enableLimit = false;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    /// Whether the two bodies still collide with each other.
    bool collideConnected = false;
};

/// Two fixtures started (or stopped) touching.
struct Contact2DEvent {
    Fixture2DId a;
    Fixture2DId b;
    Body2DId bodyA;
    Body2DId bodyB;
    std::uint64_t valueA = 0;
    std::uint64_t valueB = 0;
    /// True when they began touching, false when they stopped.
    bool began = true;
    /// Either fixture is a sensor (then there is no point or normal).
    bool sensor = false;
    /// World contact point (average of the manifold points) on begin of a solid contact.
    Vec2 point;
    /// Unit normal from a towards b on begin of a solid contact.
    Vec2 normal;
};

class Physics2DServer {
public:
    virtual ~Physics2DServer() = default;

    /// World gravity, units/s^2; default (0, -9.81).
    virtual void setGravity(Vec2 gravity) = 0;
    virtual Vec2 gravity() const = 0;
    /// Advances exactly one step of `dt` seconds (> 0) and returns the contact events of it.
    virtual const std::vector<Contact2DEvent>& step(float dt) = 0;
    /// Events of the last step.
    virtual const std::vector<Contact2DEvent>& events() const = 0;

    /// Whether the object behind an id still exists (false for empty and stale ids; never logs).
    virtual bool contains(Body2DId id) const = 0;
    virtual bool contains(Fixture2DId id) const = 0;
    virtual Body2DId createBody(const Body2DDef& def) = 0;
    /// Destroys the body and its fixtures; no end events are sent for their contacts.
    virtual void destroyBody(Body2DId id) = 0;
    /// Moves the body at once (angle in degrees).
    virtual void setBodyTransform(Body2DId id, Vec2 position, float angle) = 0;
    virtual Vec2 bodyPosition(Body2DId id) const = 0;
    /// Degrees.
    virtual float bodyAngle(Body2DId id) const = 0;
    virtual void setBodyType(Body2DId id, BodyType2D type) = 0;
    virtual BodyType2D bodyType(Body2DId id) const = 0;
    virtual void setVelocity(Body2DId id, Vec2 velocity) = 0;
    virtual Vec2 velocity(Body2DId id) const = 0;
    /// Degrees per second.
    virtual void setAngularVelocity(Body2DId id, float degreesPerSecond) = 0;
    virtual float angularVelocity(Body2DId id) const = 0;
    virtual void setGravityScale(Body2DId id, float scale) = 0;
    /// Pushes the body at its centre: a force over the next step, or an impulse at once.
    virtual void addForce(Body2DId id, Vec2 force, bool impulse = false) = 0;
    virtual void setBodyUserValue(Body2DId id, std::uint64_t value) = 0;
    virtual std::uint64_t bodyUserValue(Body2DId id) const = 0;

    virtual Fixture2DId createFixture(Body2DId body, const Fixture2DDef& def) = 0;
    /// Destroys the fixture; no end event is sent for its contacts.
    virtual void destroyFixture(Fixture2DId id) = 0;
    /// A disabled fixture touches nothing; enabling it again finds its contacts in the next step.
    virtual void setFixtureEnabled(Fixture2DId id, bool enabled) = 0;
    virtual bool fixtureEnabled(Fixture2DId id) const = 0;
    /// Replaces shape, density, friction, restitution, sensor flag and user value.
    virtual void setFixtureDef(Fixture2DId id, const Fixture2DDef& def) = 0;
    virtual Fixture2DDef fixtureDef(Fixture2DId id) const = 0;
    virtual Body2DId fixtureBody(Fixture2DId id) const = 0;

    /// Rotational inertia about the centre of mass (from the fixtures' densities); 0 for static bodies.
    virtual float bodyInertia(Body2DId id) const = 0;
    virtual bool contains(Joint2DId id) const = 0;
    /// Needs `bodyB`; returns an empty id (and logs) when a body is missing or the def is not finite.
    virtual Joint2DId createRevoluteJoint(const RevoluteJoint2DDef& def) = 0;
    virtual void destroyJoint(Joint2DId id) = 0;
    virtual void setJointMotor(Joint2DId id, bool enabled, float speed, float maxTorque) = 0;
    /// Limits in degrees; lower must not exceed upper.
    virtual void setJointLimits(Joint2DId id, bool enabled, float lower, float upper) = 0;
    /// Degrees turned by bodyB relative to bodyA since creation.
    virtual float jointAngle(Joint2DId id) const = 0;
    /// Degrees per second.
    virtual float jointSpeed(Joint2DId id) const = 0;
};

}  // namespace ws

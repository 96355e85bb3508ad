// A 2D physics server without collision response, for headless runs with no library: bodies and
// fixtures keep their settings, dynamic bodies integrate gravity, forces and velocity (passing
// through each other), and steps report contacts beginning and ending as the real server does
// (pairs with a dynamic body; circles exactly, boxes by their bounding boxes; none for fixtures
// disabled, changed or destroyed between steps). Depends on: Physics2DServer, Log.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/Physics2DServer.h"
#include "engine/physics/PhysicsSlots.h"

namespace ws {

class NullPhysics2DServer final : public Physics2DServer {
public:
    NullPhysics2DServer();
    ~NullPhysics2DServer() override;

    void setGravity(Vec2 gravity) override;
    Vec2 gravity() const override;
    const std::vector<Contact2DEvent>& step(float dt) override;
    const std::vector<Contact2DEvent>& events() const override;

    bool contains(Body2DId id) const override { return m_bodies->contains(id); }
    bool contains(Fixture2DId id) const override { return m_fixtures->contains(id); }
    Body2DId createBody(const Body2DDef& def) override;
    void destroyBody(Body2DId id) override;
    void setBodyTransform(Body2DId id, Vec2 position, float angle) override;
    Vec2 bodyPosition(Body2DId id) const override;
    float bodyAngle(Body2DId id) const override;
    void setBodyType(Body2DId id, BodyType2D type) override;
    BodyType2D bodyType(Body2DId id) const override;
    void setVelocity(Body2DId id, Vec2 velocity) override;
    Vec2 velocity(Body2DId id) const override;
    void setAngularVelocity(Body2DId id, float degreesPerSecond) override;
    float angularVelocity(Body2DId id) const override;
    void setGravityScale(Body2DId id, float scale) override;
    void addForce(Body2DId id, Vec2 force, bool impulse) override;
    void setBodyUserValue(Body2DId id, std::uint64_t value) override;
    std::uint64_t bodyUserValue(Body2DId id) const override;

    Fixture2DId createFixture(Body2DId body, const Fixture2DDef& def) override;
    void destroyFixture(Fixture2DId id) override;
    void setFixtureEnabled(Fixture2DId id, bool enabled) override;
    bool fixtureEnabled(Fixture2DId id) const override;
    void setFixtureDef(Fixture2DId id, const Fixture2DDef& def) override;
    Fixture2DDef fixtureDef(Fixture2DId id) const override;
    Body2DId fixtureBody(Fixture2DId id) const override;

    float bodyInertia(Body2DId id) const override;
    bool contains(Joint2DId id) const override { return m_joints->contains(id); }
    Joint2DId createRevoluteJoint(const RevoluteJoint2DDef& def) override;
    void destroyJoint(Joint2DId id) override;
    void setJointMotor(Joint2DId id, bool enabled, float speed, float maxTorque) override;
    void setJointLimits(Joint2DId id, bool enabled, float lower, float upper) override;
    float jointAngle(Joint2DId id) const override;
    float jointSpeed(Joint2DId id) const override;

private:
    struct Body;
    struct Fixture;
    struct Joint;
    Body* find(Body2DId id, const char* what) const;
    Fixture* find(Fixture2DId id, const char* what) const;
    void collectContacts();
    void forget(Fixture2DId id);

    std::unique_ptr<PhysicsSlots<Body2DTag, Body>> m_bodies;
    std::unique_ptr<PhysicsSlots<Fixture2DTag, Fixture>> m_fixtures;
    std::unique_ptr<PhysicsSlots<Joint2DTag, Joint>> m_joints;
    Vec2 m_gravity{0, -9.81f};
    std::vector<Contact2DEvent> m_events;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_touching;  // fixture id keys, lower first
};

}  // namespace ws

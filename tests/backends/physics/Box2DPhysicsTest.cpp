/*
 * Builds small Box2D worlds and checks what the game sees of them: contact events, sensor touches
 * and a motorised, limited hinge. Each test makes its own world, adds bodies and then their
 * fixtures or joints, and advances it with step, which hands back the contact events of that step.
 * Angles and angular velocities are in degrees. The order of the two sides in an event is left
 * open, so the checks accept either.
 */
#include <gtest/gtest.h>

#include "engine/backends/Box2DPhysics.h"

namespace ws {
namespace {

// Loop counts rely on this: 60 steps are one second.
constexpr float kDt = 1.0f / 60.0f;

TEST(Box2DPhysics, FallingCircleBeginsOneContactWithTheGround) {
    auto p = createBox2DPhysics();
    Body2DId ground = p->createBody({});
    // The half height of 0.5 puts the floor's top at y = 0.5, so a ball of radius 0.25 comes to
    // rest at 0.75.
    Fixture2DId floor = p->createFixture(ground, {.shape = BoxShape2D{{5, 0.5f}}, .userValue = 1});
    Body2DId ball = p->createBody({.type = BodyType2D::Dynamic, .position = {0, 3}});
    Fixture2DId circle = p->createFixture(ball, {.shape = CircleShape2D{0.25f}, .userValue = 2});

    std::vector<Contact2DEvent> seen;
    for (int i = 0; i < 120; ++i)
        for (const Contact2DEvent& e : p->step(kDt)) seen.push_back(e);
    // The two seconds include the ball lying still, so a contact that lasts must not be reported
    // again.
    ASSERT_EQ(seen.size(), 1u);
    const Contact2DEvent& e = seen[0];
    EXPECT_TRUE(e.began);
    EXPECT_FALSE(e.sensor);
    bool floorFirst = e.a == floor;
    EXPECT_EQ(floorFirst ? e.b : e.a, circle);
    EXPECT_EQ(floorFirst ? e.bodyA : e.bodyB, ground);
    EXPECT_EQ(floorFirst ? e.valueB : e.valueA, 2u);
    EXPECT_NEAR(e.point.y, 0.5f, 0.05f);
    EXPECT_NEAR(e.normal.y, floorFirst ? 1.0f : -1.0f, 1e-3f);  // from a towards b
    EXPECT_NEAR(p->bodyPosition(ball).y, 0.75f, 0.02f);          // resting on it
}

TEST(Box2DPhysics, SensorContactsEndOnSeparationButNotOnDisable) {
    auto p = createBox2DPhysics();
    p->setGravity({0, 0});
    // A kinematic pointer over a dynamic segment, as the prize wheels have them.
    Body2DId pointer = p->createBody({.type = BodyType2D::Kinematic, .position = {0, 0}});
    Fixture2DId tip = p->createFixture(pointer, {.shape = CircleShape2D{0.2f}, .isSensor = true, .userValue = 10});
    Body2DId segment = p->createBody({.type = BodyType2D::Dynamic, .position = {0, 0}, .angle = 45});
    Fixture2DId wedge = p->createFixture(segment, {.shape = BoxShape2D{{1, 0.5f}}, .userValue = 20});

    auto stepEvents = [&] { return std::vector<Contact2DEvent>(p->step(kDt)); };
    auto began = stepEvents();
    ASSERT_EQ(began.size(), 1u);
    EXPECT_TRUE(began[0].began);
    EXPECT_TRUE(began[0].sensor);
    // 10 + 20, whichever side comes first.
    EXPECT_EQ(began[0].valueA + began[0].valueB, 30u);

    // Switching the segment off sends nothing; back on, the touch begins again.
    p->setFixtureEnabled(wedge, false);
    EXPECT_TRUE(stepEvents().empty());
    p->setFixtureEnabled(wedge, true);
    auto again = stepEvents();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].began);

    // Moving apart ends it.
    p->setBodyTransform(pointer, {5, 0}, 0);
    // The box reaches at most 1.12 m from its centre and the tip 0.2 m, so 5 m parts them clearly.
    auto ended = stepEvents();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].began);
    EXPECT_TRUE(p->contains(tip));
    p->destroyBody(pointer);
    EXPECT_FALSE(p->contains(tip));
}

TEST(Box2DPhysics, AHingeMotorBrakesAtItsTorqueAndLimitsHoldTheAngle) {
    auto p = createBox2DPhysics();
    p->setGravity({0, 0});
    Body2DId wheel = p->createBody({.type = BodyType2D::Dynamic, .position = {3, 1}});
    p->createFixture(wheel, {.shape = CircleShape2D{1.0f}, .density = 2.0f});
    const float inertia = p->bodyInertia(wheel);
    EXPECT_NEAR(inertia, 0.5f * (2.0f * 3.14159f) * 1.0f, 1e-3f);  // a disc: m r^2 / 2
    // A brake: target speed 0 with the torque for 360 deg/s^2, from 720 deg/s: at rest after 2 s.
    Joint2DId hinge = p->createRevoluteJoint({.bodyB = wheel, .anchor = {3, 1}, .enableMotor = true,
                                              .maxMotorTorque = inertia * 2 * 3.14159265f});
    ASSERT_TRUE(p->contains(hinge));
    p->setAngularVelocity(wheel, 720);
    for (int i = 0; i < 60; ++i) p->step(kDt);
    EXPECT_NEAR(p->angularVelocity(wheel), 360, 2);
    // One more second would be enough to stop; the extra half shows that the motor holds the wheel
    // at zero instead of driving it backwards.
    for (int i = 0; i < 90; ++i) p->step(kDt);
    EXPECT_NEAR(p->angularVelocity(wheel), 0, 0.5f);
    // The angle counts whole turns and does not wrap at 360.
    EXPECT_NEAR(p->jointAngle(hinge), 720, 8);  // (720/2) deg/s average over 2 s
    EXPECT_NEAR(p->bodyPosition(wheel).x, 3, 1e-3f);  // pinned

    // The motor goes off first, or it would brake the new spin. The limits enclose the present 720
    // degrees; unchecked, 300 deg/s would carry the wheel to about 1020 within the second.
    p->setJointMotor(hinge, false, 0, 0);
    p->setJointLimits(hinge, true, 700, 750);
    p->setAngularVelocity(wheel, 300);
    for (int i = 0; i < 60; ++i) p->step(kDt);
    EXPECT_LE(p->jointAngle(hinge), 752);
    p->setJointLimits(hinge, true, 10, 5);  // lower above upper: refused
    EXPECT_EQ(p->createRevoluteJoint({.bodyB = Body2DId{}}), Joint2DId{});

    p->destroyBody(wheel);  // takes its joint along
    EXPECT_FALSE(p->contains(hinge));
    // The result is unused: the call just has to return for a joint that is gone.
    p->jointAngle(hinge);
}

}  // namespace
}  // namespace ws


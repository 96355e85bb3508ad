/*
 * Checks rotations, scalar helpers and random draws against results that can be worked out by
 * hand. Rotations are mostly judged by where they send a vector or by the angle between two of
 * them, because different numbers can describe the same rotation. The random generator is static
 * state, so its test sets the seed before drawing.
 */
#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"

namespace {

using ws::Quat;
using ws::Vec3;

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Left-handed, y up: yaw 90 turns forward (+z) to +x, pitch 90 turns forward down.
TEST(Quat, EulerAxesFollowTheLeftHandedYUpConvention) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());
    expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());
}

// z first, then x, then y: the roll happens in the object's own frame before pitch and yaw.
TEST(Quat, EulerOrderIsZThenXThenY) {
    Quat q = Quat::euler(30, 45, 60);
    // In a quaternion product the rightmost factor acts first, so this reads as roll, then pitch,
    // then yaw. The three angles differ, so a swapped order would send the vector elsewhere.
    Quat composed = Quat::angleAxis(45, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) * Quat::angleAxis(60, Vec3::forward());
    expectNear(q * Vec3{1, 2, 3}, composed * Vec3{1, 2, 3});
}

TEST(Quat, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 90, 0}, {45, 270, 180}, {0, 0, 0}, {80, 10, 300}, {300, 200, 100}};
    for (Vec3 e : cases) {
        Quat q = Quat::euler(e);
        Vec3 back = q.eulerAngles();
        // Compare rotations, not numbers: several Euler triples name one rotation.
        EXPECT_LT(ws::angleBetween(q, Quat::euler(back)), 0.05f) << e.x << " " << e.y << " " << e.z;
        // Angles are reported from 0 up to 360, so a downward or upward tilt never reads as
        // negative: -10 would be given as 350.
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
    // Gimbal lock still gives a rotation equal to the input.
    Quat locked = Quat::euler(90, 30, 0);
    // At a pitch of 90, yaw and roll turn about the same axis and can't be told apart, so only the
    // combined rotation can be recovered.
    EXPECT_LT(ws::angleBetween(locked, Quat::euler(locked.eulerAngles())), 0.1f);
}

TEST(Quat, LookRotationPointsForwardAndKeepsUp) {
    // The direction has length 1.41, so it must be normalized before use.
    Quat q = Quat::lookRotation({1, 0, 1});
    expectNear(q * Vec3::forward(), Vec3{1, 0, 1}.normalized());
    expectNear(q * Vec3::up(), Vec3::up());
    // Straight up or down still gives a usable rotation.
    expectNear(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
    // A zero vector has no direction to look in; the answer is the identity and not NaN.
    EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
}

TEST(Quat, SlerpTakesTheShortArcAndClamps) {
    // Yaws 10 and 350 are 20 degrees apart across 0 and 340 the other way. Halfway along the short
    // arc faces forward; along the long one it would face back.
    Quat a = Quat::euler(0, 10, 0), b = Quat::euler(0, 350, 0);
    expectNear(ws::slerp(a, b, 0.5f) * Vec3::forward(), Vec3::forward());
    EXPECT_EQ(ws::slerp(a, b, 2.0f), ws::slerp(a, b, 1.0f));
    EXPECT_NEAR(ws::angleBetween(ws::rotateTowards(a, b, 5), a), 5, 1e-3f);
}

TEST(MathUtil, AnglesAndInterpolation) {
    struct Case { float from, to, delta; };
    // 350 - 10 = 340 is more than half a turn, so it becomes 340 - 360 = -20. Exactly half a turn
    // stays +180.
    for (Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{720, 30, 30}})
        EXPECT_NEAR(ws::math::deltaAngle(c.from, c.to), c.delta, 1e-4f);
    EXPECT_FLOAT_EQ(ws::math::lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(ws::math::lerpUnclamped(0, 10, 1.5f), 15);
    // The angle is wrapped before it is clamped: -370 is -10, which is inside the limits. Clamping
    // first would give -60.
    EXPECT_FLOAT_EQ(ws::math::clampAngle(-370, -60, 60), -10);
    // Both ends are 2, so a plain formula would divide by zero.
    EXPECT_FLOAT_EQ(ws::math::inverseLerp(2, 2, 5), 0);
    EXPECT_FLOAT_EQ(ws::math::moveTowards(0, 1, 0.25f), 0.25f);
}

TEST(Random, IntegerDrawsExcludeTheUpperBoundAndFloatDrawsIncludeIt) {
    ws::Random::seed(7);
    bool sawLowerInt = false;
    float lo = 1, hi = 0;
    // Enough draws for about 20 to fall within 0.0001 of each end, which the checks on `lo` and
    // `hi` below rely on. The fixed seed keeps the run repeatable.
    for (int i = 0; i < 200000; ++i) {
        int n = ws::Random::range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawLowerInt |= n == 0;
        float f = ws::Random::range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_TRUE(sawLowerInt);
    EXPECT_GT(hi, 0.9999f);
    EXPECT_LT(lo, 0.0001f);
    EXPECT_EQ(ws::Random::range(2.0f, 2.0f), 2.0f);  // a closed range of one value
    // With the upper bound excluded this range is empty, and the lower bound is returned.
    EXPECT_EQ(ws::Random::range(5, 5), 5);
    ws::Random::seed(99);
    int a = ws::Random::range(0, 1000);
    ws::Random::seed(99);
    EXPECT_EQ(ws::Random::range(0, 1000), a);
}

}  // namespace

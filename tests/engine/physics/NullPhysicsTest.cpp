#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/NullPhysicsServer.h"

namespace ws {
namespace {

TEST(NullPhysics, StaleIdsNeverReachAReusedSlot) {
    NullPhysicsServer p;
    ColliderId a = p.createCollider({.userValue = 1});
    p.destroyCollider(a);
    ColliderId b = p.createCollider({.userValue = 2});  // takes a's slot
    EXPECT_EQ(a.index(), b.index());
    EXPECT_FALSE(p.contains(a));
    EXPECT_TRUE(p.contains(b));
    EXPECT_NE(a, b);
    Log::clear();
    p.setColliderUserValue(a, 99);
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics: setColliderUserValue on a destroyed collider"), 1);
    EXPECT_EQ(p.colliderUserValue(b), 2u);
    EXPECT_FALSE(p.colliderBody(ColliderId{}));
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics: colliderBody on an empty collider"), 1);
}

TEST(NullPhysics, BodiesOnlyIntegrateAndPassThroughEachOther) {
    NullPhysicsServer server;
    PhysicsServer& p = server;  // defaults live on the interface
    ColliderId c = p.createCollider({.position = {0, 10, 0}});
    BodyId b = p.createBody(c, {.mass = 2});
    p.createCollider({});  // a floor that nothing collides with
    for (int i = 0; i < 50; ++i) {
        p.addForce(b, {4, 0, 0});
        EXPECT_TRUE(p.step(0.02f).collisions.empty());
    }
    EXPECT_NEAR(p.velocity(b).x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.velocity(b).y, -9.81f, 1e-3f);
    EXPECT_LT(p.bodyPose(b).position.y, 10.0f - 4.0f);
    // Rays see the body where it flew to, and the floor it passed through.
    Vec3 at = p.bodyPose(b).position;
    auto hit = p.raycast({at.x, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c);
    EXPECT_NEAR(hit->distance, 20.0f - 0.5f - at.y, 1e-3f);
    EXPECT_NEAR(p.raycast({0, 20, 0}, {0, -1, 0})->distance, 19.5f, 1e-3f);
    p.destroyCollider(c);
    EXPECT_FALSE(p.contains(b));  // the body went with its collider
}

}  // namespace
}  // namespace ws

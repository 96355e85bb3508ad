#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/backends/BulletPhysics.h"
#include "engine/core/Log.h"

namespace ws {
namespace {

constexpr float kDt = 1.0f / 60.0f;

ColliderDef box(Vec3 pos, Vec3 half, int layer = 0, std::uint64_t value = 0) {
    ColliderDef d;
    d.shape = BoxShape{half};
    d.position = pos;
    d.layer = layer;
    d.userValue = value;
    return d;
}

ColliderDef sphere(Vec3 pos, float r, int layer = 0, std::uint64_t value = 0) {
    ColliderDef d;
    d.shape = SphereShape{r};
    d.position = pos;
    d.layer = layer;
    d.userValue = value;
    return d;
}

// Heightfield whose height is f(x, z), sample (0, 0) at `origin`.
template <class F>
ColliderDef heightfield(int w, int l, float spacing, Vec3 origin, F f) {
    HeightfieldShape hf{w, l, spacing, {}};
    for (int z = 0; z < l; ++z)
        for (int x = 0; x < w; ++x) hf.heights.push_back(f(x * spacing, z * spacing));
    ColliderDef d;
    d.shape = hf;
    d.position = origin;
    return d;
}

TEST(BulletPhysics, RayMasksPickNearestAndAllHitsSorted) {
    auto p = createBulletPhysics();
    // One unit sphere per layer along +z, layer L at z = 10 + 2L: nearest hit is the lowest
    // layer in the mask, all-hits is one per layer in the mask.
    for (int layer = 0; layer < 32; ++layer)
        p->createCollider(sphere({0, 0, 10.0f + 2 * layer}, 0.5f, layer, 100 + layer));

    struct Case {
        std::uint32_t mask;
        int nearestLayer;  // -1: no hit
    };
    const Case cases[] = {{kAllLayers, 0},          {0u, -1},        {1u << 31, 31},  {0x0000FF00u, 8},
                          {0xAAAAAAAAu, 1},         {0x80000001u, 0}, {kDefaultRaycastLayers, 0},
                          {~0x7u, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        auto hit = p->raycast({0, 0, 0}, {0, 0, 1}, 1000, c.mask);
        auto all = p->raycastAll({0, 0, 0}, {0, 0, 1}, 1000, c.mask);
        ASSERT_EQ(all.size(), std::size_t(std::popcount(c.mask)));
        if (c.nearestLayer < 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->userValue, std::uint64_t(100 + c.nearestLayer));
        EXPECT_NEAR(hit->distance, 9.5f + 2 * c.nearestLayer, 0.02f);
        EXPECT_NEAR(hit->point.z, 9.5f + 2 * c.nearestLayer, 0.02f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(p->colliderUserValue(hit->collider), hit->userValue);
        for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);
        EXPECT_EQ(all.front().collider, hit->collider);
    }
    // The default mask skips the ignore-raycast layer only.
    auto all = p->raycastAll({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(all.size(), 31u);
    for (const RayHit& h : all) EXPECT_NE(p->colliderLayer(h.collider), kIgnoreRaycastLayer);
    // Length limits the hits; a zero direction hits nothing and says so.
    EXPECT_EQ(p->raycastAll({0, 0, 0}, {0, 0, 5}, 12.0f).size(), 2u);
    Log::clear();
    EXPECT_FALSE(p->raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics: ray with a zero direction"), 1);
}

TEST(BulletPhysics, TriggersAndDisabledCollidersInQueries) {
    auto p = createBulletPhysics();
    ColliderDef t = box({0, 0, 5}, {1, 1, 1});
    t.isTrigger = true;
    ColliderId trigger = p->createCollider(t);
    ColliderId wall = p->createCollider(box({0, 0, 10}, {1, 1, 1}));

    EXPECT_EQ(p->raycast({0, 0, 0}, {0, 0, 1})->collider, trigger);
    p->setQueriesHitTriggers(false);
    EXPECT_EQ(p->raycast({0, 0, 0}, {0, 0, 1})->collider, wall);
    EXPECT_EQ(p->raycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);

    p->setColliderEnabled(wall, false);
    EXPECT_FALSE(p->raycast({0, 0, 0}, {0, 0, 1}));
    p->setColliderEnabled(wall, true);
    // A moved collider is seen by the next query without a step.
    p->setColliderPose(wall, {0, 0, 20}, Quat::identity());
    EXPECT_NEAR(p->raycast({0, 0, 0}, {0, 0, 1})->distance, 19.0f, 0.02f);

    p->destroyCollider(wall);
    EXPECT_FALSE(p->contains(wall));
    EXPECT_FALSE(p->raycast({0, 0, 0}, {0, 0, 1}));
    Log::clear();
    p->setColliderPose(wall, {}, {});
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics: setColliderPose on a destroyed collider"), 1);
    EXPECT_TRUE(p->contains(trigger));
}

TEST(BulletPhysics, ClosedMeshCrossedTwiceGivesOneHit) {
    auto p = createBulletPhysics();
    // A unit cube of 12 triangles, 5 m ahead, offset by its collider pose.
    MeshShape cube;
    for (int i = 0; i < 8; ++i) cube.vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    const std::uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (auto& f : faces) cube.indices.insert(cube.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    ColliderDef d;
    d.shape = cube;
    d.position = {0, 0, 5};
    d.userValue = 3;
    p->createCollider(d);
    auto all = p->raycastAll({0.1f, 0.2f, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NEAR(all[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(all[0].normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(all[0].userValue, 3u);
    EXPECT_NEAR(p->raycast({0.1f, 0.2f, 20}, {0, 0, -1}, 20)->distance, 14.5f, 1e-3f);  // from behind
    Log::clear();
    ColliderDef bad;
    bad.shape = MeshShape{{{0, 0, 0}}, {0, 0, 1}};
    EXPECT_FALSE(p->createCollider(bad));
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics: bad collider shape: mesh index 1 is past its 1 vertices"), 1);
}

TEST(BulletPhysics, HeightfieldSamplesAndFarEdges) {
    auto p = createBulletPhysics();
    const int w = 5, l = 3;
    const float s = 2.0f;
    Vec3 origin{10, 1, -4};
    auto f = [](float x, float z) { return 0.3f * x + 0.7f * z + std::sin(x * z); };
    p->createCollider(heightfield(w, l, s, origin, f));
    // Every grid vertex, the far edges included, reads back its sample height.
    for (int z = 0; z < l; ++z)
        for (int x = 0; x < w; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << z);
            Vec3 top = origin + Vec3{x * s, 50, z * s};
            auto hit = p->raycast(top, Vec3::down(), 100);
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->point.y, origin.y + f(x * s, z * s), 1e-3f);
        }
    auto hit = p->raycast(origin + Vec3{1, 50, 1}, Vec3::down(), 100);
    ASSERT_TRUE(hit);
    EXPECT_GT(hit->normal.y, 0.5f);
}

// The surface between samples: each cell is split along its (x+1, z)-(x, z+1) diagonal.
float triangulatedHeight(const HeightfieldShape& hf, float x, float z) {
    int ix = std::clamp(int(x / hf.spacing), 0, hf.width - 2), iz = std::clamp(int(z / hf.spacing), 0, hf.length - 2);
    float u = x / hf.spacing - ix, v = z / hf.spacing - iz;
    auto h = [&](int a, int b) { return hf.heights[std::size_t(b) * hf.width + a]; };
    if (u + v <= 1) return h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * u + (h(ix, iz + 1) - h(ix, iz)) * v;
    return h(ix + 1, iz + 1) + (h(ix, iz + 1) - h(ix + 1, iz + 1)) * (1 - u) + (h(ix + 1, iz) - h(ix + 1, iz + 1)) * (1 - v);
}

TEST(BulletPhysics, LowRaysFindTheFirstCrossingOfARotatedHeightfield) {
    auto p = createBulletPhysics();
    ColliderDef d = heightfield(40, 30, 1.5f, {5, 2, -7}, [](float x, float z) {
        return 2 * std::sin(x * 0.7f) * std::cos(z * 0.4f) + 0.1f * x;
    });
    d.rotation = Quat::angleAxis(30, Vec3::up());
    const HeightfieldShape hf = std::get<HeightfieldShape>(d.shape);
    p->createCollider(d);
    Quat inv = d.rotation.conjugate();
    auto above = [&](Vec3 world) {
        Vec3 l = inv * (world - d.position);
        return l.y - triangulatedHeight(hf, l.x, l.z);
    };
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        float yaw = i * 0.37f, pitch = -0.02f - 0.2f * float(i % 7) / 7;
        Vec3 local{3 + float(i % 19) * 2.8f, 0, 3 + float(i % 13) * 3.0f};
        local.y = triangulatedHeight(hf, local.x, local.z) + 1.7f;
        Vec3 from = d.position + d.rotation * local;
        Vec3 dir{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
        auto hit = p->raycast(from, dir, 80);
        // Every point of the ray before the hit is above the ground.
        float until = hit ? hit->distance - 0.01f : 80;
        for (float t = 0; t < until; t += 0.05f) {
            Vec3 l = inv * (from + dir * t - d.position);
            if (l.x < 0 || l.z < 0 || l.x > 58.5f || l.z > 43.5f) break;
            ASSERT_GT(above(from + dir * t), -1e-3f) << i << " at " << t;
        }
        if (!hit) continue;
        ++hits;
        EXPECT_NEAR(above(hit->point), 0.0f, 2e-3f) << i;
        EXPECT_LT(dot(hit->normal, dir), 0.0f) << i;  // facing the ray
    }
    EXPECT_GT(hits, 200);  // most of them do hit
}

TEST(BulletPhysics, TriggerEnteredAndLeftOnce) {
    auto p = createBulletPhysics();
    ColliderDef t = box({0, 0, 0}, {2, 0.5f, 2}, 5, 7);
    t.isTrigger = true;
    ColliderId trigger = p->createCollider(t);
    ColliderId ball = p->createCollider(sphere({0, 3, 0}, 0.25f, 1, 42));
    p->createBody(ball, {});
    // Same fall, but on a layer the trigger's layer ignores.
    ColliderId ghost = p->createCollider(sphere({1, 3, 1}, 0.25f, 9, 43));
    p->createBody(ghost, {});
    p->setLayerCollision(5, 9, false);

    std::vector<TriggerEvent> seen;
    for (int i = 0; i < 120; ++i)
        for (const TriggerEvent& e : p->step(kDt).triggers) seen.push_back(e);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].entered);
    EXPECT_FALSE(seen[1].entered);
    for (const TriggerEvent& e : seen) {
        EXPECT_EQ(e.trigger, trigger);
        EXPECT_EQ(e.other, ball);
        EXPECT_EQ(e.triggerValue, 7u);
        EXPECT_EQ(e.otherValue, 42u);
    }
    // Triggers do not slow the body down.
    EXPECT_NEAR(p->velocity(p->colliderBody(ball)).y, -9.81f * 2.0f, 0.05f);
}

TEST(BulletPhysics, DestroyedColliderLeavesTriggerWithoutExit) {
    auto p = createBulletPhysics();
    ColliderDef t = box({0, 0, 0}, {2, 2, 2});
    t.isTrigger = true;
    p->createCollider(t);
    ColliderId ball = p->createCollider(sphere({0, 0, 0}, 0.25f));
    BodyId body = p->createBody(ball, {.useGravity = false});
    EXPECT_EQ(p->step(kDt).triggers.size(), 1u);
    p->destroyCollider(ball);
    EXPECT_FALSE(p->contains(body));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(p->step(kDt).triggers.empty());
}

TEST(BulletPhysics, BouncingBodyReportsEachContact) {
    auto p = createBulletPhysics();
    ColliderDef ground = box({0, -0.5f, 0}, {5, 0.5f, 5}, 0, 1);
    ground.restitution = 1.0f;
    ColliderId floor = p->createCollider(ground);
    ColliderDef b = sphere({0, 2, 0}, 0.05f, 0, 2);
    b.restitution = 0.7f;
    ColliderId ball = p->createCollider(b);
    BodyId body = p->createBody(ball, {});

    std::vector<int> eventSteps, landingSteps;
    float prevVy = 0;
    for (int i = 0; i < 480; ++i) {
        for (const CollisionEvent& e : p->step(kDt).collisions) {
            eventSteps.push_back(i);
            CollisionEvent fromBall = e.a == ball ? e : e.swapped();
            EXPECT_EQ(fromBall.b, floor);
            EXPECT_EQ(fromBall.valueA, 2u);
            EXPECT_EQ(fromBall.valueB, 1u);
            EXPECT_NEAR(fromBall.normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
            EXPECT_LT(fromBall.relativeVelocity.y, 0.0f);  // it was falling onto the floor
            EXPECT_GT(e.impulse, 0.0f);
            EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
        }
        float vy = p->velocity(body).y;
        if (prevVy < -0.2f && vy > 0) landingSteps.push_back(i);  // a clear bounce turns it round
        prevVy = vy;
    }
    ASSERT_GE(landingSteps.size(), 6u);
    // Each clear bounce is one contact reported in the same step; the last tiny hops may add a
    // few, and a ball at rest (the last 3 s) reports nothing more.
    for (int s : landingSteps) EXPECT_EQ(std::count(eventSteps.begin(), eventSteps.end(), s), 1) << s;
    EXPECT_LE(eventSteps.size(), landingSteps.size() + 4);
    EXPECT_LT(eventSteps.back(), 300);
}

TEST(BulletPhysics, IgnoredPairsPassThroughSilently) {
    auto p = createBulletPhysics();
    ColliderId floor = p->createCollider(box({0, -0.5f, 0}, {5, 0.5f, 5}));
    ColliderDef t = box({0, -3, 0}, {5, 0.5f, 5});
    t.isTrigger = true;
    ColliderId trigger = p->createCollider(t);
    ColliderId ball = p->createCollider(sphere({0, 1, 0}, 0.25f));
    BodyId body = p->createBody(ball, {});
    p->setIgnoreCollision(ball, floor, true);
    p->setIgnoreCollision(ball, trigger, true);
    p->destroyBody(body);  // the ignore survives the body being taken off and put back
    body = p->createBody(ball, {});
    for (int i = 0; i < 90; ++i) {
        const PhysicsEvents& e = p->step(kDt);
        EXPECT_TRUE(e.collisions.empty());
        EXPECT_TRUE(e.triggers.empty());
    }
    EXPECT_LT(p->bodyPose(body).position.y, -4.0f);
    p->setIgnoreCollision(ball, floor, false);
    p->setColliderPose(ball, {0, 1, 0}, Quat::identity());
    p->setVelocity(body, {});
    int hits = 0;
    for (int i = 0; i < 60; ++i) hits += int(p->step(kDt).collisions.size());
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(p->bodyPose(body).position.y, 0.25f, 0.05f);
}

TEST(BulletPhysics, RigidBodyForcesAndKinematicSwitch) {
    auto p = createBulletPhysics();
    ColliderId c = p->createCollider(box({0, 10, 0}, {0.5f, 0.5f, 0.5f}));
    BodyId b = p->createBody(c, {.mass = 2, .angularDrag = 0, .useGravity = false});
    for (int i = 0; i < 60; ++i) {
        p->addForce(b, {4, 0, 0});
        p->addTorque(b, {0, 1, 0});
        p->step(kDt);
    }
    EXPECT_NEAR(p->velocity(b).x, 2.0f, 1e-3f);                 // F t / m
    EXPECT_NEAR(p->angularVelocity(b).y, 3.0f, 1e-2f);          // tau t / Iyy, Iyy = m (1 + 1) / 12
    p->addForce(b, {0, 0, 3}, ForceMode::Impulse);
    EXPECT_NEAR(p->velocity(b).z, 1.5f, 1e-4f);
    p->addForce(b, {0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(p->velocity(b).y, 1.0f, 1e-4f);
    EXPECT_NEAR(p->bodyPose(b).position.y, 10.0f, 1e-4f);       // no gravity so far

    p->setKinematic(b, true);
    EXPECT_EQ(p->velocity(b), Vec3{});
    Vec3 at = p->bodyPose(b).position;
    for (int i = 0; i < 10; ++i) {
        at += Vec3{0.1f, 0, 0};
        p->setColliderPose(c, at, Quat::identity());
        p->step(kDt);
    }
    EXPECT_NEAR(p->velocity(b).x, 6.0f, 1e-2f);  // derived from the motion
    EXPECT_NEAR(p->bodyPose(b).position.x, at.x, 1e-4f);

    p->setKinematic(b, false);
    p->setUseGravity(b, true);
    p->setVelocity(b, {});
    for (int i = 0; i < 60; ++i) p->step(kDt);
    EXPECT_NEAR(p->velocity(b).y, -9.81f, 0.02f);
    p->setGravity({0, 0, 0});
    p->step(kDt);
    EXPECT_NEAR(p->velocity(b).y, -9.81f, 0.02f);
}

// A kinematic body that stops has no speed left, one that moves again gets it back, and one made
// dynamic where it stands on the floor rests on it and reports the contact (its pair with the
// floor is made only once it can yield one).
TEST(BulletPhysics, KinematicBodyStoppingMovingAndTurningDynamic) {
    auto p = createBulletPhysics();
    p->createCollider(box({0, -0.5f, 0}, {20, 0.5f, 20}));
    ColliderId c = p->createCollider(box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}));
    BodyId b = p->createBody(c, {.useGravity = false, .isKinematic = true});
    Vec3 at{0, 0.5f, 0};
    auto walk = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            at += Vec3{0.05f, 0, 0};
            p->setColliderPose(c, at, Quat::identity());
            EXPECT_TRUE(p->step(kDt).collisions.empty());  // kinematic against scenery: nothing to report
        }
    };
    walk(5);
    EXPECT_NEAR(p->velocity(b).x, 3.0f, 1e-2f);
    for (int i = 0; i < 3; ++i) p->step(kDt);
    EXPECT_NEAR(p->velocity(b).x, 0.0f, 1e-4f);
    walk(2);
    EXPECT_NEAR(p->velocity(b).x, 3.0f, 1e-2f);
    p->setColliderPose(c, at + Vec3{0, 0.01f, 0}, Quat::identity());
    p->setKinematic(b, false);
    p->setUseGravity(b, true);
    int hits = 0;
    for (int i = 0; i < 30; ++i) hits += int(p->step(kDt).collisions.size());
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(p->bodyPose(b).position.y, 0.5f, 0.05f);
}

// A kinematic body's velocities come from its moves, step by step, through turning, walking
// straight, standing and turning again: an angular velocity never outlives the turn, and a
// velocity set by hand is replaced by the next step's.
TEST(BulletPhysics, KinematicBodyVelocitiesFollowItsTurnsAndMoves) {
    struct Move {
        Vec3 step;        // metres a step
        float degrees;    // turn about y a step
        bool setSpin;     // sets an angular velocity by hand first
    };
    const Move path[] = {{{0.05f, 0, 0}, 3, false}, {{0.05f, 0, 0}, 3, false}, {{0.05f, 0, 0}, 0, false},
                         {{0.05f, 0, 0}, 0, false}, {{0.05f, 0, 0}, 0, false}, {{0.05f, 0, 0}, 0, true},
                         {{0.05f, 0, 0}, 0, false}, {{}, 0, false},           {{}, 0, false},
                         {{}, 0, false},            {{0, 0, 0.02f}, 0, false}, {{0, 0, 0.02f}, -6, false},
                         {{0, 0, 0.02f}, 0, false}};
    auto p = createBulletPhysics();
    ColliderId c = p->createCollider(box({0, 1, 0}, {0.5f, 0.5f, 0.5f}));
    BodyId b = p->createBody(c, {.useGravity = false, .isKinematic = true});
    Vec3 at{0, 1, 0};
    float yaw = 0;
    int i = 0;
    for (const Move& m : path) {
        if (m.setSpin) p->setAngularVelocity(b, {0, 5, 0});
        at += m.step;
        yaw += m.degrees;
        p->setColliderPose(c, at, Quat::euler(0, yaw, 0));
        p->step(kDt);
        const Vec3 v = p->velocity(b), w = p->angularVelocity(b);
        EXPECT_NEAR((v - m.step / kDt).length(), 0.0f, 1e-3f) << "step " << i;
        EXPECT_NEAR(w.y, m.degrees * math::kDeg2Rad / kDt, 1e-2f) << "step " << i;
        EXPECT_NEAR(std::abs(w.x) + std::abs(w.z), 0.0f, 1e-3f) << "step " << i;
        ++i;
    }
}

TEST(BulletPhysics, ColliderCentreAndShapeChangeKeepThePose) {
    auto p = createBulletPhysics();
    ColliderDef d = sphere({0, 0, 0}, 0.5f);
    d.center = {0, 0, 3};
    d.rotation = Quat::angleAxis(90, Vec3::up());  // local +z points along world +x
    ColliderId c = p->createCollider(d);
    EXPECT_FALSE(p->raycast({0, 0, -5}, {0, 0, 1}, 100));  // nothing at the pose itself
    auto hit = p->raycast({10, 0, 0}, {-1, 0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 3.5f, 0.02f);
    EXPECT_NEAR(p->colliderPose(c).position.x, 0.0f, 1e-5f);
    p->setColliderShape(c, SphereShape{1.0f}, {0, 0, 3});
    EXPECT_NEAR(p->raycast({10, 0, 0}, {-1, 0, 0}, 100)->point.x, 4.0f, 0.02f);
    Aabb bounds = p->colliderBounds(c);
    EXPECT_NEAR(bounds.center().x, 3.0f, 0.05f);
}

TEST(BulletPhysics, CharacterWalksDownASlopeGrounded) {
    auto p = createBulletPhysics();
    const float slope = std::tan(20 * math::kDeg2Rad);
    p->createCollider(heightfield(64, 16, 1.0f, {0, 0, -8}, [&](float x, float) { return 30 - slope * x; }));
    CharacterDef cd;
    cd.position = {2, 40, 0};
    cd.radius = 0.4f;
    cd.height = 1.8f;
    CharacterId ch = p->createCharacter(cd);

    // Fall to the ground first, with the caller's own gravity.
    float fall = 0;
    for (int i = 0; i < 300 && !p->characterGrounded(ch); ++i) {
        fall -= 9.81f * kDt;
        p->moveCharacter(ch, {0, fall * kDt, 0});
    }
    ASSERT_TRUE(p->characterGrounded(ch));
    auto feet = [&] { return p->characterPosition(ch).y - 0.9f; };
    auto ground = [&] { return 30 - slope * p->characterPosition(ch).x; };
    EXPECT_NEAR(feet(), ground(), 0.1f);

    // Walk downhill at 3 m/s with a small constant downward push, as game code does.
    int grounded = 0;
    const int steps = 600;
    for (int i = 0; i < steps; ++i) {
        std::uint32_t flags = p->moveCharacter(ch, Vec3{3, -1, 0} * kDt);
        grounded += (flags & kCollidedBelow) ? 1 : 0;
        p->step(kDt);
    }
    EXPECT_EQ(grounded, steps);
    EXPECT_NEAR(p->characterPosition(ch).x, 2 + 30.0f, 0.3f);
    EXPECT_NEAR(feet(), ground(), 0.1f);

    // Uphill works too (20 degrees is under the 45 degree limit).
    Vec3 before = p->characterPosition(ch);
    for (int i = 0; i < 60; ++i) p->moveCharacter(ch, Vec3{-3, -1, 0} * kDt);
    EXPECT_NEAR(before.x - p->characterPosition(ch).x, 3.0f, 0.05f);  // at full walking pace
    EXPECT_TRUE(p->characterGrounded(ch));
    EXPECT_NEAR(feet(), ground(), 0.1f);
}

TEST(BulletPhysics, CharacterSlidesAlongWallsAndClimbsSteps) {
    auto p = createBulletPhysics();
    p->createCollider(box({0, -0.5f, 0}, {20, 0.5f, 20}));
    ColliderId wall = p->createCollider(box({3, 1, 0}, {0.5f, 1, 10}));
    p->createCollider(box({0, 0.1f, -4}, {2, 0.1f, 1}));  // a 0.2 m step
    CharacterId ch = p->createCharacter({.position = {0, 1.05f, 0}, .radius = 0.4f, .height = 1.8f});
    p->moveCharacter(ch, {0, -0.2f, 0});
    ASSERT_TRUE(p->characterGrounded(ch));

    // Diagonal into the wall: blocked in x, slides in z, still on the ground.
    std::uint32_t flags = 0;
    for (int i = 0; i < 60; ++i) flags |= p->moveCharacter(ch, Vec3{3, -0.5f, 3} * kDt);
    Vec3 at = p->characterPosition(ch);
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_NEAR(at.x, 2.5f - 0.4f - 0.02f, 0.015f);  // skin width short of the wall
    EXPECT_GT(at.z, 2.5f);
    EXPECT_TRUE(p->characterGrounded(ch));

    // Up onto the step.
    p->warpCharacter(ch, {0, 1.0f, -1.5f});
    p->moveCharacter(ch, {0, -0.1f, 0});
    for (int i = 0; i < 40; ++i) p->moveCharacter(ch, Vec3{0, -0.5f, -3} * kDt);
    EXPECT_NEAR(p->characterPosition(ch).y - 0.9f, 0.2f, 0.05f);
    EXPECT_TRUE(p->characterGrounded(ch));
    (void)wall;
}

// Spheres, capsules and boxes meeting a trigger, a centimetre either side of touching: side by
// side, cap to cap, crossed at an angle and turned by their object's rotation. The trigger stands
// alone, or rides a kinematic body as an animal's awareness sphere does.
TEST(BulletPhysics, RoundTriggersOverlapExactlyWhenTheyTouch) {
    struct Case {
        const char* name;
        ShapeDef trigger;
        Quat triggerTurn;
        ShapeDef other;
        Quat otherTurn;
        Vec3 touchingAt;  // where the other's centre just touches the trigger at the origin
        Vec3 away;        // unit direction in which moving it separates them
    };
    const Quat none = Quat::identity();
    const Quat lieDown = Quat::euler(0, 0, 90);
    const Case cases[] = {
        {"sphere-sphere", SphereShape{1.0f}, none, SphereShape{0.3f}, none, {1.3f, 0, 0}, {1, 0, 0}},
        {"sphere beside a capsule", CapsuleShape{0.5f, 2.0f, Axis::Y}, none, SphereShape{0.3f}, none, {0.8f, 0.2f, 0}, {1, 0, 0}},
        {"sphere over a capsule's cap", CapsuleShape{0.5f, 2.0f, Axis::Y}, none, SphereShape{0.3f}, none, {0, 1.3f, 0}, {0, 1, 0}},
        {"sphere off a lying capsule's end", CapsuleShape{0.5f, 2.0f, Axis::Y}, lieDown, SphereShape{0.3f}, none, {-(0.5f + 0.8f), 0, 0}, {-1, 0, 0}},
        {"capsule x against capsule z", CapsuleShape{0.4f, 3.0f, Axis::X}, none, CapsuleShape{0.2f, 3.0f, Axis::Z}, none, {0.3f, 0.6f, -0.4f}, {0, 1, 0}},
        {"parallel capsules", CapsuleShape{0.4f, 2.0f, Axis::Y}, none, CapsuleShape{0.4f, 1.8f, Axis::Y}, none, {0.8f, 1.0f, 0}, {1, 0, 0}},
        {"capsule cap under a sphere", SphereShape{2.0f}, none, CapsuleShape{0.4f, 1.8f, Axis::Y}, none, {0, -(2.0f + 0.9f), 0}, {0, -1, 0}},
        {"lying capsule across a cap", CapsuleShape{0.5f, 2.0f, Axis::Y}, none, CapsuleShape{0.5f, 2.0f, Axis::Y}, lieDown, {0, 1.5f, 0}, {0, 1, 0}},
        {"sphere on a box's face", BoxShape{{1.0f, 0.5f, 2.0f}}, none, SphereShape{0.3f}, none, {0, 0.8f, 0.5f}, {0, 1, 0}},
        {"sphere off a turned box's end", BoxShape{{1.0f, 0.5f, 2.0f}}, Quat::euler(0, 90, 0), SphereShape{0.3f}, none, {2.3f, 0, 0}, {1, 0, 0}},
        // Off a corner the box is rounded by its margin (4 cm), as Bullet's own test has it.
        {"box at a sphere's edge, corner first", SphereShape{1.0f}, none, BoxShape{{0.5f, 0.5f, 0.5f}}, none, Vec3{-1, -1, -1} * (0.46f + 1.04f / std::sqrt(3.0f)), Vec3{-1, -1, -1} / std::sqrt(3.0f)},
    };
    for (const Case& c : cases) {
        for (bool riding : {false, true}) {
            for (float gap : {-0.01f, 0.01f}) {
                auto p = createBulletPhysics();
                ColliderDef t;
                t.shape = c.trigger;
                t.rotation = c.triggerTurn;
                t.isTrigger = true;
                ColliderId trigger = p->createCollider(t);
                if (riding) p->createBody(trigger, {.useGravity = false, .isKinematic = true});
                ColliderDef o;
                o.shape = c.other;
                o.rotation = c.otherTurn;
                o.position = c.touchingAt + c.away * gap;
                p->createBody(p->createCollider(o), {.useGravity = false, .isKinematic = true});
                EXPECT_EQ(p->step(kDt).triggers.size(), gap < 0 ? 1u : 0u) << c.name << ", gap " << gap << ", riding " << riding;
            }
        }
    }
}

// A crowd of kinematic awareness spheres wandering among solid animals, the animals' trigger
// boxes (capsules as short as they are wide, so round), fixed trigger zones and trees: every
// step's enters and exits are those of a brute-force overlap test over all pairs, in pair order,
// through layer changes, ignored pairs and a sphere switched off and on; and a ray down onto each
// of them hits it. Positions are multiples of 1/64 m on the ground and radii of 1/8 m, so
// distances are exact in floats.
TEST(BulletPhysics, AwarenessSpheresMatchABruteForceOverlapTest) {
    struct Thing {
        ColliderId id;
        Vec3 at;
        float radius;
        bool trigger, moves;
        int layer;
    };
    auto p = createBulletPhysics();
    p->setLayerCollision(2, 3, false);
    std::vector<Thing> things;
    std::uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    auto grid = [&](int span) { return float(next(span * 64)) / 64.0f; };
    auto add = [&](bool trigger, bool moves, float radius, int layer, bool capsule = false) {
        Thing t{{}, {grid(30), 0, grid(30)}, radius, trigger, moves, layer};
        ColliderDef d = sphere(t.at, radius, layer);
        if (capsule) d.shape = CapsuleShape{radius, 2 * radius, Axis::Y};
        d.isTrigger = trigger;
        t.id = p->createCollider(d);
        if (moves) p->createBody(t.id, {.useGravity = false, .isKinematic = true});
        things.push_back(t);
    };
    for (int i = 0; i < 40; ++i) add(true, true, 1.0f + float(next(32)) / 8.0f, 2 + (i % 5 == 0));  // awareness
    for (int i = 0; i < 20; ++i) add(false, true, 0.25f + float(next(4)) / 8.0f, 2);               // animals
    for (int i = 0; i < 4; ++i) add(true, false, 2.0f + float(next(16)) / 8.0f, 2);               // zones
    for (int i = 0; i < 8; ++i) add(true, true, 0.5f + float(next(4)) / 8.0f, 2, true);           // trigger boxes
    for (int i = 0; i < 8; ++i) add(false, false, 0.25f + float(next(4)) / 8.0f, 2);              // trees
    p->setIgnoreCollision(things[0].id, things[1].id, true);
    p->setIgnoreCollision(things[2].id, things[45].id, true);

    using Key = std::pair<std::uint64_t, std::uint64_t>;
    auto keyOf = [](ColliderId a, ColliderId b) { return Key{std::min(a.key(), b.key()), std::max(a.key(), b.key())}; };
    auto ignored = [&](std::size_t i, std::size_t j) {
        auto is = [&](std::size_t a, std::size_t b) { return (i == a && j == b) || (i == b && j == a); };
        return is(0, 1) || is(2, 45);
    };
    std::vector<Key> before;
    bool firstOff = false;
    int enters = 0, exits = 0;
    for (int step = 0; step < 240; ++step) {
        if (step == 60) p->setColliderLayer(things[3].id, 3);
        if (step == 90) {
            p->setColliderEnabled(things[4].id, false);  // its overlaps are forgotten without exits
            firstOff = true;
            std::erase_if(before, [&](const Key& k) { return k.first == things[4].id.key() || k.second == things[4].id.key(); });
        }
        if (step == 130) {
            p->setColliderEnabled(things[4].id, true);
            firstOff = false;
        }
        if (step == 60) things[3].layer = 3;
        if (step % 50 == 25) {  // a jump across the field, further than any room kept for moves
            Thing& t = things[5 + step / 50];
            t.at = {30.0f - t.at.x, 0, 30.0f - t.at.z};
            p->setColliderPose(t.id, t.at, Quat::identity());
        }
        for (Thing& t : things) {
            if (!t.moves || next(4) == 0) continue;  // some stand still a step
            t.at.x = std::clamp(t.at.x + float(next(65) - 32) / 64.0f, 0.0f, 30.0f);
            t.at.z = std::clamp(t.at.z + float(next(65) - 32) / 64.0f, 0.0f, 30.0f);
            p->setColliderPose(t.id, t.at, Quat::identity());
        }
        std::vector<Key> now;
        for (std::size_t i = 0; i < things.size(); ++i)
            for (std::size_t j = i + 1; j < things.size(); ++j) {
                const Thing &a = things[i], &b = things[j];
                if (!(a.trigger || b.trigger) || !(a.moves || b.moves) || ignored(i, j)) continue;
                if (firstOff && (i == 4 || j == 4)) continue;
                if ((a.layer == 2 && b.layer == 3) || (a.layer == 3 && b.layer == 2)) continue;
                const float reach = a.radius + b.radius;
                if ((a.at - b.at).sqrLength() < reach * reach) now.push_back(keyOf(a.id, b.id));
            }
        std::sort(now.begin(), now.end());
        std::vector<std::pair<Key, bool>> expected;
        for (const Key& k : now)
            if (!std::binary_search(before.begin(), before.end(), k)) expected.push_back({k, true});
        for (const Key& k : before)
            if (!std::binary_search(now.begin(), now.end(), k)) expected.push_back({k, false});
        std::vector<std::pair<Key, bool>> seen;
        for (const TriggerEvent& e : p->step(kDt).triggers) {
            seen.push_back({keyOf(e.trigger, e.other), e.entered});
            EXPECT_TRUE(p->colliderIsTrigger(e.trigger)) << "step " << step;
        }
        ASSERT_EQ(seen, expected) << "step " << step;
        for (const auto& [k, in] : expected) (in ? enters : exits)++;
        before = std::move(now);
        if (step % 40 == 39)
            for (std::size_t i = 0; i < things.size(); ++i) {
                if (firstOff && i == 4) continue;
                bool hit = false;
                for (const RayHit& h : p->raycastAll(things[i].at + Vec3{0, 10, 0}, {0, -1, 0}, 20.0f, kAllLayers))
                    hit |= h.collider == things[i].id;
                EXPECT_TRUE(hit) << "thing " << i << ", step " << step;
            }
    }
    EXPECT_GT(enters, 100);  // the crowd really mixes
    EXPECT_GT(exits, 100);
}

// An animal inside an awareness sphere that turns dynamic and back is met by the broadphase, then
// by the awareness grid again: it stays inside throughout, so nothing enters or exits until it
// really leaves.
TEST(BulletPhysics, AnAnimalTurningDynamicInsideAnAwarenessSphereNeitherLeavesNorEnters) {
    auto p = createBulletPhysics();
    ColliderDef aware = sphere({0, 0, 0}, 5.0f);
    aware.isTrigger = true;
    p->createBody(p->createCollider(aware), {.useGravity = false, .isKinematic = true});
    ColliderId animal = p->createCollider(sphere({2, 0, 0}, 0.5f));
    BodyId body = p->createBody(animal, {.useGravity = false, .isKinematic = true});
    auto events = [&] {
        std::vector<bool> seen;
        for (const TriggerEvent& e : p->step(kDt).triggers) seen.push_back(e.entered);
        return seen;
    };
    EXPECT_EQ(events(), std::vector<bool>{true});
    p->setKinematic(body, false);
    EXPECT_EQ(events(), std::vector<bool>{});
    EXPECT_EQ(events(), std::vector<bool>{});
    p->setKinematic(body, true);
    EXPECT_EQ(events(), std::vector<bool>{});
    p->setColliderPose(animal, {20, 0, 0}, Quat::identity());
    EXPECT_EQ(events(), std::vector<bool>{false});
}

// Trigger boxes that stand still keep what they touch from one step to the next, and lose it as
// soon as one moves off or only turns where it stands.
TEST(BulletPhysics, RestingTriggerBoxesKeepTheirOverlapUntilOneMovesOrTurns) {
    auto p = createBulletPhysics();
    ColliderDef zone = box({0, 0, 0}, {2, 1, 2});
    zone.isTrigger = true;
    p->createCollider(zone);
    ColliderDef walker = box({2.5f, 0, 0}, {1, 0.5f, 0.25f});  // reaches 0.5 m into the zone
    walker.isTrigger = true;
    ColliderId moving = p->createCollider(walker);
    p->createBody(moving, {.useGravity = false, .isKinematic = true});
    const Quat along = Quat::identity(), across = Quat::euler(0, 90, 0);  // across: 0.25 m clear
    struct Case {
        Vec3 at;
        Quat turn;
        int steps;
        int inside;  // after them
    };
    const Case path[] = {
        {{2.5f, 0, 0}, along, 6, 1},   // in, then standing
        {{3.5f, 0, 0}, along, 4, 0},   // moved off
        {{2.5f, 0, 0}, across, 3, 0},  // back, but turned across
        {{2.5f, 0, 0}, along, 3, 1},   // turned where it stands
        {{2.5f, 0, 0}, across, 3, 0},  // and back again
    };
    int inside = 0;
    for (const Case& c : path) {
        p->setColliderPose(moving, c.at, c.turn);
        for (int i = 0; i < c.steps; ++i)
            for (const TriggerEvent& e : p->step(kDt).triggers) inside += e.entered ? 1 : -1;
        EXPECT_EQ(inside, c.inside) << "at x " << c.at.x;
    }
}

// A move too long for one gathered neighbourhood still stops at the wall.
TEST(BulletPhysics, LongCharacterMoveStopsAtTheWall) {
    auto p = createBulletPhysics();
    p->createCollider(box({0, -0.5f, 0}, {60, 0.5f, 60}));
    p->createCollider(box({40, 1, 0}, {0.5f, 1, 10}));
    CharacterId ch = p->createCharacter({.position = {0, 1.05f, 0}, .radius = 0.4f, .height = 1.8f});
    p->moveCharacter(ch, {0, -0.2f, 0});
    ASSERT_TRUE(p->characterGrounded(ch));
    EXPECT_TRUE(p->moveCharacter(ch, {50, 0, 0}) & kCollidedSides);
    EXPECT_NEAR(p->characterPosition(ch).x, 39.5f - 0.4f - 0.02f, 0.015f);
}

TEST(BulletPhysics, CharacterEntersTriggersAndIsHitByRays) {
    auto p = createBulletPhysics();
    p->createCollider(box({0, -0.5f, 0}, {20, 0.5f, 20}));
    ColliderDef t = box({5, 1, 0}, {1, 1, 1});
    t.isTrigger = true;
    ColliderId trigger = p->createCollider(t);
    CharacterId ch = p->createCharacter({.position = {0, 1.0f, 0}, .radius = 0.4f, .height = 1.8f, .userValue = 9});
    int enters = 0, exits = 0;
    for (int i = 0; i < 240; ++i) {
        p->moveCharacter(ch, Vec3{3, -0.5f, 0} * kDt);
        for (const TriggerEvent& e : p->step(kDt).triggers) {
            EXPECT_EQ(e.trigger, trigger);
            EXPECT_EQ(e.other, p->characterCollider(ch));
            EXPECT_EQ(e.otherValue, 9u);
            (e.entered ? enters : exits)++;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    auto hit = p->raycast(p->characterPosition(ch) + Vec3{0, 0, -5}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userValue, 9u);
}

}  // namespace
}  // namespace ws

// What the game relies on from every PhysicsServer, run on the null server and on the Bullet one:
// ray casts (nearest and all hits, layer masks, triggers), trigger enter and exit, falling and
// kinematic bodies, character moves, and stale ids refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/backends/BulletPhysics.h"
#include "engine/core/Log.h"
#include "engine/physics/NullPhysicsServer.h"

namespace ws {
namespace {

// Fifty of these steps make one second, which the free fall test counts on.
constexpr float kDt = 0.02f;

struct ServerKind {
    const char* name;
    std::function<std::unique_ptr<PhysicsServer>()> make;
};

class PhysicsContract : public ::testing::TestWithParam<ServerKind> {
protected:
    // Runs after m_server is built, so what the server logs while starting is dropped before the
    // test counts messages.
    void SetUp() override { Log::clear(); }
    // Each test gets a new server, so ids, layer pairs and the trigger setting don't carry over.
    // The members are built in the order they stand, so m_server has to stay above p, which refers
    // to the object it holds.
    std::unique_ptr<PhysicsServer> m_server = GetParam().make();
    PhysicsServer& p = *m_server;

    // Makes a collider without a body. The user value comes back in ray hits and trigger events,
    // so tests can tell shapes apart by number.
    ColliderId add(ShapeDef shape, Vec3 at, int layer = 0, std::uint64_t value = 0, bool trigger = false) {
        ColliderDef d;
        d.shape = std::move(shape);
        d.position = at;
        d.layer = layer;
        d.userValue = value;
        d.isTrigger = trigger;
        return p.createCollider(d);
    }
};

// User values double as positions: the shape with value n has its centre at z = 5n and a half
// depth of 1, so a ray from the origin enters it at 5n - 1. Value 3 stands at 15 and is hit at 14.
TEST_P(PhysicsContract, RaysFindNearestAndAllHitsOnTheMaskedLayers) {
    // Along +z: a box on layer 1, a trigger sphere on layer 2, a sphere on layer 3 and a lying
    // capsule on layer 4, each entered 1 m before its centre.
    add(BoxShape{{1, 1, 1}}, {0, 0, 5}, 1, 1);
    add(SphereShape{1}, {0, 0, 10}, 2, 2, true);
    add(SphereShape{1}, {0, 0, 15}, 3, 3);
    add(CapsuleShape{1, 6, Axis::X}, {0, 0, 20}, 4, 4);
    struct Case {
        std::uint32_t mask;
        std::vector<std::uint64_t> hits;
    };
    const Case cases[] = {
        {kAllLayers, {1, 2, 3, 4}},
        {kDefaultRaycastLayers, {1, 3, 4}},  // skips the ignore-raycast layer
        {layerBit(3) | layerBit(4), {3, 4}},
        {layerBit(4), {4}},
        {layerBit(7), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // The direction has length 2, yet distances are expected in metres: a server that didn't
        // normalise it would report 2 instead of 4 for the box.
        std::vector<RayHit> all = p.raycastAll({0, 0, 0}, {0, 0, 2}, 100, c.mask);
        ASSERT_EQ(all.size(), c.hits.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].userValue, c.hits[i]);
            EXPECT_NEAR(all[i].distance, float(c.hits[i]) * 5.0f - 1.0f, 0.02f);
            EXPECT_NEAR(all[i].normal.z, -1.0f, 1e-3f);  // facing the ray
            EXPECT_NEAR(all[i].point.z, all[i].distance, 0.02f);
        }
        auto nearest = p.raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask);
        ASSERT_EQ(nearest.has_value(), !c.hits.empty());
        if (nearest) {
            EXPECT_EQ(nearest->userValue, c.hits.front());
        }
    }
    EXPECT_FALSE(p.raycast({0, 0, 0}, {0, 0, 1}, 3.9f, kAllLayers));  // too short
    // Triggers leave both kinds of query, even when the mask names their layer: four hits become
    // three, and layer 2 alone finds nothing.
    p.setQueriesHitTriggers(false);
    EXPECT_EQ(p.raycastAll({0, 0, 0}, {0, 0, 1}, 100, kAllLayers).size(), 3u);
    EXPECT_FALSE(p.raycast({0, 0, 0}, {0, 0, 1}, 100, layerBit(2)));
}

TEST_P(PhysicsContract, TriggersHearMoversEnterAndLeaveOnce) {
    ColliderId gate = add(BoxShape{{2, 2, 2}}, {0, 0, 0}, 0, 10, true);
    add(BoxShape{{0.5f, 0.5f, 0.5f}}, {1, 0, 0}, 0, 30);  // resting inside: never reported
    ColliderId ball = add(SphereShape{0.25f}, {0, 0, -5}, 0, 20);
    ASSERT_TRUE(p.createBody(ball, {.useGravity = false, .isKinematic = true}));
    std::vector<TriggerEvent> heard;
    auto stepTo = [&](Vec3 at) {
        p.setColliderPose(ball, at, Quat::identity());
        for (const TriggerEvent& e : p.step(kDt).triggers) heard.push_back(e);
    };
    // The gate reaches from -2 to 2 and the ball's radius is 0.25, so it is outside at -3, inside
    // from -1 to 1 and outside again at 3. Three steps inside must still give one enter and one
    // exit.
    for (float z : {-5.0f, -3.0f, -1.0f, 0.0f, 1.0f, 3.0f, 5.0f}) stepTo({0, 0, z});
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].entered);
    EXPECT_FALSE(heard[1].entered);
    for (const TriggerEvent& e : heard) {
        EXPECT_EQ(e.trigger, gate);
        EXPECT_EQ(e.other, ball);
        EXPECT_EQ(e.triggerValue, 10u);
        EXPECT_EQ(e.otherValue, 20u);
    }
    // Layers that do not collide never trigger; a destroyed mover sends no exit.
    heard.clear();
    p.setColliderLayer(ball, 5);
    p.setLayerCollision(0, 5, false);
    stepTo({0, 0, 0});
    EXPECT_TRUE(heard.empty());
    p.setLayerCollision(0, 5, true);
    // The pose is the same as before; allowing the layer pair alone is enough for the enter.
    stepTo({0, 0, 0});
    ASSERT_EQ(heard.size(), 1u);
    p.destroyCollider(ball);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.step(kDt).triggers.empty());
}

TEST_P(PhysicsContract, DynamicBodiesFallAndKinematicOnesGoWhereTheyAreSent) {
    ColliderId stone = add(SphereShape{0.5f}, {0, 100, 0});
    BodyId falling = p.createBody(stone, {.mass = 2});
    ColliderId crate = add(BoxShape{}, {10, 100, 0});
    BodyId carried = p.createBody(crate, {.isKinematic = true});
    ASSERT_TRUE(falling && carried);
    EXPECT_EQ(p.colliderBody(stone), falling);
    EXPECT_EQ(p.bodyCollider(carried), crate);
    // The crate moves 0.1 m a step and ends at z = 5. The stone falls for 50 * 0.02 = 1 s; a
    // server that updates speed first and then position covers 9.81 * 0.02 * 0.02 * 1275 = 5.0 m,
    // which the 0.15 tolerance below lets through.
    for (int i = 0; i < 50; ++i) {
        p.setColliderPose(crate, {10, 100, float(i + 1) * 0.1f}, Quat::identity());
        p.step(kDt);
    }
    // One second of free fall: 4.9 m down, 9.81 m/s.
    EXPECT_NEAR(p.bodyPose(falling).position.y, 100.0f - 4.905f, 0.15f);
    EXPECT_NEAR(p.velocity(falling).y, -9.81f, 0.05f);
    EXPECT_NEAR(p.colliderPose(stone).position.y, p.bodyPose(falling).position.y, 1e-5f);
    Pose at = p.bodyPose(carried);
    EXPECT_NEAR(at.position.y, 100.0f, 1e-4f);  // gravity does not move it
    EXPECT_NEAR(at.position.z, 5.0f, 1e-4f);
    p.addForce(carried, {0, 1000, 0}, ForceMode::Impulse);  // nor forces
    p.step(kDt);
    EXPECT_NEAR(p.bodyPose(carried).position.y, 100.0f, 1e-4f);
    // A ray finds a moved body where it now is, without another step.
    auto hit = p.raycast({10, 100, -10}, {0, 0, 1}, 100, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, crate);
    // The crate's front face is half a metre before its centre: 10 + 5 - 0.5 = 14.5.
    EXPECT_NEAR(hit->distance, 14.5f, 0.02f);
}

TEST_P(PhysicsContract, CharactersMoveInTheOpenAndAreSeenByRays) {
    CharacterId hunter = p.createCharacter({.position = {0, 50, 0}, .radius = 0.4f, .height = 1.8f, .userValue = 7});
    ASSERT_TRUE(hunter);
    // The argument is a displacement for this call, not a speed: no step runs, and y stays at 50
    // as a move adds no gravity of its own.
    std::uint32_t flags = p.moveCharacter(hunter, {1, 0, 2});
    EXPECT_EQ(flags, kCollidedNone);
    EXPECT_FALSE(p.characterGrounded(hunter));
    Vec3 at = p.characterPosition(hunter);
    EXPECT_NEAR(at.x, 1.0f, 1e-3f);
    EXPECT_NEAR(at.y, 50.0f, 1e-3f);
    EXPECT_NEAR(at.z, 2.0f, 1e-3f);
    p.warpCharacter(hunter, {5, 50, 5});
    EXPECT_NEAR(p.characterPosition(hunter).x, 5.0f, 1e-4f);
    auto hit = p.raycast({5, 50, 0}, {0, 0, 1}, 100, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, p.characterCollider(hunter));
    EXPECT_EQ(hit->userValue, 7u);
    // From z = 0 to the axis at 5, less the radius of 0.4.
    EXPECT_NEAR(hit->distance, 4.6f, 0.03f);
}

TEST_P(PhysicsContract, StaleIdsAreRefusedAndNeverReachAReusedSlot) {
    ColliderId a = add(BoxShape{}, {0, 0, 0}, 0, 1);
    BodyId body = p.createBody(a, {});
    CharacterId ch = p.createCharacter({});
    EXPECT_TRUE(p.contains(a) && p.contains(body) && p.contains(ch));
    p.destroyCollider(a);
    p.destroyCharacter(ch);
    EXPECT_FALSE(p.contains(a));
    EXPECT_FALSE(p.contains(body));  // it went with its collider
    EXPECT_FALSE(p.contains(ch));
    EXPECT_FALSE(p.contains(ColliderId{}));
    // Made after the destroys so it can take the freed slot; its value of 2 must survive the write
    // through a below.
    ColliderId b = add(BoxShape{}, {0, 0, 0}, 0, 2);
    EXPECT_NE(a, b);
    Log::clear();
    p.setColliderUserValue(a, 99);
    p.setVelocity(body, {1, 0, 0});
    p.moveCharacter(ch, {1, 0, 0});
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics: setColliderUserValue on a destroyed collider"), 1);
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics: setVelocity on a destroyed body"), 1);
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics: moveCharacter on a destroyed character"), 1);
    EXPECT_EQ(p.colliderUserValue(b), 2u);
    // An id that was never given out gets its own message, apart from the one for destroyed
    // objects.
    EXPECT_FALSE(p.colliderBody(ColliderId{}));
    EXPECT_EQ(Log::count(LogLevel::Error, "Physics: colliderBody on an empty collider"), 1);
}

// The kind's name becomes the last part of the test name, so each must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Servers, PhysicsContract,
                         ::testing::Values(ServerKind{"Null", [] { return std::unique_ptr<PhysicsServer>(std::make_unique<NullPhysicsServer>()); }},
                                           ServerKind{"Bullet", [] { return createBulletPhysics(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws

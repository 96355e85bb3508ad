/*
 * Loads small JSON scenes into a real engine whose physics module runs on Bullet for 3D and Box2D
 * for 2D, then checks what components and ray queries see. The tests share one pattern: a scene
 * goes in, frames advance the simulation in fixed steps, and results are read from recorded
 * callbacks, ray hits, transforms or the server's own ids. Some changes must show at once and
 * others after the next frame, so where a test calls the engine's frame methods is part of what it
 * proves. The later tests cover bookkeeping: which body owns a collider, reuse of server slots,
 * and delivery of moves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/Box2DPhysics.h"
#include "engine/backends/BulletPhysics.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderServer.h"
#include "engine/scene/EngineTypes.h"
#include "engine/terrain/Terrain.h"

namespace ws {
namespace {

// Writes every physics callback it hears as "event:other-object".
class Recorder : public Component {
public:
    // Kept in arrival order and compared whole in most tests, so a repeated or extra callback
    // fails as surely as a missing one.
    std::vector<std::string> heard;
    // Holds 3D collisions only, so its indexes match those of heard only while no trigger or 2D
    // event has been recorded.
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& o) override { heard.push_back("enter:" + o.objectName()); }
    void onTriggerExit(Collider& o) override { heard.push_back("exit:" + o.objectName()); }
    void onCollisionEnter(const Collision& c) override {
        heard.push_back("hit:" + c.otherCollider->objectName());
        collisions.push_back(c);
    }
    void onTriggerEnter2D(Collider2D& o) override { heard.push_back("enter2d:" + o.objectName()); }
    void onTriggerExit2D(Collider2D& o) override { heard.push_back("exit2d:" + o.objectName()); }
    // The 2D contact names the other object directly instead of going through its collider, and
    // its data is not kept.
    void onCollisionEnter2D(const Collision2D& c) override { heard.push_back("hit2d:" + c.other->name()); }
};

// Builds a fresh engine for each test. Objects are reached by name through find, and a test that
// needs callbacks puts a Recorder in its scene.
class PhysicsComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole process; clearing it here lets tests count messages from
        // zero.
        Log::clear();
        registerEngineTypes(types);
        // Scenes name components by their registered type, so Recorder must be registered before a
        // scene that uses it is loaded.
        types.add<Recorder>("Recorder");
        engine = std::make_unique<Engine>(types);
        // This makes frame counts stand for simulated time: 25 frames are half a second, 100 are
        // two.
        engine->setFixedFrameStep(1.0 / 50);  // one physics step a frame at the default 0.02 s
        // The engine takes ownership of the module; the returned pointer is only for looking
        // inside it.
        module = engine->addModule(std::make_unique<PhysicsModule>(createBulletPhysics(), createBox2DPhysics()));
    }

    // A failed ASSERT in here ends this helper, not the calling test, which goes on with whatever
    // scene is there.
    void load(const std::string& json) {
        DataParseResult doc = parseJson(json);
        ASSERT_TRUE(doc.ok) << doc.error;
        ASSERT_TRUE(engine->loadSceneFromData("Physics", doc.data));
    }
    SceneObject* find(const char* name) { return engine->find(name); }
    // Dereferences both lookups unchecked, so the object must exist and carry a Recorder.
    Recorder& recorder(const char* name) { return *find(name)->getComponent<Recorder>(); }

    // Declared before the engine, so it is destroyed after it and outlives anything in the engine
    // that still refers to the registry.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    PhysicsModule* module = nullptr;
};

TEST_F(PhysicsComponentsTest, TriggerCallbacksReachBothObjectsAndTheBodysObject) {
    // The stone's collider sits on a child; its rigid body (and a disabled recorder, which still
    // hears physics callbacks) on the parent.
    load(R"({ "objects": [
      { "name": "Gate", "components": [
          { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [4, 1, 4] } },
          { "type": "Recorder" } ] },
      { "name": "Stone", "position": [0, 3, 0], "components": [
          { "type": "Rigidbody" }, { "type": "Recorder", "enabled": false } ],
        "children": [
          { "name": "Shell", "components": [ { "type": "SphereCollider", "fields": { "radius": 0.25 } },
                                             { "type": "Recorder" } ] } ] }
    ] })");
    SceneObject* stone = find("Stone");
    // No frame has run yet, so loading the scene alone must have given the body its server id.
    ASSERT_TRUE(stone->getComponent<Rigidbody>()->serverId());
    engine->frames(100);  // two seconds: it falls through the gate and on
    // The gate spans y from -0.5 to 0.5 and the sphere has radius 0.25, so it enters at a height
    // of about 0.75 and leaves at about -0.75. The gate hears the name of the child that holds the
    // collider, not of the parent with the body.
    EXPECT_EQ(recorder("Gate").heard, (std::vector<std::string>{"enter:Shell", "exit:Shell"}));
    EXPECT_EQ(recorder("Shell").heard, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    EXPECT_EQ(recorder("Stone").heard, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    // Two seconds of free fall cover nearly 20 units, from 3 to about -16, so the bound leaves
    // plenty of room.
    EXPECT_LT(stone->transform().position().y, -10.0f);  // the object followed the body
    // The collider finds its body on the parent, as its own object has none.
    EXPECT_EQ(find("Shell")->getComponent<SphereCollider>()->attachedRigidbody(), stone->getComponent<Rigidbody>());
}

TEST_F(PhysicsComponentsTest, RayHitsMapBackToTheirComponents) {
    load(R"({ "objects": [
      { "name": "Near", "position": [0, 0, 5], "components": [ { "type": "BoxCollider" } ] },
      { "name": "Aura", "layer": 2, "position": [0, 0, 8],
        "components": [ { "type": "SphereCollider", "fields": { "isTrigger": true } } ] },
      { "name": "Far", "position": [0, 0, 10], "scale": [2, 2, 2], "components": [ { "type": "SphereCollider" } ] }
    ] })");
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.getOrNull(), find("Near")->getComponent<BoxCollider>());
    // The default box is one unit wide, so its near face lies at 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_EQ(hit.transform(), &find("Near")->transform());

    // All hits, nearest first; the trigger on the ignore-raycast layer only with every layer.
    auto names = [](const std::vector<RaycastHit>& hits) {
        // Keeps the order of the hits, so the comparisons below check sorting as well as content.
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider->objectName());
        return out;
    };
    // Near does not stop the ray here, unlike in the single raycast: Far behind it is reported
    // too.
    EXPECT_EQ(names(Physics::raycastAll({0, 0, 0}, {0, 0, 1})), (std::vector<std::string>{"Near", "Far"}));
    EXPECT_EQ(names(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers)),
              (std::vector<std::string>{"Near", "Aura", "Far"}));
    EXPECT_NEAR(Physics::raycastAll({0, 0, 0}, {0, 0, 1})[1].distance, 9.0f, 0.02f);  // radius 0.5 scaled by 2

    // Disabled colliders leave the world at once; moved ones follow at the next step.
    find("Near")->getComponent<BoxCollider>()->setEnabled(false);
    // No frame runs between disabling the box and this ray, which is what proves that removal does
    // not wait for a step.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->objectName(), "Far");
    find("Far")->transform().setPosition({0, 0, 20});
    engine->frame();
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The centre is now at 20 and the scaled radius is 1, so the surface is at 19.
    EXPECT_NEAR(hit.distance, 19.0f, 0.02f);
    // A collider made bigger in code is rebuilt at the next step.
    find("Far")->getComponent<SphereCollider>()->radius = 1.0f;
    engine->frame();
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Radius 1 times scale 2 puts the surface 2 units before the centre, at 18.
    EXPECT_NEAR(hit.distance, 18.0f, 0.02f);
    // So is a resting collider's new layer, there and back.
    find("Far")->setLayer(Physics::kIgnoreRaycastLayer);
    engine->frame();
    // A complete miss is expected, because Near is disabled and Aura sits on a layer the default
    // mask leaves out.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    find("Far")->setLayer(0);
    engine->frame();
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// Mesh colliders read render meshes, by asset name or from the object's MeshFilter; without
// either there is nothing to collide with, and the log says so.
TEST_F(PhysicsComponentsTest, MeshCollidersTakeTheTrianglesOfRenderMeshes) {
    // Comes before the scene, because the colliders need the mesh when they are built and the
    // fixture adds only the physics module. The null render server keeps the test free of a
    // graphics device.
    engine->addModule(std::make_unique<RenderModule>(createNullRenderServer()));  // loads mesh assets
    load(R"({ "objects": [
      { "name": "Rock", "position": [0, 0, 5],
        "components": [ { "type": "MeshFilter", "fields": { "mesh": "cube" } }, { "type": "MeshCollider" } ] },
      { "name": "Slab", "position": [3, 0, 5], "scale": [2, 2, 2],
        "components": [ { "type": "MeshCollider", "fields": { "mesh": "cube" } } ] },
      { "name": "Bare", "position": [-3, 0, 5], "components": [ { "type": "MeshCollider" } ] }
    ] })");
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.getOrNull(), find("Rock")->getComponent<MeshCollider>());
    // The cube is centred at z = 5 and one unit wide, so a hit at 4.5 shows that the mesh came
    // from the MeshFilter at its right size.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    ASSERT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->objectName(), "Slab");
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);  // the unit cube at twice the size
    // Nothing else lies on this line: Rock reaches only to x = -0.5 and Slab starts at x = 2. A
    // miss therefore means Bare has no shape.
    EXPECT_FALSE(Physics::raycast({-3, 0, 0}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(Log::count(LogLevel::Error, "MeshCollider on 'Bare' has no mesh"), 1);
}

TEST_F(PhysicsComponentsTest, CollisionEnterSeenFromEachSide) {
    load(R"({ "objects": [
      { "name": "Floor", "position": [0, -0.5, 0], "components": [
          { "type": "BoxCollider", "fields": { "size": [10, 1, 10] } }, { "type": "Recorder" } ] },
      { "name": "Crate", "position": [0, 2, 0], "components": [
          { "type": "BoxCollider" }, { "type": "Rigidbody", "fields": { "mass": 3 } }, { "type": "Recorder" } ] }
    ] })");
    // The crate's underside starts 1.5 above the floor's top at y = 0, so two seconds are enough
    // to land and come to rest.
    engine->frames(100);
    // One entry only: resting on the floor must not report the contact again. The ASSERT also
    // guards the collisions[0] reads below, which need an entry.
    ASSERT_EQ(recorder("Crate").heard, (std::vector<std::string>{"hit:Floor"}));
    ASSERT_EQ(recorder("Floor").heard, (std::vector<std::string>{"hit:Crate"}));
    // These references point into the recorders' vectors, and a further hit could move the
    // elements. They are read before more frames run.
    const Collision& onCrate = recorder("Crate").collisions[0];
    const Collision& onFloor = recorder("Floor").collisions[0];
    EXPECT_NEAR(onCrate.normal.y, 1.0f, 1e-3f);  // towards the crate
    EXPECT_NEAR(onFloor.normal.y, -1.0f, 1e-3f);
    // Falling 1.5 units gives a speed of about 5.4, well above the bound. The sign is positive
    // because the velocity is that of the other object as seen from this one.
    EXPECT_GT(onCrate.relativeVelocity.y, 3.0f);  // the floor comes up at the falling crate
    EXPECT_NEAR(onFloor.relativeVelocity.y, -onCrate.relativeVelocity.y, 1e-4f);
    EXPECT_EQ(onCrate.other, find("Floor"));
    // The floor's top is at 0 and the crate is one unit high, so its centre rests at half a unit.
    EXPECT_NEAR(find("Crate")->transform().position().y, 0.5f, 0.05f);  // resting on the floor

    // Kinematic, it follows its transform; back to dynamic it falls again from there.
    Rigidbody* rb = find("Crate")->getComponent<Rigidbody>();
    rb->setKinematic(true);
    find("Crate")->transform().setPosition({3, 4, 0});
    engine->frames(10);
    // Ten frames of gravity would have lowered a dynamic crate by about 0.2; the tight tolerance
    // shows that none was applied.
    EXPECT_NEAR(find("Crate")->transform().position().y, 4.0f, 1e-4f);
    rb->setKinematic(false);
    engine->frames(10);
    // Falling for 0.2 seconds from 4 ends near 3.8. Starting from the old resting place instead
    // would fail the x check below.
    EXPECT_LT(find("Crate")->transform().position().y, 3.9f);
    EXPECT_NEAR(find("Crate")->transform().position().x, 3.0f, 0.01f);
}

TEST_F(PhysicsComponentsTest, CharacterWalksOnTheTerrainCollider) {
    load(R"({ "objects": [
      { "name": "Terrain", "position": [-32, 0, -32], "components": [
          { "type": "Terrain", "fields": { "seed": 4, "resolution": 65, "size": [64, 6, 64], "featureSize": 40,
                                           "playAreaRadius": 0 } },
          { "type": "TerrainCollider" } ] },
      { "name": "Hunter", "position": [0, 20, 0], "components": [
          { "type": "CharacterController", "fields": { "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0] } } ] }
    ] })");
    // The terrain is 64 units wide and placed at -32, so the hunter starts over its middle, high
    // above it.
    auto* cc = find("Hunter")->getComponent<CharacterController>();
    auto* terrain = find("Terrain")->getComponent<Terrain>();
    float fall = 0;
    // The controller is moved by hand and gets no gravity from the test scene, so the loop adds up
    // the fall speed itself. No engine frame runs here, so move must find the ground on its own.
    // The limit of 200 only ends a run that never lands.
    for (int i = 0; i < 200 && !cc->isGrounded(); ++i) {
        fall -= 9.81f * 0.02f;
        cc->move({0, fall * 0.02f, 0});
    }
    ASSERT_TRUE(cc->isGrounded());
    for (int i = 0; i < 100; ++i) {
        // A hundred moves of 0.04 along x give the 4 units expected below. The small downward part
        // keeps the feet pressed to the ground where it slopes away.
        cc->move(Vec3{2, -0.5f, 1} * 0.02f);
        engine->frame();
    }
    Vec3 at = find("Hunter")->transform().position();
    // The wide tolerance allows for what the slopes add to or take from the walk.
    EXPECT_NEAR(at.x, 4.0f, 0.5f);
    EXPECT_NEAR(at.y, terrain->worldHeight(at), 0.15f);  // feet on the ground
    EXPECT_TRUE(cc->isGrounded());
    RaycastHit hit;
    // Starts 5 units to the side at the height of the capsule's middle, to show that rays can hit
    // the controller itself as a collider.
    ASSERT_TRUE(Physics::raycast(at + Vec3{0, 0.9f, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider.getOrNull(), cc);
}

TEST_F(PhysicsComponentsTest, TwoDimensionalContactsReachBothObjects) {
    // A pointer with a body of its own touches a wheel segment when the segment comes on; a
    // sensor next to it reports a trigger instead.
    load(R"({ "objects": [
      { "name": "Pointer", "position": [0, 0, 0], "components": [
          { "type": "Rigidbody2D", "fields": { "gravityScale": 0 } },
          { "type": "CircleCollider2D", "fields": { "radius": 0.2 } }, { "type": "Recorder" } ] },
      { "name": "Segment", "position": [0, 0.3, 0], "rotation": [0, 0, 30], "components": [
          { "type": "BoxCollider2D", "enabled": false, "fields": { "size": [1, 0.5] } }, { "type": "Recorder" } ] },
      { "name": "Sensor", "position": [5, 0, 0], "components": [
          { "type": "BoxCollider2D", "fields": { "isTrigger": true } }, { "type": "Recorder" } ] }
    ] })");
    // Without gravity the pointer stays put, and the disabled segment must not touch it even
    // though the shapes overlap.
    engine->frames(5);
    EXPECT_TRUE(recorder("Pointer").heard.empty());
    find("Segment")->getComponent<BoxCollider2D>()->setEnabled(true);
    // One step is enough, as the shapes already overlap: the pointer's centre lies about 0.26 from
    // the segment's middle line, whose half height is 0.25, and the radius adds 0.2.
    engine->frame();
    EXPECT_EQ(recorder("Pointer").heard, (std::vector<std::string>{"hit2d:Segment"}));
    EXPECT_EQ(recorder("Segment").heard, (std::vector<std::string>{"hit2d:Pointer"}));

    find("Pointer")->transform().setPosition({5, 0, 0});  // a dynamic body moved by code is teleported
    engine->frame();
    EXPECT_EQ(recorder("Sensor").heard, (std::vector<std::string>{"enter2d:Pointer"}));
    // Only the last entry is compared, since the pointer's list still holds the earlier hit on the
    // segment.
    EXPECT_EQ(recorder("Pointer").heard.back(), "enter2d:Sensor");
}

TEST_F(PhysicsComponentsTest, ABodyAddedOrRemovedBelowAnotherTakesOrGivesBackItsSubtree) {
    load(R"({ "objects": [
      { "name": "Cart", "position": [0, 5, 0], "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody" } ],
        "children": [
          { "name": "Wheel", "position": [1, 0, 0], "components": [ { "type": "SphereCollider" } ],
            "children": [ { "name": "Hub", "components": [ { "type": "BoxCollider" } ] } ] } ] }
    ] })");
    auto* cart = find("Cart")->getComponent<Rigidbody>();
    // Kept as base pointers so that box and sphere colliders can go through the same helper and be
    // compared with mainCollider.
    Collider* own = find("Cart")->getComponent<BoxCollider>();
    Collider* wheel = find("Wheel")->getComponent<SphereCollider>();
    Collider* hub = find("Hub")->getComponent<BoxCollider>();
    auto bodyOf = [](Collider* c) { return c->attachedRigidbody(); };
    // Three colliders: the cart's own box, the wheel's sphere one level down and the hub's box two
    // levels down.
    EXPECT_EQ(module->collidersOf(cart).size(), 3u);
    EXPECT_EQ(cart->mainCollider(), own);

    // No frame runs before the checks that follow, so ownership must change within this call.
    auto* axle = find("Wheel")->addComponent<Rigidbody>();
    EXPECT_EQ(bodyOf(own), cart);
    EXPECT_EQ(bodyOf(wheel), axle);
    // The hub moves over as well, because the new body on its parent is now the nearest one above
    // it.
    EXPECT_EQ(bodyOf(hub), axle);
    EXPECT_EQ(axle->mainCollider(), wheel);
    EXPECT_EQ(module->collidersOf(cart).size(), 1u);
    // Losing two of its three colliders must not cost the cart its body on the server.
    EXPECT_TRUE(module->server().contains(cart->serverId()));
    // Compares the server's view with the component's, so the two records cannot drift apart
    // unnoticed.
    EXPECT_EQ(module->server().colliderBody(wheel->serverId()), axle->serverId());

    // Disabling the nearer body must undo the split exactly, so the checks below repeat those made
    // before it was added.
    axle->setEnabled(false);
    EXPECT_EQ(bodyOf(wheel), cart);
    EXPECT_EQ(bodyOf(hub), cart);
    EXPECT_EQ(module->collidersOf(cart).size(), 3u);
    EXPECT_EQ(cart->mainCollider(), own);
    EXPECT_TRUE(module->server().contains(cart->serverId()));
    EXPECT_FALSE(module->server().contains(axle->serverId()));
    // The followers move with the cart again.
    engine->frames(25);
    // Half a second of falling takes the cart from 5 to about 3.8.
    EXPECT_LT(find("Cart")->transform().position().y, 4.0f);
    // The wheel was placed level with the cart, so equal heights show that it travels with the
    // cart's body.
    EXPECT_NEAR(wheel->bounds().center.y, cart->position().y, 0.05f);
    // Reassigning colliders could reach the server with a destroyed id without upsetting the
    // results above; an error in the log would give it away.
    for (const auto& l : Log::lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(PhysicsComponentsTest, SceneLoadsReuseTheServersSlots) {
    // Each load frees the last scene's colliders and bodies, so their slots are taken again.
    const char* scene = R"({ "objects": [
      { "name": "Floor", "components": [ { "type": "BoxCollider", "fields": { "size": [10, 1, 10] } } ] },
      { "name": "Crate", "position": [0, 2, 0], "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody" } ] },
      { "name": "Hunter", "position": [3, 1, 0], "components": [ { "type": "CharacterController" } ] }
    ] })";
    // Kept across the loads, so one late climb is enough to fail the test.
    std::uint32_t highest = 0;
    for (int i = 0; i < 50; ++i) {
        load(scene);
        engine->frame();
        auto* crate = find("Crate")->getComponent<Rigidbody>();
        auto* hunter = find("Hunter")->getComponent<CharacterController>();
        // A low index alone could belong to a dead id; this shows that the reused slot really
        // holds the current body.
        ASSERT_TRUE(module->server().contains(crate->serverId()));
        // Takes in body, collider and character ids, so a leak in one kind is not hidden by the
        // others.
        for (std::uint32_t index : {crate->serverId().index(), crate->mainCollider()->serverId().index(),
                                    find("Floor")->getComponent<BoxCollider>()->serverId().index(),
                                    hunter->serverId().index(), hunter->serverCharacter().index()})
            highest = std::max(highest, index);
    }
    // Three colliders a load make 150 in the end, so without reuse the index would climb far past
    // this bound.
    EXPECT_LT(highest, 6u);
}

}  // namespace
// Colliders hear their moves through a list of slots; removing one hands its slot to another, and
// a second collider on one object listens on its own. No move may be lost on the way.
TEST_F(PhysicsComponentsTest, MovesReachTheServerWhileCollidersComeAndGo) {
    // The objects stand 5 units apart on x and get different heights below, so a move delivered to
    // the wrong collider shows up in the numbers.
    load(R"({ "objects": [
      { "name": "A", "components": [ { "type": "BoxCollider" } ] },
      { "name": "B", "position": [5, 0, 0], "components": [ { "type": "BoxCollider" } ] },
      { "name": "Pair", "position": [10, 0, 0], "components": [ { "type": "BoxCollider" }, { "type": "SphereCollider" } ] },
      { "name": "C", "position": [15, 0, 0], "components": [ { "type": "BoxCollider" } ] }
    ] })");
    // Reads the collider's own bounds rather than the transform, which would be right even if the
    // move were lost. The casts give both branches one type, as the two pointer types do not
    // convert to each other.
    auto centre = [&](const char* name, bool sphere = false) {
        Collider* c = sphere ? static_cast<Collider*>(find(name)->getComponent<SphereCollider>())
                             : static_cast<Collider*>(find(name)->getComponent<BoxCollider>());
        return c->bounds().center;
    };
    engine->frame();
    // Moved before and after another collider leaves, which hands its slot to a mover.
    find("C")->transform().setPosition({15, 3, 0});
    // Falls between the two moves on purpose: C is already waiting to be passed on when the slots
    // shift, and B moves after the shift.
    find("A")->getComponent<BoxCollider>()->setEnabled(false);
    find("B")->transform().setPosition({5, 4, 0});
    engine->frame();
    EXPECT_NEAR(centre("C").y, 3.0f, 1e-4f);
    EXPECT_NEAR(centre("B").y, 4.0f, 1e-4f);
    // Nobody moved this object, so it must not have picked up another's move.
    EXPECT_NEAR(centre("Pair", true).x, 10.0f, 1e-4f);
    // Both colliders of one object follow it; the one left after the other goes still does.
    find("Pair")->transform().setPosition({10, 2, 0});
    engine->frame();
    EXPECT_NEAR(centre("Pair").y, 2.0f, 1e-4f);
    EXPECT_NEAR(centre("Pair", true).y, 2.0f, 1e-4f);
    // Takes away one of two listeners and moves the object before a frame runs, so the sphere has
    // to be listening on its own by then.
    find("Pair")->getComponent<BoxCollider>()->setEnabled(false);
    find("Pair")->transform().setPosition({10, 6, 0});
    find("C")->transform().setPosition({15, 7, 0});
    engine->frame();
    EXPECT_NEAR(centre("Pair", true).y, 6.0f, 1e-4f);
    // C has now moved twice, with a collider removed in each of the two frames.
    EXPECT_NEAR(centre("C").y, 7.0f, 1e-4f);
    // Enabled again, it takes the object's list back and hears the next move.
    find("Pair")->getComponent<BoxCollider>()->setEnabled(true);
    // Moved in the same frame as the enabling, so the box must be listening again at once.
    find("Pair")->transform().setPosition({10, 1, 0});
    engine->frame();
    EXPECT_NEAR(centre("Pair").y, 1.0f, 1e-4f);
    // The sphere must keep hearing moves after the box has come back beside it.
    EXPECT_NEAR(centre("Pair", true).y, 1.0f, 1e-4f);
}

}  // namespace ws

/*
 * Builds small scenes on a null render server and checks what its culling, statistics and effects
 * report. The culling tests share a rhythm: create or change instances, cameras or materials, call
 * cull(), then read the visible lists, the changes or the stats, which describe that cull. The
 * longer ones keep their own record of where things stand and compare it with the server after
 * many small steps, so a result wrongly carried over from an earlier cull shows up. Particles and
 * trails advance through update() instead. The closing tests check the fog curve and the frustum
 * planes with plain numbers and need no server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderServer.h"
#include "tests/support/TestTerrainScene.h"

namespace ws {
namespace {

// Googletest builds a new fixture object for each test, so the instance slots and the result of
// the previous cull start out empty. Tests that begin with an empty `before` list rely on this:
// their first cull must report whatever is in view as newly visible.
class RenderServerTest : public testing::Test {
protected:
    void SetUp() override {
        // The log is reached through static calls and outlives the fixture. Without this, the
        // exact counts of 1 in BadInputIsLoggedAndIgnored could include messages from earlier
        // tests.
        Log::clear();
        server = createNullRenderServer();
        cube = server->createMesh(MeshBuilder::box());
        mat = server->createMaterial({});
        CameraDesc c;  // at the origin looking along +z
        // Distances in the tests are chosen around this value: boxes centred at z = 150 or 500
        // must be culled, while one at 100.4 still reaches back inside.
        c.farClip = 100;
        cam = server->createCamera(c);
    }
    // Makes an unrotated, unscaled instance of the shared mesh and material, so that only place
    // and layer tell instances apart. It needs the server, mesh and material that SetUp creates.
    InstanceId at(Vec3 p, int layer = 0) {
        InstanceDesc d;
        d.mesh = cube;
        d.material = mat;
        d.world = Mat4::trs(p, Quat::identity(), Vec3::one());
        d.layer = layer;
        return server->createInstance(d);
    }
    // The last cull reports as came and went what `now` has and `before` lacks, and the reverse
    // (both sorted by index).
    void expectChangesFrom(const std::vector<InstanceId>& before, const std::vector<InstanceId>& now) {
        // set_difference needs both inputs sorted by the comparer it is given and writes its
        // output in the same order. The vectors are then compared exactly, so the order of the
        // server's lists is checked along with their contents. For example, before {a, b} and now
        // {b, c} give came {c} and went {a}.
        std::vector<InstanceId> came, went;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(came), ByIndex{});
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(went), ByIndex{});
        EXPECT_EQ(server->visibilityChanges().becameVisible, came);
        EXPECT_EQ(server->visibilityChanges().becameInvisible, went);
    }
    std::unique_ptr<RenderServer> server;
    MeshId cube;
    MaterialId mat;
    CameraId cam;
};

TEST_F(RenderServerTest, CullsByFrustumFarPlaneLayerMaskAndDistance) {
    InstanceId ahead = at({0, 0, 10}), behind = at({0, 0, -10}), left = at({-40, 0, 10}), far = at({0, 0, 150});
    InstanceId edge = at({0, 0, 100.4f});  // the box pokes through the far plane
    InstanceId layered = at({0, 0, 20}, 5), hidden = at({1, 0, 10});
    // At x = 1, z = 10 this box stands well inside the view, so the flag alone keeps it out of the
    // list.
    server->setInstanceVisible(hidden, false);
    server->cull();
    const auto& seen = server->visibleInstances(cam);
    EXPECT_EQ(seen, (std::vector<InstanceId>{ahead, edge, layered}));
    EXPECT_FALSE(server->isVisibleTo(behind, cam));
    EXPECT_FALSE(server->isVisible(left));
    EXPECT_FALSE(server->isVisible(far));

    // Both limits are tried in one cull: the mask drops `layered` on layer 5, and the 15 m limit
    // drops `edge`, which is on layer 0 at 100.4 m. `ahead` at 10 m passes both.
    CameraDesc c = *server->camera(cam);
    c.cullingMask = ~(1u << 5);
    c.layerCullDistances[0] = 15;  // layer 0 only up to 15 m
    server->setCamera(cam, c);
    server->cull();
    EXPECT_EQ(server->visibleInstances(cam), (std::vector<InstanceId>{ahead}));

    // A disabled camera sees nothing; a second camera has its own list.
    c.enabled = false;
    server->setCamera(cam, c);
    CameraDesc back;
    // Turned half round, this camera looks along -z, where only `behind` stands. The other
    // instances all have a positive z and are now at its back.
    back.rotation = Quat::euler(0, 180, 0);
    CameraId cam2 = server->createCamera(back);
    server->cull();
    EXPECT_TRUE(server->visibleInstances(cam).empty());
    EXPECT_EQ(server->visibleInstances(cam2), (std::vector<InstanceId>{behind}));
}

TEST_F(RenderServerTest, ReportsInstancesThatBecameVisibleOrInvisible) {
    InstanceId a = at({0, 0, 10}), b = at({0, 0, 20});
    server->cull();
    EXPECT_EQ(server->visibilityChanges().becameVisible, (std::vector<InstanceId>{a, b}));
    EXPECT_TRUE(server->visibilityChanges().becameInvisible.empty());
    // Changes are measured from one cull to the next. Moving `a` behind the camera is reported by
    // the first cull after the move, and the cull after that, with nothing moved, must report
    // nothing.
    server->setInstanceTransform(a, Mat4::trs({0, 0, -10}, Quat::identity(), Vec3::one()));
    server->cull();
    EXPECT_TRUE(server->visibilityChanges().becameVisible.empty());
    EXPECT_EQ(server->visibilityChanges().becameInvisible, (std::vector<InstanceId>{a}));
    server->cull();
    EXPECT_TRUE(server->visibilityChanges().becameInvisible.empty());
    // The id of a freed instance no longer names anything live, yet the next cull still has to
    // hand it out once, so that a listener can drop what it kept for it.
    server->freeInstance(b);
    server->cull();
    EXPECT_EQ(server->visibilityChanges().becameInvisible, (std::vector<InstanceId>{b}));
}

// Frame after frame a few instances move in and out of view, hide, go, and come back in the slots
// of those that went, while the camera now and then turns a little (which tests everything again):
// the list and the changes always agree with where everything is.
TEST_F(RenderServerTest, TheListFollowsWhatComesAndGoesOverManyCulls) {
    // Keeps x between -3 and 3 and z between 10 and 59, or puts z at -10 for things out of view.
    // For example, k = 40 in view gives x = 5 - 3 = 2 and z = 50. These places stay on their side
    // of the view edges when the camera turns by 2 degrees, so the expected list can ignore the
    // turn.
    auto place = [](bool inView, int k) { return Mat4::trs({float(k % 7) - 3, 0, inView ? 10.0f + float(k % 50) : -10.0f}, Quat::identity(), Vec3::one()); };
    struct Live {
        InstanceId id;
        bool inView = false, hidden = false, gone = false;
        // The test's own model of visibility, kept apart from the server's. The three flags must
        // be updated together with the matching server call, or the comparison after the cull
        // fails for the wrong reason.
        bool seen() const { return inView && !hidden && !gone; }
    };
    std::vector<Live> all;
    for (int k = 0; k < 40; ++k) {
        all.push_back({at({0, 0, 0}), k % 2 == 0});
        server->setInstanceTransform(all.back().id, place(all.back().inView, k));
    }
    std::vector<InstanceId> before;
    uint32_t rng = 7;
    // A small congruential generator with a fixed seed, so a failing frame fails again on the next
    // run. Unsigned overflow wraps by definition. The low bits of such a generator repeat after
    // short periods, which is why the lowest 8 are shifted away before the modulo.
    auto roll = [&](uint32_t n) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % n;
    };
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        for (int change = 0; change < 6; ++change) {
            // The vector does not grow inside the frame loop, so this reference stays valid. One
            // entry may be picked several times in a frame, which lets changes pile up on an
            // instance before the cull sees any of them.
            Live& l = all[roll(uint32_t(all.size()))];
            if (l.gone) {  // back, in a slot that may have been empty for a while
                // Assigning a new Live also resets hidden and gone to false through the member
                // defaults. The instance is made at the origin but moved before the next cull, so
                // that first place never counts.
                l = {at({0, 0, 0}), roll(2) == 0};
                server->setInstanceTransform(l.id, place(l.inView, change));
                continue;
            }
            switch (roll(5)) {
                // The frame number goes into the place as well, so crossing back into view usually
                // lands on a different spot than before.
                case 0: l.inView = !l.inView; server->setInstanceTransform(l.id, place(l.inView, frame + change)); break;
                case 1: l.hidden = !l.hidden; server->setInstanceVisible(l.id, !l.hidden); break;
                // For an instance in view, frame 20 and change 4 give k = 64, hence x = -2 and z =
                // 24. Its box moves, but membership in the list must not.
                case 2: server->setInstanceTransform(l.id, place(l.inView, frame * 3 + change)); break;  // moves, same side
                case 3:  // goes; a new one takes its slot
                    server->freeInstance(l.id);
                    l = {at({0, 0, 0}), roll(2) == 0};
                    server->setInstanceTransform(l.id, place(l.inView, change));
                    break;
                default:  // goes, leaving its slot empty
                    server->freeInstance(l.id);
                    // The entry stays in the vector with its old id. The check at the top of the
                    // loop sees this flag and keeps that id from being used or freed a second
                    // time.
                    l.gone = true;
                    break;
            }
        }
        if (frame % 3 == 0) {
            CameraDesc c = *server->camera(cam);
            // Only frames divisible by 3 come here, and these alternate between even and odd:
            // frame 0 turns to -2 degrees, frame 3 to 2, frame 6 to -2 again. So the camera really
            // changes each time.
            c.rotation = Quat::euler(0, frame % 2 ? 2.0f : -2.0f, 0);
            server->setCamera(cam, c);
        }
        server->cull();
        std::vector<InstanceId> expected;
        for (const Live& l : all)
            if (l.seen()) expected.push_back(l.id);
        // Reused slots mean that the order of `all` is not the order of the indices, so the list
        // must be sorted before it is compared or passed to expectChangesFrom.
        std::sort(expected.begin(), expected.end(), ByIndex{});
        // Stops at the first wrong frame, since `before` would otherwise be set to a list the
        // server never had and later frames would fail as well.
        ASSERT_EQ(server->visibleInstances(cam), expected);
        expectChangesFrom(before, expected);
        before = expected;
    }
}

// The union of the views and its changes while a second camera (looking back) comes, moves, is
// switched off and goes, with things moving in and out of the first camera's view between those:
// isVisible and the changes always agree with what the cameras see together.
TEST_F(RenderServerTest, TheUnionFollowsCamerasThatComeAndGo) {
    const InstanceId ahead = at({0, 0, 10}), behind = at({0, 0, -10}), aside = at({-60, 0, 5});
    const auto move = [&](InstanceId id, Vec3 p) { server->setInstanceTransform(id, Mat4::trs(p, Quat::identity(), Vec3::one())); };
    CameraDesc back;
    back.farClip = 100;
    back.rotation = Quat::euler(0, 180, 0);
    back.depth = 1;
    CameraId rear;
    // Works on a copy, so `enabled` is never stored in `back`, while a rotation written to `back`
    // by a step stays for later calls. The rear camera must have been created by then.
    const auto setRear = [&](bool enabled) {
        CameraDesc d = back;
        d.enabled = enabled;
        server->setCamera(rear, d);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<const InstanceId*> seen;
    };
    // The steps depend on each other: positions, the `rear` id and the rotation in `back` carry
    // over, so the order cannot be changed freely. When `aside` passes from one view to the other,
    // it is in the union before and after, so no change may be reported even though both cameras'
    // lists differ.
    const std::vector<Step> steps = {
        {"one camera", [] {}, {&ahead}},
        {"a thing walks into its view", [&] { move(aside, {1, 0, 5}); }, {&ahead, &aside}},
        {"a rear camera comes", [&] { rear = server->createCamera(back); }, {&ahead, &behind, &aside}},
        {"a thing walks from one view into the other", [&] { move(aside, {1, 0, -5}); }, {&ahead, &behind, &aside}},
        {"the rear camera is switched off", [&] { setRear(false); }, {&ahead}},
        {"a thing walks out of the only view", [&] { move(ahead, {0, 0, -20}); }, {}},
        {"the rear camera is back", [&] { setRear(true); }, {&ahead, &behind, &aside}},
        {"and turns away", [&] {
             // Looking along +x, the rear camera has `ahead` and `behind` exactly at its side, and
             // `aside` at (1, 0, -5) about 79 degrees off its axis. The first camera looks along
             // +z while all three have a negative z, so the union is empty.
             back.rotation = Quat::euler(0, 90, 0);
             setRear(true);
         }, {}},
        {"and goes", [&] { server->freeCamera(rear); }, {}},
        {"the things come back into the first view", [&] { move(ahead, {0, 0, 10}); move(behind, {0, 0, 30}); }, {&ahead, &behind}},
        {"the first camera turns round", [&] {
             CameraDesc c = *server->camera(cam);
             c.rotation = Quat::euler(0, 180, 0);
             server->setCamera(cam, c);
             move(aside, {0, 0, -8});
         }, {&aside}},
    };
    std::vector<InstanceId> before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        server->cull();
        std::vector<InstanceId> expected;
        for (const InstanceId* id : s.seen) expected.push_back(*id);
        std::sort(expected.begin(), expected.end(), ByIndex{});
        // All three are asked, not just the expected ones, so an instance wrongly left visible is
        // caught too.
        for (InstanceId id : {ahead, behind, aside})
            EXPECT_EQ(server->isVisible(id), std::binary_search(expected.begin(), expected.end(), id, ByIndex{}));
        expectChangesFrom(before, expected);
        before = expected;
    }
}

// An instance's box follows its mesh: after any change of mesh or mesh data, the next move places
// the new mesh's box (a freed mesh leaves a zero box), and the cull sees that box.
TEST_F(RenderServerTest, AMovedInstanceUsesItsMeshsBoxAfterTheMeshChanged) {
    const MeshId big = server->createMesh(MeshBuilder::box({60, 60, 60}));
    struct Case {
        const char* what;
        std::function<void(InstanceId)> change;
        bool seen;  // at x = -48, z = 20 (view edge near x = -20): only a big box reaches in
    };
    // The tall mesh in the second case is only 2 wide, and reaches the view because the later move
    // also turns it a quarter round z. Its 60 of height then lies along x, from -78 to -18, past
    // the edge near -20. The 60 cube covers the same span without needing the turn.
    const std::vector<Case> cases = {
        {"nothing changed", [](InstanceId) {}, false},
        {"its mesh's data grew", [&](InstanceId i) { server->updateMesh(server->instance(i)->mesh, MeshBuilder::box({2, 60, 2})); }, true},
        {"another mesh is set", [&](InstanceId i) { server->setInstanceMesh(i, big); }, true},
        {"the desc is set whole with another mesh", [&](InstanceId i) {
             InstanceDesc d = *server->instance(i);
             d.mesh = big;
             server->setInstance(i, d);
         }, true},
        {"its mesh is freed", [&](InstanceId i) { server->freeMesh(server->instance(i)->mesh); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstanceDesc d;
        // Each case gets a mesh of its own, because two of them alter or free it and must not
        // disturb the shared cube or the next case.
        d.mesh = server->createMesh(MeshBuilder::box());
        d.material = mat;
        d.world = Mat4::trs({-48, 0, 20}, Quat::identity(), Vec3::one());
        const InstanceId id = server->createInstance(d);
        // One move and one cull with the old mesh come first, so that anything the server
        // remembers about the instance's box is in place before the mesh changes.
        server->setInstanceTransform(id, Mat4::trs({-47, 0, 20}, Quat::identity(), Vec3::one()));
        server->cull();
        c.change(id);
        const Mat4 world = Mat4::trs({-48, 0, 20}, Quat::euler(0, 0, 90), Vec3::one());
        server->setInstanceTransform(id, world);
        // Worked out from the mesh the instance names now, after the change, so a box still based
        // on the old mesh would differ.
        const Bounds expected = transformBounds(server->meshBounds(server->instance(id)->mesh), world);
        EXPECT_EQ(server->instanceBounds(id).center, expected.center);
        EXPECT_EQ(server->instanceBounds(id).extents, expected.extents);
        server->cull();
        EXPECT_EQ(server->isVisible(id), c.seen);
        server->freeInstance(id);
    }
}

// A second camera seeing only layer 9 (a gun view) beside the world's: each keeps to its own
// layers while things move, and whatever comes to or leaves a layer, by a new layer, a new instance
// or one freed, reaches both views.
TEST_F(RenderServerTest, ACameraOnOtherLayersKeepsItsViewAndFollowsLayerChanges) {
    CameraDesc g;
    g.farClip = 100;
    g.cullingMask = 1u << 9;
    g.depth = 1;
    const CameraId gun = server->createCamera(g);
    CameraDesc world = *server->camera(cam);
    // The two masks are exact complements, so an instance in front of both cameras belongs to one
    // view and never to both. A layer change must therefore take it from one list and add it to
    // the other in the same cull.
    world.cullingMask = ~(1u << 9);
    server->setCamera(cam, world);
    const InstanceId rifle = at({0, 0, 2}, 9), deer = at({0, 0, 20}), fox = at({3, 0, 20});
    server->cull();
    ASSERT_EQ(server->visibleInstances(gun), (std::vector<InstanceId>{rifle}));
    ASSERT_EQ(server->visibleInstances(cam), (std::vector<InstanceId>{deer, fox}));

    const auto move = [&](InstanceId id, Vec3 p) { server->setInstanceTransform(id, Mat4::trs(p, Quat::identity(), Vec3::one())); };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<const InstanceId*> gunSees, worldSees;  // read after the change: the scope is made in one
    };
    InstanceId scope;
    // Steps build on each other here as well. The new scope is created while the rifle still
    // exists, and `scope` holds no usable id until that step has run.
    const std::vector<Step> steps = {
        {"the animals walk", [&] { move(deer, {0, 0, 22}); move(fox, {3, 0, -20}); }, {&rifle}, {&deer}},
        {"the rifle moves", [&] { move(rifle, {0.1f, 0, 2}); }, {&rifle}, {&deer}},
        {"the deer joins the gun's layer", [&] { server->setInstanceLayer(deer, 9); }, {&rifle, &deer}, {}},
        {"and leaves it", [&] { server->setInstanceLayer(deer, 0); }, {&rifle}, {&deer}},
        {"a scope is made", [&] { scope = at({0, 0, 3}, 9); }, {&rifle, &scope}, {&deer}},
        {"the rifle goes", [&] { server->freeInstance(rifle); }, {&scope}, {&deer}},
        {"its desc is set whole onto layer 0", [&] {
             InstanceDesc d = *server->instance(scope);
             d.layer = 0;
             server->setInstance(scope, d);
         }, {}, {&scope, &deer}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        server->cull();
        // Follows the pointers only now, after the change, and sorts by index, so the steps may
        // name instances in whichever order reads best.
        const auto ids = [](const std::vector<const InstanceId*>& from) {
            std::vector<InstanceId> out;
            for (const InstanceId* id : from) out.push_back(*id);
            std::sort(out.begin(), out.end(), ByIndex{});
            return out;
        };
        EXPECT_EQ(server->visibleInstances(gun), ids(s.gunSees));
        EXPECT_EQ(server->visibleInstances(cam), ids(s.worldSees));
    }
}

// The draw-call estimate counts what draws alike once; materials that go leave their instances
// drawing with no look at all, alike, which a turned camera must see.
TEST_F(RenderServerTest, DrawGroupsFollowMaterialsThatGo) {
    MaterialDesc red, blue;
    red.color = {1, 0, 0, 1};
    blue.color = {0, 0, 1, 1};
    const MaterialId a = server->createMaterial(red), b = server->createMaterial(blue);
    const InstanceId x = at({0, 0, 10}), y = at({1, 0, 10});
    // Both boxes share one mesh, so the material is the only thing that splits them into two draw
    // calls.
    server->setInstanceMaterial(x, a);
    server->setInstanceMaterial(y, b);
    server->cull();
    EXPECT_EQ(server->stats().drawCalls, 2);
    server->freeMaterial(a);
    server->freeMaterial(b);
    CameraDesc c = *server->camera(cam);
    c.rotation = Quat::euler(0, 1, 0);
    server->setCamera(cam, c);
    server->cull();
    EXPECT_EQ(server->stats().drawCalls, 1);
    EXPECT_EQ(server->visibleInstances(cam), (std::vector<InstanceId>{x, y}));
}

TEST_F(RenderServerTest, BatchesAreCulledPerCopy) {
    BatchDesc d;
    d.mesh = cube;
    d.material = mat;
    // Copies 0 and 2, at 10 and 30 m, lie in view. Copy 1 is behind the camera and copy 3 beyond
    // the far plane. Two boxes of 12 triangles make the 24 counted below.
    for (float z : {10.0f, -10.0f, 30.0f, 500.0f}) d.worlds.push_back(Mat4::trs({0, 0, z}, Quat::identity(), Vec3::one()));
    BatchId b = server->createBatch(d);
    server->cull();
    const CameraView* v = server->cameraView(cam);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->batches.size(), 1u);
    EXPECT_EQ(v->batches[0].batch, b);
    EXPECT_EQ(v->batches[0].copies, (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(server->stats().triangles, 24);
}

TEST_F(RenderServerTest, BadInputIsLoggedAndIgnored) {
    EXPECT_FALSE(server->setInstanceTransform(InstanceId{999, 1}, Mat4{}));
    EXPECT_EQ(Log::count(LogLevel::Warning, "render: no instance with id 999"), 1);
    // Failed creation is reported through an id that converts to false.
    EXPECT_FALSE(server->createMesh(MeshData{}));
    // Four pixels cannot be filled from three bytes, even at one byte a pixel.
    EXPECT_FALSE(server->createTexture(ImageData{2, 2, {1, 2, 3}}));
    EXPECT_FALSE(server->loadTexture("/nonexistent/picture.png"));
    EXPECT_EQ(Log::count(LogLevel::Error, "render: texture file not found: /nonexistent/picture.png"), 1);
    EXPECT_FALSE(server->createTerrain(TerrainDesc{}));
    // Culling masks have 32 bits, so layer 40 has no bit of its own, and the instance lands on
    // layer 0 instead.
    InstanceId odd = at({0, 0, 10}, 40);
    EXPECT_EQ(server->instance(odd)->layer, 0);
    MeshData broken;
    broken.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Of the seven indices only the first triangle survives: the second names vertex 7 where only
    // 0 to 2 exist, and the last index belongs to no full triangle. The missing normals are filled
    // in, one per vertex.
    broken.indices = {0, 1, 2, 0, 1, 7, 2};
    MeshId m = server->createMesh(broken);
    ASSERT_TRUE(m);
    EXPECT_EQ(server->meshData(m)->indices.size(), 3u);
    EXPECT_EQ(server->meshData(m)->normals.size(), 3u);
    EXPECT_FALSE(server->saveScreenshot("/tmp/x.png"));
    ImageData img;
    EXPECT_FALSE(server->readPixels(img));
}

TEST_F(RenderServerTest, MaterialPropertiesByName) {
    // "_Color" ends up in the desc's own color field, while other names go into the maps. Setting
    // the tint afterwards must leave the main colour red.
    ASSERT_TRUE(server->setMaterialColor(mat, "_Color", Color{1, 0, 0, 1}));
    ASSERT_TRUE(server->setMaterialColor(mat, kTintColor, Color{0, 1, 0, 1}));
    ASSERT_TRUE(server->setMaterialFloat(mat, "_Width", 0.5f));
    const MaterialDesc* d = server->material(mat);
    EXPECT_EQ(d->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(d->colors.at(kTintColor), (Color{0, 1, 0, 1}));
    EXPECT_EQ(d->floats.at("_Width"), 0.5f);
}

TEST_F(RenderServerTest, ParticlesEmitAgeAndStop) {
    ParticleDesc d;
    d.rate = 100;
    d.burst = 5;
    d.lifetime = 0.5f;
    d.speed = 2;
    d.spreadAngle = 0;
    d.duration = 1;
    d.looping = false;
    d.position = {0, 0, 10};
    ParticleSystemId p = server->createParticles(d);
    EXPECT_FALSE(server->isPlaying(p));
    server->playParticles(p);
    // The burst appears as soon as the system plays, before any update. The rate then adds 100 ×
    // 0.1 = 10, and the tolerance of 1 allows for rounding over ten small steps.
    EXPECT_EQ(server->particleCount(p), 5);
    for (int i = 0; i < 10; ++i) server->update(0.01f);  // 0.1 s: about 10 more
    EXPECT_NEAR(server->particleCount(p), 15, 1);
    EXPECT_NEAR(server->liveParticles(p)[0].position.z, 10.2f, 1e-3f);  // along +z at 2 m/s
    server->cull();
    EXPECT_EQ(server->cameraView(cam)->particles, (std::vector<ParticleSystemId>{p}));
    // Time is now 1.6 s. The last particles are born by 1.0 s and live 0.5 s, so none can be left
    // after 1.5 s.
    for (int i = 0; i < 150; ++i) server->update(0.01f);  // past the one-second cycle and the lifetime
    EXPECT_EQ(server->particleCount(p), 0);
    EXPECT_FALSE(server->isPlaying(p));

    server->playParticles(p);
    server->update(0.1f);
    server->stopParticles(p);
    EXPECT_FALSE(server->isPlaying(p));
    EXPECT_GT(server->particleCount(p), 0);  // live ones finish
    server->stopParticles(p, true);
    EXPECT_EQ(server->particleCount(p), 0);
}

TEST_F(RenderServerTest, TrailsLeavePointsThatExpire) {
    TrailDesc d;
    d.time = 0.5f;
    d.minVertexDistance = 1.0f;
    TrailId t = server->createTrail(d);
    // The head covers 0.5 m every 0.1 s, so a fixed point falls about every second step. Within
    // the 0.5 s lifetime that leaves two or three of them besides the head, under the bound of 5.
    for (int i = 0; i <= 10; ++i) {
        server->setTrailPosition(t, {0, 0, float(i) * 0.5f});
        server->update(0.1f);
    }
    // A fixed point every metre plus the head; points older than half a second are gone.
    const auto& pts = server->trailPoints(t);
    ASSERT_GE(pts.size(), 2u);
    EXPECT_EQ(pts.back().position, (Vec3{0, 0, 5}));
    EXPECT_LE(pts.size(), 5u);
    for (int i = 0; i < 10; ++i) server->update(0.1f);
    EXPECT_LE(server->trailPoints(t).size(), 1u);
}

TEST(TestTerrainSceneCulling, WholeTerrainViewStaysWithinBudget) {
    auto server = createNullRenderServer();
    TestTerrainScene s = buildTestTerrainScene(*server);
    EXPECT_EQ(server->terrainChunkCount(s.terrain), 16 * 16);
    server->cull();
    const RenderStats& st = server->stats();
    // The camera sees the whole 512 m terrain, so every chunk is drawn, most at coarse levels.
    EXPECT_EQ(st.terrainChunksDrawn, 256);
    EXPECT_GT(st.batchCopiesVisible, 1500);
    EXPECT_LE(st.triangles, 150000);
    // With more than 1500 copies and 256 chunks in view, this bound holds only if many of them
    // share a draw call.
    EXPECT_LE(st.drawCalls, 20);
    EXPECT_GT(s.heightAt(256, 256), 0);
}

TEST(FogDesc, AmountFollowsTheMode) {
    FogDesc f;
    f.enabled = true;
    f.mode = FogMode::Linear;
    f.start = 10;
    f.end = 110;
    EXPECT_FLOAT_EQ(f.amountAt(5), 0);
    // Linear fog gives (60 - 10) / (110 - 10) = 0.5, and is held at 0 before the start and at 1
    // past the end.
    EXPECT_FLOAT_EQ(f.amountAt(60), 0.5f);
    EXPECT_FLOAT_EQ(f.amountAt(200), 1);
    f.mode = FogMode::Exponential;
    f.density = 0.01f;
    EXPECT_NEAR(f.amountAt(100), 1 - std::exp(-1.0f), 1e-6f);
    f.mode = FogMode::ExponentialSquared;
    // The squared mode squares density times distance: 0.01 × 200 = 2, so the exponent is -4.
    EXPECT_NEAR(f.amountAt(200), 1 - std::exp(-4.0f), 1e-6f);
    f.enabled = false;
    EXPECT_EQ(f.amountAt(1000), 0);
}

TEST(Frustum, BoxesTouchingThePlanesAreKept) {
    CameraDesc c;
    c.fieldOfView = 90;
    c.nearClip = 1;
    c.farClip = 50;
    // With 90 degrees and an aspect of 1, the side planes are x = z and x = -z, which makes the
    // cases easy to check by hand.
    Frustum f = Frustum::fromMatrix(cameraProjectionMatrix(c, 1.0f) * cameraViewMatrix(c));
    EXPECT_TRUE(f.intersects({{0, 0, 10}, {1, 1, 1}}));
    EXPECT_TRUE(f.intersects({{10.5f, 0, 10}, {1, 1, 1}}));   // crosses the right plane x = z
    // Its nearest edge is at x = 11.5, while the box reaches only z = 11, so it lies wholly
    // outside. The box before it starts at x = 9.5 and is cut by the plane.
    EXPECT_FALSE(f.intersects({{12.5f, 0, 10}, {1, 1, 1}}));
    EXPECT_FALSE(f.intersects({{0, 0, 0.2f}, {0.5f, 0.5f, 0.5f}}));  // before the near plane
    EXPECT_TRUE(f.intersectsSphere({0, 0, 50.5f}, 1));
    EXPECT_FALSE(f.intersectsSphere({0, 0, 52}, 1));
}

}  // namespace
}  // namespace ws

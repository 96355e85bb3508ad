// The cached world pose must always equal the pose computed afresh from the local values, whatever
// order edits, reparenting and reads come in; observers hear each change of the subtree.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "tests/engine/scene/EngineFixture.h"

namespace {

using ws::Quat;
using ws::SceneObject;
using ws::Transform;
using ws::Vec3;

// Climbs from the object to the root, applying each ancestor's scale, then rotation, then
// position. A child at (0, 1, 0) under an unturned, unscaled parent at (0, 0, 5) gives (0, 1, 5).
Vec3 freshPosition(const SceneObject& o) {
    Vec3 v = o.transform().localPosition();
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        v = p->transform().localPosition() + p->transform().localRotation() * ws::scale(v, p->transform().localScale());
    return v;
}

// Where a point given in the object's own space lies in the world, applying each local pose in turn.
Vec3 freshPoint(const SceneObject& o, Vec3 local) {
    // The object's own scale and rotation act on the point too, which freshPosition leaves out
    // because the origin is not changed by them.
    Vec3 v = o.transform().localPosition() + o.transform().localRotation() * ws::scale(local, o.transform().localScale());
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        v = p->transform().localPosition() + p->transform().localRotation() * ws::scale(v, p->transform().localScale());
    return v;
}

Quat freshRotation(const SceneObject& o) {
    Quat q = o.transform().localRotation();
    // The parent's turn goes on the left, so it is applied after the child's; normalizing at each
    // level keeps rounding from piling up.
    for (const SceneObject* p = o.parent(); p; p = p->parent()) q = (p->transform().localRotation() * q).normalized();
    return q;
}

void expectNear(Vec3 a, Vec3 b) {
    // The cache and the fresh walk round differently, so equality is asked to a thousandth.
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

struct CountingObserver final : ws::TransformObserver {
    int heard = 0;
    void transformChanged(Transform&) override { ++heard; }
};

class TransformCache : public wstest::EngineTest {};

TEST_F(TransformCache, AgreesWithAFreshComputationUnderRandomEditsAndReads) {
    // A fixed seed repeats the same edits on each run, so a failing step number can be reached
    // again.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // Gives -5 to 4.95 in steps of 0.05. The cast to int comes before the subtraction, as unsigned
    // values below 100 would wrap around.
    auto value = [&] { return float(int(rng() % 200) - 100) * 0.05f; };
    std::vector<SceneObject*> objects;
    // Object 0 is a root and each later one hangs under a random earlier one, so the start is a
    // single tree without cycles.
    for (int i = 0; i < 12; ++i) objects.push_back(engine->createObject("O" + std::to_string(i), i ? objects[size_t(pick(i))] : nullptr));

    for (int step = 0; step < 3000; ++step) {
        SceneObject* o = objects[size_t(pick(int(objects.size())))];
        Transform& t = o->transform();
        switch (pick(12)) {
            case 0: t.setLocalPosition({value(), value(), value()}); break;
            case 1: t.setLocalEulerAngles({value() * 30, value() * 30, value() * 30}); break;
            // x and z lie between 1 and 2, so scales are uneven but stay positive and away from
            // zero.
            case 2: t.setLocalScale({1 + std::abs(value()) * 0.2f, 1, 1 + std::abs(value()) * 0.2f}); break;
            case 3: t.setPosition({value(), value(), value()}); break;
            case 4: {
                SceneObject* p = objects[size_t(pick(int(objects.size())))];
                o->setParent(p == o ? nullptr : p, pick(2) == 0);
                break;
            }
            // Reads of one part of the pose leave the other parts' caches as they were.
            case 5: expectNear(t.position(), freshPosition(*o)); break;
            case 6: {
                Quat a = t.rotation(), b = freshRotation(*o);
                // A quaternion and its negative are the same rotation, so the absolute dot product
                // must be 1, not each component equal.
                EXPECT_NEAR(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f, 1e-3f);
                break;
            }
            // Compares the cached matrix with transformPoint; the default case compares
            // transformPoint with the fresh walk, which ties the two together.
            case 7: expectNear(t.localToWorld().transformPoint({1, 2, 3}), t.transformPoint({1, 2, 3})); break;
            // Every way of turning an object: the whole matrix, not only its position, must follow.
            case 8: t.setLocalRotation(Quat::euler(value() * 30, value() * 30, value() * 30)); break;
            case 9: t.rotate({value() * 10, value() * 10, 0}); break;
            case 10: t.setRotation(Quat::euler(value() * 30, value() * 30, value() * 30)); break;
            default: expectNear(t.transformPoint({1, 2, 3}), freshPoint(*o, {1, 2, 3})); break;
        }
        // The comparisons above do not stop the test by themselves; this ends it at the first bad
        // step and names that step.
        if (HasFailure()) FAIL() << "at step " << step;
    }
}

TEST_F(TransformCache, ObserversHearTheirOwnAndTheirAncestorsMovesOncePerRead) {
    SceneObject* root = engine->createObject("Root");
    SceneObject* child = engine->createObject("Child", root);
    CountingObserver seen;
    child->transform().addObserver(&seen);
    (void)child->transform().position();

    std::uint32_t v = child->transform().version();
    root->transform().setPosition({1, 0, 0});
    root->transform().setPosition({2, 0, 0});  // not read in between: no second word
    // The read before these moves made the pose current, so the first move is reported; the second
    // finds it already stale and stays silent.
    EXPECT_EQ(seen.heard, 1);
    EXPECT_NE(child->transform().version(), v);
    // This read also makes the pose current again, without which the next edit would not be heard.
    expectNear(child->transform().position(), {2, 0, 0});

    child->transform().setLocalPosition({0, 1, 0});
    EXPECT_EQ(seen.heard, 2);
    (void)child->transform().position();
    SceneObject* other = engine->createObject("Other");
    // Moved before it has the child, so the observer hears nothing of it.
    other->transform().setPosition({0, 0, 5});
    child->setParent(other, false);
    // Changing the parent counts as one change. With false the local position (0, 1, 0) is kept,
    // so the child lands at (0, 1, 5).
    EXPECT_EQ(seen.heard, 3);
    expectNear(child->transform().position(), {0, 1, 5});

    child->transform().removeObserver(&seen);
    child->transform().setLocalPosition({});
    EXPECT_EQ(seen.heard, 3);
}

TEST_F(TransformCache, MoveListsHearTheSameStepsAsObserversUnderRandomEditsAndReads) {
    std::mt19937 rng(11);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 10; ++i) objects.push_back(engine->createObject("O" + std::to_string(i), i ? objects[size_t(pick(i))] : nullptr));
    ws::MoveList moves;
    // Sized once and not grown afterwards, since the transforms are given pointers to its
    // elements.
    std::vector<CountingObserver> seen(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        // The slot is the object's index, so an entry in moves.moved can be counted straight into
        // listed.
        objects[i]->transform().setMoveList(&moves, std::uint32_t(i));
        objects[i]->transform().addObserver(&seen[i]);
    }
    std::vector<int> listed(objects.size());
    for (int step = 0; step < 2000; ++step) {
        SceneObject* o = objects[size_t(pick(int(objects.size())))];
        Transform& t = o->transform();
        switch (pick(6)) {
            case 0: t.setLocalPosition({float(pick(9)), 0, 1}); break;
            case 1: t.setLocalEulerAngles({0, float(pick(360)), 0}); break;
            case 2: {
                SceneObject* p = objects[size_t(pick(int(objects.size())))];
                // Sends the object to the root when the picked parent is itself or lies below it,
                // which would close a loop.
                o->setParent(p == o || p->isChildOf(*o) ? nullptr : p, pick(2) == 0);
                break;
            }
            // Reads are mixed in because they decide whether the next edit is reported again;
            // rotation and position are read separately to cover a partly current pose.
            case 3: (void)t.rotation(); break;
            default: (void)t.position(); break;
        }
        for (std::uint32_t slot : moves.moved) ++listed[slot];
        // Emptied after counting so that no entry is added twice; listed keeps running totals, as
        // heard does.
        moves.moved.clear();
        for (size_t i = 0; i < objects.size(); ++i)
            ASSERT_EQ(listed[i], seen[i].heard) << "object " << i << " at step " << step;
    }
    // Off the list: observers still hear, the list no more.
    objects[0]->transform().setMoveList(nullptr, 0);
    objects[0]->transform().setLocalPosition({5, 5, 5});
    // Other slots may appear, since objects under object 0 moved with it and are still on the
    // list; slot 0 must not.
    EXPECT_TRUE(moves.moved.empty() || std::find(moves.moved.begin(), moves.moved.end(), 0u) == moves.moved.end());
    // seen dies with this test body, before the fixture's engine, so the pointers to it have to go
    // first.
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->transform().removeObserver(&seen[i]);
}

}  // namespace

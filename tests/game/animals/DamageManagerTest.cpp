/*
 * Checks how an animal's death is carried through: hit points, one counted kill, points, the swap
 * to a dead body and the level's goal. The fixture supplies a HUD that expects two kills and three
 * body templates, and each test then drives a fresh animal through ApplyDamage or Dead. Kills are
 * counted in a static shared by all animals, so the expected counts are totals from zero. Time is
 * stepped by hand wherever the effect is delayed to a later frame or by some seconds.
 */
#include "game/animals/DamageManager.h"

#include "game/levelplay/GamePlay_UI_Handler.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::DamageManager;

class DamageManagerTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        ws::Time::setTimeScale(1);
        // The HUD object stays inactive until its panels, text and goal are assigned, so it starts
        // with complete references.
        auto* o = make("HUD", nullptr, false);
        hud = o->addComponent<wildscope::GamePlay_UI_Handler>();
        hud->ObjectivePanel = make("ObjectivePanel");
        hud->successPanel = make("successPanel");
        hud->successPanel->setActive(false);
        hud->HuntedAnimal = textObject("HuntedAnimal");
        // The goal is two kills, which is where the 2 in the expected text "1/2" comes from.
        hud->kills = {2};
        o->setActive(true);
        bodies = make("Bodies");
        bodies->setActive(false);
        for (int i = 0; i < 3; ++i) {
            ws::SceneObject* b = make("DeadBody" + std::to_string(i), bodies);
            // Each template has a bone named like the animal's, which lets the body swap match the
            // two by name.
            make("Neck", b);
        }
    }
    /// An animal with a neck bone, placed and turned, with the three dead bodies.
    DamageManager* animal(bool withBodies = true) {
        ws::SceneObject* o = make("Deer", nullptr, false);
        o->transform().setPosition({3, 0, 7});
        // The turn and the offset position matter: a body cloned at the origin or left unrotated
        // would put its neck somewhere else.
        o->transform().setEulerAngles({0, 40, 0});
        ws::SceneObject* neck = make("Neck", o);
        neck->transform().setLocalPosition({0, 1.5f, 0.6f});
        auto* d = o->addComponent<DamageManager>();
        if (withBodies)
            for (int i = 0; i < 3; ++i) d->deadbody.emplace_back(bodies->child(i));
        o->setActive(true);
        // One frame lets the component start before a test damages it.
        engine->frames(1);
        return d;
    }
    wildscope::GamePlay_UI_Handler* hud = nullptr;
    ws::SceneObject* bodies = nullptr;
};

TEST_F(DamageManagerTest, HeadShotKillCountsOnceSwapsTheBodyAndScoresFiveTimes) {
    DamageManager* d = animal();
    d->hp = 20;
    // The last argument picks the body, so 2 must produce a clone of DeadBody2. The hit points are
    // not clamped at zero: 20 - 30 leaves -10.
    d->ApplyDamage(30, {}, 120.0f, 2);
    EXPECT_EQ(d->hp, -10);
    EXPECT_EQ(d->distancedamage, 120.0f);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(d->lastPoints(), 50);
    EXPECT_FALSE(d->object().activeSelf());
    auto swapped = engine->findAllNamed("DeadBody2(Clone)");
    ASSERT_EQ(swapped.size(), 1u);
    ws::SceneObject* body = swapped[0];
    EXPECT_EQ(body->transform().position(), (ws::Vec3{3, 0, 7}));
    // Bones take the pose of the same-named bones of the animal.
    EXPECT_NEAR((body->find("Neck")->transform().position() - d->object().find("Neck")->transform().position()).length(), 0, 1e-4);
    // A later body hit changes nothing.
    d->ApplyDamage(50, {}, 10.0f, 0);
    EXPECT_EQ(d->hp, -10);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    ws::Ref<ws::SceneObject> animalRef(&d->object()), bodyRef(body);
    // The removals are staggered: the animal is gone by 1.1 s while its body is still there, and
    // the body is gone by 5.1 s.
    seconds(1.1);
    EXPECT_FALSE(animalRef);
    EXPECT_TRUE(bodyRef);
    seconds(4);
    EXPECT_FALSE(bodyRef);
}

// When the call names no body, the kill waits for the next frame, so the count is still 0 straight
// after the hit. Either score is accepted here because the test does not fix which kind of hit it
// was.
TEST_F(DamageManagerTest, DamageWithoutABodyChoiceEndsTheNextFrame) {
    DamageManager* d = animal();
    d->ApplyDamage(100, {}, 40.0f);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    engine->frames(1);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_FALSE(d->object().activeSelf());
    EXPECT_TRUE(d->lastPoints() == 10 || d->lastPoints() == 50);
}

TEST_F(DamageManagerTest, TheGoalKillStartsTheSuccessWait) {
    // Dead skips the hit points and kills at once. The first call makes the text "1/2", and the
    // second reaches the goal and sets timeOver in the same call, while the success panel follows
    // about three seconds later.
    animal()->Dead(0);
    engine->frames(1);
    EXPECT_EQ(hud->HuntedAnimal->text, "1/2");
    animal()->Dead(0);
    EXPECT_TRUE(wildscope::GlobalScripts::timeOver);
    seconds(3.1);
    EXPECT_TRUE(hud->successPanel->activeSelf());
}

TEST_F(DamageManagerTest, WithoutBodiesTheKillIsCountedAndScoredOnce) {
    DamageManager* d = animal(false);
    d->ApplyDamage(100, {}, 40.0f);
    // Several frames pass to show that a dead animal left without a body is not counted again on
    // each of them.
    engine->frames(5);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_TRUE(d->isDead);
    d->Dead(7);  // out of range: no body, no second count
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

TEST_F(DamageManagerTest, ExtremeDamageStaysDefined) {
    DamageManager* d = animal(false);
    d->hp = 5;
    d->ApplyDamage(INT_MAX, {}, 0.0f, 0);
    // The result is -2147483642, which still fits an int.
    EXPECT_EQ(d->hp, 5 - INT_MAX);
    DamageManager* e = animal(false);
    e->ApplyDamage(INT_MIN, {}, 0.0f, 0);
    // Subtracting INT_MIN means adding 2147483648, too much for an int from any hp of zero or
    // more, so the result is held at INT_MAX.
    EXPECT_EQ(e->hp, INT_MAX);
}

}  // namespace
}  // namespace levelplay_test

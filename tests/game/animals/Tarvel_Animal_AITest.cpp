/*
 * Runs the animal AI through its behaviours: startle and flight, exhaustion, herds, hunting,
 * grazing, and the reduced modes for animals that are far away or unseen. Animals get at least two
 * frames to start before a test asks anything of them. Contacts are then handed straight to
 * onTriggerEnter and onTriggerExit, time is stepped, and the AI's public state is compared with
 * the expected timeline. Since one contact informs one animal, a test calls both sides when both
 * must react. The waits are chosen just before and after a limit, so changing a duration in the AI
 * means changing them too.
 */
#include "game/animals/Tarvel_Animal_AI.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderServer.h"
#include "tests/game/animals/AnimalsFixture.h"

namespace animals_test {
namespace {

using wildscope::Tarvel_Animal_AI;

TEST_F(AnimalsTest, AShyAnimalStartlesPausesThenRunsFromThePlayerAndStopsAfterTheExtraSeconds) {
    Tarvel_Animal_AI* deer = animal("Deer", {0, 0, 0});
    ws::SceneObject* p = player({0, 0, -8});
    engine->frames(2);
    EXPECT_TRUE(deer->systemOn);
    // The AI sizes its own trigger sphere; the player at distance 8 is inside this radius.
    EXPECT_FLOAT_EQ(deer->triggerCollider->radius, 10.5f);
    deer->onTriggerEnter(col(*p));
    EXPECT_TRUE(deer->isFrozen);
    EXPECT_GE(deer->freezeSecondsTotal, 0.25f);
    EXPECT_LE(deer->freezeSecondsTotal, 1.0f);
    EXPECT_FALSE(deer->isFleeing);
    // The pause is random but lasts at most 1 s, so 1.1 s outlasts even the longest one.
    seconds(1.1);
    EXPECT_FALSE(deer->isFrozen);
    EXPECT_TRUE(deer->isFleeing);
    EXPECT_TRUE(deer->currentlyBeingPursued);
    seconds(2);
    const ws::Vec3 at = deer->transform().position();
    // At speed 8 the two seconds cover about 16 units, and the player's 8 units of head start come
    // on top.
    EXPECT_GT(flat(at, p->transform().position()), 14.0f) << "ran to the far side, fleeRadius away";
    EXPECT_GT(at.z, 0.0f);
    EXPECT_FLOAT_EQ(deer->navMeshAgent->speed, 8.0f);
    deer->onTriggerExit(col(*p));
    // The flight goes on for about 5 s after the player leaves: it still runs at 4.5 s and is over
    // at 5.5 s.
    seconds(4.5);
    EXPECT_TRUE(deer->isFleeing);
    seconds(1);
    EXPECT_FALSE(deer->isFleeing);
    EXPECT_FALSE(deer->currentlyBeingPursued);
}

TEST_F(AnimalsTest, FleeingSixtySecondsInAllExhaustsAPreyAnimalThatThenIgnoresThePlayer) {
    Tarvel_Animal_AI* deer = animal("Deer", {0, 0, 0});
    ws::SceneObject* p = player({0, 0, -8});
    engine->frames(2);
    deer->onTriggerEnter(col(*p));
    // No exit is delivered, so the flight never ends early. Up to 1 s of startle and 60 s of
    // running make 61 s, which leaves half a second to spare.
    seconds(61.5);
    EXPECT_TRUE(deer->isExhausted);
    EXPECT_FALSE(deer->isFleeing);
    // The same contact that started the flight now has no effect, because exhaustion blocks the
    // startle.
    deer->onTriggerEnter(col(*p));
    EXPECT_FALSE(deer->isFrozen);
    seconds(26);
    EXPECT_FALSE(deer->isExhausted);
}

TEST_F(AnimalsTest, AHerdFormsBehindAnAlphaOfTheSameSpecies) {
    auto alphaTune = [](Tarvel_Animal_AI& a) { a.isAlphaOrNot = 1; a.animalNameType = "deer"; };
    Tarvel_Animal_AI* alpha = animal("Stag", {0, 0, 0}, alphaTune);
    Tarvel_Animal_AI* doe = animal("Doe", {4, 0, 0}, [](Tarvel_Animal_AI& a) { a.animalNameType = "deer"; });
    Tarvel_Animal_AI* fox = animal("Fox", {-4, 0, 0}, [](Tarvel_Animal_AI& a) { a.animalNameType = "fox"; });
    engine->frames(2);
    // Both followers meet the same alpha, and they differ in animalNameType, so it is the species
    // that keeps the fox out.
    doe->onTriggerEnter(col(alpha->object()));
    fox->onTriggerEnter(col(alpha->object()));
    EXPECT_TRUE(doe->inHerd);
    EXPECT_FALSE(fox->inHerd);
    EXPECT_EQ(alpha->objectName(), "Stag (Alpha)");
    // The doe's own contact set inHerd, but the alpha lists her only after a contact of its own.
    alpha->onTriggerEnter(col(doe->object()));
    ASSERT_EQ(alpha->herdList.size(), 1u);
    EXPECT_TRUE(alpha->hasPack);
    // The alarm of a follower reaches its alpha.
    ws::SceneObject* p = player({4, 0, -6});
    doe->onTriggerEnter(col(*p));
    // No frame runs in between: the alarm is passed on within the doe's trigger call, together
    // with the player as the target to flee from.
    EXPECT_TRUE(alpha->isFleeing);
    EXPECT_EQ(alpha->fleeTarget.getOrNull(), p);
    // When the alpha dies its follower leads the list (it had only one, so the list ends empty).
    alpha->currentHealth = 0;
    // Health was set directly, not through Damage, so the AI has to notice the death in its own
    // update.
    engine->frames(2);
    // isAlphaOrNot stays the configured role, while isAlpha is the live one that changes when a
    // follower takes over.
    EXPECT_EQ(doe->isAlpha, 1);
    EXPECT_FALSE(doe->inHerd);
    EXPECT_EQ(engine->findAllNamed("DeadDeer(Clone)").size(), 1u);
}

TEST_F(AnimalsTest, ABigPredatorHuntsAndHurtsThePlayerThenGivesUpAndCoolsDown) {
    Tarvel_Animal_AI* rex = animal("Rex", {0, 0, 0}, [](Tarvel_Animal_AI& a) {
        a.aggression = 3;
        a.preyOrPredator = 2;
        a.predatorSize = 3;
        a.useAnimations = false;
    }, "Predator");
    // Distance 9 is inside the awareness radius but leaves ground to cover, so the hunt has to
    // reach the player before it can hurt.
    ws::SceneObject* p = player({0, 0, 9});
    auto* health = p->getComponent<wildscope::DamageCharacter>();
    engine->frames(2);
    rex->onTriggerEnter(col(*p));
    EXPECT_TRUE(rex->huntMode);
    seconds(4);
    EXPECT_LT(health->currentHealth, 100.0f);
    const float hurt = health->currentHealth;
    // Each blow takes 5, so the loss must be a whole multiple: three blows leave 85, and 15
    // divides evenly.
    EXPECT_EQ(std::fmod(100.0f - hurt, 5.0f), 0.0f) << "blows of attackDamage";
    // The player outruns it: 5 s out of attack range, then it walks home and cools down.
    p->transform().setPosition({0, 0, 400});
    // One second more than the 5 s after which a hunt out of attack range is abandoned.
    seconds(6);
    EXPECT_FALSE(rex->huntMode);
    EXPECT_TRUE(rex->isCoolingDown);
    rex->onTriggerEnter(col(*p));
    EXPECT_FALSE(rex->huntMode) << "no new hunt while cooling down";
    // A single point of damage is enough, since being hit matters here and not how much health is
    // lost.
    rex->Damage(1);
    EXPECT_TRUE(rex->huntMode) << "a hit ends the cool-down";
    EXPECT_FALSE(rex->isCoolingDown);
}

TEST_F(AnimalsTest, AShyAnimalNeverHurtsThePlayerAndAPredatorHuntsOnlyMatchingPrey) {
    Tarvel_Animal_AI* wolf = animal("Wolf", {0, 0, 0}, [](Tarvel_Animal_AI& a) {
        a.aggression = 3;
        a.preyOrPredator = 2;
        // The size decides the prey: 1 matches the animal with preySize 1, but neither the one
        // with preySize 2 nor the player.
        a.predatorSize = 1;
    }, "Predator");
    Tarvel_Animal_AI* big = animal("Big", {3, 0, 0}, [](Tarvel_Animal_AI& a) { a.preySize = 2; });
    Tarvel_Animal_AI* small = animal("Small", {-3, 0, 0}, [](Tarvel_Animal_AI& a) { a.preySize = 1; });
    ws::SceneObject* p = player({0, 0, 5});
    engine->frames(2);
    wolf->onTriggerEnter(col(*p));
    EXPECT_FALSE(wolf->huntMode) << "predatorSize 1 leaves the player alone";
    wolf->onTriggerEnter(col(big->object()));
    EXPECT_FALSE(wolf->huntMode);
    // Prey and predator judge each other separately, so the contact is delivered from the prey's
    // side here and from the wolf's side below.
    small->onTriggerEnter(col(wolf->object()));
    EXPECT_TRUE(small->isFrozen) << "prey startles at a predator of its size";
    big->onTriggerEnter(col(wolf->object()));
    EXPECT_FALSE(big->isFrozen);
    // Cleared so that the wolf meets prey not already marked as pursued.
    small->currentlyBeingPursued = false;
    wolf->onTriggerEnter(col(small->object()));
    EXPECT_TRUE(wolf->huntMode);
    EXPECT_EQ(wolf->currentAnimal.getOrNull(), &small->object());
}

TEST_F(AnimalsTest, GrazingPausesLastTheSameAndWanderTargetsStayNearHome) {
    Tarvel_Animal_AI* deer = animal("Deer", {50, 0, 50});
    engine->frames(2);
    EXPECT_GE(deer->grazeLength, 2);
    // The upper bound is exclusive, so the pause is at least 2 and below 6.
    EXPECT_LT(deer->grazeLength, 6);
    // Wander picks a random target on each call, so it is repeated to test the limit of 10 on each
    // axis around the start at {50, 50}.
    for (int i = 0; i < 30; ++i) {
        deer->Wander();
        EXPECT_LE(std::abs(deer->destination.x - 50), 10.0f);
        EXPECT_LE(std::abs(deer->destination.z - 50), 10.0f);
    }
    seconds(20);
    // The farthest corner of that square is about 14.1 from home, so 15 covers every target with a
    // little margin.
    EXPECT_LE(flat(deer->transform().position(), {50, 0, 50}), 15.0f);
}

// Far from every view an animal holds its pose, walks without the crowd and thinks a few times a
// second over the time gathered since: its startle, flight and end of flight keep their timeline.
// Seen from near again, all of it comes back.
TEST_F(AnimalsTest, AFarAnimalThinksCoarselyOnTheSameTimelineAndComesBackNear) {
    engine->addModule(std::make_unique<ws::AnimationModule>());
    engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
    ws::SceneObject* eye = make("Camera");
    eye->addComponent<ws::Camera>();
    // The camera is 100 away, far beyond the poseLodDistance of 20 set below, so the animal starts
    // in its reduced mode.
    eye->transform().setPosition({0, 0, -100});
    Tarvel_Animal_AI* deer = animal("Deer", {0, 0, 0}, [](Tarvel_Animal_AI& a) {
        // Added inside tune, while the object is still inactive, so the AI finds the animation
        // when it starts.
        a.object().addComponent<ws::Animation>()->poseLodDistance = 20;
    });
    ws::SceneObject* p = player({0, 0, -8});
    auto* anim = deer->object().getComponent<ws::Animation>();
    engine->frames(3);
    ASSERT_TRUE(deer->systemOn);
    EXPECT_TRUE(anim->holdPose);
    EXPECT_TRUE(deer->navMeshAgent->lowDetail);

    deer->onTriggerEnter(col(*p));
    EXPECT_TRUE(deer->isFrozen);
    // Slightly longer than the 1.1 s used for a near animal, because a far one thinks less often
    // and may notice the end of its pause late.
    seconds(1.2);
    EXPECT_FALSE(deer->isFrozen);
    EXPECT_TRUE(deer->isFleeing);
    seconds(2);
    EXPECT_GT(flat(deer->transform().position(), p->transform().position()), 14.0f);
    deer->onTriggerExit(col(*p));
    seconds(4.8);
    EXPECT_TRUE(deer->isFleeing);
    // 4.8 s and 5.3 s enclose the same 5 s of extra flight that a near animal has.
    seconds(0.5);
    EXPECT_FALSE(deer->isFleeing);

    // Placed 10 behind the deer's current position and looking along +z, the camera has it in view
    // and within the limit of 20.
    eye->transform().setPosition(deer->transform().position() + ws::Vec3{0, 0, -10});
    engine->frames(2);
    EXPECT_FALSE(anim->holdPose);
    EXPECT_FALSE(deer->navMeshAgent->lowDetail);
}

// Out of every camera's sight an animal stands switched off; set on the player (as a follower
// of its pack sets its alpha, or by hand) it wakes, and it runs him down and bites although no
// camera sees it come.
TEST_F(AnimalsTest, AnUnseenPredatorSetOnThePlayerWakesAndHuntsOutOfSight) {
    engine->addModule(std::make_unique<ws::AnimationModule>());
    engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
    ws::SceneObject* eye = make("Camera");
    eye->addComponent<ws::Camera>();
    eye->transform().setPosition({0, 1.6f, 0});  // looking along +z, away from the beast
    ws::Mesh cube;
    ws::MeshData box;
    ws::Mesh::primitive("cube", box);
    cube.setData(box);
    Tarvel_Animal_AI* rex = animal("Rex", {0, 0, -60}, [&](Tarvel_Animal_AI& a) {
        a.aggression = 3;
        a.preyOrPredator = 2;
        a.predatorSize = 3;
        a.useAnimations = false;
        // The mesh gives the animal something a camera can see or miss. It stands 60 behind a
        // camera facing the other way, so it is missed.
        make("Model", &a.object())->addComponent<ws::MeshRenderer>()->mesh = ws::Ref<ws::Mesh>(&cube);
    }, "Predator");
    ws::SceneObject* p = player({0, 0, 0});
    auto* health = p->getComponent<wildscope::DamageCharacter>();
    seconds(3);
    ASSERT_FALSE(rex->systemOn) << "nobody has seen it";
    // No contact is delivered: target and hunt are set directly, and the sleeping AI has to wake
    // because of them.
    rex->currentAnimal = p;
    rex->huntMode = true;
    // It must close from 60 to under 4, an average of at least 2.8 units per second, and still
    // have time to bite.
    seconds(20);
    EXPECT_TRUE(rex->systemOn);
    EXPECT_TRUE(rex->huntMode);
    EXPECT_LT(rex->transform().position().z, 0.0f) << "it came from behind";
    EXPECT_LT(flat(rex->transform().position(), p->transform().position()), 4.0f);
    EXPECT_LT(health->currentHealth, 100.0f);
}

// A follower asks for its herd point every frame; it plans a new path only once that point has
// moved off the one it is on its way to.
TEST_F(AnimalsTest, AFollowerKeepsItsPathUntilTheHerdPointMovesOff) {
    auto wolf = [](int alpha) {
        // alpha is captured by value because the returned lambda is used after the outer call has
        // ended.
        return [alpha](Tarvel_Animal_AI& a) {
            a.preyOrPredator = 2;
            a.aggression = 2;
            a.animalNameType = "wolf";
            a.isAlphaOrNot = alpha;
            a.walkSpeed = a.runSpeed = 0;  // the herd point stays where the test puts it
            // Equal minimum and maximum leave nothing to chance, so the herd point stays at a
            // fixed offset from the leader.
            a.offSetHerdXMin = a.offSetHerdXMax = a.offSetHerdZMin = a.offSetHerdZMax = 5;
        };
    };
    Tarvel_Animal_AI* leader = animal("Leader", {0, 0, 0}, wolf(1));
    Tarvel_Animal_AI* follower = animal("Follower", {40, 0, 0}, wolf(2));
    engine->frames(2);
    follower->onTriggerEnter(col(leader->object()));
    ASSERT_TRUE(follower->inHerd);
    engine->frame();
    auto* agent = follower->object().getComponent<ws::NavMeshAgent>();
    ASSERT_TRUE(agent->hasPath());
    const ws::Vec3 first = agent->destination();
    // With the leader at the origin the herd point is {10, -5}, so its x is the leader's x plus
    // 10.
    EXPECT_NEAR(first.x, 10, 1e-3);
    EXPECT_NEAR(first.z, -5, 1e-3);

    struct Step {
        float leaderX, destinationX;
    };
    // The steps probe how far the point may drift before a new path is planned. At 0.2 the point
    // would be 10.2, close enough to keep 10; at 3 it moves to 13; at 3.1 it is only 0.1 off and
    // 13 stays; at -2 it drops to 8.
    for (const Step& s : {Step{0.2f, 10}, Step{3, 13}, Step{3.1f, 13}, Step{-2, 8}}) {
        SCOPED_TRACE(testing::Message() << "leader at x " << s.leaderX);
        leader->transform().setPosition({s.leaderX, 0, 0});
        engine->frame();
        EXPECT_NEAR(agent->destination().x, s.destinationX, 1e-3);
    }
}

}  // namespace
}  // namespace animals_test

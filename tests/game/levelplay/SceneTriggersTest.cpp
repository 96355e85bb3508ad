/*
 * Checks two scene scripts against a small hand-built level. The trigger tests name an object,
 * call entered() directly instead of moving bodies through physics, and read which sounds, fires,
 * animators or physics flags changed, because the words in the object's name choose the actions.
 * trigger() has to run first in each of them, as it also fills the fixture pointers that the
 * checks read. The later tests let simulated time pass and watch when a dead animal's object is
 * removed.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/levelplay/DestroyObject.h"
#include "game/levelplay/triggerscript.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::triggerscript;

class TriggerTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        auto clip = std::make_unique<ws::AudioClip>();
        clip->pcm = ws::WavData::fromMono(std::vector<float>(441, 0.5f));
        beep = static_cast<ws::AudioClip*>(engine->assets().add(typeid(ws::AudioClip), "coin", std::move(clip)));
        playerObj = make("Player");
        playerObj->setTag("Player");
        deer = make("Deer");
        deer->setTag("Enemy");
    }
    // playOnAwake is off, so a sound reaches the play history only when the script starts it.
    ws::AudioSource* source(const std::string& name) {
        auto* s = make(name)->addComponent<ws::AudioSource>();
        s->clip = beep;
        s->playOnAwake = false;
        return s;
    }
    /// A trigger named `name` with every reference filled in.
    triggerscript* trigger(const std::string& name) {
        // The trigger becomes a child of the bridge and is created inactive, so the script cannot
        // wake before its references are set.
        auto* bridge = make("Bridge");
        bridge->addComponent<ws::Animator>()->setEnabled(false);
        auto* o = make(name, bridge, false);
        auto* t = o->addComponent<triggerscript>();
        t->coinAudio = source("coinAudio");
        t->checkpointClip = source("checkpointClip");
        t->Hitparticle = make("Hitparticle");
        t->Hitparticle->setActive(false);
        t->Hitparticle1 = make("Hitparticle1");
        t->Hitparticle1->setActive(false);
        // The deck has no Animator of its own. The one that gets enabled sits on its parent, so
        // the script has to search upwards; DownPlank under Planks is arranged the same way.
        t->bridgeAnimator = make("BridgeDeck", bridge);
        auto* planks = make("Planks");
        downAnimator = planks->addComponent<ws::Animator>();
        downAnimator->setEnabled(false);
        t->downPlank = make("DownPlank", planks);
        t->upPlank = make("UpPlank");
        upAnimator = t->upPlank->addComponent<ws::Animator>();
        upAnimator->setEnabled(false);
        for (int i = 0; i < 2; ++i) {
            t->fireOpeners.emplace_back(make("Fire" + std::to_string(i)));
            t->fireOpeners.back()->setActive(false);
        }
        // The body starts kinematic and without gravity, so a later change of either flag can only
        // come from the trigger.
        body = bridge->addComponent<ws::Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        // Activation comes after the last reference is set. The frame then lets the script start,
        // and clearing the history makes played() count from zero for the test.
        o->setActive(true);
        engine->frames(1);
        audio->server().clearPlayHistory();
        return t;
    }
    size_t played() { return audio->server().playHistory().size(); }

    ws::AudioClip* beep = nullptr;
    ws::SceneObject* playerObj = nullptr;
    ws::SceneObject* deer = nullptr;
    ws::Animator* downAnimator = nullptr;
    ws::Animator* upAnimator = nullptr;
    ws::Rigidbody* body = nullptr;
};

// The name would open the fires for the player, so only the Enemy tag of the deer can explain that
// nothing happens and the trigger stays active.
TEST_F(TriggerTest, OnlyThePlayerSetsItOff) {
    triggerscript* t = trigger("default Circle fireopener");
    t->entered(*deer);
    EXPECT_EQ(played(), 0u);
    EXPECT_TRUE(t->object().activeSelf());
    EXPECT_FALSE(t->fireOpeners[0]->activeSelf());
}

// Words are looked up independently within one name: a single entry plays two sounds, shows both
// particles, opens both fires and then switches the trigger object itself off.
TEST_F(TriggerTest, ANameWithSeveralWordsDoesEveryAction) {
    triggerscript* t = trigger("default Circle fireopener WaterColorQuad");
    t->entered(*playerObj);
    EXPECT_EQ(played(), 2u);
    EXPECT_TRUE(t->Hitparticle->activeSelf());
    EXPECT_TRUE(t->Hitparticle1->activeSelf());
    EXPECT_FALSE(t->object().activeSelf());
    for (const auto& f : t->fireOpeners) EXPECT_TRUE(f->activeSelf());
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "Hahahaha"), 1);
}

TEST_F(TriggerTest, WordsAreCaseSensitive) {
    triggerscript* t = trigger("Default circle FireOpener");
    t->entered(*playerObj);
    EXPECT_EQ(played(), 0u);
    EXPECT_TRUE(t->object().activeSelf());
}

// The bridge Animator is read through the trigger's parent, which is the bridge that trigger()
// created, not the deck stored in bridgeAnimator.
TEST_F(TriggerTest, PlanksAndBridgeAnimatorsSwitchOn) {
    triggerscript* t = trigger("GoUpPlank bridgeAnimator");
    t->entered(*playerObj);
    EXPECT_TRUE(downAnimator->enabled());
    EXPECT_TRUE(upAnimator->enabled());
    EXPECT_TRUE(t->object().parent()->getComponent<ws::Animator>()->enabled());
}

TEST_F(TriggerTest, GoDownPlankSwitchesOnlyTheLowerPlank) {
    triggerscript* t = trigger("GoDownPlank");
    t->entered(*playerObj);
    EXPECT_TRUE(downAnimator->enabled());
    EXPECT_FALSE(upAnimator->enabled());
}

// The trigger object is already inactive when the delay runs, so the wait must outlive its
// deactivation. The checks fall at 0.1 s and 0.25 s, on either side of 0.2 s.
TEST_F(TriggerTest, TheBridgeFallsAfterAFifthOfASecond) {
    ws::Time::setTimeScale(1);
    triggerscript* t = trigger("bridge_stick-triiger OffsetTrue");
    t->entered(*playerObj);
    EXPECT_FALSE(t->object().activeSelf());
    seconds(0.1);
    EXPECT_TRUE(body->isKinematic);
    seconds(0.15);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
}

TEST_F(TriggerTest, MissingAnimatorIsReported) {
    triggerscript* t = trigger("GoDownPlank");
    ws::destroy(downAnimator);
    // Destruction is completed by running a frame; only then does the search upwards from
    // DownPlank find nothing and log the error.
    engine->frames(1);
    t->entered(*playerObj);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "triggerscript: no Animator on downPlank or its parents"), 1);
}

class DestroyObjectTest : public LevelPlayTest {};

// The reference turns false once the object is destroyed, so it can be tested safely afterwards.
// The checks at 4.9 s and 5.1 s bracket the five seconds.
TEST_F(DestroyObjectTest, ABodyWithoutAnimationGoesAfterFiveSeconds) {
    ws::Time::setTimeScale(1);
    ws::Ref<ws::SceneObject> body(make("DeadDeer"));
    body->addComponent<wildscope::DestroyObject>();
    seconds(4.9);
    EXPECT_TRUE(body);
    seconds(0.2);
    EXPECT_FALSE(body);
}

// The clip's asset name is also the name of the animation state, so "deer_died" must match on both
// sides. The test never assigns d->anim, which shows that the component finds the Animation on its
// own object.
TEST_F(DestroyObjectTest, SetsTheDeathAnimationSpeed) {
    ws::Time::setTimeScale(1);
    auto clip = std::make_unique<ws::AnimationClip>();
    clip->length = 2;
    auto* c = static_cast<ws::AnimationClip*>(engine->assets().add(typeid(ws::AnimationClip), "deer_died", std::move(clip)));
    ws::SceneObject* o = make("DeadDeer", nullptr, false);
    auto* anim = o->addComponent<ws::Animation>();
    anim->clip = c;
    auto* d = o->addComponent<wildscope::DestroyObject>();
    d->animationSpeed = 0.4f;
    o->setActive(true);
    engine->frames(1);
    EXPECT_EQ(d->anim.getOrNull(), anim);
    ASSERT_TRUE(anim->state("deer_died"));
    EXPECT_FLOAT_EQ(anim->state("deer_died")->speed, 0.4f);
}

// No clip is assigned, so the state lookup fails. That costs one error line and must not cancel
// the removal.
TEST_F(DestroyObjectTest, AnAnimationWithoutTheDeathStateIsReportedAndStillRemoved) {
    ws::Time::setTimeScale(1);
    ws::SceneObject* o = make("DeadFox", nullptr, false);
    o->addComponent<ws::Animation>();
    o->addComponent<wildscope::DestroyObject>();
    o->setActive(true);
    ws::Ref<ws::SceneObject> ref(o);
    engine->frames(1);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "DestroyObject: 'DeadFox' has no animation state \"deer_died\""), 1);
    seconds(5.1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace levelplay_test

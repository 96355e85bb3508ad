#include <functional>

#include "AnimationFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

using namespace wstest;
using ws::WrapMode;

namespace {

struct WrapCase {
    WrapMode wrap;
    double seconds;
    float normalizedTime;
    bool playing;
    float x;  // Body's x; the clip slides it from 0 to 4 over 1 s
};

TEST_F(AnimationTest, NormalizedTimeAndPoseFollowTheWrapMode) {
    const WrapCase cases[] = {
        {WrapMode::Loop, 0.5, 0.5f, true, 2},
        {WrapMode::Loop, 1.5, 1.5f, true, 2},          // second cycle, pose wrapped
        {WrapMode::Once, 0.5, 0.5f, true, 2},
        {WrapMode::Once, 1.5, 1.0f, false, 4},         // stopped at the end, last pose kept
        {WrapMode::PingPong, 1.25, 1.25f, true, 3},    // on the way back
        {WrapMode::ClampForever, 1.5, 1.5f, true, 4},  // holds the end and keeps playing
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE("wrap " + std::to_string(int(c.wrap)) + " after " + std::to_string(c.seconds) + " s");
        slide("slide", 1, c.wrap, 0, 4);
        auto* anim = deer->addComponent<ws::Animation>();
        anim->addClip(*engine->assets().load<ws::AnimationClip>("slide"));
        ASSERT_TRUE(anim->play("slide"));
        run(c.seconds);
        ws::AnimationState* s = anim->state("slide");
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->normalizedTime(), c.normalizedTime);
        EXPECT_EQ(anim->isPlaying("slide"), c.playing);
        EXPECT_EQ(anim->isPlaying(), c.playing);
        EXPECT_NEAR(bodyX(), c.x, 1e-5f);
        engine->destroy(anim);
        engine->frame();
    }
}

TEST_F(AnimationTest, StateSpeedAndTheClipsOwnWrapModeApply) {
    slide("slide", 1, WrapMode::Loop, 0, 4);
    auto* anim = deer->addComponent<ws::Animation>();
    anim->clip = engine->assets().load<ws::AnimationClip>("slide");
    ASSERT_TRUE(anim->play());
    anim->state("slide")->speed = 2;
    run(0.75);
    EXPECT_FLOAT_EQ(anim->state("slide")->normalizedTime(), 1.5f);
    EXPECT_EQ(anim->state("slide")->effectiveWrapMode(), WrapMode::Loop);
    EXPECT_NEAR(bodyX(), 2, 1e-5f);
    EXPECT_EQ(anim->currentClip(), anim->clip.getOrNull());
}

// A fade over 1 s: halfway the two clips are mixed evenly; a child only the incoming clip animates
// moves from its rest pose; at the end the outgoing clip has stopped.
TEST_F(AnimationTest, CrossFadeBlendsTwoClipsOverItsDuration) {
    slide("left", 1, WrapMode::Loop, 0, 0);
    ws::AnimationClip* right = slide("right", 1, WrapMode::Loop, 10, 10);
    right->track("LegFL").position = {{0, {0, -3, 0}}};
    auto* anim = deer->addComponent<ws::Animation>();
    anim->clips = {engine->assets().load<ws::AnimationClip>("left"), right};
    ASSERT_TRUE(anim->play("left"));
    run(0.25);
    EXPECT_FLOAT_EQ(bodyX(), 0);

    ASSERT_TRUE(anim->crossFade("right", 1.0f));
    run(0.5);
    EXPECT_NEAR(anim->state("left")->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(anim->state("right")->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(bodyX(), 5, 1e-4f);
    EXPECT_NEAR(leg->transform().localPosition().y, -2, 1e-4f);
    EXPECT_TRUE(anim->isPlaying("left"));

    run(0.5);
    EXPECT_NEAR(bodyX(), 10, 1e-4f);
    EXPECT_NEAR(leg->transform().localPosition().y, -3, 1e-4f);
    EXPECT_FALSE(anim->isPlaying("left"));
    EXPECT_TRUE(anim->isPlaying("right"));
    EXPECT_EQ(anim->currentState()->name(), "right");
}

TEST_F(AnimationTest, QueuedClipStartsWhenTheCurrentOneEnds) {
    slide("attack", 0.5f, WrapMode::Once, 0, 1);
    slide("walk", 1, WrapMode::Loop, 2, 6);
    slide("idle", 1, WrapMode::Loop, 7, 7);
    auto* anim = deer->addComponent<ws::Animation>();
    anim->clips = {engine->assets().load<ws::AnimationClip>("attack"), engine->assets().load<ws::AnimationClip>("walk"),
                   engine->assets().load<ws::AnimationClip>("idle")};
    ASSERT_TRUE(anim->play("attack"));
    ASSERT_TRUE(anim->playQueued("walk"));
    ASSERT_TRUE(anim->playQueued("idle"));
    run(0.375);
    EXPECT_TRUE(anim->isPlaying("attack"));
    EXPECT_FALSE(anim->isPlaying("walk"));

    // The once clip ends at 0.5 s with its last pose; the queued loop starts from its beginning.
    run(0.125);
    EXPECT_FLOAT_EQ(bodyX(), 1);
    EXPECT_FALSE(anim->isPlaying("attack"));
    EXPECT_TRUE(anim->isPlaying("walk"));
    run(0.25);
    EXPECT_FLOAT_EQ(anim->state("walk")->time, 0.25f);
    EXPECT_NEAR(bodyX(), 3, 1e-5f);

    // The next waits for the end of the loop's cycle.
    run(0.625);
    EXPECT_TRUE(anim->isPlaying("walk"));
    run(0.125);
    EXPECT_FALSE(anim->isPlaying("walk"));
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_EQ(anim->player().queuedCount(), 0);
}

TEST_F(AnimationTest, PlayQueuedWithNothingPlayingStartsAtOnceAndStopClearsTheQueue) {
    slide("walk", 1, WrapMode::Loop, 2, 6);
    slide("idle", 1, WrapMode::Loop, 7, 7);
    auto* anim = deer->addComponent<ws::Animation>();
    anim->clips = {engine->assets().load<ws::AnimationClip>("walk"), engine->assets().load<ws::AnimationClip>("idle")};
    ASSERT_TRUE(anim->playQueued("walk"));
    EXPECT_TRUE(anim->isPlaying("walk"));
    ASSERT_TRUE(anim->playQueued("idle"));
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    run(1.5);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->state("walk")->time, 0);
}

TEST_F(AnimationTest, SceneFieldsNameTheClipsAndTheDefaultPlaysOnEnable) {
    slide("graze", 1, WrapMode::Loop, 0, 4);
    slide("run", 1, WrapMode::Loop, 0, 8);
    auto doc = ws::parseJson(R"({ "objects": [ { "name": "Elk", "children": [ { "name": "Body" } ],
        "components": [ { "type": "Animation", "fields": { "clip": "graze", "clips": ["run"], "wrapMode": 1 } } ] } ] })");
    ASSERT_TRUE(doc.ok) << doc.error;
    ASSERT_TRUE(engine->loadSceneFromData("Field", doc.data));
    auto* anim = ws::findObject("Elk")->getComponent<ws::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->clipCount(), 2);
    EXPECT_TRUE(anim->isPlaying("graze"));
    EXPECT_EQ(anim->state("run")->effectiveWrapMode(), WrapMode::Once);  // the field's mode wins
    EXPECT_TRUE(ws::invokeByName(*anim, "Play", ws::Value("run")));
    EXPECT_TRUE(anim->isPlaying("run"));
    EXPECT_FALSE(anim->play("swim"));
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Warning, "Animation on 'Elk' has no clip 'swim'"), 1);
}

TEST_F(AnimationTest, BasedOnRenderersKeepsTimeButLeavesThePoseWhileUnseen) {
    slide("slide", 1, WrapMode::Loop, 0, 4);
    auto* anim = deer->addComponent<ws::Animation>();
    anim->cullingType = ws::AnimationCullingType::BasedOnRenderers;
    anim->clip = engine->assets().load<ws::AnimationClip>("slide");
    ASSERT_TRUE(anim->play());
    run(0.25);
    EXPECT_FLOAT_EQ(bodyX(), 1);
    anim->onBecameInvisible();
    run(0.25);
    EXPECT_FLOAT_EQ(bodyX(), 1);
    EXPECT_FLOAT_EQ(anim->state("slide")->time, 0.5f);
    anim->onBecameVisible();
    run(0.125);
    EXPECT_FLOAT_EQ(bodyX(), 2.5f);
}

// A renderer on a child decides: the pose stops while the camera looks away and the time runs on.
TEST_F(AnimationTest, BasedOnRenderersFollowsTheRenderersBelowIt) {
    engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
    engine->createObject("Main Camera")->addComponent<ws::Camera>();
    ws::Mesh cube;
    ws::MeshData box;
    ws::Mesh::primitive("cube", box);
    cube.setData(box);
    leg->addComponent<ws::MeshRenderer>()->mesh = ws::Ref<ws::Mesh>(&cube);
    deer->transform().setPosition({0, 0, 10});

    slide("slide", 1, WrapMode::Loop, 0, 4);
    auto* anim = deer->addComponent<ws::Animation>();
    anim->cullingType = ws::AnimationCullingType::BasedOnRenderers;
    anim->clip = engine->assets().load<ws::AnimationClip>("slide");
    ASSERT_TRUE(anim->play());
    run(0.25);
    EXPECT_FLOAT_EQ(bodyX(), 1);
    deer->transform().setPosition({0, 0, -10});
    run(0.5);  // one more frame moves it: what was seen shows at the next visibility pass
    EXPECT_FLOAT_EQ(bodyX(), 1.5f);
    EXPECT_FLOAT_EQ(anim->state("slide")->time, 0.75f);
    deer->transform().setPosition({0, 0, 10});
    run(0.375);  // seen again from the second frame on; the loop is at 1.125 s
    EXPECT_FLOAT_EQ(bodyX(), 0.5f);
}

// Far from every camera (the distance shortened by its zoom) the pose is written every second or
// fourth frame, always at the clip's current time, and the player tells ahead which frames those
// are; without a lod distance or near, every frame.
TEST_F(AnimationTest, PoseLodWritesFarPosesLessOftenAtTheCurrentTime) {
    engine->addModule(std::make_unique<ws::RenderModule>(ws::createNullRenderServer()));
    ws::Camera* cam = engine->createObject("Main Camera")->addComponent<ws::Camera>();
    slide("slide", 100, WrapMode::Loop, 0, 100);  // Body's x is the clip time
    auto* anim = deer->addComponent<ws::Animation>();
    anim->clip = engine->assets().load<ws::AnimationClip>("slide");
    ASSERT_TRUE(anim->play());

    struct Case {
        float distance, lod, fov, farClip;
        int writes;  // of 8 frames
    };
    const Case cases[] = {
        {200, 0, 60, 1000, 8},   // no lod distance
        {30, 50, 60, 1000, 8},   // near
        {80, 50, 60, 1000, 4},   // within twice the lod distance
        {150, 50, 60, 1000, 2},  // beyond it
        {150, 50, 10, 1000, 8},  // through a scope it counts as near
        {150, 50, 60, 100, 2},   // past the camera's far plane nothing sees it close
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.distance << " m, lod " << c.lod << ", fov " << c.fov);
        deer->transform().setPosition({0, 0, c.distance});
        anim->poseLodDistance = c.lod;
        cam->fieldOfView = c.fov;
        cam->farClipPlane = c.farClip;
        int writes = 0;
        for (int i = 0; i < 8; ++i) {
            const float before = bodyX();
            const bool due = anim->poseDue();
            engine->frame();
            if (i > 0) {
                EXPECT_EQ(bodyX() != before, due) << "told ahead, at the interval of the frame before";
            }
            if (bodyX() != before) {
                ++writes;
                EXPECT_FLOAT_EQ(bodyX(), anim->state("slide")->time) << "the pose is the current one";
            }
        }
        EXPECT_EQ(writes, c.writes);
    }
}

TEST_F(AnimationTest, RelativeTracksOffsetTheRestPoseAndMissingChildrenWarnOnce) {
    auto c = std::make_unique<ws::AnimationClip>();
    c->length = 1;
    c->wrapMode = WrapMode::Loop;
    ws::AnimationTrack& t = c->track("LegFL");  // found below Body by name
    t.relative = true;
    t.position = {{0, {0, 0.5f, 0}}};
    t.rotation = {{0, ws::Quat::euler(0, 90, 0)}};
    c->track("Ghost").position = {{0, {1, 1, 1}}};
    engine->assets().add(typeid(ws::AnimationClip), "offset", std::move(c));
    leg->transform().setLocalRotation(ws::Quat::euler(30, 0, 0));
    auto* anim = deer->addComponent<ws::Animation>();
    anim->clip = engine->assets().load<ws::AnimationClip>("offset");
    ASSERT_TRUE(anim->play());
    run(0.5);
    EXPECT_NEAR(leg->transform().localPosition().y, -0.5f, 1e-5f);
    EXPECT_LT(ws::angleBetween(leg->transform().localRotation(), ws::Quat::euler(30, 0, 0) * ws::Quat::euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Warning, "Animation on 'Deer': clip 'offset' animates 'Ghost', which it does not have"), 1);
}

}  // namespace

namespace {

TEST_F(AnimationTest, OnlyEnabledPlayersAreRegisteredAndAdvanced) {
    slide("slide", 1, WrapMode::Loop, 0, 4);
    auto* anim = deer->addComponent<ws::Animation>();
    anim->addClip(*engine->assets().load<ws::AnimationClip>("slide"));
    ASSERT_TRUE(anim->play("slide"));
    EXPECT_EQ(module->animationCount(), 1);
    run(0.25);
    EXPECT_FLOAT_EQ(bodyX(), 1);

    struct Step {
        const char* what;
        std::function<void()> off, on;
    };
    const Step steps[] = {
        {"disabled", [&] { anim->setEnabled(false); }, [&] { anim->setEnabled(true); }},
        {"inactive", [&] { deer->setActive(false); }, [&] { deer->setActive(true); }},
    };
    float x = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.off();
        EXPECT_EQ(module->animationCount(), 0);
        run(0.5);
        EXPECT_FLOAT_EQ(bodyX(), x) << "holds";
        s.on();
        EXPECT_EQ(module->animationCount(), 1);
        run(0.25);
        EXPECT_FLOAT_EQ(bodyX(), x += 1);
    }
    engine->destroy(anim);
    engine->frame();  // removed at the end of it
    EXPECT_EQ(module->animationCount(), 0);
    float held = bodyX();
    run(0.25);
    EXPECT_FLOAT_EQ(bodyX(), held);
}

TEST(AnimationModuleLate, PlayersEnabledBeforeTheModuleCameAreAdvancedToo) {
    ws::TypeRegistry types;
    ws::registerEngineTypes(types);
    ws::Engine engine(types);
    engine.setFixedFrameStep(0.125);
    engine.newScene("Late");
    ws::SceneObject* deer = engine.createObject("Deer");
    ws::SceneObject* body = engine.createObject("Body", deer);
    auto clip = std::make_unique<ws::AnimationClip>();
    clip->length = 1;
    clip->track("Body").position = {{0, {0, 0, 0}}, {1, {4, 0, 0}}};
    auto* anim = deer->addComponent<ws::Animation>();
    anim->addClip(*clip, "slide");
    anim->play("slide");
    auto* module = engine.addModule(std::make_unique<ws::AnimationModule>());
    EXPECT_EQ(module->animationCount(), 1);
    engine.frames(2);
    EXPECT_FLOAT_EQ(body->transform().localPosition().x, 1);
}

}  // namespace

namespace {

// A player binds its children by name once; one destroyed while it plays must be let go, and a
// new child of that name driven from then on, from its own rest pose.
TEST_F(AnimationTest, AChildReplacedWhileItPlaysIsBoundAgainByName) {
    slide("slide", 1, WrapMode::Loop, 0, 4);
    auto* anim = deer->addComponent<ws::Animation>();
    anim->addClip(*engine->assets().load<ws::AnimationClip>("slide"));
    ASSERT_TRUE(anim->play("slide"));
    run(0.25);
    ASSERT_FLOAT_EQ(bodyX(), 1);
    engine->destroy(body);
    engine->frame();  // gone at the end of it; the pose of the next frames has no Body to go to
    run(0.125);
    body = engine->createObject("Body", deer);
    body->transform().setLocalPosition({0, 5, 0});
    run(0.125);  // 0.625 s in
    EXPECT_FLOAT_EQ(bodyX(), 2.5f);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 0) << "the clip's keys, not the old pose";
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Warning, "Animation on 'Deer': clip 'slide' animates 'Body', which it does not have"), 1)
        << "warned once while it was missing";
}

}  // namespace

/*
 * Plays short generated sounds through the audio module on a null server and checks what reaches
 * that server: plays, settings, listener position, and sources and clips coming and going. Each
 * fixture test writes its own content folder, adds the module and loads a scene with a listener, a
 * radio that starts by itself and a silent click. Frames of 0.05 s advance the audio clock and
 * carry changed fields across. Listener volume and pause are static, so they are reset around each
 * test. The last tests build their own clips or engine to cover lifetimes and a module that is
 * absent or added late.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// A content folder with two clips: "beep" (0.5 s) and "blip" (0.1 s), one per test so that tests
// running side by side do not rewrite each other's files.
std::string makeContent() {
    // The running test's name makes the folder unique, so this may only be called while a test is
    // running, as it is from SetUp.
    fs::path dir = fs::path(WS_BINARY_DIR) / "test-data" / "audio-source" /
                   testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir / "sounds");
    std::string error;
    for (auto [name, seconds] : {std::pair{"beep", 0.5f}, std::pair{"blip", 0.1f}}) {
        // At 8000 samples a second, beep is 4000 samples and blip 800, all at a constant level.
        std::vector<float> s(size_t(seconds * 8000), 0.25f);
        // EXPECT and not ASSERT, because gtest's fatal checks need a function that returns void.
        EXPECT_TRUE(Wav::writeFile((dir / "sounds" / (std::string(name) + ".wav")).string(), WavData::fromMono(s, 8000), error))
            << error;
    }
    std::ofstream(dir / "build.json") << R"({ "scenes": [] })";
    return dir.string();
}

// Radio leaves playOnAwake at its default, which is on. At pitch 2 its 0.5 s clip lasts 0.25 s, or
// five frames, a figure the tests below count on. The two clips are named in the two accepted
// ways, bare and with the sounds folder in front.
const char* kScene = R"({
  "objects": [
    { "name": "Camera", "position": [0, 1, -5],
      "components": [ { "type": "AudioListener" } ] },
    { "name": "Radio", "position": [3, 0, 4],
      "components": [ { "type": "AudioSource", "fields": {
          "clip": "beep", "volume": 0.5, "pitch": 2, "spatialBlend": 1, "maxDistance": 80 } } ] },
    { "name": "Click", "components": [ { "type": "AudioSource", "fields": { "clip": "sounds/blip", "playOnAwake": false } } ] }
  ]
})";

// The module must be added and the content folder set before the scene loads, because Radio starts
// playing during the load and needs both its file and a server. The raw pointers belong to the
// engine: audio to its module, radio and click to the loaded scene, so they are good only as long
// as that scene is.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        AudioListener::setVolume(1);
        AudioListener::setPause(false);
        registerEngineTypes(types);
        engine = std::make_unique<Engine>(types);
        engine->setFixedFrameStep(0.05);
        engine->setContentDir(makeContent());
        audio = &engine->addModule(std::make_unique<AudioModule>(std::make_unique<NullAudio>()))->server();
        DataParseResult doc = parseJson(kScene);
        ASSERT_TRUE(doc.ok) << doc.error;
        ASSERT_TRUE(engine->loadSceneFromData("Sound", doc.data));
        radio = findObject("Radio")->getComponent<AudioSource>();
        click = findObject("Click")->getComponent<AudioSource>();
        ASSERT_TRUE(radio && click);
    }
    void TearDown() override {
        // One test freezes time and the scale is static, so it would otherwise carry over into the
        // next test.
        Time::setTimeScale(1);
        AudioListener::setVolume(1);
        AudioListener::setPause(false);
    }
    // Declared before the engine that is built on it, so it is destroyed after it.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    AudioServer* audio = nullptr;
    AudioSource* radio = nullptr;
    AudioSource* click = nullptr;
};

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheSceneAndLastsTheClipOverPitch) {
    ASSERT_EQ(audio->playHistory().size(), 1u);
    EXPECT_EQ(audio->playHistory()[0].clipName, "beep");
    EXPECT_FALSE(click->isPlaying()) << "playOnAwake off";
    EXPECT_TRUE(radio->isPlaying());
    ASSERT_TRUE(radio->clip);
    EXPECT_FLOAT_EQ(radio->clip->length(), 0.5f);
    EXPECT_EQ(radio->clip->frequency(), 8000);

    engine->frames(4);  // 0.2 s at pitch 2: 0.4 s of the clip
    EXPECT_TRUE(radio->isPlaying());
    EXPECT_NEAR(radio->time(), 0.4f, 1e-3f);
    // Six frames make 0.3 s, past the 0.25 s the sound lasts.
    engine->frames(2);
    EXPECT_FALSE(radio->isPlaying());
    // The message is only evaluated when the check fails, so the first line is not read from an
    // empty log.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines()[0].text;
}

TEST_F(AudioSourceTest, FieldsAndPositionReachTheServerEveryFrame) {
    // Read before any frame has run: the scene's values are on the server as soon as the source
    // is.
    AudioSourceSettings s = audio->settings(radio->serverSource());
    EXPECT_EQ(s.volume, 0.5f);
    EXPECT_EQ(s.pitch, 2.0f);
    EXPECT_EQ(s.spatialBlend, 1.0f);
    EXPECT_EQ(s.maxDistance, 80.0f);
    EXPECT_EQ(s.position, Vec3(3, 0, 4));

    radio->loop = true;
    radio->mute = true;
    radio->pitch = 0.5f;
    radio->object().transform().setPosition({-1, 2, 3});
    findObject("Camera")->transform().setPosition({7, 7, 7});
    // The changes above are plain field writes, and it is the frame that carries them to the
    // server. The settings were copied into s, so they have to be fetched again afterwards.
    engine->frame();
    s = audio->settings(radio->serverSource());
    // Mute sends a volume of 0 and leaves the source's own volume field alone.
    EXPECT_EQ(s.volume, 0.0f) << "muted";
    EXPECT_EQ(s.pitch, 0.5f);
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(s.position, Vec3(-1, 2, 3));
    EXPECT_EQ(audio->listenerPosition(), Vec3(7, 7, 7));
    EXPECT_TRUE(radio->isPlaying()) << "muted still plays";
}

TEST_F(AudioSourceTest, ListenerFollowsTheActiveOne) {
    SceneObject* other = engine->createObject("ActionCamera");
    other->transform().setPosition({50, 0, 0});
    auto* second = other->addComponent<AudioListener>();
    // Both listeners are enabled for a moment, but no frame runs in between, so the server only
    // gets the position of the one left on.
    findObject("Camera")->getComponent<AudioListener>()->setEnabled(false);
    engine->frame();
    EXPECT_EQ(audio->listenerPosition(), Vec3(50, 0, 0));
    second->setEnabled(false);
    findObject("Camera")->getComponent<AudioListener>()->setEnabled(true);
    engine->frame();
    EXPECT_EQ(audio->listenerPosition(), Vec3(0, 1, -5));
}

TEST_F(AudioSourceTest, OneShotsStopPauseAndDisable) {
    click->playOneShot(click->clip, 0.5f);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_TRUE(audio->playHistory().back().oneShot);
    EXPECT_FLOAT_EQ(audio->playHistory().back().volume, 0.5f);
    // Blip lasts 0.1 s, two frames, so a third leaves it finished. A one-shot counts for isPlaying
    // just as a normal play does.
    engine->frames(3);
    EXPECT_FALSE(click->isPlaying());

    radio->pause();
    EXPECT_FALSE(radio->isPlaying());
    float held = radio->time();
    // Ten frames are 0.5 s, twice what the whole sound needs, so a clock that ran on would show.
    // The three frames before the pause had left the radio mid-clip.
    engine->frames(10);
    EXPECT_EQ(radio->time(), held);
    radio->unPause();
    EXPECT_TRUE(radio->isPlaying());
    radio->stop();
    EXPECT_FALSE(radio->isPlaying());

    radio->play();
    radio->object().setActive(false);
    EXPECT_FALSE(radio->isPlaying()) << "a disabled source stops";
    radio->object().setActive(true);
    EXPECT_TRUE(radio->isPlaying()) << "and plays on awake again";

    // The id is taken first because the component is gone after the frame that carries out the
    // destruction. The server must have let go of the source by then.
    AudioSourceId id = radio->serverSource();
    engine->destroy(&radio->object());
    engine->frame();
    EXPECT_FALSE(audio->sourceExists(id));
}

TEST_F(AudioSourceTest, GlobalVolumeAndPauseHoldAcrossServersAndUseUnscaledTime) {
    AudioListener::setVolume(0.25f);
    AudioListener::setPause(true);
    // Volume and pause reach the server at once, without a frame in between.
    EXPECT_EQ(audio->masterVolume(), 0.25f);
    EXPECT_TRUE(audio->paused());
    float held = radio->time();
    engine->frames(20);
    EXPECT_EQ(radio->time(), held);
    EXPECT_TRUE(radio->isPlaying());

    // A module created afterwards takes over the global values, so its server does not start at
    // full volume and unpaused.
    AudioModule later(std::make_unique<NullAudio>());
    EXPECT_EQ(later.server().masterVolume(), 0.25f);
    EXPECT_TRUE(later.server().paused());
    // Neither value may stick as given: NaN leaves nothing behind that the next call cannot
    // replace, and 7 is limited to 1.
    AudioListener::setVolume(std::nanf(""));
    AudioListener::setVolume(7);
    EXPECT_EQ(AudioListener::volume(), 1.0f);

    // A frozen game still hears its sounds out: the audio clock is unscaled.
    AudioListener::setPause(false);
    Time::setTimeScale(0);
    // 0.5 s of frames against a sound of 0.25 s, which had been held at its start by the pause.
    engine->frames(10);
    EXPECT_FALSE(radio->isPlaying());
}

TEST_F(AudioSourceTest, BadClipsAreLoggedAndPlayNothing) {
    // A name that leads out of the sounds folder is turned down for the name itself, with a
    // message different from that of a file that cannot be opened.
    EXPECT_EQ(engine->assets().load<AudioClip>("../secrets"), nullptr);
    EXPECT_EQ(Log::count(LogLevel::Error, "Audio clip name '../secrets' is not a file in the sounds folder"), 1);
    EXPECT_EQ(engine->assets().load<AudioClip>("nothing"), nullptr);
    // Compares only the start of the third logged line. What follows the opening quote is left
    // open.
    EXPECT_EQ(Log::lines()[2].text.find("Audio clip cannot open '"), 0u) << Log::lines()[2].text;

    Log::clear();
    click->clip.reset();
    click->play();
    // A null one-shot has its own warning, separate from the one for a source whose clip field is
    // empty.
    click->playOneShot(nullptr);
    EXPECT_FALSE(click->isPlaying());
    EXPECT_EQ(Log::count(LogLevel::Warning, "AudioSource on 'Click' has no clip to play"), 1);
    EXPECT_EQ(Log::count(LogLevel::Warning, "AudioSource on 'Click' was given no clip for a one-shot"), 1);

}

TEST_F(AudioSourceTest, PositionsReachTheServerWhenASourceSoundsWhereverItMovedMeanwhile) {
    // Silent, moved, and read by someone else in between: it still starts where it is.
    click->object().transform().setPosition({9, 0, 0});
    // This frame passes while click is silent, and so does the next one. The move must still count
    // when the one-shot starts, with no further frame to deliver it.
    engine->frame();
    (void)click->object().transform().position();
    click->object().transform().setPosition({9, 1, 0});
    engine->frame();
    click->playOneShot(click->clip);
    EXPECT_EQ(audio->settings(click->serverSource()).position, Vec3(9, 1, 0));

    // Without looping the radio would end during these steps: two frames have gone by and four
    // more make 0.3 s, beyond its 0.25 s.
    radio->loop = true;
    for (float x : {1.0f, 2.0f, 3.0f}) {
        radio->object().transform().setPosition({x, 0, 0});
        (void)radio->object().transform().position();
        engine->frame();
        EXPECT_EQ(audio->settings(radio->serverSource()).position, Vec3(x, 0, 0));
    }
    // A field changed without any movement has to get through as well.
    radio->volume = 0.2f;
    engine->frame();
    EXPECT_FLOAT_EQ(audio->settings(radio->serverSource()).volume, 0.2f);
}

// A source holds a place on the server only while it is enabled, so the module's count drops and
// rises with it. The repeated loads then check that places are reused instead of piling up.
TEST_F(AudioSourceTest, SourcesLiveOnTheServerWhileEnabledAndNothingGrowsAcrossLoads) {
    auto* module = engine->module<AudioModule>();
    EXPECT_EQ(module->sourceCount(), 2);
    EXPECT_EQ(module->listenerCount(), 1);
    AudioSourceId before = click->serverSource();
    ASSERT_TRUE(audio->sourceExists(before));
    click->setEnabled(false);
    EXPECT_FALSE(audio->sourceExists(before)) << "a disabled source gives its server source back";
    EXPECT_EQ(module->sourceCount(), 1);
    click->setEnabled(true);
    EXPECT_TRUE(audio->sourceExists(click->serverSource()));

    DataParseResult doc = parseJson(kScene);
    for (int i = 0; i < 200; ++i) {
        // Looked up by name in each round, because a load replaces the scene's objects and the
        // radio and click pointers from SetUp no longer point to live components.
        AudioSourceId old = findObject("Radio")->getComponent<AudioSource>()->serverSource();
        ASSERT_TRUE(engine->loadSceneFromData("Sound", doc.data));
        engine->frame();
        EXPECT_FALSE(audio->sourceExists(old));
        AudioSourceId now = findObject("Radio")->getComponent<AudioSource>()->serverSource();
        ASSERT_TRUE(audio->sourceExists(now));
        // Two sources from the old scene and two from the new fit into indices 0 to 3. If old
        // places were not reused, the index would climb with the 200 loads.
        EXPECT_LT(now.index(), 4u) << "load " << i;
    }
    EXPECT_EQ(module->sourceCount(), 2);
    EXPECT_EQ(module->listenerCount(), 1);
    EXPECT_TRUE(Log::lines().empty()) << Log::lines()[0].text;
}

// A clip uploads its samples when a server first asks for its id, keeps that id for the server,
// and gives it back when the clip is destroyed. The inner block ends the first server's life while
// the clip lives on.
TEST(AudioClipLifetime, AClipIsFreedOnTheServerWithItsAssetAndNotAfterTheServer) {
    auto clip = std::make_unique<AudioClip>();
    clip->pcm = WavData::fromMono(std::vector<float>(100, 0.1f), 1000);
    AudioClipId id;
    {
        NullAudio audio;
        id = clip->idOn(audio);
        EXPECT_EQ(clip->idOn(audio), id) << "uploaded once";
        auto other = std::make_unique<AudioClip>();
        other->pcm = clip->pcm;
        AudioClipId otherId = other->idOn(audio);
        other.reset();
        EXPECT_FALSE(audio.clipExists(otherId));
        EXPECT_TRUE(audio.clipExists(id));
    }
    // This server may well get the same stack address as the one just destroyed, so an address
    // alone would not tell the clip that its old id is stale.
    NullAudio next;
    EXPECT_TRUE(bool(clip->idOn(next))) << "uploaded again to a new server";
    clip.reset();  // the first server is gone: nothing to call
}

// With no audio module there is no server to give out an id. Playing must then do nothing, with no
// warning, and the source must report silence, time 0 and an empty id.
TEST(AudioSourceWithoutModule, EverythingIsAQuietNoOp) {
    Log::clear();
    TypeRegistry types;
    registerEngineTypes(types);
    Engine engine(types);
    engine.newScene("Quiet");
    auto* src = engine.createObject("S")->addComponent<AudioSource>();
    AudioClip clip;
    clip.pcm = WavData::fromMono(std::vector<float>(100, 0.1f), 1000);
    src->clip = Ref<AudioClip>(&clip);
    src->play();
    src->playOneShot(&clip);
    engine.frame();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
    EXPECT_FALSE(bool(src->serverSource()));
    // The clip is a local declared after the engine and is destroyed first, so the source has to
    // drop its reference before that.
    src->clip.reset();
    EXPECT_TRUE(Log::lines().empty());
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

// Adding the module picks up components that were enabled earlier, and the source has its server
// id at once. The listener's position follows with the next frame.
TEST(AudioModuleLate, SourcesAndListenersEnabledBeforeItRegisterWithIt) {
    TypeRegistry types;
    registerEngineTypes(types);
    Engine engine(types);
    engine.newScene("Late");
    auto* src = engine.createObject("S")->addComponent<AudioSource>();
    SceneObject* ears = engine.createObject("Ears");
    ears->transform().setPosition({1, 2, 3});
    ears->addComponent<AudioListener>();
    auto* module = engine.addModule(std::make_unique<AudioModule>(std::make_unique<NullAudio>()));
    EXPECT_EQ(module->sourceCount(), 1);
    EXPECT_TRUE(module->server().sourceExists(src->serverSource()));
    engine.frame();
    EXPECT_EQ(module->server().listenerPosition(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace ws

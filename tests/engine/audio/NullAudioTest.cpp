/*
 * Drives the silent audio backend through its public calls and checks what a game can observe:
 * which sources play, how far along they are, which starts were recorded and what was logged. The
 * fixture gives each case one source holding a one-second clip. Time passes only through update,
 * so results depend on the steps a test takes and not on the wall clock. The log is shared by the
 * whole process, which is why the fixture clears it before a case counts lines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/NullAudio.h"
#include "engine/core/Log.h"

namespace ws {
namespace {

// A clip of `seconds` of silence at 1 kHz (length is all the null server cares about).
WavData silence(float seconds) {
    // Rounds rather than truncates, so a product that falls just under a whole number doesn't lose
    // a sample; 0.2 s gives 200.
    std::vector<float> s(size_t(std::lround(seconds * 1000.0f)), 0.0f);
    return WavData::fromMono(s, 1000);
}

class NullAudioTest : public testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        clip = audio.createClip(silence(1.0f), "one_second");
        src = audio.createSource();
        audio.setClip(src, clip);
    }
    // Steps the clock in frame-sized pieces, like the game loop does.
    void run(float seconds, float step = 0.01f) {
        // The number of steps is rounded, so 0.65 s in steps of 0.01 is 65 updates. A time that is
        // not a multiple of the step runs for the nearest multiple instead.
        for (int n = int(std::lround(seconds / step)); n > 0; --n) audio.update(step);
    }
    NullAudio audio;
    AudioClipId clip;
    AudioSourceId src;
};

TEST_F(NullAudioTest, PlaysForTheClipLengthScaledByPitch) {
    struct Case {
        float pitch, lastsSeconds;
    };
    // The cases share one source, so each relies on the one before it having ended and rewound to
    // 0.
    for (Case c : {Case{1.0f, 1.0f}, Case{2.0f, 0.5f}, Case{0.5f, 2.0f}}) {
        SCOPED_TRACE(c.pitch);
        audio.setPitch(src, c.pitch);
        audio.play(src);
        EXPECT_TRUE(audio.isPlaying(src));
        // Stops five steps short of the end so that float error added up over the updates can't
        // decide the result. At pitch 2 this is 0.45 s on the clock but 0.9 s into the clip:
        // playback time counts clip seconds, hence the factor below.
        run(c.lastsSeconds - 0.05f);
        EXPECT_TRUE(audio.isPlaying(src));
        EXPECT_NEAR(audio.playbackTime(src), (c.lastsSeconds - 0.05f) * c.pitch, 1e-3f);
        // Goes 0.05 s past the end. A source that finishes by itself reads as time 0, not as the
        // clip length.
        run(0.1f);
        EXPECT_FALSE(audio.isPlaying(src));
        EXPECT_EQ(audio.playbackTime(src), 0.0f);
    }
}

TEST_F(NullAudioTest, LoopWrapsAndStopRewinds) {
    audio.setLoop(src, true);
    audio.play(src);
    // Passes the end of the one-second clip twice, leaving 2.5 - 2 = 0.5 s.
    run(2.5f);
    EXPECT_TRUE(audio.isPlaying(src));
    EXPECT_NEAR(audio.playbackTime(src), 0.5f, 1e-3f);
    audio.stop(src);
    EXPECT_FALSE(audio.isPlaying(src));
    EXPECT_EQ(audio.playbackTime(src), 0.0f);
}

TEST_F(NullAudioTest, PauseHoldsAndPlayResumes) {
    audio.play(src);
    run(0.3f);
    audio.pause(src);
    EXPECT_FALSE(audio.isPlaying(src));
    EXPECT_TRUE(audio.isPaused(src));
    // Longer than the whole clip, so a pause that let the position creep on would be noticed.
    run(5.0f);
    EXPECT_NEAR(audio.playbackTime(src), 0.3f, 1e-3f);
    audio.play(src);
    EXPECT_TRUE(audio.isPlaying(src));
    EXPECT_FALSE(audio.isPaused(src));
    EXPECT_EQ(audio.playHistory().size(), 1u) << "a resume is not a new start";
    // Resuming at 0.3 s brings this to 0.95 s, just inside the clip; the next 0.1 s ends it.
    run(0.65f);
    EXPECT_TRUE(audio.isPlaying(src));
    run(0.1f);
    EXPECT_FALSE(audio.isPlaying(src));
    // The source has already run out, so pausing it must not leave a paused flag behind.
    audio.pause(src);
    EXPECT_FALSE(audio.isPaused(src)) << "nothing to hold";
}

TEST_F(NullAudioTest, GlobalPauseHoldsEverythingButTheClock) {
    AudioSourceId other = audio.createSource();
    audio.setClip(other, clip);
    audio.play(src);
    run(0.5f);
    audio.setPaused(true);
    audio.play(other);  // started while paused: waits
    // Three seconds would outlast both sources if they were still advancing, while the clock goes
    // on from 0.5 to 3.5.
    run(3.0f);
    EXPECT_NEAR(audio.time(), 3.5, 1e-3);
    EXPECT_TRUE(audio.isPlaying(src)) << "held, not stopped";
    EXPECT_TRUE(audio.isPlaying(other));
    EXPECT_NEAR(audio.playbackTime(src), 0.5f, 1e-3f);
    EXPECT_EQ(audio.playbackTime(other), 0.0f);
    audio.setPaused(false);
    // The first source had 0.5 s left and ends. The other starts its clip only now, so 0.4 s of it
    // remains.
    run(0.6f);
    EXPECT_FALSE(audio.isPlaying(src));
    EXPECT_TRUE(audio.isPlaying(other));
}

TEST_F(NullAudioTest, OneShotsSoundOverTheMainVoiceAndAreRecorded) {
    AudioClipId shortClip = audio.createClip(silence(0.2f), "blip");
    audio.setVolume(src, 0.5f);
    audio.setPitch(src, 2.0f);
    // The record holds source volume times scale: 0.5 * 0.8 = 0.4 here and 0.5 * 3 = 1.5 for the
    // next one.
    audio.playOneShot(src, shortClip, 0.8f);
    audio.playOneShot(src, clip, 3.0f);
    EXPECT_TRUE(audio.isPlaying(src));
    EXPECT_EQ(audio.clip(src), clip) << "a one-shot leaves the source's clip alone";
    // At pitch 2 the blip is over after 0.1 s and the long clip after 0.5 s. The source counts as
    // playing until its last one-shot ends, though play was never called on it.
    run(0.45f);
    EXPECT_TRUE(audio.isPlaying(src));  // the one-second clip at pitch 2
    run(0.1f);
    EXPECT_FALSE(audio.isPlaying(src));

    ASSERT_EQ(audio.playHistory().size(), 2u);
    const AudioPlayRecord& r = audio.playHistory()[0];
    EXPECT_EQ(r.source, src);
    EXPECT_EQ(r.clipName, "blip");
    EXPECT_TRUE(r.oneShot);
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
    EXPECT_FLOAT_EQ(r.pitch, 2.0f);
    EXPECT_FLOAT_EQ(audio.playHistory()[1].volume, 1.5f) << "scales above 1 are kept";

    audio.playOneShot(src, clip);
    audio.stop(src);
    EXPECT_FALSE(audio.isPlaying(src)) << "stop silences one-shots too";
    audio.clearPlayHistory();
    EXPECT_TRUE(audio.playHistory().empty());
}

TEST_F(NullAudioTest, SettingsAreClampedIntoRange) {
    AudioSourceSettings s;
    s.volume = 2.0f;
    s.pitch = std::nanf("");
    s.spatialBlend = -1.0f;
    s.minDistance = 10.0f;
    s.maxDistance = 5.0f;
    s.position = {1.0f, INFINITY, 3.0f};
    // Each field is repaired by itself: the NaN pitch becomes 1, only the infinite y becomes 0,
    // and the far distance is raised to meet the near one.
    audio.setSettings(src, s);
    AudioSourceSettings got = audio.settings(src);
    EXPECT_EQ(got.volume, 1.0f);
    EXPECT_EQ(got.pitch, 1.0f);
    EXPECT_EQ(got.spatialBlend, 0.0f);
    EXPECT_EQ(got.maxDistance, 10.0f);
    EXPECT_EQ(got.position, Vec3(1.0f, 0.0f, 3.0f));
    audio.setPitch(src, -4.0f);
    EXPECT_EQ(audio.settings(src).pitch, 0.01f);
    audio.setPitch(src, 100.0f);
    EXPECT_EQ(audio.settings(src).pitch, 10.0f);

    audio.setMasterVolume(-1.0f);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    // A quaternion of length 2 is normalized on the way in, so this one reads back as the
    // identity.
    audio.setListener({1, 2, 3}, Quat{0, 0, 0, 2});
    EXPECT_EQ(audio.listenerPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(audio.listenerRotation(), Quat::identity());
    // A NaN or negative step leaves the clock where it was. Like the clamping above, it writes
    // nothing to the log.
    audio.update(std::nanf(""));
    audio.update(-1.0f);
    EXPECT_EQ(audio.time(), 0.0);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(NullAudioTest, BadIdsAndMissingClipsAreLoggedAndIgnored) {
    AudioSourceId empty = audio.createSource();
    audio.play(empty);
    EXPECT_FALSE(audio.isPlaying(empty));
    EXPECT_EQ(Log::count(LogLevel::Warning, "Audio source " + audioIdText(empty) + " has no clip to play"), 1);

    AudioSourceId stale = audio.createSource();
    audio.destroySource(stale);
    EXPECT_FALSE(audio.sourceExists(stale));
    // An id pairs a slot index with a generation, so an old id can't reach the source that later
    // takes over its slot.
    AudioSourceId fresh = audio.createSource();
    EXPECT_EQ(fresh.index(), stale.index()) << "the slot is reused";
    EXPECT_NE(fresh, stale) << "under a new generation";
    audio.play(stale);
    EXPECT_EQ(Log::count(LogLevel::Error, "Audio play: unknown source " + audioIdText(stale)), 1);
    EXPECT_FALSE(audio.isPlaying(stale));
    // Reads through a dead id answer with defaults.
    EXPECT_EQ(audio.settings(stale), AudioSourceSettings{});

    Log::clear();
    audio.stop(AudioSourceId{});  // "none" is quietly ignored
    audio.destroyClip(AudioClipId{});
    EXPECT_TRUE(Log::lines().empty());

    WavData bad;
    bad.channels = 3;
    bad.bytes.resize(12);
    EXPECT_FALSE(bool(audio.createClip(bad, "surround")));
    EXPECT_EQ(Log::count(LogLevel::Error, "Audio clip 'surround' has 3 channels; only mono and stereo are supported"),
              1);
}

TEST_F(NullAudioTest, DestroyingAClipSilencesItsSources) {
    // Both the main voice and a one-shot use the clip, so destroying it has to end both.
    audio.play(src);
    audio.playOneShot(src, clip);
    audio.destroyClip(clip);
    EXPECT_FALSE(audio.clipExists(clip));
    EXPECT_FALSE(audio.isPlaying(src));
    // The source gives up its clip id as well, so it does not go on naming a destroyed clip.
    EXPECT_FALSE(bool(audio.clip(src)));
    EXPECT_EQ(audio.clipLength(clip), 0.0f);
    EXPECT_EQ(audio.clipName(clip), "");
}

}  // namespace
}  // namespace ws

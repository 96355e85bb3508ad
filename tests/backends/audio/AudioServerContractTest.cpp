// What the game relies on from every AudioServer, run on the silent server and on OpenAL (a
// loopback device, so no sound card or driver is needed). Time goes by in 10 ms steps: the silent
// server counts them, the loopback device mixes them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

#include "engine/audio/NullAudio.h"
#include "engine/backends/OpenAlAudio.h"
#include "engine/core/Log.h"

namespace ws {
namespace {

// One step is 22050 * 0.01 = 220.5 frames, cut to 220 when the mix buffer is sized, so the
// loopback device runs a fraction of a percent behind the nominal time. The tolerances on playback
// times cover that.
constexpr int kRate = 22050;
constexpr float kStep = 0.01f;

// Holds a factory rather than a server, so that each test starts with a new one.
struct ServerKind {
    const char* name;
    std::function<std::unique_ptr<AudioServer>()> make;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const ServerKind& k, std::ostream* os) { *os << k.name; }

class AudioServerContract : public ::testing::TestWithParam<ServerKind> {
protected:
    void SetUp() override {
        Log::clear();
        audio = GetParam().make();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `audio`
        // without checking it.
        ASSERT_TRUE(audio) << "no " << GetParam().name << " server";
        // Stays null for the silent server, which is how run() knows there is nothing to mix. It
        // points into the object that `audio` owns.
        loopback = dynamic_cast<OpenAlAudio*>(audio.get());
    }

    /// A tone of `seconds`, loud enough to be heard in the loopback mix.
    AudioClipId clip(float seconds, const char* name = "tone") {
        // Rounded, not cut, so that a product just below a whole number does not lose a sample;
        // 0.4 s gives 8820.
        std::vector<float> s(size_t(std::lround(seconds * kRate)));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / kRate);
        AudioClipId id = audio->createClip(WavData::fromMono(s, kRate), name);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(bool(id));
        return id;
    }
    AudioSourceId sourceWith(AudioClipId c) {
        AudioSourceId s = audio->createSource();
        EXPECT_TRUE(bool(s));
        audio->setClip(s, c);
        return s;
    }

    // Advances in whole steps, mixing first and then updating, so the server's update sees voices
    // that ended within that step. The step count is rounded because a float quotient such as 0.3
    // / 0.01 may land just under 30.
    void run(float seconds) {
        std::vector<int16_t> mix(size_t(kRate * kStep) * 2);
        for (int n = int(std::lround(seconds / kStep)); n > 0; --n) {
            if (loopback) loopback->renderLoopback(mix, int(mix.size() / 2));
            audio->update(kStep);
        }
    }

    std::unique_ptr<AudioServer> audio;
    OpenAlAudio* loopback = nullptr;
};

TEST_P(AudioServerContract, APlayLastsTheClipOverThePitchThenStops) {
    AudioSourceId s = sourceWith(clip(0.4f));
    struct Case {
        float pitch, stillPlayingAt, stoppedBy;
    };
    // The 0.4 s clip lasts 0.4 s at pitch 1, 0.2 s at pitch 2 and 0.8 s at pitch 0.5; each pair of
    // times lies on either side of that end. The same source is used again, so each pass also
    // shows that a finished source can be restarted.
    for (Case c : {Case{1.0f, 0.3f, 0.5f}, Case{2.0f, 0.15f, 0.25f}, Case{0.5f, 0.7f, 0.9f}}) {
        SCOPED_TRACE(c.pitch);
        audio->setPitch(s, c.pitch);
        EXPECT_FLOAT_EQ(audio->settings(s).pitch, c.pitch);
        EXPECT_FALSE(audio->isPlaying(s));
        audio->play(s);
        EXPECT_TRUE(audio->isPlaying(s));
        run(c.stillPlayingAt);
        EXPECT_TRUE(audio->isPlaying(s));
        // Playback time counts seconds of the clip, not of the clock: at pitch 2, 0.15 s of
        // running gives 0.3.
        EXPECT_NEAR(audio->playbackTime(s), c.stillPlayingAt * c.pitch, 0.03f);
        run(c.stoppedBy - c.stillPlayingAt);
        EXPECT_FALSE(audio->isPlaying(s));
        EXPECT_EQ(audio->playbackTime(s), 0.0f);
    }
    // The streamed message is evaluated only when the check fails, so element 0 exists whenever it
    // is read.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines()[0].text;
}

TEST_P(AudioServerContract, LoopKeepsPlayingUntilStopped) {
    AudioSourceId s = sourceWith(clip(0.2f));
    audio->setLoop(s, true);
    audio->play(s);
    run(0.5f);
    EXPECT_TRUE(audio->isPlaying(s));
    // After 0.5 s a 0.2 s loop is in its third round, so the time must have wrapped, not kept
    // growing.
    EXPECT_LT(audio->playbackTime(s), 0.2f);
    audio->stop(s);
    EXPECT_FALSE(audio->isPlaying(s));
    EXPECT_EQ(audio->playbackTime(s), 0.0f);
}

TEST_P(AudioServerContract, PauseHoldsAndPlayResumesWhereItWas) {
    AudioSourceId s = sourceWith(clip(0.5f));
    audio->play(s);
    run(0.2f);
    audio->pause(s);
    EXPECT_FALSE(audio->isPlaying(s));
    EXPECT_TRUE(audio->isPaused(s));
    // Longer than the whole clip, so a pause that let time run on would be seen to end the sound.
    run(1.0f);
    EXPECT_NEAR(audio->playbackTime(s), 0.2f, 0.03f);
    audio->play(s);
    EXPECT_FALSE(audio->isPaused(s));
    EXPECT_TRUE(audio->isPlaying(s));
    EXPECT_EQ(audio->playHistory().size(), 1u) << "a resume is not a new start";
    // Brings the 0.5 s clip to 0.4 s, still playing; the next 0.2 s takes it past its end.
    run(0.2f);
    EXPECT_TRUE(audio->isPlaying(s));
    run(0.2f);
    EXPECT_FALSE(audio->isPlaying(s));
}

TEST_P(AudioServerContract, OneShotsSoundOverTheSourceAndStopWithIt) {
    AudioClipId longClip = clip(1.0f, "long");
    AudioClipId blip = clip(0.1f, "blip");
    AudioSourceId s = sourceWith(longClip);
    audio->setVolume(s, 0.5f);
    audio->playOneShot(s, blip, 0.5f);
    EXPECT_TRUE(audio->isPlaying(s));
    EXPECT_EQ(audio->clip(s), longClip) << "a one-shot leaves the source's clip alone";
    ASSERT_EQ(audio->playHistory().size(), 1u);
    EXPECT_TRUE(audio->playHistory()[0].oneShot);
    EXPECT_EQ(audio->playHistory()[0].clipName, "blip");
    // The history holds the product of the source's volume and the one-shot's own: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(audio->playHistory()[0].volume, 0.25f);
    run(0.2f);
    EXPECT_FALSE(audio->isPlaying(s)) << "the one-shot ended and the source never played";

    audio->play(s);
    audio->playOneShot(s, blip);
    audio->stop(s);
    EXPECT_FALSE(audio->isPlaying(s)) << "stop silences one-shots too";
    // Runs on a little to show that neither sound comes back after the stop.
    run(0.05f);
    EXPECT_FALSE(audio->isPlaying(s));
}

TEST_P(AudioServerContract, VolumesAreClampedAndTheGlobalVolumeIsKept) {
    AudioSourceId s = sourceWith(clip(0.1f));
    // The range is 0 to 1 for the source's volume and for the master volume alike: 2 becomes 1 and
    // -1 becomes 0.
    for (auto [set, got] : {std::pair{0.3f, 0.3f}, std::pair{2.0f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
        audio->setVolume(s, set);
        EXPECT_FLOAT_EQ(audio->settings(s).volume, got);
        audio->setMasterVolume(set);
        EXPECT_FLOAT_EQ(audio->masterVolume(), got);
    }
    // The last pass left both volumes at 0. Only the master is restored, so the source below plays
    // at volume 0.
    audio->setMasterVolume(1.0f);
    audio->play(s);
    EXPECT_TRUE(audio->isPlaying(s)) << "a silent source still plays";
}

TEST_P(AudioServerContract, GlobalPauseHoldsEverySoundAndSoundsStartedUnderIt) {
    AudioClipId c = clip(0.3f);
    AudioSourceId first = sourceWith(c);
    AudioSourceId late = sourceWith(c);
    audio->play(first);
    run(0.1f);
    audio->setPaused(true);
    EXPECT_TRUE(audio->paused());
    audio->play(late);
    run(1.0f);
    EXPECT_TRUE(audio->isPlaying(first)) << "held, not stopped";
    EXPECT_TRUE(audio->isPlaying(late));
    EXPECT_NEAR(audio->playbackTime(first), 0.1f, 0.03f);
    EXPECT_NEAR(audio->playbackTime(late), 0.0f, 0.03f);
    audio->setPaused(false);
    // Both clips last 0.3 s. The first had 0.1 s behind it and passes its end, while the late one
    // starts from zero here and has 0.05 s left.
    run(0.25f);
    EXPECT_FALSE(audio->isPlaying(first));
    EXPECT_TRUE(audio->isPlaying(late));
    run(0.1f);
    EXPECT_FALSE(audio->isPlaying(late));
}

TEST_P(AudioServerContract, StaleIdsAreRefusedAndSlotsAreReused) {
    AudioClipId c = clip(0.5f);
    AudioSourceId stale = sourceWith(c);
    audio->destroySource(stale);
    EXPECT_FALSE(audio->sourceExists(stale));
    AudioSourceId fresh = sourceWith(c);
    EXPECT_EQ(fresh.index(), stale.index()) << "the slot is reused";
    // The index is equal but the ids are not, so an id carries more than its slot; that is what
    // lets the server tell an old id from the new owner of the slot.
    EXPECT_NE(fresh, stale);

    // Cleared so that the count covers only the calls made with the stale id.
    Log::clear();
    audio->play(stale);
    audio->setVolume(stale, 0.1f);
    EXPECT_EQ(Log::count(LogLevel::Error, "Audio play: unknown source " + audioIdText(stale)), 1);
    EXPECT_FALSE(audio->isPlaying(stale));
    EXPECT_FALSE(audio->isPlaying(fresh)) << "the stale id did not reach the new source";
    EXPECT_EQ(audio->settings(fresh).volume, 1.0f);

    AudioClipId gone = clip(0.1f, "gone");
    audio->destroyClip(gone);
    EXPECT_FALSE(audio->clipExists(gone));
    AudioClipId next = clip(0.2f, "next");
    EXPECT_EQ(next.index(), gone.index());
    // The slot now belongs to "next", yet the old id must read as an empty name and zero length,
    // not as the new clip's values.
    EXPECT_EQ(audio->clipName(gone), "");
    EXPECT_EQ(audio->clipLength(gone), 0.0f);
    Log::clear();
    audio->setClip(fresh, gone);
    EXPECT_EQ(Log::count(LogLevel::Error, "Audio setClip: unknown clip " + audioIdText(gone)), 1);

    // Sources and clips made and freed over and over keep using the same few slots.
    for (int i = 0; i < 500; ++i) {
        // At most two sources and three clips exist at once in this loop, so the indices stay
        // below 4 only if freed slots are taken again. Each source is destroyed while it is
        // playing.
        AudioSourceId s = sourceWith(next);
        audio->play(s);
        audio->destroySource(s);
        audio->destroyClip(clip(0.01f, "brief"));
    }
    AudioSourceId last = audio->createSource();
    EXPECT_LT(last.index(), 4u);
    EXPECT_LT(clip(0.01f, "last").index(), 4u);
}

TEST_P(AudioServerContract, DestroyingAClipSilencesItsSources) {
    AudioClipId c = clip(0.5f);
    AudioSourceId s = sourceWith(c);
    audio->play(s);
    // The clip is in use twice, as the source's own sound and as a one-shot, and destroying it
    // must end both and clear the source's clip.
    audio->playOneShot(s, c);
    audio->destroyClip(c);
    EXPECT_FALSE(audio->isPlaying(s));
    EXPECT_FALSE(bool(audio->clip(s)));
    run(0.05f);
    EXPECT_FALSE(audio->isPlaying(s));
}

// Runs each test above once per server. The last argument names the runs, and GoogleTest accepts
// only letters, digits and underscores there, so the kind names must keep to those.
INSTANTIATE_TEST_SUITE_P(Servers, AudioServerContract,
                         ::testing::Values(ServerKind{"Null", [] { return std::unique_ptr<AudioServer>(new NullAudio); }},
                                           ServerKind{"OpenAlLoopback",
                                                      []() -> std::unique_ptr<AudioServer> {
                                                          return createOpenAlLoopbackAudio(kRate);
                                                      }}),
                         [](const ::testing::TestParamInfo<ServerKind>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ws

/*
 * Checks the OpenAL server by the samples it mixes, not just by the state it reports. Most tests
 * make a sine tone, play it on a loopback device, render a stretch of stereo output and measure
 * its pitch, length and loudness per side. Rendering is what moves the sound forward, so state is
 * checked after a render of known length. The last test instead opens the default server and
 * accepts either a real device or the silent fallback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/backends/OpenAlAudio.h"
#include "engine/core/Log.h"

namespace ws {
namespace {

constexpr int kRate = 44100;
// Output is dithered, so silence is a few LSBs of noise: compare against a level, never zero.
constexpr int kThreshold = 1500;

// Makes a mono sine. At the default amplitude it peaks near 16000 in 16-bit samples, far above
// kThreshold.
WavData tone(float hz, float seconds, float amplitude = 0.5f) {
    std::vector<float> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * float(i) / kRate);
    return WavData::fromMono(s, kRate);
}

// Measurements of one rendered buffer. `first` stays -1 when no frame exceeds the threshold, and
// then the length and the frequency are 0.
struct Analysis {
    int first = -1, last = -1;  // frames where the signal first and last exceeds the threshold
    double hz = 0;              // full cycles (with hysteresis) over that span
    double rmsLeft = 0, rmsRight = 0;
    int peak = 0;
    // Both end frames belong to the span, hence the + 1.
    double seconds() const { return first < 0 ? 0.0 : double(last - first + 1) / kRate; }
};

// Takes interleaved left and right samples and must get at least one frame, since the levels are
// divided by the frame count.
Analysis analyse(const std::vector<int16_t>& stereo) {
    Analysis a;
    bool low = false;
    int cycles = 0;
    size_t frames = stereo.size() / 2;
    for (size_t f = 0; f < frames; ++f) {
        int l = stereo[2 * f], r = stereo[2 * f + 1];
        a.rmsLeft += double(l) * l;
        a.rmsRight += double(r) * r;
        int m = std::max(std::abs(l), std::abs(r));
        a.peak = std::max(a.peak, m);
        if (m > kThreshold) {
            if (a.first < 0) a.first = int(f);
            a.last = int(f);
        }
        int s = l + r;
        // A cycle counts only when the sum rises above the threshold after falling below its
        // negative, so noise around zero adds nothing. The tone's first rise is not counted: 220
        // Hz over 0.5 s is 110 cycles, counted as 109, which gives about 218 Hz. The tests'
        // tolerances allow for that.
        if (s < -kThreshold) low = true;
        if (s > kThreshold && low) {
            low = false;
            ++cycles;
        }
    }
    // The levels are taken over the whole buffer, silence included, so compare them only between
    // buffers filled to the same extent.
    a.rmsLeft = std::sqrt(a.rmsLeft / double(frames));
    a.rmsRight = std::sqrt(a.rmsRight / double(frames));
    if (a.first >= 0) a.hz = cycles / a.seconds();
    return a;
}

class OpenAlLoopback : public testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        audio = createOpenAlLoopbackAudio(kRate);
        ASSERT_TRUE(audio) << "loopback device unavailable";
        src = audio->createSource();
        ASSERT_TRUE(bool(src));
    }
    // Mixes the whole stretch in one call and then updates the server by the same time; 0.1 s
    // gives 4410 frames, or 8820 samples.
    std::vector<int16_t> render(float seconds) {
        int frames = int(seconds * kRate);
        std::vector<int16_t> out(size_t(frames) * 2);
        EXPECT_TRUE(audio->renderLoopback(out, frames));
        audio->update(seconds);
        return out;
    }
    std::unique_ptr<OpenAlAudio> audio;
    AudioSourceId src;
};

TEST_F(OpenAlLoopback, HalfPitchPlaysAnOctaveLowerForTwiceAsLong) {
    EXPECT_STREQ(audio->name(), "openal-loopback");
    EXPECT_EQ(audio->sampleRate(), kRate);
    AudioClipId clip = audio->createClip(tone(440.0f, 0.25f), "a440");
    ASSERT_TRUE(bool(clip));
    audio->setClip(src, clip);
    audio->setPitch(src, 0.5f);
    audio->play(src);
    EXPECT_TRUE(audio->isPlaying(src));

    // One second is longer than the sound at either pitch, so its end lies inside the buffer and
    // can be measured. At pitch 0.5 the 0.25 s tone lasts 0.5 s, at pitch 2 it lasts 0.125 s.
    Analysis a = analyse(render(1.0f));
    EXPECT_NEAR(a.hz, 220.0, 3.0);
    EXPECT_NEAR(a.seconds(), 0.5, 0.01);
    EXPECT_LT(a.first, kRate / 100) << "starts at once";
    EXPECT_FALSE(audio->isPlaying(src));

    audio->setPitch(src, 2.0f);
    audio->play(src);
    a = analyse(render(1.0f));
    EXPECT_NEAR(a.hz, 880.0, 8.0);
    EXPECT_NEAR(a.seconds(), 0.125, 0.01);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(OpenAlLoopback, SpatialSoundPansToTheListenersSide) {
    AudioClipId clip = audio->createClip(tone(300.0f, 0.3f), "hum");
    audio->setClip(src, clip);
    audio->setPosition(src, {3.0f, 0.0f, 0.0f});  // +x is the listener's right

    struct Case {
        const char* what;
        float blend;
        float listenerYaw;
        int louder;  // -1 left, 0 even, +1 right
    };
    // The source stays at +x throughout. Turning the listener by 180 degrees puts it on the left,
    // and blend 0 makes the position count for nothing.
    for (Case c : {Case{"3D, facing +z", 1.0f, 0.0f, +1}, Case{"3D, turned round", 1.0f, 180.0f, -1},
                   Case{"2D", 0.0f, 0.0f, 0}}) {
        SCOPED_TRACE(c.what);
        audio->setSpatialBlend(src, c.blend);
        audio->setListener({}, Quat::euler(0.0f, c.listenerYaw, 0.0f));
        audio->play(src);
        // Shorter than the 0.3 s clip, so the tone lasts through the buffer.
        Analysis a = analyse(render(0.2f));
        ASSERT_GT(a.peak, kThreshold);
        double ratio = a.rmsRight / a.rmsLeft;
        if (c.louder > 0) {
            EXPECT_GT(ratio, 2.0);
        } else if (c.louder < 0) {
            EXPECT_LT(ratio, 0.5);
        } else {
            EXPECT_NEAR(ratio, 1.0, 0.05);
        }
        audio->stop(src);
    }

    // Distance fall-off: the same sound 30 m ahead is far quieter than at 1 m.
    audio->setListener({}, Quat::identity());
    // The last case left the blend at 0, where distance would have no effect.
    audio->setSpatialBlend(src, 1.0f);
    audio->setPosition(src, {0.0f, 0.0f, 1.0f});
    audio->play(src);
    double near = analyse(render(0.2f)).rmsLeft;
    audio->setPosition(src, {0.0f, 0.0f, 30.0f});
    audio->play(src);
    double far = analyse(render(0.2f)).rmsLeft;
    EXPECT_LT(far, near / 10.0);
}

TEST_F(OpenAlLoopback, GlobalPauseAndVolumeSilenceTheMix) {
    AudioClipId clip = audio->createClip(tone(500.0f, 1.0f), "long");
    audio->setClip(src, clip);
    audio->play(src);
    EXPECT_GT(analyse(render(0.1f)).peak, kThreshold);

    audio->setPaused(true);
    AudioSourceId late = audio->createSource();
    audio->setClip(late, clip);
    audio->play(late);  // started under the pause: waits
    render(0.05f);  // the mixer fades a paused voice out over a few dozen frames
    EXPECT_LT(analyse(render(0.25f)).peak, kThreshold);
    EXPECT_TRUE(audio->isPlaying(src));
    EXPECT_TRUE(audio->isPlaying(late));
    // Only the 0.1 s before the pause counts. The later render adds 0.1 s to this source and
    // brings the late one from 0 to 0.1 s.
    EXPECT_NEAR(audio->playbackTime(src), 0.1f, 0.01f);

    audio->setPaused(false);
    EXPECT_GT(analyse(render(0.1f)).peak, kThreshold);
    EXPECT_NEAR(audio->playbackTime(src), 0.2f, 0.01f);
    EXPECT_NEAR(audio->playbackTime(late), 0.1f, 0.01f);

    audio->pause(src);
    // Switching the global pause on and off must not resume a source that was paused by itself.
    audio->setPaused(true);
    audio->setPaused(false);
    EXPECT_TRUE(audio->isPaused(src)) << "an own pause outlasts the global one";
    EXPECT_FALSE(audio->isPlaying(src));
    audio->stop(late);

    audio->play(src);  // resumes
    // The late source is stopped and the 1 s clip only gets to 0.45 s by the end of the test, so
    // the silence measured here comes from the volume, not from a sound running out.
    audio->setMasterVolume(0.0f);
    render(0.05f);  // gain changes are ramped, not stepped
    EXPECT_LT(analyse(render(0.1f)).peak, kThreshold);
    audio->setMasterVolume(1.0f);
    EXPECT_GT(analyse(render(0.1f)).peak, kThreshold);
}

TEST_F(OpenAlLoopback, OneShotsMixOverTheSourceAndAreReclaimed) {
    AudioClipId blip = audio->createClip(tone(1000.0f, 0.05f), "blip");
    // Starts five more one-shots than the limit. The history must list them all and the log must
    // stay empty, and as they start together the mix lasts no longer than a single blip.
    for (int i = 0; i < OpenAlAudio::kMaxOneShots + 5; ++i) audio->playOneShot(src, blip, 0.5f);
    EXPECT_TRUE(audio->isPlaying(src));
    Analysis a = analyse(render(0.2f));
    EXPECT_GT(a.peak, kThreshold);
    EXPECT_NEAR(a.seconds(), 0.05, 0.01);
    EXPECT_FALSE(audio->isPlaying(src));
    EXPECT_EQ(audio->playHistory().size(), size_t(OpenAlAudio::kMaxOneShots + 5));

    // Stopped before anything is rendered, so none of the blip may reach the buffer.
    audio->playOneShot(src, blip);
    audio->stop(src);
    EXPECT_LT(analyse(render(0.1f)).peak, kThreshold);

    // A clip in use can be destroyed: its voices stop first.
    audio->setClip(src, blip);
    audio->play(src);
    audio->playOneShot(src, blip);
    audio->destroyClip(blip);
    EXPECT_FALSE(audio->isPlaying(src));
    EXPECT_LT(analyse(render(0.1f)).peak, kThreshold);
    EXPECT_TRUE(Log::lines().empty());
}

// Passes on machines with and without a sound device: the server's name tells which one was made,
// and the number of warnings must agree with it.
TEST(OpenAlAudio, WithoutADeviceFallsBackToSilenceWithOneWarning) {
    Log::clear();
    std::unique_ptr<AudioServer> audio = createOpenAlAudio();
    ASSERT_TRUE(audio);
    int warnings = Log::count(LogLevel::Warning, "No sound device; running silent");
    if (std::strcmp(audio->name(), "null") == 0) {
        EXPECT_EQ(warnings, 1);
        // The warning must be the only line logged, not just appear once.
        EXPECT_EQ(Log::lines().size(), 1u);
    } else {
        EXPECT_STREQ(audio->name(), "openal");
        EXPECT_EQ(warnings, 0);
    }
    // Either way the server works.
    AudioSourceId s = audio->createSource();
    audio->setClip(s, audio->createClip(tone(440.0f, 0.1f), "t"));
    audio->play(s);
    EXPECT_TRUE(audio->isPlaying(s));
}

}  // namespace
}  // namespace ws

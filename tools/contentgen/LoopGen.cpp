/*
 * Renders three looping clips by one scheme: synthesise kOverlap seconds more than the loop needs,
 * filter, fold the surplus over the start, then normalise. The filter has to run before the fold,
 * because its start-up from zero state would otherwise leave a step at the seam. Normalising comes
 * last since both earlier steps change the peak. The fades in finish are set to 0, as a fade would
 * be heard as a dip on each repeat.
 */
#include "LoopGen.h"

#include <algorithm>
#include <cmath>

namespace ws::contentgen {

namespace {
// Seconds rendered beyond the loop and folded away again: the wind is made 13.5 s long and ends up
// 12 s.
constexpr float kOverlap = 1.5f;

// Equal temperament: 12 gives 880 Hz and -12 gives 220 Hz.
float noteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f); }

// A soft tone: a few harmonics falling away, a slow attack and a long release.
void mixTone(Signal& s, float at, float hz, float length, float gain, float attack, float brightness) {
    // Never lengthens `s`; a note running past the end is cut. The extra 1.5 s holds the release,
    // which has fallen to about 2% by then (exp(-3.75)).
    const size_t from = sampleAt(at), to = std::min(s.size(), sampleAt(at + length + 1.5f));
    for (size_t i = from; i < to; ++i) {
        const float t = timeOf(i) - at;
        float env = t < attack ? t / attack : (t < length ? 1.0f : std::exp(-(t - length) / 0.4f));
        // A slow decay over the whole note, down to about 72% when the release begins.
        env *= std::exp(-t / (length * 3.0f));
        float v = 0;
        for (int h = 1; h <= 3; ++h) v += std::pow(brightness, float(h - 1)) * std::sin(kTwoPi * hz * float(h) * t);
        s[i] += gain * env * v;
    }
}
}  // namespace

void foldIntoLoop(Signal& s, float overlapSeconds) {
    const size_t n = sampleAt(overlapSeconds);
    if (n == 0 || s.size() <= 2 * n) return;
    // The loop's last sample is body - 1, and the start it wraps to begins almost entirely as
    // s[body], the sample that originally followed.
    const size_t body = s.size() - n;
    for (size_t i = 0; i < n; ++i) {
        // Half-sample offsets keep the weights symmetric: n = 4 gives u = 0.125, 0.375, 0.625,
        // 0.875. The squared sine and cosine weights add up to 1.
        const float u = (float(i) + 0.5f) / float(n);
        s[i] = s[i] * std::sin(u * kTwoPi / 4) + s[body + i] * std::cos(u * kTwoPi / 4);
    }
    s.resize(body);
}

Signal snowWind(Rng& rng) {
    const float seconds = 12.0f + kOverlap;
    Signal s = silence(seconds);
    const Signal gust = wander(s.size(), 0.25f, rng), whistle = wander(s.size(), 0.6f, rng);
    Biquad body = Biquad::make(Biquad::Kind::BandPass, 400, 0.8f),
           high = Biquad::make(Biquad::Kind::BandPass, 1200, 4.0f);
    OnePole rumble = OnePole::at(90);
    for (size_t i = 0; i < s.size(); ++i) {
        // Stays within 0.1 to 1, so the wind never stops entirely and the body filter's centre
        // moves between 335 and 650 Hz.
        const float g = 0.55f + 0.45f * gust[i];
        if (i % 64 == 0) {
            body.set(Biquad::Kind::BandPass, 300.0f + 350.0f * g, 0.8f);
            high.set(Biquad::Kind::BandPass, 900.0f + 700.0f * whistle[i], 4.0f);
        }
        // Both filters share this sample. The whistle is scaled by g twice, so at g = 0.5 it drops
        // to a quarter while the body drops to half.
        const float n = rng.bipolar();
        s[i] = g * (body.process(n) + 0.35f * g * high.process(n)) + 0.6f * rumble.lp(rng.bipolar());
    }
    finish(s, 0, 0);
    foldIntoLoop(s, kOverlap);
    normalize(s, 0.5f);
    return s;
}

Signal forestAmbience(Rng& rng) {
    const float seconds = 14.0f + kOverlap;
    Signal s = silence(seconds);
    // Leaves: bright noise in soft swells as the breeze comes and goes.
    const Signal breeze = wander(s.size(), 0.4f, rng), flutter = wander(s.size(), 6.0f, rng);
    Biquad leaves = Biquad::make(Biquad::Kind::HighPass, 2200, 0.7f);
    OnePole soften = OnePole::at(7000);
    for (size_t i = 0; i < s.size(); ++i) {
        // Breeze values below about -0.67 are cut to 0, leaving moments with no leaf noise.
        const float b = std::max(0.0f, 0.4f + 0.6f * breeze[i]);
        s[i] = 0.5f * b * (0.6f + 0.4f * flutter[i]) * soften.lp(leaves.process(rng.bipolar()));
    }
    // Birds: short phrases of rising and falling whistles, far off and at random times.
    for (float at = rng.range(0.3f, 1.0f); at < 14.0f - 1.0f; at += rng.range(0.9f, 2.4f)) {
        const float base = rng.range(2500, 4200), gain = rng.range(0.08f, 0.22f);
        const int notes = 2 + int(rng.below(4));
        // Notes start 0.11 s apart and last less than that, so those of one phrase do not overlap.
        for (int k = 0; k < notes; ++k) {
            const float start = at + 0.11f * float(k), dur = rng.range(0.05f, 0.09f);
            const float f0 = base * rng.range(0.9f, 1.1f), f1 = f0 * rng.range(1.15f, 1.5f);
            double phase = 0;
            for (size_t i = sampleAt(start); i < sampleAt(start + dur) && i < s.size(); ++i) {
                // The half sine bends the pitch from f0 up to f1 and back, and brings the level to
                // zero at both ends so notes do not click.
                const float u = (timeOf(i) - start) / dur;
                phase += kTwoPi * double(f0 + (f1 - f0) * std::sin(3.14159f * u)) / kRate;
                const float env = std::sin(3.14159f * u);
                s[i] += gain * env * env * float(std::sin(phase));
            }
        }
    }
    mixInto(s, reverb(s, 1.2f, 0.5f, 0), 0, 0.25f);
    s.resize(sampleAt(seconds));
    finish(s, 0, 0);
    foldIntoLoop(s, kOverlap);
    normalize(s, 0.5f);
    return s;
}

Signal menuMusic(Rng& rng) {
    // Am F C G at 70 beats a minute, two bars each: soft pads, a low root and a pentatonic line.
    constexpr float kBeat = 60.0f / 70.0f;
    const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};  // from A3, in semitones
    const int scale[] = {0, 3, 5, 7, 10, 12, 15};                              // A minor pentatonic
    const float bars = 8, seconds = bars * 4 * kBeat;
    // The spare second is cut off before the fold; left in, the loop would outlast its eight bars
    // and the beat would slip at the seam.
    Signal s = silence(seconds + kOverlap + 1.0f);
    for (int bar = 0; bar < int(bars); ++bar) {
        const int* chord = chords[(bar / 2) % 4];
        const float at = float(bar) * 4 * kBeat;
        if (bar % 2 == 0) {
            // The chord table counts from A3 but noteHz counts from A4, hence the -12.
            for (int k = 0; k < 3; ++k) mixTone(s, at, noteHz(chord[k] - 12), 8 * kBeat, 0.12f, 1.2f, 0.35f);
            mixTone(s, at, noteHz(chord[0] - 24), 8 * kBeat, 0.18f, 0.3f, 0.2f);
        }
        int step = int(rng.below(4));
        for (int beat = 0; beat < 4; ++beat) {
            // A rest also skips the step change, so the line resumes from the last note played.
            if (rng.uniform() < 0.3f) continue;
            step = std::clamp(step + int(rng.below(3)) - 1, 0, int(std::size(scale)) - 1);
            // No -12 here: step 0 sounds as A4, an octave above the pad's root.
            mixTone(s, at + float(beat) * kBeat, noteHz(scale[step]), 0.35f * kBeat, 0.16f, 0.01f, 0.5f);
        }
    }
    mixInto(s, reverb(s, 2.0f, 0.4f, 0), 0, 0.35f);
    // The tail of the last bar rings into the first.
    s.resize(sampleAt(seconds + kOverlap));
    finish(s, 0, 0);
    foldIntoLoop(s, kOverlap);
    normalize(s, 0.6f);
    return s;
}

}  // namespace ws::contentgen

/*
 * Synthesises the game's sounds from noise, damped sines and voice models, and writes each one as
 * a WAV file. Short building blocks return a Signal; the makers layer them with mixInto(), often
 * add a room, and end with normalize(), so the gains inside a maker only set the balance between
 * its layers. generateSounds() walks two tables and hands each maker a fresh Rng with that row's
 * seed. A maker draws from its Rng as it goes, so adding, removing or reordering a random layer
 * changes the noise of the layers after it in that sound, but not in other sounds.
 */
#include "SoundGen.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "LoopGen.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

namespace ws::contentgen {
namespace {

using Kind = Biquad::Kind;

// A struck metal part: a click of high noise plus a few inharmonic modes ringing down.
Signal impact(float strength, float pitch, float ring, Rng& rng) {
    // Ring 1 gives 0.22 s, while the slowest mode's decay constant is at most about 0.046 s, so
    // the ring has dropped below 1% by the end. The fixed 0.02 s also keeps the buffer longer than
    // the 5 ms click, whose loop doesn't check the size.
    Signal s = silence(0.2f * ring + 0.02f);
    Biquad hp = Biquad::make(Kind::HighPass, 2500.0f * pitch, 0.7f);
    // Stops at 5 ms because the click's envelope is down to about 1.5% by then.
    for (size_t i = 0; i < sampleAt(0.005f); ++i)
        s[i] += strength * hp.process(rng.bipolar()) * std::exp(-timeOf(i) / 0.0012f);
    // Ratios to the lowest mode, 1650 Hz at pitch 1. They aren't whole numbers, so the ear hears
    // metal and not a note. The top mode with its 2% detune passes half of 44.1 kHz once pitch
    // goes above about 2.8; the highest pitch used here is near 2.4.
    const float modes[] = {1.0f, 1.71f, 2.55f, 3.54f, 4.64f};
    for (int k = 0; k < 5; ++k) {
        float f = 1650.0f * pitch * modes[k] * (1.0f + 0.02f * rng.bipolar());
        // Higher modes die sooner: at ring 1, before the random factor, mode 0 has 35 ms and mode
        // 4 about 12 ms.
        float decay = ring * 0.035f / (1.0f + 0.5f * float(k)) * rng.range(0.7f, 1.3f);
        float a = strength * rng.range(0.25f, 0.6f) / (1.0f + 0.4f * float(k));
        // A random starting phase keeps the modes from lining up at the first sample.
        float ph = rng.uniform() * kTwoPi;
        for (size_t i = 0; i < s.size(); ++i) {
            float t = timeOf(i);
            s[i] += a * std::exp(-t / decay) * std::sin(kTwoPi * f * t + ph);
        }
    }
    return s;
}

// A dull knock: a low sine that drops a little in pitch as it dies.
Signal thunk(float hz, float decay, float strength) {
    // Seven decay constants bring the envelope to about 0.1%, so the buffer ends without an
    // audible cut.
    Signal s = silence(decay * 7.0f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        // The pitch moves, so the phase is summed sample by sample; computing sin(2 pi f t) with a
        // changing f would bend the pitch wrongly. The sweep starts at 1.5 times hz and settles
        // with a 10 ms constant: 180 Hz begins at 270.
        phase += kTwoPi * hz * (1.0f + 0.5f * std::exp(-t / 0.01f)) / kRate;
        s[i] = strength * std::exp(-t / decay) * float(std::sin(phase));
    }
    return s;
}

// Metal sliding on metal: band-passed noise with a grainy, swelling level.
Signal slide(float seconds, float centreHz, float strength, Rng& rng) {
    Signal s = silence(seconds);
    Signal grain = wander(s.size(), 140.0f, rng);
    Biquad bp = Biquad::make(Kind::BandPass, centreHz, 1.2f);
    Biquad hp = Biquad::make(Kind::HighPass, 800.0f, 0.7f);
    for (size_t i = 0; i < s.size(); ++i) {
        float u = float(i) / float(s.size());
        // Half a sine: zero at the start, full in the middle and near zero at the end, so a slide
        // can be laid between two impacts without a click at its joints.
        float swell = std::sin(3.14159f * u);
        // The grain is added on top of 0.4, so it can roughen the level but not gate the sound
        // off. Both filters hold state and must run exactly once per sample, in order.
        s[i] = strength * swell * (0.4f + 0.6f * std::abs(grain[i])) * hp.process(bp.process(rng.bipolar())) * 3.0f;
    }
    return s;
}

// The dry sound plus `wetGain` of a reverb decaying over `decay` seconds.
Signal withRoom(const Signal& dry, float decay, float wetGain) {
    // Starts from the reverb alone, scales it and then adds the dry sound at full level, so
    // wetGain is the share of room against a dry level of 1. The length comes from the reverb and
    // not from the input, which is why cue() and birdChirp() cut the result back.
    Signal w = reverb(dry, decay, 0.35f, decay * 0.6f);
    for (float& v : w) v *= wetGain;
    mixInto(w, dry, 0.0f, 1.0f);
    return w;
}

Signal click(Rng& rng) {
    Signal s = silence(0.07f);
    Biquad bp = Biquad::make(Kind::BandPass, 3500.0f, 1.2f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        // Noise is drawn and filtered for the first 2 ms only; after that the two damped sines
        // carry the click alone.
        float noise = t < 0.002f ? bp.process(rng.bipolar()) * std::exp(-t / 0.0008f) * 2.0f : 0.0f;
        s[i] = noise + 0.5f * std::exp(-t / 0.005f) * std::sin(kTwoPi * 2300.0f * t) +
               0.25f * std::exp(-t / 0.009f) * std::sin(kTwoPi * 900.0f * t);
    }
    finish(s, 0.2f, 5.0f);
    normalize(s, 0.6f);
    return s;
}

// A rifle report; `pitch` below 1 gives a bigger calibre (deeper, longer), `peak` its loudness.
Signal shotOf(Rng& rng, float pitch, float peak) {
    // Half a second holds the slowest layer, the thump. At pitch 1 it has fallen to about 0.4% by
    // the end, at pitch 0.62 to about 3%.
    Signal dry = silence(0.5f);
    // Pitch scales the filters as well as the decays: at 0.62 the blast is cut at 2480 Hz and the
    // body sits at 310 Hz, at 1.6 they move to 6400 and 800.
    Biquad blastLp = Biquad::make(Kind::LowPass, 4000.0f * pitch, 0.7f);
    Biquad bodyBp = Biquad::make(Kind::BandPass, 500.0f * pitch, 0.8f);
    double thumpPhase = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
        float t = timeOf(i);
        // The N-wave is a straight ramp from +1 to -1 over 0.8 ms, about 35 samples at 44.1 kHz.
        float v = 0;
        // The supersonic crack: an N-wave and a burst of broadband noise in the first milliseconds.
        if (t < 0.0008f) v += 1.0f - 2.0f * t / 0.0008f;
        v += rng.bipolar() * std::exp(-t / 0.0015f);
        // One noise value feeds both filters, so blast and body are two bands of the same
        // explosion. The crack above has its own draw, which makes two draws per sample.
        float n = rng.bipolar();
        // Multiplying t by pitch stretches the decay for big calibres: 30 ms at pitch 1 becomes
        // about 48 ms at 0.62. The crack isn't scaled and stays equally short for every rifle.
        v += 0.8f * blastLp.process(n) * std::exp(-t * pitch / 0.03f);
        v += 0.7f * bodyBp.process(n) * std::exp(-t * pitch / 0.07f) * 2.0f;
        // Sweeps from 160 Hz down toward 50 Hz, times pitch, with a summed phase as in thunk().
        thumpPhase += kTwoPi * (50.0f + 110.0f * std::exp(-t / 0.025f)) * pitch / kRate;
        v += 0.9f * std::exp(-t * pitch / 0.09f) * float(std::sin(thumpPhase));
        dry[i] = v;
    }
    // Must come before the copies below, so that the tail and the echoes carry the same saturated
    // report as the direct sound.
    saturate(dry, 1.5f);

    Signal out = dry;
    Signal soft = dry;
    Biquad lp3k = Biquad::make(Kind::LowPass, 3000.0f, 0.7f);
    for (float& v : soft) v = lp3k.process(v);
    Signal tail = reverb(soft, 1.6f, 0.45f, 2.0f);
    mixInto(out, tail, 0.0f, 0.55f);
    // Echoes off the far slopes, duller with distance, then the roll of the report down the valley.
    Signal dull = dry;
    Biquad lp1k = Biquad::make(Kind::LowPass, 1200.0f, 0.7f);
    for (float& v : dull) v = lp1k.process(v);
    // The two echoes share one low-passed copy and differ in delay and gain.
    mixInto(out, dull, 0.29f, 0.22f);
    mixInto(out, dull, 0.63f, 0.12f);
    Signal roll = silence(2.0f);
    Biquad lp300 = Biquad::make(Kind::LowPass, 300.0f, 0.7f);
    for (size_t i = 0; i < roll.size(); ++i) {
        float t = timeOf(i);
        // The min() term fades the roll in over 50 ms so it swells up behind the report instead of
        // adding a second attack.
        roll[i] = lp300.process(rng.bipolar()) * std::exp(-t / 0.5f) * std::min(t / 0.05f, 1.0f) * 0.5f;
    }
    mixInto(out, roll, 0.04f, 1.0f);
    // The echoes end by 1.13 s and the roll by 2.04 s, so this gives each shot the same length at
    // the cost of no more than the reverb's end. It precedes finish() and normalize() so that both
    // work on the samples that are written.
    out.resize(sampleAt(2.4f));
    finish(out, 0.0f, 60.0f);
    normalize(out, peak);
    return out;
}

Signal shot(Rng& rng) { return shotOf(rng, 1.0f, 0.95f); }

// A mechanical cue in a small room, cut to `seconds`.
Signal cue(const Signal& dry, float seconds) {
    // Room first, then the cut, then the level. Each cue leaves with the same 0.8 peak, whatever
    // strengths its parts were given.
    Signal s = withRoom(dry, 0.2f, 0.3f);
    s.resize(sampleAt(seconds));
    finish(s, 0.0f, 20.0f);
    normalize(s, 0.8f);
    return s;
}

// The two halves of the bolt cycle and of the reload, for the gun's start and end cues.
Signal boltStart(Rng& rng) {
    Signal s = silence(0.3f);
    mixInto(s, impact(0.6f, 1.1f, 0.6f, rng), 0.00f);         // handle lifts
    // The draw runs from 0.06 to 0.18 s, just ahead of the stop at 0.19; changing its length means
    // moving the impact too.
    mixInto(s, slide(0.12f, 2800.0f, 0.15f, rng), 0.06f);     // bolt draws back
    mixInto(s, impact(1.0f, 0.85f, 1.0f, rng), 0.19f);        // and stops
    return cue(s, 0.4f);
}

Signal boltEnd(Rng& rng) {
    Signal s = silence(0.3f);
    mixInto(s, slide(0.10f, 3200.0f, 0.13f, rng), 0.00f);     // pushes a round forward
    mixInto(s, impact(0.9f, 0.95f, 0.9f, rng), 0.10f);        // chambers it
    // Starts together with the impact above so that the two are heard as one heavy hit.
    mixInto(s, thunk(180.0f, 0.025f, 0.5f), 0.10f);
    mixInto(s, impact(0.5f, 1.25f, 0.5f, rng), 0.19f);        // handle down
    return cue(s, 0.4f);
}

Signal reloadStart(Rng& rng) {
    Signal s = silence(0.5f);
    mixInto(s, impact(0.5f, 1.3f, 0.4f, rng), 0.00f);         // release catch
    mixInto(s, slide(0.16f, 1800.0f, 0.18f, rng), 0.04f);      // magazine out
    // The slide before it ends at 0.20 s, so the knock follows 10 ms later.
    mixInto(s, thunk(140.0f, 0.03f, 0.3f), 0.21f);            // into the hand
    return cue(s, 0.55f);
}

Signal reloadEnd(Rng& rng) {
    Signal s = silence(0.6f);
    mixInto(s, slide(0.14f, 2200.0f, 0.18f, rng), 0.00f);      // fresh magazine in
    mixInto(s, impact(1.0f, 0.8f, 1.0f, rng), 0.16f);         // latches
    mixInto(s, thunk(160.0f, 0.03f, 0.6f), 0.16f);
    mixInto(s, impact(0.4f, 1.4f, 0.4f, rng), 0.40f);         // a tap to seat it
    return cue(s, 0.65f);
}

// The whole cycles, for the cues that play them at once.
Signal bolt(Rng& rng) {
    // The halves are synthesised again from this sound's own generator, so their noise differs
    // from that in bolt_start.wav and bolt_end.wav. Each is 0.4 s long; the second starts at 0.34
    // and overlaps the first by 60 ms, ending at 0.74.
    Signal s = silence(0.8f);
    mixInto(s, boltStart(rng), 0.0f);
    mixInto(s, boltEnd(rng), 0.34f);
    s.resize(sampleAt(0.8f));
    normalize(s, 0.85f);
    return s;
}

Signal reload(Rng& rng) {
    // The first half lasts 0.55 s and the second starts at 0.62, which leaves a 70 ms gap while
    // the hand changes magazines; the whole ends at 1.27.
    Signal s = silence(1.3f);
    mixInto(s, reloadStart(rng), 0.0f);
    mixInto(s, reloadEnd(rng), 0.62f);
    s.resize(sampleAt(1.3f));
    normalize(s, 0.85f);
    return s;
}

// A brass casing landing: a bright ring and a smaller bounce.
Signal shellClink(Rng& rng) {
    // Used for two files with different seeds: the pitch varies by up to 5% and the bounce falls
    // 70 to 110 ms after the landing, so the two clinks don't sound identical.
    Signal s = silence(0.35f);
    mixInto(s, impact(0.7f, 2.3f * rng.range(0.95f, 1.05f), 1.4f, rng), 0.00f);
    mixInto(s, impact(0.35f, 2.4f, 0.9f, rng), rng.range(0.07f, 0.11f));
    finish(s, 0.0f, 30.0f);
    normalize(s, 0.5f);
    return s;
}

// Takes an Rng only to fit the table's function type. Nothing here is random, so its seed has no
// effect.
Signal coin(Rng&) {
    Signal s = silence(0.6f);
    auto note = [&](float hz, float at, float tau) {
        // Each note rings to the end of the buffer and is added to what is there, so the first
        // still sounds under the second.
        for (size_t i = sampleAt(at); i < s.size(); ++i) {
            float t = timeOf(i) - at;
            float env = std::min(t / 0.003f, 1.0f) * std::exp(-t / tau);
            float w = kTwoPi * hz * t;
            // The second partial is 0.3% sharp, about 6 Hz off a true octave at 988 Hz, which
            // gives a slow shimmer. The two notes lie a fourth apart.
            s[i] += env * (std::sin(w) + 0.35f * std::sin(2.0f * w * 1.003f) + 0.12f * std::sin(3.0f * w));
        }
    };
    note(988.0f, 0.0f, 0.05f);
    note(1319.0f, 0.075f, 0.18f);
    for (size_t i = sampleAt(0.075f); i < s.size(); ++i) {  // a bright ting on the second note
        float t = timeOf(i) - 0.075f;
        s[i] += 0.12f * std::exp(-t / 0.04f) * (std::sin(kTwoPi * 5270.0f * t) + std::sin(kTwoPi * 7900.0f * t));
    }
    finish(s, 0.5f, 20.0f);
    normalize(s, 0.7f);
    return s;
}

Signal emptyClick(Rng& rng) {
    Signal s = silence(0.18f);
    mixInto(s, impact(0.35f, 1.4f, 0.3f, rng), 0.0f);    // trigger breaks
    mixInto(s, impact(0.8f, 1.6f, 0.35f, rng), 0.028f);  // pin falls on nothing
    mixInto(s, thunk(260.0f, 0.012f, 0.5f), 0.028f);
    s.resize(sampleAt(0.18f));
    finish(s, 0.0f, 15.0f);
    normalize(s, 0.65f);
    return s;
}

Signal deerBleat(Rng& rng) {
    const float len = 0.7f;
    Envelope pitch{{0.0f, 480.0f}, {0.08f, 560.0f}, {0.35f, 520.0f}, {0.6f, 400.0f}};
    Envelope level{{0.0f, 0.0f}, {0.04f, 1.0f}, {0.45f, 0.8f}, {0.62f, 0.0f}};
    VoiceShape v;
    // Vibrato of 1.5% at 6.5 Hz: around 560 Hz the pitch swings by about 8 Hz each way.
    v.f0 = [&](float t) { return pitch(t) * (1.0f + 0.015f * std::sin(kTwoPi * 6.5f * t)); };
    v.amplitude = level;
    v.formants = {{900, 300, 1.0f}, {1900, 400, 0.6f}, {3100, 500, 0.3f}};
    v.tilt = 1.0f;
    v.floor = 0.04f;
    v.maxHz = 9000;
    v.jitter = 0.01f;
    Signal s = voice(len, v, rng);
    // Voice and breath are both brought to peak 1 before mixing, so the 0.06 below is a real ratio
    // between them. The other animal calls rely on the same step.
    normalize(s, 1.0f);
    Signal air = breath(len, v.formants, [&](float t) { return level(t); }, rng);
    normalize(air, 1.0f);
    mixInto(s, air, 0.0f, 0.06f);
    s = withRoom(s, 0.6f, 0.35f);
    finish(s, 1.0f, 30.0f);
    normalize(s, 0.9f);
    return s;
}

Signal wolfHowl(Rng& rng) {
    const float len = 3.4f;
    Envelope pitch{{0.0f, 330.0f}, {0.5f, 560.0f}, {0.9f, 610.0f}, {2.2f, 590.0f}, {2.6f, 560.0f}, {3.2f, 420.0f}};
    Envelope level{{0.0f, 0.0f}, {0.3f, 0.9f}, {0.6f, 1.0f}, {2.4f, 0.85f}, {3.2f, 0.0f}};
    VoiceShape v;
    v.f0 = [&](float t) { return pitch(t) * (1.0f + 0.012f * std::sin(kTwoPi * 5.0f * t)); };
    v.amplitude = level;
    v.formants = {{600, 300, 1.0f}, {1200, 400, 0.35f}};
    v.tilt = 1.8f;
    v.floor = 0.02f;
    v.maxHz = 6000;
    v.jitter = 0.008f;
    v.jitterHz = 3.0f;
    Signal s = voice(len, v, rng);
    normalize(s, 1.0f);
    Signal air = breath(len, {{700, 500, 1.0f}, {1500, 800, 0.3f}}, [&](float t) { return level(t); }, rng);
    normalize(air, 1.0f);
    mixInto(s, air, 0.0f, 0.05f);
    Signal far = withRoom(s, 2.2f, 0.6f);  // a wide valley
    finish(far, 1.0f, 50.0f);
    normalize(far, 0.9f);
    return far;
}

Signal bearGrowl(Rng& rng) {
    const float len = 2.0f;
    // One sample more than the call, and the lookup below is clamped to the last index, so a time
    // at the very end stays inside the buffer.
    Signal rough = wander(sampleAt(len) + 1, 28.0f, rng);
    auto am = [&](float t) { return 0.45f + 0.55f * std::abs(rough[std::min(sampleAt(t), rough.size() - 1)]); };
    Envelope pitch{{0.0f, 75.0f}, {0.4f, 95.0f}, {1.2f, 88.0f}, {1.8f, 70.0f}};
    Envelope level{{0.0f, 0.0f}, {0.25f, 0.8f}, {0.7f, 1.0f}, {1.4f, 0.8f}, {1.9f, 0.0f}};
    VoiceShape v;
    v.f0 = pitch;
    v.amplitude = [&](float t) { return level(t) * am(t); };
    v.formants = {{380, 180, 1.0f}, {850, 250, 0.7f}, {2300, 450, 0.25f}};
    v.tilt = 0.7f;
    v.floor = 0.03f;
    v.maxHz = 5000;
    v.jitter = 0.08f;
    v.jitterHz = 30.0f;
    Signal s = voice(len, v, rng);
    // Copies the whole shape and replaces the pitch alone, so the sub voice follows the same level
    // and roughness and swells together with the main one.
    VoiceShape sub = v;  // an octave below, for weight
    sub.f0 = [&](float t) { return pitch(t) * 0.5f; };
    Signal low = voice(len, sub, rng);
    mixInto(s, low, 0.0f, 0.35f);
    normalize(s, 1.0f);
    Signal air = breath(len, v.formants, [&](float t) { return level(t) * am(t); }, rng);
    normalize(air, 1.0f);
    mixInto(s, air, 0.0f, 0.25f);
    // Saturating after the layers are mixed drives them as one throat; the room comes afterwards
    // so that its tail isn't distorted.
    saturate(s, 1.8f);
    s = withRoom(s, 0.8f, 0.3f);
    finish(s, 2.0f, 40.0f);
    normalize(s, 0.9f);
    return s;
}

Signal dinoRoar(Rng& rng) {
    const float len = 3.0f;
    Signal rough = wander(sampleAt(len) + 1, 22.0f, rng);
    auto am = [&](float t) { return 0.5f + 0.5f * std::abs(rough[std::min(sampleAt(t), rough.size() - 1)]); };
    Envelope level{{0.0f, 0.0f}, {0.3f, 0.6f}, {0.6f, 1.0f}, {1.9f, 0.8f}, {2.7f, 0.0f}};

    Envelope lowPitch{{0.0f, 48.0f}, {0.5f, 62.0f}, {1.6f, 58.0f}, {2.6f, 44.0f}};
    VoiceShape growl;
    growl.f0 = lowPitch;
    growl.amplitude = [&](float t) { return level(t) * am(t); };
    growl.formants = {{300, 200, 1.0f}, {700, 300, 0.6f}, {1500, 400, 0.3f}};
    growl.tilt = 0.6f;
    growl.maxHz = 4000;
    growl.jitter = 0.06f;
    growl.jitterHz = 25.0f;
    Signal a = voice(len, growl, rng);
    normalize(a, 1.0f);

    Envelope highPitch{{0.0f, 160.0f}, {0.35f, 300.0f}, {0.9f, 340.0f}, {1.8f, 290.0f}, {2.6f, 190.0f}};
    VoiceShape screech;
    screech.f0 = highPitch;
    // The screech takes a smaller share of the roughness: where the growl drops to 0.5 of its
    // level, this stays at 0.85.
    screech.amplitude = [&](float t) { return level(t) * (0.7f + 0.3f * am(t)); };
    screech.formants = {{800, 300, 1.0f}, {1700, 500, 0.8f}, {2900, 600, 0.4f}};
    screech.tilt = 0.9f;
    screech.maxHz = 7000;
    screech.jitter = 0.03f;
    screech.jitterHz = 12.0f;
    Signal b = voice(len, screech, rng);
    normalize(b, 1.0f);

    Signal s = silence(len);
    // A 32 Hz sine under the voices, following the same level curve, adds weight without a pitch
    // of its own.
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.4f * level(timeOf(i)) * std::sin(kTwoPi * 32.0f * timeOf(i));
    mixInto(s, a, 0.0f, 0.9f);
    mixInto(s, b, 0.0f, 0.55f);
    Signal hiss = breath(len, {{1200, 900, 1.0f}, {3000, 1500, 0.5f}}, [&](float t) { return level(t); }, rng);
    normalize(hiss, 1.0f);
    mixInto(s, hiss, 0.0f, 0.2f);
    saturate(s, 1.6f);
    Signal big = withRoom(s, 2.5f, 0.5f);
    finish(big, 2.0f, 60.0f);
    normalize(big, 0.92f);
    return big;
}

Signal birdChirp(Rng& rng) {
    Signal s = silence(1.0f);
    auto chirp = [&](float at, float f0, float peak, float f1, float dur) {
        double phase = rng.uniform() * kTwoPi;
        for (size_t i = sampleAt(at); i < sampleAt(at + dur) && i < s.size(); ++i) {
            float u = (timeOf(i) - at) / dur;
            // Rises in a straight line for the first 40% and falls for the rest: the first chirp
            // climbs from 3200 to 5600 Hz in 32 ms, then drops to 4200 in 48 ms.
            float f = u < 0.4f ? f0 + (peak - f0) * (u / 0.4f) : peak + (f1 - peak) * ((u - 0.4f) / 0.6f);
            phase += kTwoPi * double(f) / kRate;
            float env = std::sin(3.14159f * u);
            // Squaring the half sine flattens it at both ends, which keeps notes as short as 30 ms
            // free of clicks.
            env *= env;
            s[i] += env * float(std::sin(phase) + 0.08 * std::sin(2.0 * phase));
        }
    };
    chirp(0.00f, 3200, 5600, 4200, 0.08f);
    chirp(0.16f, 3400, 5800, 4300, 0.07f);
    chirp(0.30f, 3000, 6000, 3800, 0.09f);
    // A trill of seven notes, 45 ms apart and 30 ms long, so 15 ms of silence separates them. The
    // peak alternates between 5200 and 5260 Hz.
    for (int k = 0; k < 7; ++k) chirp(0.48f + 0.045f * float(k), 4800, 5200 + 60.0f * float(k % 2), 4600, 0.03f);
    s = withRoom(s, 0.3f, 0.15f);
    s.resize(sampleAt(1.0f));
    finish(s, 0.5f, 30.0f);
    normalize(s, 0.8f);
    return s;
}

// A bullet striking flesh: a wet low thud with a short smack of muffled noise on top. `crack`
// adds the hard knock of bone for a head shot.
Signal fleshHit(Rng& rng, float crack) {
    Signal s = silence(0.35f);
    Biquad smackLp = Biquad::make(Kind::LowPass, 1800.0f, 0.7f);
    Biquad boneBp = Biquad::make(Kind::BandPass, 2600.0f, 1.5f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = timeOf(i);
        float n = rng.bipolar();
        phase += kTwoPi * (70.0f + 90.0f * std::exp(-t / 0.02f)) / kRate;
        float v = 0.9f * std::exp(-t / 0.06f) * float(std::sin(phase));
        v += 0.7f * smackLp.process(n) * std::exp(-t / 0.012f);
        // With crack at 0 the bone layer contributes nothing, yet its filter still runs, so body
        // and head hits share one path and the same number of draws.
        v += crack * 1.4f * boneBp.process(n) * std::exp(-t / 0.004f);
        s[i] = v;
    }
    saturate(s, 1.2f);
    finish(s, 0.0f, 40.0f);
    normalize(s, 0.9f);
    return s;
}

Signal hitBody(Rng& rng) { return fleshHit(rng, 0.0f); }
Signal hitHead(Rng& rng) { return fleshHit(rng, 1.0f); }

}  // namespace

bool generateSounds(const std::string& dir) {
    struct Entry {
        const char* file;
        // A plain function pointer, so each maker must have exactly this signature and can't be a
        // capturing lambda. shotOf() needs two more arguments and gets its own table.
        Signal (*make)(Rng&);
        // Belongs to the row: rows can be added or moved without altering other sounds, while
        // changing a seed gives that file new noise.
        uint64_t seed;
    };
    const Entry sounds[] = {
        {"click.wav", click, 1},
        {"shot.wav", shot, 2},
        {"bolt.wav", bolt, 3},
        {"reload.wav", reload, 4},
        {"coin.wav", coin, 5},
        {"empty_click.wav", emptyClick, 6},
        {"deer_bleat.wav", deerBleat, 7},
        {"wolf_howl.wav", wolfHowl, 8},
        {"bear_growl.wav", bearGrowl, 9},
        {"dino_roar.wav", dinoRoar, 10},
        {"bird_chirp.wav", birdChirp, 11},
        {"hit_body.wav", hitBody, 12},
        {"hit_head.wav", hitHead, 13},
        {"bolt_start.wav", boltStart, 14},
        {"bolt_end.wav", boltEnd, 15},
        {"reload_start.wav", reloadStart, 16},
        {"reload_end.wav", reloadEnd, 17},
        {"shell_clink_0.wav", shellClink, 18},
        {"shell_clink_1.wav", shellClink, 19},
        {"ambient_snow.wav", snowWind, 31},
        {"ambient_forest.wav", forestAmbience, 32},
        {"menu_music.wav", menuMusic, 33},
    };
    // One report per calibre of the gun shop: the bigger rifles louder and deeper.
    struct Calibre {
        const char* file;
        float pitch, peak;
        uint64_t seed;
    };
    const Calibre calibres[] = {
        {"shot_22.wav", 1.6f, 0.45f, 21}, {"shot_308.wav", 1.1f, 0.7f, 22}, {"shot_7mm.wav", 1.0f, 0.78f, 23},
        {"shot_300.wav", 0.95f, 0.82f, 24}, {"shot_338.wav", 0.8f, 0.9f, 25}, {"shot_50.wav", 0.62f, 0.98f, 26},
    };
    bool ok = true;
    // A failed file is logged and clears ok, but the loops carry on, so one run reports each file
    // that can't be written.
    auto write = [&](const char* file, const Signal& s) {
        std::string error;
        if (!Wav::writeFile(dir + "/" + file, WavData::fromMono(s, kRate), error)) {
            Log::error("Sound " + error);
            ok = false;
        }
    };
    for (const Entry& e : sounds) {
        Rng rng(e.seed);
        write(e.file, e.make(rng));
    }
    for (const Calibre& c : calibres) {
        Rng rng(c.seed);
        write(c.file, shotOf(rng, c.pitch, c.peak));
    }
    return ok;
}

}  // namespace ws::contentgen

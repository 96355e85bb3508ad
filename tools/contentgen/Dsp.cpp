/*
 * Builds mono clips sample by sample and finishes them. The generators draw noise from the
 * caller's Rng and return a new signal, so the order of calls on a shared Rng decides what each
 * one yields. Filter and delay-line state lives inside each call, and nothing carries over to the
 * next. The finishing helpers change a signal in place, while the reverb returns a separate wet
 * signal for the caller to mix.
 */
#include "Dsp.h"

#include <algorithm>

namespace ws::contentgen {

// Divides by the measured peak, since the level left by the two low-passes depends on `hz`; the
// tiny starting peak avoids dividing by zero on silence.
Signal wander(size_t samples, float hz, Rng& rng) {
    Signal s(samples);
    OnePole a = OnePole::at(hz), b = OnePole::at(hz);
    for (size_t i = 0; i < samples; ++i) s[i] = b.lp(a.lp(rng.bipolar()));
    float peak = 1e-9f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    for (float& v : s) v /= peak;
    return s;
}

Signal voice(float seconds, const VoiceShape& shape, Rng& rng) {
    const size_t n = sampleAt(seconds);
    Signal out(n, 0.0f);
    Signal jit = shape.jitter > 0 ? wander(n, shape.jitterHz, rng) : Signal(n, 0.0f);
    const float limit = std::min(shape.maxHz, kRate * 0.45f);
    double phase = rng.uniform() * kTwoPi;
    std::vector<float> amps;
    // Harmonic levels are worked out once per 32 samples, at the block's middle; phase and
    // amplitude still move every sample.
    const size_t block = 32;
    for (size_t i0 = 0; i0 < n; i0 += block) {
        size_t i1 = std::min(n, i0 + block);
        float mid = timeOf((i0 + i1) / 2);
        float f0 = std::max(shape.f0(mid) * (1.0f + shape.jitter * jit[i0]), 20.0f);
        // With f0 = 200 Hz and a limit of 12000 Hz this gives 60 harmonics. At least one is kept
        // because amps[0] is read unconditionally below.
        int harmonics = std::clamp(int(limit / f0), 1, 600);
        amps.assign(size_t(harmonics), 0.0f);
        for (int k = 1; k <= harmonics; ++k) {
            float f = f0 * float(k);
            float env = shape.floor;
            for (const Formant& fm : shape.formants) {
                // x is 1 at half a bandwidth from the centre, where the resonance has dropped to
                // half its gain.
                float x = (f - fm.hz) / (fm.bandwidth * 0.5f);
                env += fm.gain / (1.0f + x * x);
            }
            float taper = std::clamp((limit - f) / (0.2f * limit), 0.0f, 1.0f);  // fade out near the limit
            amps[size_t(k - 1)] = env * std::pow(float(k), -shape.tilt) * taper;
        }
        for (size_t i = i0; i < i1; ++i) {
            float t = timeOf(i);
            float f = std::max(shape.f0(t) * (1.0f + shape.jitter * jit[i]), 20.0f);
            // Accumulating the phase keeps the wave continuous while the pitch moves.
            phase += kTwoPi * double(f) / kRate;
            if (phase > kTwoPi) phase -= kTwoPi;
            // sin(k x) by the Chebyshev recurrence: one multiply-add per harmonic.
            double s1 = std::sin(phase), c2 = 2.0 * std::cos(phase);
            // Starts from sin(0) and sin(x), so k = 2 gives 2 cos(x) sin(x) = sin(2x).
            double prev = 0.0, cur = s1, sum = amps[0] * s1;
            for (int k = 2; k <= harmonics; ++k) {
                double next = c2 * cur - prev;
                prev = cur;
                cur = next;
                sum += amps[size_t(k - 1)] * next;
            }
            out[i] = float(sum) * shape.amplitude(t);
        }
    }
    return out;
}

Signal breath(float seconds, const std::vector<Formant>& formants, const std::function<float(float)>& amplitude,
              Rng& rng) {
    const size_t n = sampleAt(seconds);
    Signal out(n, 0.0f);
    // Keeps the order of `formants`, because the loop below pairs filter k with gain k.
    std::vector<Biquad> bank;
    for (const Formant& f : formants)
        bank.push_back(Biquad::make(Biquad::Kind::BandPass, f.hz, std::max(f.hz / f.bandwidth, 0.3f)));
    for (size_t i = 0; i < n; ++i) {
        float x = rng.bipolar();
        float y = 0;
        for (size_t k = 0; k < bank.size(); ++k) y += formants[k].gain * bank[k].process(x);
        out[i] = y * amplitude(timeOf(i));
    }
    return out;
}

void mixInto(Signal& dst, const Signal& src, float atSeconds, float gain) {
    size_t at = sampleAt(atSeconds);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

Signal reverb(const Signal& dry, float decaySeconds, float damping, float tail) {
    const int combDelays[] = {1557, 1617, 1491, 1422, 1277, 1356, 1188, 1116};
    const int allpassDelays[] = {556, 441, 341, 225};
    const size_t n = dry.size() + sampleAt(tail);
    Signal wet(n, 0.0f);
    for (int d : combDelays) {
        std::vector<float> line(size_t(d), 0.0f);
        // Feedback that falls 60 dB over `decaySeconds`: 1116 samples at 1.2 s give about 0.86 per
        // pass.
        float g = std::pow(10.0f, -3.0f * float(d) / (decaySeconds * kRate));
        float store = 0;
        size_t at = 0;
        for (size_t i = 0; i < n; ++i) {
            float x = i < dry.size() ? dry[i] : 0.0f;
            float y = line[at];
            // A low-pass inside the feedback path, so high frequencies die away sooner as
            // `damping` rises.
            store = y * (1.0f - damping) + store * damping;
            line[at] = x + store * g;
            wet[i] += y * 0.125f;
            at = (at + 1) % line.size();
        }
    }
    // Unlike the parallel combs, these stages run in series, each rewriting the previous one's
    // output.
    for (int d : allpassDelays) {
        std::vector<float> line(size_t(d), 0.0f);
        size_t at = 0;
        for (size_t i = 0; i < n; ++i) {
            float buffered = line[at];
            float x = wet[i];
            line[at] = x + buffered * 0.5f;
            wet[i] = buffered - x;
            at = (at + 1) % line.size();
        }
    }
    return wet;
}

void normalize(Signal& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    float k = peak / m;
    for (float& v : s) v *= k;
}

// Filters before fading, so the first and last samples end at exactly zero. Each fade is held to
// half the clip so the two cannot overlap; a length of 0 skips it.
void finish(Signal& s, float fadeInMs, float fadeOutMs) {
    float x1 = 0, y1 = 0;
    for (float& v : s) {
        float y = v - x1 + 0.995f * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    size_t in = std::min(sampleAt(fadeInMs / 1000.0f), s.size() / 2);
    size_t out = std::min(sampleAt(fadeOutMs / 1000.0f), s.size() / 2);
    for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

void saturate(Signal& s, float drive) {
    float norm = std::tanh(drive);
    for (float& v : s) v = std::tanh(v * drive) / norm;
}

}  // namespace ws::contentgen

// Small signal-processing pieces for the sound generator: filters, envelopes, a reverb, a
// formant voice and helpers to place events in a mono float signal at 44.1 kHz.
// Depends on Rng. Limits: mono, float, offline (nothing here is meant for real time).
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Rng.h"

namespace ws::contentgen {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.28318530718f;
using Signal = std::vector<float>;

/// Silence of `seconds`.
inline Signal silence(float seconds) { return Signal(size_t(std::lround(seconds * kRate)), 0.0f); }
inline float timeOf(size_t i) { return float(i) / float(kRate); }
inline size_t sampleAt(float seconds) { return seconds <= 0 ? 0 : size_t(std::lround(seconds * kRate)); }

/// First-order low-pass; hp() is the matching high-pass.
struct OnePole {
    float a = 1.0f, z = 0.0f;
    static OnePole at(float hz) {
        OnePole f;
        f.a = 1.0f - std::exp(-kTwoPi * hz / kRate);
        return f;
    }
    float lp(float x) { return z += a * (x - z); }
    float hp(float x) { return x - lp(x); }
};

/// Second-order filter (RBJ cookbook forms), transposed direct form II.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    enum class Kind { LowPass, HighPass, BandPass };
    static Biquad make(Kind kind, float hz, float q) {
        Biquad f;
        f.set(kind, hz, q);
        return f;
    }
    /// Changes the response and keeps the state (for sweeps).
    void set(Kind kind, float hz, float q) {
        hz = std::fmin(std::fmax(hz, 10.0f), kRate * 0.45f);
        float w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        float a0 = 1.0f + alpha;
        switch (kind) {
            case Kind::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
            case Kind::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
            case Kind::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;  // 0 dB at the centre
        }
        b0 /= a0; b1 /= a0; b2 /= a0;
        a1 = -2 * cw / a0;
        a2 = (1 - alpha) / a0;
    }
    float process(float x) {
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

/// Piecewise-linear envelope through (time, level) points; flat beyond the ends.
class Envelope {
public:
    Envelope(std::initializer_list<std::pair<float, float>> points) : m_points(points) {}
    float operator()(float t) const {
        if (m_points.empty()) return 0.0f;
        if (t <= m_points.front().first) return m_points.front().second;
        for (size_t i = 1; i < m_points.size(); ++i) {
            auto [t1, v1] = m_points[i];
            if (t <= t1) {
                auto [t0, v0] = m_points[i - 1];
                return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
            }
        }
        return m_points.back().second;
    }

private:
    std::vector<std::pair<float, float>> m_points;
};

/// Slowly wandering noise in about [-1, 1]: white noise through a low-pass at `hz`.
Signal wander(size_t samples, float hz, Rng& rng);

/// One resonance of a voice's spectral envelope.
struct Formant {
    float hz;
    float bandwidth;
    float gain;
};

/// A pitched voice: harmonics of f0(t) shaped by formants and a spectral tilt, band-limited.
struct VoiceShape {
    std::function<float(float)> f0;         ///< fundamental, Hz, over time
    std::function<float(float)> amplitude;  ///< envelope over time
    std::vector<Formant> formants;
    float tilt = 1.0f;        ///< harmonic k gets k^-tilt before the formants
    float floor = 0.05f;      ///< spectral envelope level between formants
    float maxHz = 12000.0f;   ///< no harmonic above this
    float jitter = 0.0f;      ///< fraction of f0 that wanders randomly
    float jitterHz = 8.0f;    ///< how fast it wanders
};
Signal voice(float seconds, const VoiceShape& shape, Rng& rng);

/// Noise through a bank of band-pass filters at the formants, times `amplitude`.
Signal breath(float seconds, const std::vector<Formant>& formants, const std::function<float(float)>& amplitude,
              Rng& rng);

/// Mixes `src` into `dst` from `atSeconds`, times `gain` (grows dst if needed).
void mixInto(Signal& dst, const Signal& src, float atSeconds, float gain = 1.0f);
/// A mono Schroeder reverb: returns the wet signal only, as long as the input plus `tail` seconds.
Signal reverb(const Signal& dry, float decaySeconds, float damping, float tail);
/// Scales so the largest magnitude is `peak`.
void normalize(Signal& s, float peak);
/// Short fades at both ends and a DC-blocking high-pass, so clips start and stop cleanly.
void finish(Signal& s, float fadeInMs = 0.5f, float fadeOutMs = 10.0f);
/// Soft saturation: tanh(drive x) / tanh(drive).
void saturate(Signal& s, float drive);

}  // namespace ws::contentgen

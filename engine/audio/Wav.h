// WAV files: reads and writes RIFF/WAVE with integer PCM, 8-bit (unsigned) or 16-bit (signed,
// little-endian), mono or stereo, which is what the audio server plays.
// Depends on the standard library only. Limits: no compressed or float formats, no 24/32-bit
// samples, no more than two channels; samples are kept in file byte order (little-endian hosts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ws {

/// Decoded PCM, interleaved frames exactly as stored in the file.
struct WavData {
    int sampleRate = 44100;    ///< frames per second
    int channels = 1;          ///< 1 (mono) or 2 (stereo)
    int bitsPerSample = 16;    ///< 8 (unsigned, 128 = silence) or 16 (signed)
    std::vector<uint8_t> bytes;  ///< interleaved samples

    /// Bytes in one frame (all channels of one instant).
    int frameBytes() const { return channels * (bitsPerSample / 8); }
    /// Whole frames held in `bytes`; 0 for an unusable layout.
    size_t frameCount() const;
    /// Length in seconds at the native rate; 0 when empty.
    float duration() const;
    /// One sample as a fraction in [-1, 1]; 0 outside the data.
    float sample(size_t frame, int channel = 0) const;
    /// 16-bit mono from float samples in [-1, 1] (clamped; NaN reads as 0).
    static WavData fromMono(std::span<const float> samples, int sampleRate = 44100);
};

class Wav {
public:
    /// Parses a whole WAV file held in memory. On failure returns false and sets `error` to a
    /// sentence naming what is wrong (no prefix); `out` is left unchanged.
    static bool decode(std::span<const uint8_t> file, WavData& out, std::string& error);
    /// A canonical 44-byte-header WAV file of `data`; empty if its layout is not supported.
    static std::vector<uint8_t> encode(const WavData& data);
    /// Reads and decodes a file; the error names the path.
    static bool readFile(const std::string& path, WavData& out, std::string& error);
    /// Encodes and writes a file; the error names the path.
    static bool writeFile(const std::string& path, const WavData& data, std::string& error);
    /// Empty when `data` can be played (1-2 channels, 8/16 bits, 1 Hz..384 kHz, at least a frame),
    /// else the reason.
    static std::string validate(const WavData& data);
};

}  // namespace ws

/*
 * Converts between WAV file bytes and WavData, and checks that a sound has a supported layout.
 * Reading goes from readFile to decode, which walks the chunks, checks the collected format and
 * only then copies the samples out. Writing goes from writeFile through validate to encode. Both
 * directions share checkLayout, so they accept the same channel counts, sample sizes and rates.
 * Errors are phrases without a subject, such as "has no data chunk", and the callers that know a
 * path put it in front.
 */
#include "engine/audio/Wav.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ws {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxSampleRate = 384000;

// Assembling values byte by byte works at unaligned addresses, which matters because chunk fields
// can sit at any offset in the buffer.
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void putU16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void putU32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void putTag(std::vector<uint8_t>& o, const char* tag) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(tag[i]));
}
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The rate is 64-bit so that both the int in WavData and the unsigned 32-bit field of a file fit
// unchanged. A file declaring 4294967295 Hz is reported with that number and not as -1.
std::string checkLayout(uint32_t channels, uint32_t bits, int64_t rate) {
    if (channels != 1 && channels != 2)
        return "has " + std::to_string(channels) + " channels; only mono and stereo are supported";
    if (bits != 8 && bits != 16)
        return "has " + std::to_string(bits) + "-bit samples; only 8 and 16 bits are supported";
    if (rate < 1 || rate > kMaxSampleRate)
        return "has a sample rate of " + std::to_string(rate) + " Hz, outside 1.." + std::to_string(kMaxSampleRate);
    return {};
}

}  // namespace

size_t WavData::frameCount() const {
    int fb = frameBytes();
    // Division drops an incomplete last frame: 7 bytes of 4-byte frames count as 1. Zero channels
    // or fewer than 8 bits give a frame size of 0, which must not become the divisor.
    return fb > 0 ? bytes.size() / size_t(fb) : 0;
}

float WavData::duration() const {
    return sampleRate > 0 ? float(double(frameCount()) / sampleRate) : 0.0f;
}

float WavData::sample(size_t frame, int channel) const {
    if (channel < 0 || channel >= channels || frame >= frameCount()) return 0.0f;
    // In 16-bit stereo, frame 3 of channel 1 starts at byte 3 * 4 + 1 * 2 = 14.
    size_t at = frame * size_t(frameBytes()) + size_t(channel) * size_t(bitsPerSample / 8);
    // Unsigned bytes are centred on 128, so 0 gives -1, 128 gives 0 and 255 gives about 0.992.
    if (bitsPerSample == 8) return (float(bytes[at]) - 128.0f) / 128.0f;
    return float(int16_t(readU16(&bytes[at]))) / 32768.0f;
}

WavData WavData::fromMono(std::span<const float> samples, int rate) {
    WavData d;
    d.sampleRate = rate;
    d.bytes.reserve(samples.size() * 2);
    for (float s : samples) {
        // NaN would slip through the clamp below, as both of its comparisons are false, and lround
        // has no defined result for it.
        if (!(s == s)) s = 0.0f;  // NaN
        float c = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
        // Scaling by 32767 keeps +1 within int16_t. Full scale is then symmetric, -32767 to 32767,
        // and 0.5 rounds to 16384.
        auto v = int16_t(std::lround(c * 32767.0f));
        d.bytes.push_back(uint8_t(uint16_t(v)));
        d.bytes.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return d;
}

std::string Wav::validate(const WavData& d) {
    std::string why = checkLayout(uint32_t(d.channels), uint32_t(d.bitsPerSample), int64_t(d.sampleRate));
    if (why.empty() && d.frameCount() == 0) why = "has no sample frames";
    return why;
}

bool Wav::decode(std::span<const uint8_t> file, WavData& out, std::string& error) {
    const uint8_t* p = file.data();
    const size_t n = file.size();
    // The twelve bytes are the RIFF tag, a size and the WAVE tag. The size is not compared with
    // the real length; the loop below is bounded by the buffer instead.
    if (n < 12) {
        error = "is too short to be a WAV file (" + std::to_string(n) + " bytes)";
        return false;
    }
    if (!tagIs(p, "RIFF") || !tagIs(p + 8, "WAVE")) {
        error = "is not a RIFF/WAVE file";
        return false;
    }

    bool haveFmt = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    size_t at = 12;
    // Needing 8 bytes for a chunk header also guarantees that body is at most n, so the
    // subtraction for avail cannot wrap.
    while (at + 8 <= n) {
        const uint8_t* chunk = p + at;
        uint32_t size = readU32(chunk + 4);
        size_t body = at + 8;
        size_t avail = n - body;
        if (tagIs(chunk, "fmt ")) {
            // Both tests are needed: the declared size must cover the fields, and the buffer must
            // really hold them.
            if (size < 16 || avail < 16) {
                error = "has a format chunk shorter than 16 bytes";
                return false;
            }
            format = readU16(p + body);
            channels = readU16(p + body + 2);
            rate = readU32(p + body + 4);
            blockAlign = readU16(p + body + 12);
            bits = readU16(p + body + 14);
            if (format == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format GUID.
                if (size < 40 || avail < 40) {
                    error = "has an extensible format chunk shorter than 40 bytes";
                    return false;
                }
                format = readU16(p + body + 24);
            }
            haveFmt = true;
        } else if (tagIs(chunk, "data")) {
            if (size > avail) {
                error = "has a truncated data chunk (" + std::to_string(size) + " bytes declared, " +
                        std::to_string(avail) + " present)";
                return false;
            }
            data = p + body;
            dataSize = size;
        }
        if (size > avail) break;  // a trailing chunk cut short carries nothing we need
        // The padding byte is not part of the declared size, so a 5-byte chunk is followed by the
        // next header 6 bytes after its body.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }

    // Format checks wait until the walk is over, so a data chunk placed before the format chunk is
    // accepted too.
    if (!haveFmt) {
        error = "has no format chunk";
        return false;
    }
    if (format != kFormatPcm) {
        error = "uses sample format " + std::to_string(format) + "; only integer PCM (1) is supported";
        return false;
    }
    if (!data) {
        error = "has no data chunk";
        return false;
    }
    std::string why = checkLayout(channels, bits, int64_t(rate));
    if (!why.empty()) {
        error = why;
        return false;
    }
    WavData d;
    d.sampleRate = int(rate);
    d.channels = channels;
    d.bitsPerSample = bits;
    // The layout has passed by now, so frameBytes() is at least 1. Equality therefore also rules
    // out a zero blockAlign, which is the divisor below.
    if (blockAlign != d.frameBytes()) {
        error = "declares " + std::to_string(blockAlign) + " bytes per frame where " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + " bits need " + std::to_string(d.frameBytes());
        return false;
    }
    size_t whole = dataSize / size_t(blockAlign) * size_t(blockAlign);  // a partial last frame is dropped
    if (whole == 0) {
        error = "has no sample frames";
        return false;
    }
    d.bytes.assign(data, data + whole);
    // The output is assigned only here, after the last check that can fail.
    out = std::move(d);
    return true;
}

std::vector<uint8_t> Wav::encode(const WavData& d) {
    if (!validate(d).empty()) return {};
    const uint32_t dataSize = uint32_t(d.frameCount() * size_t(d.frameBytes()));
    std::vector<uint8_t> o;
    o.reserve(44 + dataSize + 1);
    putTag(o, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 4 for WAVE, 24 for the format chunk,
    // 8 for the data header, then the padded samples. Five data bytes give 42 in a 50-byte file.
    putU32(o, 36 + dataSize + (dataSize & 1u));
    putTag(o, "WAVE");
    putTag(o, "fmt ");
    putU32(o, 16);
    putU16(o, kFormatPcm);
    putU16(o, uint16_t(d.channels));
    putU32(o, uint32_t(d.sampleRate));
    // Bytes per second: 44100 Hz in 16-bit stereo gives 176400.
    putU32(o, uint32_t(d.sampleRate) * uint32_t(d.frameBytes()));
    putU16(o, uint16_t(d.frameBytes()));
    putU16(o, uint16_t(d.bitsPerSample));
    putTag(o, "data");
    // The size is written without the padding byte, although the RIFF size above includes it.
    putU32(o, dataSize);
    o.insert(o.end(), d.bytes.begin(), d.bytes.begin() + dataSize);
    if (dataSize & 1u) o.push_back(0);
    return o;
}

bool Wav::readFile(const std::string& path, WavData& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open '" + path + "'";
        return false;
    }
    // Read in blocks: a byte-at-a-time copy is slow in unoptimised builds, which load every sound.
    std::vector<uint8_t> bytes;
    constexpr size_t kBlock = 1 << 16;
    for (size_t n = 0;;) {
        // Each round makes room for a full block, and gcount() tells how much arrived. A short
        // read sets the stream's fail state, which ends the loop after the buffer is cut to the
        // real length. A file of exactly 65536 bytes takes a second read that returns nothing.
        bytes.resize(n + kBlock);
        in.read(reinterpret_cast<char*>(bytes.data() + n), std::streamsize(kBlock));
        n += size_t(in.gcount());
        if (!in) {
            bytes.resize(n);
            break;
        }
    }
    std::string why;
    if (!decode(bytes, out, why)) {
        error = "'" + path + "' " + why;
        return false;
    }
    return true;
}

bool Wav::writeFile(const std::string& path, const WavData& data, std::string& error) {
    std::string why = validate(data);
    if (!why.empty()) {
        error = "cannot write '" + path + "': the clip " + why;
        return false;
    }
    std::vector<uint8_t> bytes = encode(data);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open is noticed here as well, since writing to a stream that did not open leaves it
    // in the fail state.
    if (!out) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace ws

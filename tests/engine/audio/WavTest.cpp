/*
 * Assembles WAV files byte by byte in memory and runs them through the decoder, the encoder and
 * the audio loader. Number and tag writers fill chunks, and riff joins the chunks into a file.
 * Declared sizes are passed separately from the bytes, so a case can build a file whose header
 * disagrees with its contents. Failures are matched by fragments of the error text, so rewording a
 * decoder message means changing the tables here too. The last case uses real files in the
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/audio/NullAudio.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

namespace ws {
namespace {

// WAV numbers are little-endian. Shifting the bytes out gives that order on any host: 0x0102 is
// written as 02 01.
void putU16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void putU32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
// Reads exactly four characters, so a shorter tag needs padding, as the trailing space in "fmt "
// shows.
void putTag(std::vector<uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(t[i]));
}

// The defaults describe a valid 8 kHz mono file with 16-bit PCM samples. Cases fill the fields by
// position, so changing their order would silently change what those cases test.
struct FmtFields {
    uint16_t format = 1, channels = 1;
    uint32_t rate = 8000;
    uint16_t blockAlign = 2, bits = 16;
};

// `size` is the length of the chunk body. The fields written here take 16 bytes and a larger size
// is filled with zeros, which leaves room for the extensible format.
std::vector<uint8_t> fmtChunk(const FmtFields& f, uint32_t size = 16) {
    std::vector<uint8_t> o;
    putTag(o, "fmt ");
    putU32(o, size);
    putU16(o, f.format);
    putU16(o, f.channels);
    putU32(o, f.rate);
    // Bytes per second: 8000 frames of 2 bytes make 16000.
    putU32(o, f.rate * f.blockAlign);
    putU16(o, f.blockAlign);
    putU16(o, f.bits);
    // The extra 8 bytes are the tag and the size field, which the declared size does not count.
    o.resize(8 + size, 0);
    return o;
}

// Writes `declared` as given without comparing it to the body, and adds no pad byte. A caller with
// an odd-sized body that another chunk follows has to put the pad into `body` itself.
std::vector<uint8_t> chunk(const char* tag, std::vector<uint8_t> body, uint32_t declared) {
    std::vector<uint8_t> o;
    putTag(o, tag);
    putU32(o, declared);
    o.insert(o.end(), body.begin(), body.end());
    return o;
}

// The body is built first because its length goes in front of it. That length covers the WAVE tag
// and the chunks, but not the eight bytes of "RIFF" and the size itself.
std::vector<uint8_t> riff(std::initializer_list<std::vector<uint8_t>> chunks) {
    std::vector<uint8_t> body;
    putTag(body, "WAVE");
    for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<uint8_t> o;
    putTag(o, "RIFF");
    putU32(o, uint32_t(body.size()));
    o.insert(o.end(), body.begin(), body.end());
    return o;
}

TEST(Wav, RoundTripKeepsLayoutAndSamples) {
    struct Case {
        int rate, channels, bits;
    };
    for (Case c : {Case{44100, 1, 16}, Case{22050, 2, 16}, Case{8000, 1, 8}, Case{11025, 2, 8}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, " << c.bits << " bit");
        WavData d;
        d.sampleRate = c.rate;
        d.channels = c.channels;
        d.bitsPerSample = c.bits;
        // 7 frames: an odd byte count for 8-bit mono exercises the pad byte.
        for (int i = 0; i < 7 * d.frameBytes(); ++i) d.bytes.push_back(uint8_t(i * 37 + 11));
        std::vector<uint8_t> file = Wav::encode(d);
        ASSERT_FALSE(file.empty());
        WavData back;
        std::string error;
        ASSERT_TRUE(Wav::decode(file, back, error)) << error;
        EXPECT_EQ(back.sampleRate, c.rate);
        EXPECT_EQ(back.channels, c.channels);
        EXPECT_EQ(back.bitsPerSample, c.bits);
        // Comparing all bytes also shows that the pad byte after 7 bytes of 8-bit mono is not
        // taken for an eighth sample.
        EXPECT_EQ(back.bytes, d.bytes);
        EXPECT_EQ(back.frameCount(), 7u);
        EXPECT_FLOAT_EQ(back.duration(), 7.0f / float(c.rate));
    }
}

TEST(Wav, FromMonoScalesClampsAndReadsBack) {
    // Values beyond 1 are clamped and NaN becomes silence. The tolerance below is wider than one
    // 16-bit step, about 0.00003, so rounding to an integer sample passes.
    const float in[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -3.0f, std::nanf("")};
    WavData d = WavData::fromMono(in, 22050);
    EXPECT_EQ(d.sampleRate, 22050);
    ASSERT_EQ(d.frameCount(), 8u);
    const float expect[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(d.sample(i), expect[i], 1e-4f) << i;
    EXPECT_EQ(d.sample(8), 0.0f);     // past the end
    EXPECT_EQ(d.sample(0, 1), 0.0f);  // no such channel

    // 8-bit WAV samples are unsigned with silence at 128: 0 gives (0 - 128) / 128 = -1, and 255
    // gives 127 / 128 = 0.992, hence the looser check on the last one.
    WavData u8;
    u8.bitsPerSample = 8;
    u8.bytes = {0, 128, 255};
    EXPECT_FLOAT_EQ(u8.sample(0), -1.0f);
    EXPECT_FLOAT_EQ(u8.sample(1), 0.0f);
    EXPECT_NEAR(u8.sample(2), 1.0f, 0.01f);
}

TEST(Wav, SkipsForeignChunksAndReadsExtensiblePcm) {
    std::vector<uint8_t> samples = {1, 0, 2, 0, 3, 0};
    // An odd-sized LIST chunk before the data: its pad byte must be skipped.
    auto list = chunk("LIST", {'a', 'b', 'c', 0}, 3);
    auto file = riff({fmtChunk({}), list, chunk("data", samples, 6)});
    WavData d;
    std::string error;
    ASSERT_TRUE(Wav::decode(file, d, error)) << error;
    EXPECT_EQ(d.bytes, samples);

    // Format 0xFFFE says the real format is in the sub-format GUID. That starts 24 bytes into the
    // body, after the 16 basic bytes, the extension size, the valid bits and the channel mask; the
    // 8 skips the chunk header.
    auto ext = fmtChunk({0xFFFE, 1, 8000, 2, 16}, 40);
    ext[8 + 24] = 1;  // sub-format GUID starts with the PCM tag
    file = riff({ext, chunk("data", samples, 6)});
    ASSERT_TRUE(Wav::decode(file, d, error)) << error;
    EXPECT_EQ(d.frameCount(), 3u);
}

TEST(Wav, BrokenFilesGiveClearErrors) {
    // Four bytes, which make two frames of 16-bit mono.
    std::vector<uint8_t> two = {0, 0, 0, 0};
    auto good = fmtChunk({});
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* error;
    };
    std::vector<uint8_t> notRiff = riff({good, chunk("data", two, 4)});
    // Changes the fourth letter of the file tag and leaves the rest of the file valid.
    notRiff[3] = 'X';
    // Some rows depend on arithmetic: stereo at 16 bits needs 4 bytes per frame, so a block align
    // of 2 is refused, and a single data byte is less than one 2-byte frame.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"not riff", notRiff, "not a RIFF/WAVE"},
        {"no fmt", riff({chunk("data", two, 4)}), "no format chunk"},
        {"short fmt", riff({chunk("fmt ", {1, 0, 1, 0}, 4)}), "shorter than 16"},
        {"float", riff({fmtChunk({3, 1, 8000, 4, 32}), chunk("data", two, 4)}), "sample format 3"},
        {"24-bit", riff({fmtChunk({1, 1, 8000, 3, 24}), chunk("data", {0, 0, 0}, 3)}), "24-bit"},
        {"5.1", riff({fmtChunk({1, 6, 8000, 12, 16}), chunk("data", two, 4)}), "6 channels"},
        {"rate 0", riff({fmtChunk({1, 1, 0, 2, 16}), chunk("data", two, 4)}), "sample rate of 0"},
        {"block align", riff({fmtChunk({1, 2, 8000, 2, 16}), chunk("data", two, 4)}), "bytes per frame"},
        {"no data", riff({good}), "no data chunk"},
        {"truncated", riff({good, chunk("data", two, 400)}), "truncated data chunk (400 bytes declared, 4"},
        {"no frames", riff({good, chunk("data", {7}, 1)}), "no sample frames"},
    };
    for (const Case& c : cases) {
        WavData out;
        // A marker that no file in the table holds, so a decoder that fills its output before it
        // has finished checking would be caught.
        out.sampleRate = 123;
        std::string error;
        EXPECT_FALSE(Wav::decode(c.file, out, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.sampleRate, 123) << c.what << ": output touched on failure";
    }
}

TEST(Wav, FileErrorsNameThePathAndReachTheLog) {
    auto dir = std::filesystem::temp_directory_path() / "ws_wav_test";
    std::filesystem::create_directories(dir);
    std::string missing = (dir / "missing.wav").string();
    // A file left by an earlier run would turn the expected failure into another one.
    std::filesystem::remove(missing);
    WavData d;
    std::string error;
    EXPECT_FALSE(Wav::readFile(missing, d, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    std::string broken = (dir / "broken.wav").string();
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("RIFF\x04\0\0\0WAVEjunk", f);
    std::fclose(f);

    Log::clear();
    NullAudio audio;
    EXPECT_FALSE(bool(audio.loadClipFile(broken)));
    // One failed load writes one line, and that line has to name the file.
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_EQ(Log::lines()[0].level, LogLevel::Error);
    EXPECT_NE(Log::lines()[0].text.find(broken), std::string::npos) << Log::lines()[0].text;

    const uint8_t junk[] = {1, 2, 3};
    // Bytes from memory have no path, so the message uses the clip name passed in.
    EXPECT_FALSE(bool(audio.createClipFromWav(junk, "shot")));
    EXPECT_EQ(Log::lines().back().text, "Audio clip 'shot' is too short to be a WAV file (3 bytes)");

    std::string written = (dir / "ok.wav").string();
    const float tone[] = {0.1f, 0.2f};
    ASSERT_TRUE(Wav::writeFile(written, WavData::fromMono(tone), error)) << error;
    AudioClipId id = audio.loadClipFile(written);
    EXPECT_TRUE(bool(id));
    // A clip loaded from disk takes the path it was given as its name.
    EXPECT_EQ(audio.clipName(id), written);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ws

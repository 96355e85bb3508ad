// Checks what the content generator wrote into build/content (the build runs it before this
// binary): every file the game names is there, sounds are playable and clean, pictures have the
// sizes the screens expect.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/Wav.h"

namespace ws {
namespace {

const std::string kContent = std::string(WS_BINARY_DIR) + "/content";

// A file that cannot be opened gives an empty vector, which imageSize turns into {0, 0}; a missing
// picture therefore shows up as a wrong size.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, highest first: 00 00 04 00 is 1024. The caller must make sure that at + 3 is
// inside the buffer.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Width and height from a PNG's header, or a JPEG's start-of-frame; {0, 0} if neither.
std::pair<int, int> imageSize(const std::vector<uint8_t>& b) {
    static const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // After the 8-byte signature come the first chunk's length and type, 4 bytes each, so width
    // starts at 16 and height at 20. The size check covers the last byte read, 23.
    if (b.size() > 24 && std::equal(png, png + 8, b.begin())) return {int(be32(b, 16)), int(be32(b, 20))};
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return {0, 0};
    // Walks the JPEG segments from just after the start marker. The bound keeps the furthest read,
    // b[i + 8], inside the buffer.
    for (size_t i = 2; i + 9 < b.size();) {
        if (b[i] != 0xFF) return {0, 0};
        uint8_t marker = b[i + 1];
        size_t len = size_t(b[i + 2]) << 8 | b[i + 3];
        // C0 is a baseline frame and C2 a progressive one. Height is stored before width, hence
        // the swapped offsets; width bytes 05 00 give 1280 and height bytes 02 D0 give 720.
        if (marker == 0xC0 || marker == 0xC2) return {int(b[i + 7]) << 8 | b[i + 8], int(b[i + 5]) << 8 | b[i + 6]};
        // The length counts its own two bytes but not the FF and the marker, so a segment of
        // length 16 moves on by 18.
        i += 2 + len;
    }
    return {0, 0};
}

TEST(GeneratedContent, SoundsArePlayableCleanAndOfTheirLength) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"click", 0.03f, 0.15f},      {"shot", 1.5f, 3.0f},        {"bolt", 0.5f, 1.0f},
        {"reload", 0.9f, 1.6f},       {"coin", 0.3f, 0.8f},        {"empty_click", 0.08f, 0.3f},
        {"deer_bleat", 0.4f, 1.2f},   {"wolf_howl", 2.5f, 5.0f},   {"bear_growl", 1.2f, 3.0f},
        {"dino_roar", 2.0f, 5.0f},    {"bird_chirp", 0.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavData d;
        std::string error;
        // ASSERT leaves the whole test, so the first unreadable sound also ends the checks of
        // those after it.
        ASSERT_TRUE(Wav::readFile(kContent + "/sounds/" + c.name + ".wav", d, error)) << error;
        EXPECT_EQ(d.sampleRate, 44100);
        EXPECT_EQ(d.channels, 1);
        EXPECT_EQ(d.bitsPerSample, 16);
        EXPECT_GE(d.duration(), c.minSeconds);
        EXPECT_LE(d.duration(), c.maxSeconds);
        float peak = 0;
        int clipped = 0;
        for (size_t i = 0; i < d.frameCount(); ++i) {
            float s = std::abs(d.sample(i));
            peak = std::max(peak, s);
            // Adds one for each sample that is practically at full scale.
            clipped += s > 0.999f;
        }
        EXPECT_GT(peak, 0.4f) << "audible";
        EXPECT_EQ(clipped, 0) << "no clipping";
        // A clean end: no click when the clip stops.
        EXPECT_LT(std::abs(d.sample(d.frameCount() - 1)), 0.01f);
    }
}

TEST(GeneratedContent, TexturesAndPicturesHaveTheirSizes) {
    struct Case {
        const char* path;
        int width, height;
    };
    const Case cases[] = {
        {"textures/crosshair.png", 64, 64},          {"textures/scope_overlay.png", 1024, 1024},
        {"textures/button_normal.png", 256, 96},     {"textures/button_pressed.png", 256, 96},
        {"textures/button_disabled.png", 256, 96},   {"textures/panel.png", 256, 256},
        {"textures/icon_coin.png", 128, 128},        {"textures/icon_lock.png", 128, 128},
        {"textures/icon_star.png", 128, 128},        {"textures/icon_gun.png", 256, 128},
        {"textures/radial_wheel.png", 512, 512},     {"textures/wheel_pointer.png", 64, 96},
        {"textures/ground_snow.png", 256, 256},      {"textures/ground_grass.png", 256, 256},
        {"textures/bark.png", 256, 256},             {"textures/leaves.png", 256, 256},
        {"data/wildscopeUserSplash.jpg", 1280, 720}, {"data/wildscopeConsentS1.jpg", 1280, 720},
        {"data/wildscopeConsentS2.jpg", 1280, 720},
    };
    // The EXPECT checks let the loop go on, so one run reports every picture of the wrong size.
    for (const Case& c : cases) {
        auto size = imageSize(readAll(kContent + "/" + c.path));
        EXPECT_EQ(size.first, c.width) << c.path;
        EXPECT_EQ(size.second, c.height) << c.path;
    }
    // Compares the raw file bytes. If both files were missing, both vectors would be empty and
    // this would fail too.
    EXPECT_NE(readAll(kContent + "/data/wildscopeConsentS1.jpg"), readAll(kContent + "/data/wildscopeConsentS2.jpg"))
        << "the ticked and unticked screens differ";
}

}  // namespace
}  // namespace ws

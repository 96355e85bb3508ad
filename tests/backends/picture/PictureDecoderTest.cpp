// The picture decoder reads the PNG and JPEG files the game ships and refuses, with a reason,
// every input that once crashed, hung or exhausted the old decoder (but an empty first data chunk,
// which PNG allows, that decoder's null-pointer copy, now reads as the picture it is).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/backends/PictureDecoder.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string kFuzz = std::string(WS_SOURCE_DIR) + "/fuzz/";

TEST(PictureDecoder, ReadsPngAndJpegAsRgba) {
    auto decoder = ws::createPictureDecoder();
    for (const char* name : {"small.png", "small.jpg"}) {
        ws::DecodedImage img;
        std::string error;
        ASSERT_TRUE(decoder->decode(readFile(kFuzz + "seeds/picture/" + name), img, error)) << name << ": " << error;
        EXPECT_EQ(img.width, 8);
        EXPECT_EQ(img.height, 4);
        EXPECT_EQ(img.rgba.size(), 8u * 4 * 4);
        // The PNG keeps its alpha (the seed's first pixel is 0, 7, 14, 21); a JPEG is opaque.
        EXPECT_EQ(img.rgba[3], std::string(name) == "small.png" ? 21 : 255) << name;
    }
}

TEST(PictureDecoder, RefusesEachReproducerWithAReason) {
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"jpeg-huffman-counts-past-256.jpg", "cannot decode JPEG"},
        {"pnm-16-bit.pgm", "only PNG and JPEG"},
        {"hdr-run-length-0.hdr", "only PNG and JPEG"},
        {"png-huge-header.png", "out of range"},
        {"tga-37-bytes.tga", "only PNG and JPEG"},
    };
    auto decoder = ws::createPictureDecoder();
    for (const Case& c : cases) {
        ws::DecodedImage img;
        std::string error;
        std::string bytes = readFile(kFuzz + "regressions/picture/" + c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        EXPECT_FALSE(decoder->decode(bytes, img, error)) << c.file;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
        EXPECT_TRUE(img.rgba.empty()) << c.file;
    }
}

TEST(PictureDecoder, AnEmptyFirstDataChunkIsAllowed) {
    ws::DecodedImage img;
    std::string error;
    ASSERT_TRUE(ws::createPictureDecoder()->decode(readFile(kFuzz + "regressions/picture/png-empty-first-idat.png"), img, error))
        << error;
    EXPECT_EQ(img.width, 4);
    EXPECT_EQ(img.height, 4);
}

}  // namespace

/*
 * Checks that a pixel buffer is large enough for the stated dimensions, then hands it to
 * stb_image_write as PNG or JPEG, logging an error and returning false when either step fails.
 */
#include "engine/backends/StbImageWriter.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace ws {
namespace {

// The signs are tested first because a negative value cast to size_t would become huge. A 100x50
// image with 3 channels needs 15000 bytes; a longer buffer passes and its tail is ignored.
bool checkSize(const std::string& path, int width, int height, int channels, size_t bytes) {
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 ||
        bytes < size_t(width) * size_t(height) * size_t(channels)) {
        Log::error("Image '" + path + "': " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                   std::to_string(channels) + " does not match " + std::to_string(bytes) + " bytes of pixels");
        return false;
    }
    return true;
}

}  // namespace

bool StbImageWriter::writePng(const std::string& path, int width, int height, int channels,
                              std::span<const uint8_t> pixels) {
    if (!checkSize(path, width, height, channels, pixels.size())) return false;
    // The last argument is the row stride in bytes, so rows must follow each other without
    // padding.
    if (!stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels)) {
        Log::error("Image '" + path + "' could not be written");
        return false;
    }
    return true;
}

bool StbImageWriter::writeJpeg(const std::string& path, int width, int height, int channels,
                               std::span<const uint8_t> pixels, int quality) {
    if (!checkSize(path, width, height, channels, pixels.size())) return false;
    // Out-of-range quality is pulled to the nearest limit instead of failing: 0 becomes 1 and 150
    // becomes 100.
    if (!stbi_write_jpg(path.c_str(), width, height, channels, pixels.data(), std::clamp(quality, 1, 100))) {
        Log::error("Image '" + path + "' could not be written");
        return false;
    }
    return true;
}

}  // namespace ws

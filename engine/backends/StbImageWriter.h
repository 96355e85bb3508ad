// Writes 8-bit images to PNG and JPEG files (stb_image_write behind this header).
// Depends on the log. Limits: 1 to 4 channels, rows top first; JPEG drops alpha.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ws {

class StbImageWriter {
public:
    /// Writes `pixels` (width x height x channels bytes) as a PNG; false and an error line on failure.
    static bool writePng(const std::string& path, int width, int height, int channels,
                         std::span<const uint8_t> pixels);
    /// Writes a baseline JPEG at `quality` 1..100 (default 90); false and an error line on failure.
    static bool writeJpeg(const std::string& path, int width, int height, int channels,
                          std::span<const uint8_t> pixels, int quality = 90);
};

}  // namespace ws

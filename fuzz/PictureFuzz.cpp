// Any bytes handed to the picture decoder: decoded within the size caps, or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/backends/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto decoder = ws::createPictureDecoder();
    ws::DecodedImage img;
    std::string error;
    if (decoder->decode(std::string_view(reinterpret_cast<const char*>(data), size), img, error)) {
        if (img.rgba.size() != std::size_t(img.width) * std::size_t(img.height) * 4) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}

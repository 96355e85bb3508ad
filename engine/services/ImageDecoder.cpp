/*
 * Hands out the set decoder, or a shared fallback that clears the output and fails, so callers
 * need no null check.
 */
#include "engine/services/ImageDecoder.h"

namespace ws {
namespace {
ImageDecoder* g_decoder = nullptr;
}  // namespace

bool NullImageDecoder::decode(std::string_view, DecodedImage& out, std::string& error) {
    out = {};
    error = "no image decoder";
    return false;
}

ImageDecoder& Images::decoder() {
    static NullImageDecoder none;
    return g_decoder ? *g_decoder : none;
}

void Images::setDecoder(ImageDecoder* d) { g_decoder = d; }

}  // namespace ws

// The image decoder for ws::Images: PNG (libpng) and JPEG (TurboJPEG), the two formats the game
// ships; anything else is refused. The size in the header is checked before any pixel is decoded.
// Depends on libpng and libturbojpeg. Limits: kMaxPictureSide pixels a side, kMaxPictureBytes of RGBA.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/services/ImageDecoder.h"

namespace ws {

constexpr int kMaxPictureSide = 8192;
constexpr std::size_t kMaxPictureBytes = std::size_t(64) << 20;

std::unique_ptr<ImageDecoder> createPictureDecoder();

}  // namespace ws

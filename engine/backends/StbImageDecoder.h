// The image decoder on stb_image (PNG, JPEG, BMP, TGA, GIF's first frame ...), for ws::Images.
// Depends on libstb. Limits: pictures up to 16384 pixels a side.
#pragma once

#include <memory>

#include "engine/services/ImageDecoder.h"

namespace ws {

std::unique_ptr<ImageDecoder> createStbImageDecoder();

}  // namespace ws

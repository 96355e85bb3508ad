// A sprite: a texture file under content/textures plus the 9-slice border used by sliced images.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/math/Vec.h"

namespace ws {

class Sprite : public Asset {
public:
    std::string file;      ///< absolute path of the PNG or JPEG
    Vec4 border{};         ///< left, bottom, right, top in pixels, for sliced drawing
};

}  // namespace ws

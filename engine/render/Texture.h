// A texture asset: an image file under content/textures (PNG or JPEG), loaded by name and
// uploaded to the render server on first use.
#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/render/RenderTypes.h"

namespace ws {

class RenderServer;

class Texture : public Asset {
public:
    std::string file;  ///< absolute path of the image
    TextureOptions options;

    /// Its id on `server`, loading the file there on first use (none when it cannot be read).
    TextureId serverId(RenderServer& server);
    /// Pixel size (zero when unknown, e.g. headless).
    Vec2 size(RenderServer& server);

private:
    TextureId m_id;
    const RenderServer* m_server = nullptr;
};

}  // namespace ws

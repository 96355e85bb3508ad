/*
 * The id is cached for the last server asked, so later changes to file or options do not reload
 * it.
 */
#include "engine/render/Texture.h"

#include "engine/render/RenderServer.h"

namespace ws {

TextureId Texture::serverId(RenderServer& server) {
    if (m_server != &server) {
        m_server = &server;
        m_id = server.loadTexture(file, options);
    }
    return m_id;
}

Vec2 Texture::size(RenderServer& server) { return server.textureSize(serverId(server)); }

}  // namespace ws

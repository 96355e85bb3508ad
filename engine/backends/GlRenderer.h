// Factory of the OpenGL render server (GL 3.3 core or OpenGL ES 3.0, same code and shaders).
// It draws what the CPU render server culled: instanced meshes grouped by material and mesh,
// chunked terrain with levels of detail in one call, a gradient sky, fog, particles, lines and
// trails, then the 2D overlay with stb_truetype text. No GL types in this header.
#pragma once

#include <memory>
#include <string>

#include "engine/backends/TrueTypeFont.h"
#include "engine/render/RenderServer.h"
#include "engine/render/Window.h"

namespace ws {

/// Options of the GL renderer.
struct GlRendererOptions {
    std::string fontPath = kDefaultFontPath;
    /// glFinish after each frame, so frame times measure the whole frame (benchmarks, offscreen).
    bool finishEachFrame = false;
};

/// Renderer on the window's current GL context; null (logged) when GL cannot be loaded or the
/// shaders do not build. The window must outlive the renderer.
std::unique_ptr<RenderServer> createGlRenderer(Window& window, const GlRendererOptions& options = {});

}  // namespace ws

// Puts the render server into the frame. At the visibility phase it mirrors cameras, renderers,
// lights, fog, sky, particles, lines and trails into the server, culls for every enabled camera
// and raises onBecameVisible / onBecameInvisible on the objects whose renderers changed. At the
// end of the frame it turns the UI draw list into the overlay, renders, writes a requested
// screenshot and presents the window. With the null server all of it but drawing runs headless.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderServer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"

namespace ws {

class Renderer;
class Camera;
class LineRenderer;
class TrailRenderer;
struct UiDrawCommand;

class RenderModule : public EngineModule {
public:
    /// `window` (optional, not owned) is presented at the end of each frame.
    explicit RenderModule(std::unique_ptr<RenderServer> server, Window* window = nullptr);
    ~RenderModule() override;
    void attach(Engine& e) override;
    void animate(float dt, float unscaledDt) override;
    void visibility() override;
    void endFrame() override;
    void sceneUnloading(Scene&) override;

    RenderServer& server() { return *m_server; }
    Window* window() const { return m_window; }
    /// Writes the next rendered frame to `path` as PNG (before presenting).
    void requestScreenshot(std::string path) { m_screenshot = std::move(path); }
    /// Result of the last requested screenshot.
    bool lastScreenshotSaved() const { return m_screenshotSaved; }
    /// The server instance mirroring a renderer (none before its first visibility pass).
    InstanceId instanceOf(const Renderer& r) const;
    CameraId cameraOf(const Camera& c) const;
    /// Converts the UI draw list into overlay commands (pixels, origin top left).
    void drawUi(const std::vector<UiDrawCommand>& list);

private:
    template <class C, class Id>
    struct Mirror {
        Ref<C> ref;
        Id id;
        bool seen = false;
    };
    void syncRenderers(Engine& e);
    void syncCameras(Engine& e);
    void syncEnvironment(Engine& e);
    void syncEffects(Engine& e);
    void raiseVisibility(Engine& e);
    TextureId spriteTexture(const std::string& file);

    std::unique_ptr<RenderServer> m_server;
    Window* m_window;
    Engine* m_engine = nullptr;
    std::unordered_map<const Renderer*, Mirror<Renderer, InstanceId>> m_renderers;
    std::unordered_map<uint32_t, Ref<Renderer>> m_byInstance;
    std::unordered_map<const Camera*, Mirror<Camera, CameraId>> m_cameras;
    std::unordered_map<const LineRenderer*, Mirror<LineRenderer, LineId>> m_lines;
    std::unordered_map<const TrailRenderer*, Mirror<TrailRenderer, TrailId>> m_trails;
    std::map<std::string, TextureId> m_sprites;
    std::string m_screenshot;
    bool m_screenshotSaved = false;
    bool m_fillWarned = false;
};

/// The current engine's render module / server, or nullptr when none is installed.
RenderModule* currentRenderModule();
RenderServer* currentRenderServer();

/// Registers Camera, Renderer, MeshFilter, MeshRenderer, Light, RenderSettings, ParticleSystem,
/// LineRenderer and TrailRenderer.
void registerRenderComponents(TypeRegistry& types);

}  // namespace ws

// Puts the render server into the frame. Render components enlist with it while enabled
// (RenderProxy); at the visibility phase it pushes the ones that changed, the every-pass ones
// (cameras, lights, particles, lines, trails), fog, sky and the materials and meshes in use whose
// contents changed, culls for every enabled camera and raises onBecameVisible /
// onBecameInvisible on the objects whose renderers changed. At the
// end of the frame it turns the UI draw list into the overlay, renders, writes a requested
// screenshot and presents the window. With the null server all of it but drawing runs headless.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderProxy.h"
#include "engine/render/RenderServer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"

namespace ws {

class Renderer;
class Camera;
class Material;
class Mesh;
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
    /// Proxies enlisted now (every kind).
    size_t enlistedCount() const { return m_all.size(); }

    // For the proxies' push: server ids of assets, kept up to date with their contents each pass
    // and freed on the server when the asset goes.
    MaterialId materialId(Material* m);
    MeshId meshId(Mesh* m);
    /// A new server instance drawn for `r` (visibility callbacks go to its object).
    void mapInstance(InstanceId id, Renderer& r);
    /// The instance of a renderer that left; kept mapped until the cull reports it gone.
    void unmapInstance(InstanceId id);
    /// Directional lights offer themselves each pass; the first one is the sun.
    void offerSun(const LightDesc& sun);
    /// Converts the UI draw list into overlay commands (pixels, origin top left).
    void drawUi(const std::vector<UiDrawCommand>& list);
    /// The highlight band over an image quad already drawn (kShineWidth, kShinePosition).
    void drawShine(const OverlayQuad& image, float width, float position, const ScreenRect* mask);

private:
    friend class RenderProxy;
    template <class A, class Id>
    struct InUse {
        Ref<A> asset;
        Id id;
    };
    template <class A, class Id>
    struct AssetsInUse {
        std::vector<InUse<A, Id>> list;
        std::unordered_map<const A*, size_t> index;  // asset -> position in the list
    };
    void enlist(RenderProxy& p, Transform& t);
    void withdraw(RenderProxy& p, bool release);
    void stopHearing(RenderProxy& p);
    void setMoveTarget(RenderProxy& p, InstanceId id);
    void queue(RenderProxy& p, uint8_t change);
    void pushChanges();
    template <class A, class Id>
    Id track(AssetsInUse<A, Id>& used, A* asset, void (RenderServer::*free)(Id));
    template <class A, class Id>
    void refresh(AssetsInUse<A, Id>& used, void (RenderServer::*free)(Id));
    void refreshAssets();
    void raiseVisibility(Engine& e);
    TextureId spriteTexture(const std::string& file);

    std::unique_ptr<RenderServer> m_server;
    Window* m_window;
    Engine* m_engine = nullptr;
    std::vector<RenderProxy*> m_all;        // every enlisted proxy
    std::vector<RenderProxy*> m_everyPass;  // pushed on every pass
    std::vector<RenderProxy*> m_changed;    // waiting for the next pass (null: left meanwhile)
    MoveList m_moves;                       // slots in m_all of proxies whose transform moved
    // Per slot in m_all: the instance a move alone rewrites, when the proxy named one, so a move
    // never has to visit the proxy itself (nor its object: a new layer is flagged in the list).
    struct MoveTarget {
        Transform* transform = nullptr;
        InstanceId instance;
    };
    std::vector<MoveTarget> m_moveTargets;
    std::unordered_map<uint64_t, Ref<Renderer>> m_byInstance;
    AssetsInUse<Material, MaterialId> m_materials;
    AssetsInUse<Mesh, MeshId> m_meshes;
    LightDesc m_sun;
    bool m_sunOffered = false;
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

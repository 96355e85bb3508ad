#include "app/WindowLoop.h"

#include <map>

#include "engine/backends/GlRenderer.h"
#include "engine/backends/SdlWindow.h"
#include "engine/backends/StbImageWriter.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/WindowInput.h"
#include "engine/render/RenderServer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiModule.h"

namespace wildscope {
namespace {

// Turns the UI draw list into the renderer's overlay each frame, then draws and presents.
class OverlayPresenter : public ws::EngineModule {
public:
    OverlayPresenter(ws::RenderServer& r, ws::Window& w) : m_render(r), m_window(w) {}

    void endFrame() override {
        auto* ui = ws::Engine::current().module<ws::UiModule>();
        m_render.setTargetSize(m_window.drawableWidth(), m_window.drawableHeight());
        m_render.clearOverlay();
        if (ui)
            for (const auto& c : ui->drawList()) add(c);
        m_render.cull();
        m_render.render();
        if (!m_shotPath.empty() && ++m_frames >= m_shotFrame) {
            ws::ImageData img;
            if (m_render.readPixels(img)) {
                ws::StbImageWriter::writePng(m_shotPath, img.width, img.height, 4, img.rgba);
                ws::Log::info("screenshot written to " + m_shotPath);
            }
            m_shotPath.clear();
            m_done = true;
        }
        m_window.present();
    }

    void screenshotAt(const std::string& path, int frame) {
        m_shotPath = path;
        m_shotFrame = frame;
    }
    bool done() const { return m_done; }

private:
    ws::TextureId texture(const std::string& file) {
        auto it = m_textures.find(file);
        if (it != m_textures.end()) return it->second;
        ws::TextureOptions o;
        o.mipmaps = false;
        ws::TextureId id = m_render.loadTexture(file, o);
        m_textures[file] = id;
        return id;
    }

    void add(const ws::UiDrawCommand& c) {
        float h = float(m_window.drawableHeight());
        ws::ScreenRect r{c.rect.x, h - (c.rect.y + c.rect.height), c.rect.width, c.rect.height};
        if (c.kind == ws::UiDrawCommand::Kind::Image) {
            ws::OverlayQuad q;
            q.rect = r;
            q.color = c.color;
            if (!c.spriteFile.empty()) q.texture = texture(c.spriteFile);
            if (c.imageType == ws::ImageType::Filled) {
                q.filled = true;
                q.fill.amount = c.fillAmount;
                q.fill.origin = c.fillOrigin;
                q.fill.clockwise = c.fillClockwise;
                q.fill.method = c.fillMethod == ws::ImageFillMethod::Horizontal ? ws::OverlayFillMethod::Horizontal
                                : c.fillMethod == ws::ImageFillMethod::Vertical ? ws::OverlayFillMethod::Vertical
                                                                                : ws::OverlayFillMethod::Radial360;
            }
            m_render.drawQuad(q);
        } else {
            ws::OverlayText t;
            t.text = c.bold && !c.richText ? c.text : c.text;
            t.rect = r;
            t.pixelSize = c.fontSize;
            t.color = c.color;
            t.richText = c.richText;
            int a = int(c.alignment);
            t.hAlign = a % 3 == 0 ? ws::HAlign::Left : a % 3 == 1 ? ws::HAlign::Center : ws::HAlign::Right;
            t.vAlign = a / 3 == 0 ? ws::VAlign::Top : a / 3 == 1 ? ws::VAlign::Middle : ws::VAlign::Bottom;
            m_render.drawText(t);
        }
    }

    ws::RenderServer& m_render;
    ws::Window& m_window;
    std::map<std::string, ws::TextureId> m_textures;
    std::string m_shotPath;
    int m_shotFrame = 0, m_frames = 0;
    bool m_done = false;
};

}  // namespace

int runWindowed(ws::Engine& engine, const GameOptions& opt) {
    ws::WindowDesc desc;
    desc.width = opt.width;
    desc.height = opt.height;
    desc.fullscreen = opt.fullscreen;
    desc.allowOffscreen = !opt.screenshot.empty();
    auto window = ws::createSdlWindow(desc);
    if (!window) return -1;
    auto renderer = ws::createGlRenderer(*window);
    if (!renderer) {
        ws::Log::error("no OpenGL renderer; running headless");
        return -1;
    }
    ws::WindowInput input(opt.touch);
    input.setWindowHeight(window->height());
    ws::Input::state().setScreenSize({float(window->drawableWidth()), float(window->drawableHeight())});
    window->addListener(&input);

    if (auto* in = engine.module<ws::InputModule>()) in->setPump([&] { window->pumpEvents(); });
    auto* presenter = engine.addModule(std::make_unique<OverlayPresenter>(*renderer, *window));
    if (!opt.screenshot.empty()) presenter->screenshotAt(opt.screenshot, opt.frames > 0 ? opt.frames : 3);
    engine.setFixedFrameStep(opt.screenshot.empty() ? 0.0 : opt.step);

    std::string first = !opt.scene.empty() ? opt.scene : (engine.buildList().empty() ? "" : engine.buildList().front());
    if (!engine.loadSceneNow(first) && !engine.loadSceneNow("MainMenu")) ws::Log::error("no scene to start with");
    while (!engine.quitRequested() && !window->quitRequested() && !presenter->done()) engine.frame();

    if (auto* in = engine.module<ws::InputModule>()) in->setPump({});
    window->removeListener(&input);
    return 0;
}

}  // namespace wildscope

#include "engine/render/RenderModule.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UiModule.h"

namespace ws {
namespace {

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// First existing file among `base` and `base` + each extension.
std::string findFile(const std::string& base, std::initializer_list<const char*> exts) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(base, ec)) return base;
    for (const char* e : exts)
        if (std::filesystem::is_regular_file(base + e, ec)) return base + e;
    return {};
}

}  // namespace

RenderModule* currentRenderModule() {
    if (!Engine::hasCurrent()) return nullptr;
    return Engine::current().module<RenderModule>();
}

RenderServer* currentRenderServer() {
    RenderModule* m = currentRenderModule();
    return m ? &m->server() : nullptr;
}

RenderModule::RenderModule(std::unique_ptr<RenderServer> server, Window* window)
    : m_server(server ? std::move(server) : createNullRenderServer()), m_window(window) {}

RenderModule::~RenderModule() = default;

void RenderModule::attach(Engine& e) {
    m_engine = &e;
    e.assets().registerLoader<Texture>([](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        std::string path = findFile(dir + "/textures/" + name, {".png", ".jpg", ".jpeg"});
        if (path.empty()) {
            Log::error("texture not found: " + dir + "/textures/" + name);
            return nullptr;
        }
        auto t = std::make_unique<Texture>();
        t->file = path;
        return t;
    });
    e.assets().registerLoader<Mesh>([](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        auto m = std::make_unique<Mesh>();
        MeshData data;
        if (Mesh::primitive(name, data)) {
            m->setData(std::move(data));
            return m;
        }
        std::string path = findFile(dir + "/models/" + name, {".json"});
        std::string text;
        if (path.empty() || !readText(path, text)) {
            Log::error("model not found: " + dir + "/models/" + name + ".json");
            return nullptr;
        }
        DataParseResult doc = parseJson(text);
        if (!doc.ok) {
            Log::error(path + ":" + std::to_string(doc.line) + ":" + std::to_string(doc.column) + ": " + doc.error);
            return nullptr;
        }
        m->setData(Mesh::fromModel(doc.data, path));
        return m;
    });
    e.assets().registerLoader<Material>([&e](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        std::string path = findFile(dir + "/materials/" + name, {".json"});
        std::string text;
        if (path.empty() || !readText(path, text)) {
            Log::error("material not found: " + dir + "/materials/" + name + ".json");
            return nullptr;
        }
        DataParseResult doc = parseJson(text);
        if (!doc.ok) {
            Log::error(path + ":" + std::to_string(doc.line) + ":" + std::to_string(doc.column) + ": " + doc.error);
            return nullptr;
        }
        auto m = std::make_unique<Material>();
        // A bad key is logged; the material still loads with what could be read.
        m->readData(doc.data, path, [&e](const std::string& tex) { return e.assets().load<Texture>(tex); });
        return m;
    });
}

void RenderModule::sceneUnloading(Scene&) { RenderSettings::reset(); }

void RenderModule::animate(float dt, float) { m_server->update(dt); }

InstanceId RenderModule::instanceOf(const Renderer& r) const {
    auto it = m_renderers.find(&r);
    return it != m_renderers.end() && it->second.ref.getOrNull() == &r ? it->second.id : InstanceId{};
}

CameraId RenderModule::cameraOf(const Camera& c) const {
    auto it = m_cameras.find(&c);
    return it != m_cameras.end() && it->second.ref.getOrNull() == &c ? it->second.id : CameraId{};
}

void RenderModule::syncRenderers(Engine& e) {
    for (auto& [p, m] : m_renderers) m.seen = false;
    for (Renderer* r : e.findObjectsOfType<Renderer>(true)) {
        auto it = m_renderers.find(r);
        if (it != m_renderers.end() && it->second.ref.getOrNull() != r) {
            // The address was reused by a new renderer: drop the old instance.
            m_byInstance.erase(it->second.id.value);
            m_server->freeInstance(it->second.id);
            m_renderers.erase(it);
            it = m_renderers.end();
        }
        if (it == m_renderers.end()) {
            InstanceId id = m_server->createInstance({});
            it = m_renderers.emplace(r, Mirror<Renderer, InstanceId>{Ref<Renderer>(r), id, false}).first;
            m_byInstance[id.value] = Ref<Renderer>(r);
        }
        it->second.seen = true;
        InstanceDesc d;
        Mesh* mesh = r->drawnMesh();
        d.mesh = mesh ? mesh->serverId(*m_server) : MeshId{};
        Material* mat = r->sharedMaterial();
        d.material = mat ? mat->serverId(*m_server) : MaterialId{};
        d.world = r->transform().localToWorld();
        d.layer = r->object().layer();
        d.visible = r->isActiveAndEnabled() && d.mesh;
        d.castsShadow = r->castShadows;
        m_server->setInstance(it->second.id, d);
    }
    for (auto it = m_renderers.begin(); it != m_renderers.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // Kept in the index until the cull below reports it gone; then the callback finds nobody.
        m_server->freeInstance(it->second.id);
        it = m_renderers.erase(it);
    }
}

void RenderModule::syncCameras(Engine& e) {
    for (auto& [p, m] : m_cameras) m.seen = false;
    for (Camera* c : e.findObjectsOfType<Camera>(true)) {
        auto it = m_cameras.find(c);
        if (it != m_cameras.end() && it->second.ref.getOrNull() != c) {
            m_server->freeCamera(it->second.id);
            m_cameras.erase(it);
            it = m_cameras.end();
        }
        if (it == m_cameras.end()) it = m_cameras.emplace(c, Mirror<Camera, CameraId>{Ref<Camera>(c), m_server->createCamera({}), false}).first;
        it->second.seen = true;
        m_server->setCamera(it->second.id, c->describe());
    }
    for (auto it = m_cameras.begin(); it != m_cameras.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        m_server->freeCamera(it->second.id);
        it = m_cameras.erase(it);
    }
}

void RenderModule::syncEnvironment(Engine& e) {
    LightDesc sun = m_server->light();
    for (Light* l : e.findObjectsOfType<Light>()) {
        if (l->type != LightType::Directional) continue;
        sun.direction = l->transform().forward();
        sun.color = l->color;
        sun.intensity = l->intensity;
        break;
    }
    sun.ambient = RenderSettings::ambientLightSetting();
    m_server->setLight(sun);
    m_server->setFog(RenderSettings::fogDesc());
    Material* sky = RenderSettings::skybox();
    m_server->setSky(sky ? sky->serverId(*m_server) : MaterialId{});
}

void RenderModule::syncEffects(Engine& e) {
    for (ParticleSystem* p : e.findObjectsOfType<ParticleSystem>(true)) p->sync();

    for (auto& [p, m] : m_lines) m.seen = false;
    for (LineRenderer* l : e.findObjectsOfType<LineRenderer>(true)) {
        auto it = m_lines.find(l);
        if (it != m_lines.end() && it->second.ref.getOrNull() != l) {
            m_server->freeLine(it->second.id);
            m_lines.erase(it);
            it = m_lines.end();
        }
        if (it == m_lines.end()) it = m_lines.emplace(l, Mirror<LineRenderer, LineId>{Ref<LineRenderer>(l), m_server->createLine({}), false}).first;
        it->second.seen = true;
        LineDesc d;
        d.points = l->worldPoints();
        d.startWidth = l->startWidth;
        d.endWidth = l->endWidth;
        Color tint = l->material ? l->material->color : Color::white();
        d.startColor = l->startColor * tint;
        d.endColor = l->endColor * tint;
        d.loop = l->loop;
        d.layer = l->object().layer();
        d.visible = l->isActiveAndEnabled();
        m_server->setLine(it->second.id, d);
    }
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (it->second.seen) { ++it; continue; }
        m_server->freeLine(it->second.id);
        it = m_lines.erase(it);
    }

    for (auto& [p, m] : m_trails) m.seen = false;
    for (TrailRenderer* t : e.findObjectsOfType<TrailRenderer>(true)) {
        auto it = m_trails.find(t);
        if (it != m_trails.end() && it->second.ref.getOrNull() != t) {
            m_server->freeTrail(it->second.id);
            m_trails.erase(it);
            it = m_trails.end();
        }
        if (it == m_trails.end()) it = m_trails.emplace(t, Mirror<TrailRenderer, TrailId>{Ref<TrailRenderer>(t), m_server->createTrail({}), false}).first;
        it->second.seen = true;
        TrailDesc d;
        d.time = t->time;
        d.minVertexDistance = t->minVertexDistance;
        d.startWidth = t->startWidth;
        d.endWidth = t->endWidth;
        Color tint = t->material ? t->material->color : Color::white();
        d.startColor = t->startColor * tint;
        d.endColor = t->endColor * tint;
        d.layer = t->object().layer();
        d.emitting = t->emitting && t->isActiveAndEnabled();
        d.visible = t->isActiveAndEnabled();
        m_server->setTrail(it->second.id, d);
        if (t->m_clearRequested) {
            m_server->clearTrail(it->second.id);
            t->m_clearRequested = false;
        }
        m_server->setTrailPosition(it->second.id, t->transform().position());
    }
    for (auto it = m_trails.begin(); it != m_trails.end();) {
        if (it->second.seen) { ++it; continue; }
        m_server->freeTrail(it->second.id);
        it = m_trails.erase(it);
    }
}

void RenderModule::raiseVisibility(Engine& e) {
    const VisibilityChanges& ch = m_server->visibilityChanges();
    auto notify = [&](InstanceId id, bool visible) {
        auto it = m_byInstance.find(id.value);
        if (it == m_byInstance.end()) return;
        Renderer* r = it->second.getOrNull();
        if (!visible && (!r || !m_server->instance(id))) m_byInstance.erase(it);  // freed: forget it after telling nobody
        if (!r) return;
        // Every component of the renderer's object hears it, as scripts beside a renderer expect.
        std::vector<Ref<Component>> targets;
        for (const auto& c : r->object().components()) targets.emplace_back(c.get());
        for (Ref<Component>& c : targets) {
            if (!c) continue;
            Component& comp = *c;
            if (visible) e.guard(comp, Phase::Visibility, [&] { comp.onBecameVisible(); });
            else e.guard(comp, Phase::Visibility, [&] { comp.onBecameInvisible(); });
        }
    };
    for (InstanceId id : ch.becameVisible) notify(id, true);
    for (InstanceId id : ch.becameInvisible) notify(id, false);
}

void RenderModule::visibility() {
    Engine& e = m_engine ? *m_engine : Engine::current();
    syncEnvironment(e);
    syncCameras(e);
    syncRenderers(e);
    syncEffects(e);
    m_server->cull();
    raiseVisibility(e);
}

TextureId RenderModule::spriteTexture(const std::string& file) {
    auto it = m_sprites.find(file);
    if (it != m_sprites.end()) return it->second;
    TextureOptions o;
    o.wrap = TextureWrap::Clamp;
    o.mipmaps = false;
    TextureId id = m_server->loadTexture(file, o);
    m_sprites[file] = id;
    return id;
}

void RenderModule::drawUi(const std::vector<UiDrawCommand>& list) {
    const float W = float(m_server->targetWidth()), H = float(m_server->targetHeight());
    Vec2 screen = Input::screenSize();
    const float sx = screen.x > 0 ? W / screen.x : 1.0f, sy = screen.y > 0 ? H / screen.y : 1.0f;
    // UI rectangles have their origin at the bottom left; the overlay's is at the top left.
    auto toTop = [&](const Rect& r) { return ScreenRect{r.x * sx, H - (r.y + r.height) * sy, r.width * sx, r.height * sy}; };
    for (const UiDrawCommand& c : list) {
        ScreenRect rect = toTop(c.rect);
        if (c.kind == UiDrawCommand::Kind::Text) {
            OverlayText t;
            t.text = c.text;
            t.rect = rect;
            t.pixelSize = c.fontSize * sy;
            t.color = c.color;
            t.richText = c.richText;
            int a = int(c.alignment);
            t.hAlign = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
            t.vAlign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
            m_server->drawText(t);
            continue;
        }
        OverlayQuad q;
        q.rect = rect;
        q.color = c.color;
        if (!c.spriteFile.empty()) q.texture = spriteTexture(c.spriteFile);
        if (c.imageType == ImageType::Filled) {
            q.filled = true;
            q.fill.amount = c.fillAmount;
            q.fill.origin = c.fillOrigin;
            q.fill.clockwise = c.fillClockwise;
            switch (c.fillMethod) {
                case ImageFillMethod::Horizontal: q.fill.method = OverlayFillMethod::Horizontal; break;
                case ImageFillMethod::Vertical: q.fill.method = OverlayFillMethod::Vertical; break;
                default:
                    // Quarter and half pies are drawn as full-circle pies from the same origin.
                    if (c.fillMethod != ImageFillMethod::Radial360 && !m_fillWarned) {
                        Log::warning("render: Radial90/Radial180 fills are drawn as Radial360");
                        m_fillWarned = true;
                    }
                    q.fill.method = OverlayFillMethod::Radial360;
                    break;
            }
            m_server->drawQuad(q);
            continue;
        }
        Vec2 ts = q.texture ? m_server->textureSize(q.texture) : Vec2{};
        Vec4 b = c.spriteBorder;  // left, bottom, right, top in texture pixels
        if (c.imageType == ImageType::Sliced && ts.x > 0 && ts.y > 0 && (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0)) {
            // Nine pieces: corners keep their pixel size, edges and centre stretch.
            float l = std::min(b.x * sx, rect.width * 0.5f), r = std::min(b.z * sx, rect.width * 0.5f);
            float t = std::min(b.w * sy, rect.height * 0.5f), bo = std::min(b.y * sy, rect.height * 0.5f);
            float xs[4] = {rect.x, rect.x + l, rect.right() - r, rect.right()};
            float ys[4] = {rect.y, rect.y + t, rect.bottom() - bo, rect.bottom()};
            float us[4] = {0, b.x / ts.x, 1 - b.z / ts.x, 1};
            float vs[4] = {0, b.w / ts.y, 1 - b.y / ts.y, 1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    OverlayQuad piece = q;
                    piece.rect = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                    piece.uv = {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
                    if (piece.rect.width > 0 && piece.rect.height > 0) m_server->drawQuad(piece);
                }
            continue;
        }
        m_server->drawQuad(q);
    }
}

void RenderModule::endFrame() {
    Engine& e = m_engine ? *m_engine : Engine::current();
    m_server->clearOverlay();
    if (auto* ui = e.module<UiModule>()) drawUi(ui->drawList());
    m_server->render();
    if (!m_screenshot.empty()) {
        m_screenshotSaved = m_server->saveScreenshot(m_screenshot);
        if (m_screenshotSaved) Log::info("screenshot written: " + m_screenshot);
        m_screenshot.clear();
    }
    if (m_window) m_window->present();
}

void registerRenderComponents(TypeRegistry& types) {
    types.add<Camera>("Camera");
    types.add<Renderer>("Renderer");
    types.add<MeshFilter>("MeshFilter");
    types.add<MeshRenderer, Renderer>("MeshRenderer");
    types.add<Light>("Light");
    types.add<RenderSettings>("RenderSettings");
    types.add<ParticleSystem>("ParticleSystem");
    types.add<LineRenderer>("LineRenderer");
    types.add<TrailRenderer>("TrailRenderer");
}

}  // namespace ws

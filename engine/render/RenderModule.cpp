/*
 * Keeps the render server in step with the scene. Proxies enlist with the module, get a slot in
 * parallel arrays, and report moves and edits into lists; the visibility pass drains those lists,
 * refreshes the assets in use, sets light, fog and sky, culls, and tells objects that they came
 * into or left view. endFrame() then rebuilds the overlay from the UI's draw list, renders, takes
 * a requested screenshot and presents. Slots are reused by moving the last entry into a gap, so
 * whatever refers to a slot has to be repaired when a proxy leaves.
 */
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
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened leaves out
    // untouched; an empty one counts as read.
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

// Without a server the module makes a null one, so the rest of the code can use m_server
// unchecked.
RenderModule::RenderModule(std::unique_ptr<RenderServer> server, Window* window)
    : m_server(server ? std::move(server) : createNullRenderServer()), m_window(window) {}

RenderModule::~RenderModule() {
    // Proxies outliving the module forget it; their server objects go with the server.
    for (RenderProxy* p : m_all) {
        // Runs while the transform and the move list flag are still set, since both tell it what
        // to detach; otherwise the transform would go on reporting to a module that is gone.
        if (p->m_transform) stopHearing(*p);
        p->m_transform = nullptr;
        p->m_changes = 0;
        p->m_module = nullptr;
    }
}

void RenderModule::attach(Engine& e) {
    m_engine = &e;
    // Components enabled before the module came enlist now, once.
    for (Component* c : e.components())
        if (c->isActiveAndEnabled())
            if (auto* p = dynamic_cast<RenderProxy*>(c)) p->enlist(*c);
    e.assets().registerLoader<Texture>([](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        std::string path = findFile(dir + "/textures/" + name, {".png", ".jpg", ".jpeg"});
        if (path.empty()) {
            Log::error("texture not found: " + dir + "/textures/" + name);
            return nullptr;
        }
        auto t = std::make_unique<Texture>();
        // Just the path is recorded; no image is read here.
        t->file = path;
        return t;
    });
    e.assets().registerLoader<Mesh>([](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        auto m = std::make_unique<Mesh>();
        MeshData data;
        // Primitive names win over files, so a model file with such a name is not reached.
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
        m->setFar(Mesh::farFromModel(doc.data, path));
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

// Settings from one scene would otherwise carry over into the next.
void RenderModule::sceneUnloading(Scene&) { RenderSettings::reset(); }

void RenderModule::animate(float dt, float) { m_server->update(dt); }

InstanceId RenderModule::instanceOf(const Renderer& r) const { return r.renderModule() == this ? r.m_instance : InstanceId{}; }

CameraId RenderModule::cameraOf(const Camera& c) const { return c.renderModule() == this ? c.m_id : CameraId{}; }

// ---------------------------------------------------------------- proxies

RenderProxy::~RenderProxy() {
    // The derived part is already destroyed, so its release() can no longer be called; hence
    // false.
    if (m_module) m_module->withdraw(*this, false);
}

void RenderProxy::enlist(Component& self) {
    if (m_module) return;
    if (RenderModule* m = currentRenderModule()) m->enlist(*this, self.transform());
}

void RenderProxy::withdraw() {
    if (m_module) m_module->withdraw(*this, true);
}

void RenderProxy::markChanged() {
    if (m_module) m_module->queue(*this, Everything);
}

void RenderProxy::transformChanged(Transform&) {
    if (m_module) m_module->queue(*this, MovedOnly);
}

void RenderProxy::movesGoTo(InstanceId id) {
    if (m_module) m_module->setMoveTarget(*this, id);
}

void RenderModule::setMoveTarget(RenderProxy& p, InstanceId id) {
    if (!p.m_onMoveList) return;
    // The transform is kept beside the instance so that pushChanges() can send a plain move
    // without reading the proxy.
    m_moveTargets[p.m_slot] = {p.m_transform, id};
}

// m_all and m_moveTargets run in parallel, and m_slot indexes both. A proxy pushed on every pass
// hears no transform and is never queued; the others start out queued with everything, so the next
// pass sends their full state.
void RenderModule::enlist(RenderProxy& p, Transform& t) {
    p.m_module = this;
    p.m_slot = uint32_t(m_all.size());
    m_all.push_back(&p);
    m_moveTargets.emplace_back();
    if (p.m_everyPass) {
        p.m_passSlot = uint32_t(m_everyPass.size());
        m_everyPass.push_back(&p);
        return;
    }
    p.m_transform = &t;
    // The first proxy of a transform rides its move list; another one on the same object observes.
    p.m_onMoveList = !t.moveList();
    if (p.m_onMoveList) t.setMoveList(&m_moves, p.m_slot);
    else t.addObserver(&p);
    queue(p, RenderProxy::Everything);
}

// Gives up the transform's move list place when this proxy held it. Another proxy already
// observing the same transform stays an observer.
void RenderModule::stopHearing(RenderProxy& p) {
    if (p.m_onMoveList) p.m_transform->setMoveList(nullptr, 0);
    else p.m_transform->removeObserver(&p);
    p.m_onMoveList = false;
}

// release() comes first, while the proxy still has its module and transform. The slot lists then
// fill the gap with their last entry, so leaving costs the same however many proxies there are.
void RenderModule::withdraw(RenderProxy& p, bool release) {
    if (release) p.release(*this);
    if (p.m_transform) stopHearing(p);
    p.m_transform = nullptr;
    auto unlink = [](std::vector<RenderProxy*>& list, uint32_t slot, uint32_t RenderProxy::*field) {
        RenderProxy* last = list.back();
        list[slot] = last;
        last->*field = slot;
        list.pop_back();
        return last;
    };
    m_moveTargets[p.m_slot] = m_moveTargets.back();
    m_moveTargets.pop_back();
    // With five proxies, removing slot 1 brings the one from slot 4 there. A move listed as 4 is
    // now past the end and gets skipped, so the proxy is queued by hand; a leftover 1 merely
    // pushes it once more.
    RenderProxy* moved = unlink(m_all, p.m_slot, &RenderProxy::m_slot);
    if (moved != &p && moved->m_onMoveList) {
        // Its moves listed under the old slot are lost with it: push it once anyway.
        moved->m_transform->setMoveList(&m_moves, moved->m_slot);
        queue(*moved, RenderProxy::MovedOnly);
    }
    if (p.m_everyPass) unlink(m_everyPass, p.m_passSlot, &RenderProxy::m_passSlot);
    // The entry is blanked, not erased, so that the queue slots of the others stay right.
    if (p.m_changes) m_changed[p.m_queueSlot] = nullptr;
    p.m_changes = 0;
    p.m_module = nullptr;
}

// A non-zero m_changes means the proxy already waits in the list, so later changes add their bits
// and it is pushed once.
void RenderModule::queue(RenderProxy& p, uint8_t change) {
    if (p.m_everyPass) return;
    if (!p.m_changes) {
        p.m_queueSlot = uint32_t(m_changed.size());
        m_changed.push_back(&p);
    }
    p.m_changes |= change;
}

void RenderModule::pushChanges() {
    for (size_t i = 0; i < m_everyPass.size(); ++i) m_everyPass[i]->push(*this, RenderProxy::Everything);
    // Proxies live all over the heap: ask for the next ones early so the misses overlap, and a few
    // on, for their transform's object (pose and layer), which push reads next.
    auto prefetchProxy = [](const RenderProxy* p) {
        if (!p) return;  // a slot whose renderer left
        __builtin_prefetch(reinterpret_cast<const char*>(p));
        __builtin_prefetch(reinterpret_cast<const char*>(p) + 64);
    };
    auto prefetchTransform = [](const RenderProxy* p) {
        if (p && p->m_transform)
            for (int line = 0; line < 4; ++line) __builtin_prefetch(reinterpret_cast<const char*>(p->m_transform) + 64 * line);
    };
    // Moves from the move list; a proxy waiting in the changed list gets its move pushed there.
    const std::vector<uint32_t>& moves = m_moves.moved;
    const size_t all = m_all.size();
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i + 6 < moves.size())
            if (const uint32_t ahead = moves[i + 6] & ~MoveList::kRelayered; ahead < all)
                if (const Transform* t = m_moveTargets[ahead].transform)
                    for (int line = 0; line < 3; ++line) __builtin_prefetch(reinterpret_cast<const char*>(t) + 64 * line);
        const uint32_t slot = moves[i] & ~MoveList::kRelayered;
        if (slot >= all) continue;  // its proxy left meanwhile
        // A plain move with a known instance goes straight to the server. An entry with the
        // kRelayered bit, an empty id or a false from the server falls through to the proxy's own
        // push.
        if (const MoveTarget& m = m_moveTargets[slot];
            !(moves[i] & MoveList::kRelayered) && m.instance && m_server->setInstanceTransform(m.instance, m.transform->localToWorld()))
            continue;
        RenderProxy* p = m_all[slot];
        // It waits in the list below anyway: adding the bit avoids pushing the proxy twice.
        if (p->m_changes) p->m_changes |= RenderProxy::MovedOnly;
        else p->push(*this, RenderProxy::MovedOnly);
    }
    m_moves.moved.clear();
    for (size_t i = 0; i < m_changed.size(); ++i) {
        if (i + 8 < m_changed.size()) prefetchProxy(m_changed[i + 8]);
        if (i + 4 < m_changed.size()) prefetchTransform(m_changed[i + 4]);
        RenderProxy* p = m_changed[i];
        if (!p) continue;
        uint8_t changes = p->m_changes;
        // Cleared before the push, so a change marked during it queues the proxy again at the end
        // of this same list and is handled in this pass. A push that always marks its own proxy
        // would keep the loop running.
        p->m_changes = 0;
        p->push(*this, changes);
    }
    m_changed.clear();
}

// ---------------------------------------------------------------- assets in use

template <class A, class Id>
Id RenderModule::track(AssetsInUse<A, Id>& used, A* asset, void (RenderServer::*free)(Id)) {
    if (!asset) return {};
    Id id = asset->serverId(*m_server);
    auto [it, added] = used.index.try_emplace(asset, used.list.size());
    if (added) {
        used.list.push_back({Ref<A>(asset), id});
        return id;
    }
    InUse<A, Id>& u = used.list[it->second];
    // A new asset at the address of one that went: the old one's server copy goes now.
    if (u.asset.getOrNull() != asset) {
        // The old copy is freed only when its id differs, or the id about to be returned would go
        // with it.
        if (u.id != id) (m_server.get()->*free)(u.id);
        u.asset = Ref<A>(asset);
    }
    u.id = id;
    return id;
}

template <class A, class Id>
void RenderModule::refresh(AssetsInUse<A, Id>& used, void (RenderServer::*free)(Id)) {
    // Edited assets reach the server; assets that went take their server copy with them.
    for (size_t i = 0; i < used.list.size();) {
        InUse<A, Id>& u = used.list[i];
        if (A* a = u.asset.getOrNull()) {
            u.id = a->serverId(*m_server);
            ++i;
            continue;
        }
        // The dead asset's address serves purely as a key here and is not followed.
        used.index.erase(u.asset.raw());
        (m_server.get()->*free)(u.id);
        // The last entry fills the gap and i stays put, so it is looked at next: with four entries
        // and entry 1 gone, entry 3 moves to 1. If the gap is the last entry it is just popped, or
        // its erased key would be put back into the index.
        if (i + 1 != used.list.size()) {
            u = std::move(used.list.back());
            used.index[u.asset.raw()] = i;
        }
        used.list.pop_back();
    }
}

MaterialId RenderModule::materialId(Material* m) { return track(m_materials, m, &RenderServer::freeMaterial); }
MeshId RenderModule::meshId(Mesh* m) { return track(m_meshes, m, &RenderServer::freeMesh); }

void RenderModule::refreshAssets() {
    refresh(m_materials, &RenderServer::freeMaterial);
    refresh(m_meshes, &RenderServer::freeMesh);
}

void RenderModule::mapInstance(InstanceId id, Renderer& r) { m_byInstance[id.key()] = Ref<Renderer>(&r); }

// A visible instance keeps its entry, so that raiseVisibility() can still tell its object about
// leaving view before dropping it.
void RenderModule::unmapInstance(InstanceId id) {
    // Never seen: no becameInvisible will come for it.
    if (!m_server->isVisible(id)) m_byInstance.erase(id.key());
}

// The first offer in a pass wins; visibility() opens the next round. Ambient light is left alone
// because it is set from the render settings.
void RenderModule::offerSun(const LightDesc& sun) {
    if (m_sunOffered) return;
    m_sunOffered = true;
    m_sun.direction = sun.direction;
    m_sun.color = sun.color;
    m_sun.intensity = sun.intensity;
}

void RenderModule::raiseVisibility(Engine& e) {
    const VisibilityChanges& ch = m_server->visibilityChanges();
    if (ch.becameVisible.empty() && ch.becameInvisible.empty()) return;
    auto notify = [&](InstanceId id, bool visible) {
        auto it = m_byInstance.find(id.key());
        if (it == m_byInstance.end()) return;
        Renderer* r = it->second.getOrNull();
        if (!visible && (!r || !m_server->instance(id))) m_byInstance.erase(it);  // freed: forget it after telling its object
        if (!r) return;
        // Every component of the renderer's object hears it, as scripts beside a renderer expect.
        std::vector<Ref<Component>> targets;
        // Collected as references first, because a callback may add, remove or destroy components;
        // those that died meanwhile are skipped.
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
    // Starts from the light the server has, so direction, colour and intensity persist through a
    // pass in which nothing offers a sun.
    m_sun = m_server->light();
    m_sunOffered = false;
    // From here the order matters: an offer made during the push has to come in before the light
    // is sent, and culling needs the new poses before changes in visibility are read.
    pushChanges();
    refreshAssets();
    m_sun.ambient = RenderSettings::ambientLightSetting();
    m_server->setLight(m_sun);
    m_server->setFog(RenderSettings::fogDesc());
    Material* sky = RenderSettings::skybox();
    m_server->setSky(sky ? materialId(sky) : MaterialId{});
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
    // Whatever id came back is kept, so this module does not load the file again.
    m_sprites[file] = id;
    return id;
}

void RenderModule::drawUi(const std::vector<UiDrawCommand>& list) {
    const float W = float(m_server->targetWidth()), H = float(m_server->targetHeight());
    Vec2 screen = Input::screenSize();
    // Scales from UI units to target pixels. With H 1080 and sy 1, a rectangle at y 100 and 50
    // high gets its top at 1080 - 150 = 930.
    const float sx = screen.x > 0 ? W / screen.x : 1.0f, sy = screen.y > 0 ? H / screen.y : 1.0f;
    // UI rectangles have their origin at the bottom left; the overlay's is at the top left.
    auto toTop = [&](const Rect& r) { return ScreenRect{r.x * sx, H - (r.y + r.height) * sy, r.width * sx, r.height * sy}; };
    // The same flip for turned elements: their map is carried into overlay pixels.
    const Affine2D flip = Affine2D::scaleMove({sx, -sy}, {0, H});
    // The inverse of flip: Y = H - y * sy solved for y gives H / sy - Y / sy.
    const Affine2D unflip = Affine2D::scaleMove({1 / sx, -1 / sy}, {0, H / sy});
    for (const UiDrawCommand& c : list) {
        ScreenRect rect = toTop(c.rect);
        const ScreenRect maskRect = c.rectClip ? toTop(*c.rectClip) : ScreenRect{};
        const ScreenRect* mask = c.rectClip ? &maskRect : nullptr;
        if (c.kind == UiDrawCommand::Kind::Text) {
            OverlayText t;
            t.text = c.text;
            t.rect = rect;
            t.pixelSize = c.fontSize * sy;
            t.color = c.color;
            t.richText = c.richText;
            // Alignments run row by row from the top left: 5 gives 5 % 3 = 2, right, and 5 / 3 =
            // 1, middle.
            int a = int(c.alignment);
            t.hAlign = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
            t.vAlign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
            m_server->drawText(t, mask);
            continue;
        }
        auto image = [&]() {
            OverlayQuad q;
            q.rect = rect;
            q.color = c.color;
            // An overlay point goes back to UI space, is turned there, and is flipped again.
            if (!c.transform.isIdentity()) q.transform = flip * c.transform * unflip;
            // One scale for the radius keeps it a circle even where sx and sy differ.
            if (c.circleClip.radius > 0) q.circleClip = {flip.apply(c.circleClip.center), c.circleClip.radius * sy};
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
                m_server->drawQuad(q, mask);
                return q;
            }
            Vec2 ts = q.texture ? m_server->textureSize(q.texture) : Vec2{};
            Vec4 b = c.spriteBorder;  // left, bottom, right, top in texture pixels
            if (c.imageType == ImageType::Sliced && ts.x > 0 && ts.y > 0 && (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0)) {
                // Nine pieces: corners keep their pixel size, edges and centre stretch.
                float l = std::min(b.x * sx, rect.width * 0.5f), r = std::min(b.z * sx, rect.width * 0.5f);
                // Borders stop at half the size so that opposite corners cannot overlap: at width
                // 40 and scaled borders of 30, both sides shrink to 20 and the centre has no width
                // and is skipped.
                float t = std::min(b.w * sy, rect.height * 0.5f), bo = std::min(b.y * sy, rect.height * 0.5f);
                float xs[4] = {rect.x, rect.x + l, rect.right() - r, rect.right()};
                float ys[4] = {rect.y, rect.y + t, rect.bottom() - bo, rect.bottom()};
                float us[4] = {0, b.x / ts.x, 1 - b.z / ts.x, 1};
                // Rows run from the top, so the top border b.w comes first; a 16 pixel border of a
                // 64 pixel texture ends at 0.25.
                float vs[4] = {0, b.w / ts.y, 1 - b.y / ts.y, 1};
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) {
                        OverlayQuad piece = q;
                        piece.rect = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                        piece.uv = {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
                        if (piece.rect.width > 0 && piece.rect.height > 0) m_server->drawQuad(piece, mask);
                    }
                return q;
            }
            m_server->drawQuad(q, mask);
            return q;
        };
        const OverlayQuad drawn = image();
        if (c.shineWidth > 0) drawShine(drawn, c.shineWidth, c.shinePosition, mask);
    }
}

void RenderModule::drawShine(const OverlayQuad& image, float width, float position, const ScreenRect* mask) {
    // A slanted white band, cut to the image's own rectangle (and its masks).
    const ScreenRect& r = image.rect;
    const float slant = 20;
    OverlayQuad band;
    // position is the band's centre as a fraction of the width: on an image 200 wide, position 0.5
    // and width 0.2 give a band 40 wide starting 80 in. It is twice the image's height and centred
    // on it, which leaves room for the slant.
    band.rect = {r.x + (position - width * 0.5f) * r.width, r.y - r.height * 0.5f, width * r.width, r.height * 2};
    band.color = {1, 1, 1, 0.45f * image.color.a};
    const Vec2 mid{band.rect.x + band.rect.width * 0.5f, r.y + r.height * 0.5f};
    // The slant turns about the band's own middle, then the image's transform applies on top, so
    // the band follows a turned picture.
    band.transform = image.transform * Affine2D::rotation(slant, mid);
    band.circleClip = image.circleClip;
    // Button pictures leave a thin transparent rim round their shape, and their ends are rounded
    // by up to half their height: the band stays off both, or it lights the empty corners.
    const float rim = r.height * 0.07f;
    const float end = std::min(r.height * 0.5f, r.width * 0.5f);
    // An image 200 by 50 gives end 25 and rim 3.5, so the cut is 150 by 43. One no wider than it
    // is high leaves a cut of no width.
    ScreenRect cut{r.x + end, r.y + rim, r.width - 2 * end, r.height - 2 * rim};
    if (mask) {
        const float x0 = std::max(cut.x, mask->x), y0 = std::max(cut.y, mask->y);
        cut = {x0, y0, std::max(0.0f, std::min(cut.right(), mask->right()) - x0), std::max(0.0f, std::min(cut.bottom(), mask->bottom()) - y0)};
    }
    m_server->drawQuad(band, &cut);
}

void RenderModule::endFrame() {
    Engine& e = m_engine ? *m_engine : Engine::current();
    m_server->clearOverlay();
    if (auto* ui = e.module<UiModule>()) drawUi(ui->drawList());
    m_server->render();
    if (!m_screenshot.empty()) {
        // Taken after rendering and before the window presents. The request is dropped even when
        // saving fails, so a bad path is not retried each frame.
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

/*
 * Turns the registered canvases into a draw list and sends mouse and touch input to the widgets in
 * them. Both paths start from canvasesInOrder: drawGui takes its result forwards and lets collect
 * descend each tree, while hitTest takes it backwards, so what is drawn last is pressed first.
 * attach has to run before either, because the ordering asks the engine for its scenes. A press is
 * remembered from pressAt until release, so drags and the final pointerUp go to the widget first
 * hit, even after the pointer has left it.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

namespace ws {

void UiModule::attach(Engine& e) {
    m_engine = &e;
    // Canvases enabled before the module came register now; later ones register themselves.
    for (Canvas* c : e.findObjectsOfType<Canvas>()) add(*c);
    // For a sprite "icon" the loader tries icon.png, icon.jpg and then plain icon, which also
    // serves names that already carry an extension. It only records the path of the first regular
    // file found and gives null when there is none.
    e.assets().registerLoader<Sprite>([](const std::string& name, const std::string& dir) -> std::unique_ptr<Asset> {
        for (const char* ext : {".png", ".jpg", ""}) {
            std::string path = dir + "/textures/" + name + ext;
            if (std::filesystem::is_regular_file(path)) {
                auto s = std::make_unique<Sprite>();
                s->file = path;
                return s;
            }
        }
        return nullptr;
    });
}

// Canvases may outlive the module, so their back pointers are cleared here.
UiModule::~UiModule() {
    for (Canvas* c : m_canvases) c->m_module = nullptr;
}

void UiModule::add(Canvas& c) {
    c.m_module = this;
    m_canvases.push_back(&c);
}

void UiModule::remove(Canvas& c) {
    std::erase(m_canvases, &c);
    c.m_module = nullptr;
}

// The third child of the second root in the active scene gives {1, 2}. Compared element by
// element, a parent sorts before its children because its path is a prefix of theirs.
std::vector<size_t> UiModule::hierarchyPath(const SceneObject& o) const {
    std::vector<size_t> path;
    const SceneObject* x = &o;
    for (; x->parent(); x = x->parent()) {
        const auto& siblings = x->parent()->children();
        size_t i = 0;
        while (i < siblings.size() && siblings[i].get() != x) ++i;
        path.push_back(i);
    }
    // Captures x after the loop above has climbed to the root. A result equal to the list's size
    // means the root is not in it.
    auto rankIn = [x](const std::vector<std::unique_ptr<SceneObject>>& roots) {
        size_t i = 0;
        while (i < roots.size() && roots[i].get() != x) ++i;
        return i;
    };
    size_t active = 0;
    size_t rank = 0;
    if (Scene* s = m_engine->activeScene()) {
        active = s->roots().size();
        rank = rankIn(s->roots());
    }
    // Not found in the active scene, or there is none (both are 0). Persistent roots are numbered
    // after the active ones: with 3 active roots, the first persistent one gets rank 3.
    if (rank == active) {
        size_t p = rankIn(m_engine->persistentRoots());
        if (p == m_engine->persistentRoots().size()) return {};
        rank = active + p;
    }
    path.push_back(rank);
    // The indices were gathered from the object upwards, but comparing needs the root first.
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<Canvas*> UiModule::canvasesInOrder() const {
    std::vector<std::pair<std::vector<size_t>, Canvas*>> found;
    for (Canvas* c : m_canvases) {
        SceneObject& o = c->object();
        // A destroyed one waits for its removal at the end of the frame.
        if (!c->alive() || !o.activeInHierarchy() || !c->enabled() || o.getComponent<Canvas>() != c) continue;
        // Nested canvases draw as part of their parent's tree.
        bool nested = false;
        // Any ancestor with a Canvas component counts, whether or not that canvas is enabled.
        for (SceneObject* p = o.parent(); p && !nested; p = p->parent()) nested = p->getComponent<Canvas>() != nullptr;
        if (nested) continue;
        if (auto path = hierarchyPath(o); !path.empty()) found.emplace_back(std::move(path), c);
    }
    // With equal sorting orders the path decides: {0, 2} comes before {1}, so it is drawn first
    // and lies below.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

namespace {
/// The rectangle clip below `o`: its own RectMask cuts the one from above.
/// `known`: its screen rectangle when the caller has it already.
std::optional<Rect> rectClipBelow(const RectMask* mask, const RectTransform* rt, const std::optional<Rect>& above,
                                  const Rect* known = nullptr) {
    // Without a rectangle or an enabled mask, the clip from above passes through unchanged.
    if (!rt || !mask || !mask->enabled()) return above;
    const Rect own = known ? *known : rt->screenRect();
    return above ? intersect(*above, own) : own;
}

// What the walk asks of a component, as bits.
enum UiKind : unsigned {
    // One component can answer with several bits: an Image is also a Graphic and gives 32 | 64 =
    // 96, a Text 32 | 128 = 160.
    kRectTransformKind = 1u << 0,
    kCanvasKind = 1u << 1,
    kRectMaskKind = 1u << 2,
    kCircleMaskKind = 1u << 3,
    kSelectableKind = 1u << 4,
    kGraphicKind = 1u << 5,
    kImageKind = 1u << 6,
    kTextKind = 1u << 7,
};

/// The UI parts of one object: the first live one of each kind, as getComponent finds it.
struct UiParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask* rectMask = nullptr;
    CircleMask* circleMask = nullptr;
    Selectable* selectable = nullptr;
    bool graphics = false;
};
}  // namespace

// Looks the dynamic type up in a small cache and casts only on a miss. Types that share a slot
// overwrite each other, which costs new casts but cannot give a wrong answer, since the stored
// type is compared first. A kind of 0 is cached too.
unsigned UiModule::kindOf(const Component& c) const {
    const std::type_info& t = typeid(c);
    // The type_info objects are static: their addresses spread the types over the slots.
    KindSlot& slot = m_kinds[(reinterpret_cast<uintptr_t>(&t) >> 4) % m_kinds.size()];
    if (slot.type == &t) return slot.kind;
    unsigned k = 0;
    if (dynamic_cast<const RectTransform*>(&c)) k |= kRectTransformKind;
    if (dynamic_cast<const Canvas*>(&c)) k |= kCanvasKind;
    if (dynamic_cast<const RectMask*>(&c)) k |= kRectMaskKind;
    if (dynamic_cast<const CircleMask*>(&c)) k |= kCircleMaskKind;
    if (dynamic_cast<const Selectable*>(&c)) k |= kSelectableKind;
    if (dynamic_cast<const Graphic*>(&c)) k |= kGraphicKind;
    if (dynamic_cast<const Image*>(&c)) k |= kImageKind;
    if (dynamic_cast<const Text*>(&c)) k |= kTextKind;
    slot = {&t, k};
    return k;
}

UiDrawCommand& UiModule::nextSlot() {
    // Growing the list can move it, so a reference from an earlier call must not be used after
    // this one.
    if (m_drawUsed == m_draw.size()) return m_draw.emplace_back();
    // Reset by copying a blank one: a copy keeps the strings' buffers (the same sprites are named
    // again every frame) and builds no temporary.
    static const UiDrawCommand kBlank{};
    UiDrawCommand& c = m_draw[m_drawUsed];
    c = kBlank;
    return c;
}

void UiModule::collect(SceneObject& o, int canvasOrder, const Affine2D& parentTransform, const Circle2D& parentClip,
                       const std::optional<Rect>& parentRectClip, const Layout& layout) {
    if (!o.activeInHierarchy()) return;
    // One pass over the components for everything the element is made of.
    UiParts parts;
    for (const auto& comp : o.components()) {
        Component* c = comp.get();
        if (!c->alive()) continue;
        const unsigned k = kindOf(*c);
        if (!k) continue;
        // The check for an empty pointer keeps the first live component of each kind; later ones
        // are ignored.
        if ((k & kRectTransformKind) && !parts.rect) parts.rect = static_cast<RectTransform*>(c);
        if ((k & kCanvasKind) && !parts.canvas) parts.canvas = static_cast<Canvas*>(c);
        if ((k & kRectMaskKind) && !parts.rectMask) parts.rectMask = static_cast<RectMask*>(c);
        if ((k & kCircleMaskKind) && !parts.circleMask) parts.circleMask = static_cast<CircleMask*>(c);
        if ((k & kSelectableKind) && !parts.selectable) parts.selectable = static_cast<Selectable*>(c);
        if (k & kGraphicKind) parts.graphics = true;
    }
    RectTransform* rt = parts.rect;
    // As RectTransform::screenRect works it out, from the rectangles of the walk so far.
    Layout here = layout;
    Canvas* own = parts.canvas;
    if (own) {
        // A canvas starts a new coordinate space for its subtree: a size of 800 x 600 at scale 2
        // covers 1600 x 1200 pixels.
        const Vec2 s = own->size();
        here.canvas = {0, 0, s.x, s.y};
        here.scale = own->scaleFactor();
    }
    // An object without a RectTransform takes the whole canvas as its rectangle, so its children
    // are anchored to the canvas rather than to a nearer ancestor.
    const Rect inCanvas = rt && !own ? rt->rectWithin(layout.parent) : here.canvas;
    here.parent = inCanvas;
    const Rect r{inCanvas.x * here.scale, inCanvas.y * here.scale, inCanvas.width * here.scale, inCanvas.height * here.scale};
    Affine2D xf = parentTransform;
    Circle2D clip = parentClip;
    const std::optional<Rect> rectClip = rectClipBelow(parts.rectMask, rt, parentRectClip, &r);
    if (rt) {
        // Most elements are not turned; skip the angle conversion for them.
        const Quat q = o.transform().localRotation();
        if (q.z != 0 || q.x != 0 || q.y != 0) {
            const float turn = o.transform().localEulerAngles().z;
            // The pivot is a share of the unturned rectangle: x 100, width 50 and pivot 0.5 turn
            // about x = 125.
            if (turn != 0) xf = xf * Affine2D::rotation(turn, {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y});
        }
        // A circle replaces the one from above instead of being cut by it, unlike the rectangle
        // clips. A 200 x 100 rectangle gives radius 50.
        if (CircleMask* mask = parts.circleMask; mask && mask->enabled())
            clip = {xf.apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f}), std::min(r.width, r.height) * 0.5f};
    }
    if (rt && parts.graphics) {
        Selectable* sel = parts.selectable;
        // A second pass, because one object may hold several graphics and each gets its own
        // command, in component order.
        for (const auto& comp : o.components()) {
            const unsigned k = kindOf(*comp);
            if (!(k & (kImageKind | kTextKind))) continue;
            auto* g = static_cast<Graphic*>(comp.get());
            if (!g->enabled() || !g->alive()) continue;
            UiDrawCommand& cmd = nextSlot();
            cmd.rect = r;
            cmd.color = g->color;
            cmd.canvasOrder = canvasOrder;
            cmd.rectClip = rectClip;
            // A selectable tints the graphic it drives.
            Selectable* driver = sel && (sel->targetGraphic.getOrNull() == g || !sel->targetGraphic) ? sel : nullptr;
            // A selectable with no targetGraphic tints each image and text on its own object.
            if (driver) cmd.color = cmd.color * driver->stateColor();
            if (k & kImageKind) {
                auto* img = static_cast<Image*>(g);
                cmd.kind = UiDrawCommand::Kind::Image;
                // The sprite of the current state wins over the image's own. With neither,
                // spriteFile stays empty and a plain quad is drawn.
                Sprite* sp = driver && driver->stateSprite() ? driver->stateSprite() : img->sprite.getOrNull();
                if (sp) { cmd.spriteFile = sp->file; cmd.spriteBorder = sp->border; }
                cmd.imageType = img->type;
                cmd.fillMethod = img->fillMethod;
                cmd.fillOrigin = img->fillOrigin;
                cmd.fillClockwise = img->fillClockwise;
                cmd.fillAmount = img->fillAmount();
                cmd.shineWidth = img->getFloat(kShineWidth);
                cmd.shinePosition = img->getFloat(kShinePosition);
                cmd.transform = xf;
                cmd.circleClip = clip;
            } else {
                auto* txt = static_cast<Text*>(g);
                cmd.kind = UiDrawCommand::Kind::Text;
                // Upright: the label only moves with the turn of its parents.
                const Vec2 mid{cmd.rect.x + cmd.rect.width * 0.5f, cmd.rect.y + cmd.rect.height * 0.5f};
                // Only the centre is turned. If it moves from (100, 50) to (120, 80), the
                // rectangle shifts by (20, 30) and the command's transform stays the identity.
                const Vec2 moved = xf.apply(mid);
                if (clip.radius > 0 && !clip.contains(moved)) continue;  // the slot is taken again
                cmd.rect.x += moved.x - mid.x;
                cmd.rect.y += moved.y - mid.y;
                cmd.text = txt->text;
                // Font size 14 on a canvas of scale 2 becomes 28 pixels.
                cmd.fontSize = float(txt->fontSize) * here.scale;
                cmd.alignment = txt->alignment;
                cmd.richText = txt->richText;
                cmd.bold = txt->bold;
            }
            // Commits the slot. Leaving the loop body before this point drops the command.
            ++m_drawUsed;
        }
    }
    // Children follow their parent's graphics and so lie on top of them, each later sibling above
    // the earlier ones.
    for (const auto& ch : o.children()) collect(*ch, canvasOrder, xf, clip, rectClip, here);
}

void UiModule::drawGui() {
    m_drawUsed = 0;
    const Vec2 screen = Input::screenSize();
    const Layout top{{0, 0, screen.x, screen.y}, {0, 0, screen.x, screen.y}, 1};
    for (Canvas* c : canvasesInOrder()) collect(c->object(), c->sortingOrder, {}, {}, std::nullopt, top);
    // Cuts off commands left from a longer frame, or a slot that was filled but dropped. It must
    // come before the insert, or those would be drawn between the canvases and the immediate
    // layer.
    m_draw.resize(m_drawUsed);
    // onDrawGui ran just before: its immediate-mode drawing lies on top.
    m_draw.insert(m_draw.end(), m_immediate.begin(), m_immediate.end());
    // Immediate commands last one frame and have to be added again for the next.
    m_immediate.clear();
}

namespace {
struct Target {
    Graphic* graphic;
    std::optional<Rect> clip;  ///< where a RectMask lets it be pressed
};
// Depth-first, draw order; later entries lie on top.
void gatherTargets(SceneObject& o, const std::optional<Rect>& parentClip, std::vector<Target>& out) {
    if (!o.activeInHierarchy()) return;
    // Applies the same mask rule as collect, so a press is cut where the drawing is.
    const std::optional<Rect> clip = rectClipBelow(o.getComponent<RectMask>(), o.getComponent<RectTransform>(), parentClip);
    for (const auto& comp : o.components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->alive() && g->enabled() && g->raycastTarget) out.push_back({g, clip});
    for (const auto& ch : o.children()) gatherTargets(*ch, clip, out);
}
}  // namespace

Selectable* UiModule::hitTest(Vec2 p) const {
    auto canvases = canvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Target> targets;
        gatherTargets((*it)->object(), std::nullopt, targets);
        // The last target gathered is the topmost, so the first one containing the point settles
        // the result for all canvases.
        for (auto g = targets.rbegin(); g != targets.rend(); ++g) {
            RectTransform* rt = g->graphic->rect();
            if (!rt || !rt->screenRect().contains(p) || (g->clip && !g->clip->contains(p))) continue;
            // Climbs from the graphic to the nearest active selectable, so a press on a button's
            // label reaches the button. Disabled selectables are passed over, but one that is not
            // interactable ends the search with nullptr.
            for (SceneObject* o = &g->graphic->object(); o; o = o->parent()) {
                if (auto* s = o->getComponent<Selectable>(); s && s->isActiveAndEnabled())
                    return s->interactable ? s : nullptr;
                // Checked after the selectable, so one on the canvas object itself can still be
                // found, but none above it.
                if (o->getComponent<Canvas>()) break;
            }
            return nullptr;  // a plain graphic on top swallows the press
        }
    }
    return nullptr;
}

void UiModule::pressAt(Press& p, Vec2 pos) {
    if (Selectable* s = hitTest(pos)) {
        // Stored before pointerDown runs. When nothing is hit, the target stays as it was.
        p.target = Ref<Selectable>(s);
        m_engine->guard(*s, Phase::Frame, [&] { s->pointerDown(pos); });
    }
}

void UiModule::release(Press& p, Vec2 pos) {
    if (Selectable* s = p.target.getOrNull()) {
        // Tests again at the release point: after sliding off the widget, pointerUp still runs but
        // with over false.
        bool over = hitTest(pos) == s;
        m_engine->guard(*s, Phase::Frame, [&] { s->pointerUp(pos, over); });
    }
    p.target.reset();
}

void UiModule::inputPoll() {
    InputState& in = Input::state();
    Vec2 mp = in.mousePosition();
    // Down, drag and up are handled in this order, so a press and release seen in one poll still
    // reach the widget as a pair.
    if (in.mouseButtonDown(0)) pressAt(m_pressed, mp);
    if (Selectable* s = m_pressed.target.getOrNull(); s && in.mouseButton(0))
        m_engine->guard(*s, Phase::Frame, [&] { s->pointerDrag(mp); });
    if (in.mouseButtonUp(0)) release(m_pressed, mp);

    for (const Touch& t : in.touches()) {
        // Presses are kept per finger, so several widgets can be held at once.
        auto it = std::find_if(m_touchPressed.begin(), m_touchPressed.end(), [&](auto& e) { return e.first == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            Press p;
            pressAt(p, t.position);
            // A finger that lands on no widget is not remembered, so sliding it onto a button
            // later does not press that button.
            if (p.target) m_touchPressed.emplace_back(t.fingerId, p);
        } else if (it != m_touchPressed.end()) {
            if (t.phase == TouchPhase::Moved)
                if (Selectable* s = it->second.target.getOrNull())
                    m_engine->guard(*s, Phase::Frame, [&] { s->pointerDrag(t.position); });
            // A cancelled touch takes the same path as a lifted one, so the widget still gets its
            // pointerUp and is not left pressed.
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                release(it->second, t.position);
                m_touchPressed.erase(it);
            }
        }
    }
}

}  // namespace ws

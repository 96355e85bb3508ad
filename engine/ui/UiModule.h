// The user interface in the frame: pointer and touch presses go to the topmost interactable widget
// (at the input poll, after the input module), and the canvases become a draw list at drawGui,
// which the renderer draws (the null renderer ignores it). Canvases register here while enabled,
// so neither step walks the scene. Also registers the sprite loader.
// An element turned about z (its transform's rotation) turns its graphics and children about its
// pivot; texts keep upright and only move with the turn, so labels on a wheel stay readable. A
// CircleMask clips its own and its children's images to the circle in its rectangle; a RectMask
// cuts images and texts to its rectangle and keeps presses outside it from what it hides. Limits:
// hit tests use the unturned rectangles; circle-masked texts are dropped when their centre is outside.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <typeinfo>
#include <string>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Vec.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ws {

class Selectable;
class Canvas;

/// One thing to draw over the 3D view, in screen pixels (origin bottom left), back to front.
struct UiDrawCommand {
    enum class Kind { Image, Text } kind = Kind::Image;
    Rect rect;
    Color color;
    std::string spriteFile;     ///< empty: a plain coloured quad
    Vec4 spriteBorder{};        ///< for sliced images, pixels
    ImageType imageType = ImageType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    /// The image's highlight band (share of its width, 0: none) and where it sits (0..1).
    float shineWidth = 0;
    float shinePosition = 0;
    std::string text;
    float fontSize = 14;        ///< pixels, after the canvas scale
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool bold = false;
    int canvasOrder = 0;
    /// Turn of the element and its parents, in the same pixels as `rect` (identity when none).
    Affine2D transform;
    /// The nearest CircleMask's circle, in the same pixels (radius 0: none).
    Circle2D circleClip;
    /// The RectMasks' rectangles above it, cut by each other (none: not cut).
    std::optional<Rect> rectClip;
    /// Drawn by the immediate-mode layer rather than by a canvas.
    bool immediate = false;
};

class UiModule : public EngineModule {
public:
    ~UiModule() override;
    void attach(Engine& e) override;
    void inputPoll() override;
    void drawGui() override;
    void sceneUnloading(Scene&) override { m_pressed = {}; m_touchPressed.clear(); }

    /// This frame's draw list (filled at drawGui).
    const std::vector<UiDrawCommand>& drawList() const { return m_draw; }
    /// The interactable widget under a screen point, or nullptr (a raycast target that is not
    /// interactable blocks what lies below it).
    Selectable* hitTest(Vec2 screenPoint) const;
    /// Canvases in draw order (sorting order, then hierarchy order).
    std::vector<Canvas*> canvasesInOrder() const;
    /// A command of the immediate-mode layer (Gui.h), drawn over the canvases this frame.
    void addImmediate(const UiDrawCommand& c) { m_immediate.push_back(c); }

    // Registration, for Canvas.
    void add(Canvas& c);
    void remove(Canvas& c);

private:
    struct Press {
        Ref<Selectable> target;
    };
    /// The layout handed down the walk, so no element works out its parents' rectangles again.
    struct Layout {
        Rect parent;       // what a child's anchors refer to, canvas units
        Rect canvas;       // the nearest canvas, canvas units
        float scale = 1;   // of the nearest canvas
    };
    /// Appends the draw commands of `o` and its children to this frame's list.
    void collect(SceneObject& o, int canvasOrder, const Affine2D& parentTransform, const Circle2D& clip,
                 const std::optional<Rect>& rectClip, const Layout& layout);
    /// The next slot of this frame's list, reset; it counts once `m_drawUsed` is advanced.
    UiDrawCommand& nextSlot();
    /// What a component is to the UI walk, by its C++ type (bits of UiModule.cpp's UiKind).
    unsigned kindOf(const Component& c) const;
    void pressAt(Press& p, Vec2 pos);
    void release(Press& p, Vec2 pos);

    /// Where `o` comes in a depth-first walk of the scenes (active, then persistent): the root's
    /// rank, then the child index at each level. Empty when it is in neither.
    std::vector<size_t> hierarchyPath(const SceneObject& o) const;

    Engine* m_engine = nullptr;
    std::vector<Canvas*> m_canvases;  // registered, in the order they were enabled
    std::vector<UiDrawCommand> m_draw;
    size_t m_drawUsed = 0;  // commands of this frame; the slots past it keep their strings' memory
    /// kindOf's answers by type: the walk meets a handful of component types thousands of times
    /// a frame, and a cast per component and question costs more than the rest of the walk.
    struct KindSlot {
        const std::type_info* type = nullptr;
        unsigned kind = 0;
    };
    mutable std::array<KindSlot, 256> m_kinds{};
    std::vector<UiDrawCommand> m_immediate;
    Press m_pressed;
    std::vector<std::pair<int, Press>> m_touchPressed;
};

/// Registers RectTransform, Canvas, Graphic, Text, Image, Selectable, Button, Slider, Scrollbar.
void registerUiComponents(TypeRegistry& types);

}  // namespace ws

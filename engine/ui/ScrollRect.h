// A horizontal scroll view. Its content, a child laid out from the view's left edge (anchor and
// pivot at the left middle), slides under the view's rectangle as the scrollbar's value goes from
// 0 (left edges together) to 1 (right edges together). Dragging the view slides the content and
// moves the scrollbar; onDrag runs on every move. Pair it with a RectMask to hide what lies outside.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace ws {

template <class T> class TypeBuilder;

class ScrollRect : public Selectable {
public:
    Ref<RectTransform> content;
    Ref<Scrollbar> horizontalScrollbar;
    UiEvent onDrag;

    /// How far the content can slide, in canvas units (0 when it fits in the view).
    float range() const;

    void onLateFrame() override;
    void pointerDown(Vec2 p) override;
    void pointerDrag(Vec2 p) override;
    static void reflect(TypeBuilder<ScrollRect>& t);

private:
    float m_grabX = 0;
    float m_grabValue = 0;
};

}  // namespace ws

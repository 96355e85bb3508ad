// RectMask: the images and texts of its element and of everything under it are drawn only inside
// its rectangle (as laid out, before any turn), and presses outside it do not reach them. Masks
// inside masks cut further.
#pragma once

#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

class RectMask : public Component {
public:
    static void reflect(TypeBuilder<RectMask>&) {}
};

}  // namespace ws

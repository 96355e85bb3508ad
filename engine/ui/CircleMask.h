// CircleMask: the images of its element and of everything under it are drawn only inside the
// circle inscribed in its rectangle (centred, diameter the shorter side). The nearest mask wins.
#pragma once

#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

class CircleMask : public Component {
public:
    static void reflect(TypeBuilder<CircleMask>&) {}
};

}  // namespace ws

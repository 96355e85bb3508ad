// A button that returns to the first scene of the build (position 0).
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class MiniGameIndex : public ws::Component {
public:
    /// Loads build position 0 at the next scene switch.
    void LoadScene();

    static void reflect(ws::TypeBuilder<MiniGameIndex>& t);
};

}  // namespace wildscope

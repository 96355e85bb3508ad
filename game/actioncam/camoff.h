// Hides its own object 2.5 s (scaled) after it starts.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class camoff : public ws::Component {
public:
    static constexpr float kDelay = 2.5f;

    void onStart() override;
    void Off();
    static void reflect(ws::TypeBuilder<camoff>& t);
};

}  // namespace wildscope

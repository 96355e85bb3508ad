// Plays the "Death" clip of its object at half speed as soon as the object starts (dead bodies).
#pragma once

#include "engine/animation/Animation.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class dinoDie : public ws::Component {
public:
    ws::Ref<ws::Animation> anim;

    void onStart() override;

    static void reflect(ws::TypeBuilder<dinoDie>& t);
};

}  // namespace wildscope

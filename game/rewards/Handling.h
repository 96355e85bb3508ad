// Navigation of the wheel screen: leave for another scene (with or without the cancel event),
// dismiss the intro panel; shows the big banner when the screen starts.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Handling : public ws::Component {
public:
    ws::Ref<ws::SceneObject> panel;
    ws::Ref<ws::Animator> anim;

    void onStart() override;
    /// Loads the scene at build position `index` and starts `anim`.
    void swtich(int index);
    void swtichCancel(int index);
    void on_go();

    static void reflect(ws::TypeBuilder<Handling>& t);
};

}  // namespace wildscope

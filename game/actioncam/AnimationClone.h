// Keeps its own clip player on the clip of Source, playing while Source plays.
// Depends on Animation.
#pragma once

#include "engine/animation/Animation.h"
#include "engine/scene/Component.h"

namespace wildscope {

class AnimationClone : public ws::Component {
public:
    ws::Ref<ws::Animation> Source;

    void onStart() override;
    void onFrame() override;
    static void reflect(ws::TypeBuilder<AnimationClone>& t);

private:
    ws::Ref<ws::Animation> m_own;
    /// Own current clip := Source's current clip.
    void copyClip();
};

}  // namespace wildscope

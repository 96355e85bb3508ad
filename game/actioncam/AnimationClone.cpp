/*
 * Mirrors Source onto the Animation of its own object, fetched once at start; without either
 * player it does nothing.
 */
#include "game/actioncam/AnimationClone.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace wildscope {

void AnimationClone::copyClip() {
    if (m_own && Source) m_own->clip = Source->currentClip();
}

void AnimationClone::onStart() {
    m_own = object().getComponent<ws::Animation>();
    copyClip();
}

void AnimationClone::onFrame() {
    if (!m_own || !Source) return;
    // The clip is copied before play() so that a change of clip in Source is taken over in the
    // same frame.
    copyClip();
    if (Source->isPlaying() && m_own->clip) m_own->play();
}

void AnimationClone::reflect(ws::TypeBuilder<AnimationClone>& t) { t.field("Source", &AnimationClone::Source); }

}  // namespace wildscope

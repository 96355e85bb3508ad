// A spent casing thrown out by a gun: a clink at every impact, deeper in slow motion, and an
// optional impact effect. The gun removes the casing 5 s after throwing it.
// Depends on engine/audio and engine/scene.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
class AudioClip;
class AudioSource;
}  // namespace ws

namespace wildscope {

class ShellDrop : public ws::Component {
public:
    ws::Ref<ws::AudioSource> audiosource;
    ws::Ref<ws::SceneObject> ParticleHit;
    std::vector<ws::Ref<ws::AudioClip>> Sounds;

    void onStart() override;
    void onFrame() override;
    void onCollisionEnter(const ws::Collision& c) override;

    static void reflect(ws::TypeBuilder<ShellDrop>& t);
};

}  // namespace wildscope

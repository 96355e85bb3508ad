// Plays one of the scene's effects at a place, with its sound when it has one. Registered as the
// scene's manager before its first frame; every effect starts stopped.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class EffectsManager : public ws::Component {
public:
    /// The registered manager.
    static inline ws::Ref<EffectsManager> _instanc;
    static EffectsManager* Instance() { return _instanc.getOrNull(); }

    std::vector<ws::Ref<ws::ParticleSystem>> effects;
    /// Sound of each effect (missing or empty entries are silent).
    std::vector<ws::Ref<ws::AudioClip>> effectClips;
    ws::Ref<ws::AudioSource> effectSource;

    /// Moves effect `index` to `pos` and plays it from the start; an unknown index plays nothing.
    void PlayEffect(int index, ws::Vec3 pos);
    void StopEffects();

    void onCreate() override;
    void onStart() override;
    static void reflect(ws::TypeBuilder<EffectsManager>& t);
};

}  // namespace wildscope

/*
 * Pairs particle effects with sounds by index and plays the sounds through one shared audio
 * source. onCreate() fetches that source from the manager's own object, and onStart() registers
 * the manager.
 */
#include "game/extras/EffectsManager.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace wildscope {

void EffectsManager::onCreate() { effectSource = ws::Ref<ws::AudioSource>(object().getComponent<ws::AudioSource>()); }

void EffectsManager::onStart() {
    _instanc = ws::Ref<EffectsManager>(this);
    // PlayEffect() rejects an index beyond either list, so an empty clip list is padded with one
    // silent entry per effect.
    if (effectClips.empty()) effectClips.resize(effects.size());
    StopEffects();
}

void EffectsManager::PlayEffect(int index, ws::Vec3 pos) {
    if (index < 0 || size_t(index) >= effects.size() || size_t(index) >= effectClips.size()) return;
    ws::ParticleSystem* fx = effects[size_t(index)].getOrNull();
    if (!fx) return;
    fx->transform().setPosition(pos);
    if (fx->isPlaying()) fx->stop();
    fx->play();
    if (ws::AudioClip* clip = effectClips[size_t(index)].getOrNull(); clip && effectSource) {
        // The source is shared, so its clip is swapped before playing; an effect without a clip
        // leaves the source as it was.
        effectSource->clip = effectClips[size_t(index)];
        effectSource->play();
    }
}

void EffectsManager::StopEffects() {
    for (auto& fx : effects)
        if (fx) fx->stop();
}

void EffectsManager::reflect(ws::TypeBuilder<EffectsManager>& t) {
    t.field("effects", &EffectsManager::effects).field("effectClips", &EffectsManager::effectClips);
}

}  // namespace wildscope
